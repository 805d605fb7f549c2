// The test video's list and settings: the path from the three ini files,
// the mode table by the video mode code, the swapped pixel formats.
#include "setup/testvideo.h"

#include <cstring>

#include "engine_fixture.h"
#include "engine/platform/videokonfig.h"
#include "video/video.h"

namespace setup_test {
namespace {

// Built on Root rather than Engine, so no engine is started: each test gets an empty installation
// directory and has to set the global VideoKonfig itself where it matters.
class TestVideoList : public Root {};

TEST_F(TestVideoList, PathsFromTheIniFiles) {
  struct Case {
    const char* name;
    const char* velkoran;  // [ANIM.CFG] first line, or null for no section
    const char* tarq;
    const char* slide;
    const char* video;
  };
  const Case cases[] = {
      {"velkoran first", "VIDS\\", "OTHER\\", nullptr, "VIDS\\animtarq.z10"},
      {"then tarq.ini", nullptr, "OTHER\\", "SLIDE\\", "OTHER\\animtarq.z10"},
      {"then slide.ini", nullptr, nullptr, "SLIDE\\", "SLIDE\\animtarq.z10"},
      // The line as it stands, as the game takes it: a directory brings
      // its own backslash.
      {"line as it stands", "ANIM", nullptr, nullptr, "ANIManimtarq.z10"},
      {"none", nullptr, nullptr, nullptr, "animtarq.z10"},
  };
  for (const Case& c : cases) {
    // A null line leaves out the [ANIM.CFG] section but still writes the file, so the fall-through
    // is tested on a missing section, not a missing file. The [X] section in front makes the
    // lookup go by section name rather than by the first line of the file.
    auto section = [&](const char* file, const char* line, const std::string& more) {
      WriteText(dir / file, std::string("[X]\r\na\r\n") + (line ? std::string("[ANIM.CFG]\r\n") + line + "\r\n" : "") + more);
    };
    // All three files are rewritten in each pass, so no case sees the lines of the one before.
    section("velkoran.ini", c.velkoran, "");
    section("tarq.ini", c.tarq, "[FONT.CFG]\r\nFONTS\\\r\n");
    section("slide.ini", c.slide, "");
    // No video file is ever created here; the result must come from the ini lines alone. With
    // "OTHER\" in tarq.ini and "SLIDE\" in slide.ini, the first wins and gives OTHER\animtarq.z10.
    TestVideoPaths paths = FindTestVideoPaths("animtarq.z10");
    EXPECT_EQ(paths.video, c.video) << c.name;
    // The subtitle font is there whether or not a video directory is.
    EXPECT_EQ(paths.font, "FONTS\\fonttarq") << c.name;
  }
}

TEST_F(TestVideoList, ModeTable) {
  struct Case {
    int32_t videomodus, swap, forceLfb;
    int32_t selection, ignorePalette;
    uint8_t keep;
    const char* format;
    int32_t lfb;
  };
  // Codes 2, 3 and 4 select 1, 2 and 3, while code 1 selects 4 and is the one row set that keeps
  // the mode and the palette. Code 7 selects 1 like code 2, but gets no format name even with the
  // swap on.
  const Case cases[] = {
      {1, 0, 0, 4, 0, 1, "", 0},         {1, 1, 0, 4, 0, 1, "", 0},  // no format name in 256 colours
      {2, 1, 0, 1, 1, 0, "R5G5B5A1", 0}, {3, 1, 1, 2, 1, 0, "R5G6B5A0", -1},
      {4, 1, 0, 3, 1, 0, "R8G8B8A0", 0}, {4, 0, 0, 3, 1, 0, "", 0},
      {7, 1, 0, 1, 1, 0, "", 0},
  };
  for (const Case& c : cases) {
    // VideoKonfig is global, so it is cleared to keep one row's settings out of the next.
    VideoKonfig = {};
    VideoKonfig.Videomodus = c.videomodus;
    VideoKonfig.RGB_Tausch = c.swap;
    VideoKonfig.LinFramebufferZwang = c.forceLfb;
    VideoKonfig.Bildbeschleuniger = 1;
    FillTestVideoList("animtarq.z10", 1);
    const AnimZustand& z = Animliste.Zustand;
    EXPECT_EQ(z.Modusauswahl, c.selection) << c.videomodus;
    EXPECT_EQ(z.PaletteIgnorieren, c.ignorePalette) << c.videomodus;
    EXPECT_EQ(z.ModusBehalten, c.keep) << c.videomodus;
    EXPECT_STREQ(z.Pixelformat, c.format) << c.videomodus << " " << c.swap;
    EXPECT_EQ(z.LfbAdresse, c.lfb) << c.videomodus;
    EXPECT_EQ(z.Beschleuniger, 1);
  }
}

TEST_F(TestVideoList, ListAndHooks) {
  VideoKonfig = {};
  FillTestVideoList("animtarq.z10", 0);
  // Stops the test here on a null list, since the next line reads its first entry.
  ASSERT_NE(Animliste.Namen, nullptr);
  EXPECT_STREQ(Animliste.Namen[0], "animtarq.z10");
  EXPECT_EQ(Animliste.Namen[1], nullptr);
  EXPECT_EQ(Animliste.Startbilder[0], -1);
  EXPECT_EQ(Animliste.Endbilder[0], -1);
  EXPECT_EQ(Animliste.Wiederholen[0], 0);
  EXPECT_EQ(Animliste.Arbeitsgroesse, 921600);
  EXPECT_EQ(Animliste.Fehlertextlaenge, 200);
  const AnimZustand& z = Animliste.Zustand;
  EXPECT_EQ(z.TonAn, 0);
  EXPECT_EQ(z.MsProBild, -1);
  EXPECT_EQ(z.Zoom, 1);
  EXPECT_EQ(z.BytesProPixelVorgabe, -1);
  EXPECT_EQ(z.ZeilenBytesVorgabe, -1);
  EXPECT_STREQ(z.Untertitel, "00:00:00_50,150,150_ _  __");
  EXPECT_EQ(z.EinblendMs, 500);
  EXPECT_EQ(z.AusblendMs, 1000);
  // The open hook must be the very function in Dateizugriff; the clock and idle hooks need only be
  // set.
  EXPECT_EQ(Animrueckrufe.oeffnen, Dateizugriff.oeffnen);
  EXPECT_NE(Animrueckrufe.uhr, nullptr);
  EXPECT_NE(Animrueckrufe.leerlauf, nullptr);
  // Filling the same global list again with 1 must replace the 0 left in TonAn by the first call.
  FillTestVideoList("animtarq.z10", 1);
  EXPECT_EQ(Animliste.Zustand.TonAn, 1);
}

}  // namespace
}  // namespace setup_test
