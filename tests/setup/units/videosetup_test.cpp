// The video section writer and the dialog's start values on small ini
// files, and the text search and replace underneath.
#include "setup/videosetup.h"

#include "engine_fixture.h"
#include "engine/platform/videokonfig.h"
#include "setup/textsearch.h"

namespace setup_test {
namespace {

TEST(TextSearch, FindAndReplaceWithoutCase) {
  EXPECT_EQ(FindTextNoCase("Flicker = 0", "FLICKER"), 0u);
  EXPECT_EQ(FindTextNoCase("a [Video.Cfg]", "[VIDEO.CFG]"), 2u);
  EXPECT_EQ(FindTextNoCase("abc", ""), kNotFound);
  EXPECT_EQ(FindTextNoCase("ab", "abc"), kNotFound);
  // Only ASCII letters are folded.
  EXPECT_EQ(FindTextNoCase("\x84", "\x8E"), kNotFound);

  struct Case {
    const char *text, *old, *replacement, *result;
    int code;
  };
  const Case cases[] = {
      {"a-A-a", "a", "bb", "bb-bb-bb", 0},
      {"xa", "a", "aa", "xaa", 0},  // the inserted text is not searched again
      {"abc", "x", "y", "abc", -1},
      {"abc", "", "y", "abc", -1},
      {"Res=1\r\nres=1", "RES=1", "Resolution =  1", "Resolution =  1\r\nResolution =  1", 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReplaceAllText(text, c.old, c.replacement), c.code) << c.text;
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(TextSearch, CaseSensitiveRelatives) {
  EXPECT_EQ(FindTextIndex("abcabc", "ca"), 2);
  EXPECT_EQ(FindTextIndex("abc", "C"), -1);
  EXPECT_EQ(FindTextIndex("abc", ""), 0);
  std::string text = "a-A";
  EXPECT_EQ(ReplaceAllTextCopying(text, "a", "xa"), -1);
  EXPECT_EQ(text, "xa-A");
}

const char kIni[] =
    "[SAVE]\r\nSavepfad_eng = SAVE\\ENG\\\r\n\r\n"
    "[VIDEO.CFG]\r\nResolution = 1\r\nFarbtiefe = 8\r\nRGB_Tausch = 0\r\nBreitbildschirm = 1\r\nFlicker = 0\r\n\r\n"
    "[VIDSPEZ.CFG]\r\nBILDBESCHLEUNIGER 0\r\n";

const char kWritten[] =
    "Resolution =  1\r\nFarbtiefe  =  32\r\nRGB_Tausch =  1\r\nBreitbildschirm =  0\r\nFlicker    =  1\r\n";

class VideoWriter : public Root {
 protected:
  void SetValues() {
    VideoKonfig = {};
    VideoKonfig.Resolution = 1;
    VideoKonfig.Farbtiefe = 32;
    VideoKonfig.RGB_Tausch = 1;
    VideoKonfig.Breitbildschirm = 0;
    VideoKonfig.Flicker = 1;
  }
  std::string Write(const std::string& before) {
    if (!before.empty()) WriteText(dir / "tarq.ini", before);
    SetValues();
    EXPECT_TRUE(WriteVideoConfig("tarq.ini"));
    return ReadText(dir / "tarq.ini");
  }
};

TEST_F(VideoWriter, ReplacesTheFiveLinesAndNothingElse) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  const std::string w = kWritten;
  const std::string tail = "\r\n[VIDSPEZ.CFG]\r\nBILDBESCHLEUNIGER 0\r\n";
  const Case cases[] = {
      {"whole section", kIni, "[SAVE]\r\nSavepfad_eng = SAVE\\ENG\\\r\n\r\n[VIDEO.CFG]\r\n" + w + tail},
      {"header in lower case", "[video.cfg]\r\na\r\nb\r\nc\r\nd\r\ne\r\n", "[video.cfg]\r\n" + w},
      // The same line elsewhere, or inside a longer line, stays.
      {"copies elsewhere", "[VIDEO.CFG]\r\nFlicker = 0\r\nx\r\nx\r\nx\r\nx\r\n[X]\r\nFlicker = 0\r\nNoFlicker = 0x\r\n",
       "[VIDEO.CFG]\r\n" + w + "[X]\r\nFlicker = 0\r\nNoFlicker = 0x\r\n"},
      // A blank before the bracket is another name: the section is added.
      {"no section", "[VIDEO.CFG ]\r\nx\r\n", "[VIDEO.CFG ]\r\nx\r\n[VIDEO.CFG]\r\n" + w},
      {"lines ended by LF", "[VIDEO.CFG]\na\nb\nc\nd\ne\n[X]\n",
       "[VIDEO.CFG]\nResolution =  1\nFarbtiefe  =  32\nRGB_Tausch =  1\nBreitbildschirm =  0\nFlicker    =  1\n[X]\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Write(c.before), c.after) << c.name;
}

// The old texts of the section's lines as the writer takes them: at most
// 49 characters, empty for a blank line, never a line beyond the section;
// nothing is added to a short section.
class VideoSectionLines : public VideoWriter {};

TEST_F(VideoSectionLines, OldTextsAreReplacedAndNothingIsAdded) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  const std::string w = kWritten;
  const Case cases[] = {
      // Of a line longer than 49 characters the first 49 are its old text:
      // the rest stays behind the new text.
      {"long line", "[VIDEO.CFG]\r\n" + std::string(60, 'R') + "\r\n2\r\n3\r\n4\r\n5\r\n",
       "[VIDEO.CFG]\r\nResolution =  1" + std::string(11, 'R') + "\r\n" + w.substr(w.find("Farb"))},
      // Too few lines: the next section is not taken for one, and no line
      // is added.
      {"short section", "[VIDEO.CFG]\r\nResolution = 1\r\n[VIDSPEZ.CFG]\r\nBILDBESCHLEUNIGER 0\r\n",
       "[VIDEO.CFG]\r\nResolution =  1\r\n[VIDSPEZ.CFG]\r\nBILDBESCHLEUNIGER 0\r\n"},
      {"last line unended", "[VIDEO.CFG]\r\nResolution = 1", "[VIDEO.CFG]\r\nResolution =  1"},
      // A blank line is an empty old text: it stays, and counts as a line.
      {"blank line", "[VIDEO.CFG]\r\na\r\n\r\nc\r\nd\r\ne\r\nf\r\n",
       "[VIDEO.CFG]\r\nResolution =  1\r\n\r\nRGB_Tausch =  1\r\nBreitbildschirm =  0\r\nFlicker    =  1\r\nf\r\n"},
      // A name that is not the section's is passed over whole.
      {"bracket in a name", "[[VIDEO.CFG]\r\nx\r\n", "[[VIDEO.CFG]\r\nx\r\n[VIDEO.CFG]\r\n" + w},
  };
  for (const Case& c : cases) EXPECT_EQ(Write(c.before), c.after) << c.name;
}

TEST_F(VideoWriter, MissingFileIsCreated) {
  EXPECT_EQ(Write(""), "[VIDEO.CFG]\r\n" + std::string(kWritten));
}

TEST_F(VideoWriter, StartValuesFromTheSection) {
  struct Case {
    const char* lines;
    int32_t depth, swap, wide, flicker;
  };
  const Case cases[] = {
      {"Resolution = 1\r\nFarbtiefe = 32\r\nRGB_Tausch = 1\r\nBreitbildschirm = 0\r\nFlicker = 1\r\n", 32, 1, 0, 1},
      {"Resolution = 1\r\nFarbtiefe = 16\r\nRGB_Tausch = 1\r\nBreitbildschirm = 1\r\nFlicker = 0\r\n", 16, 1, 1, 0},
      // Resolution 2 settings are not offered: 256 colours and no swap.
      {"Resolution = 2\r\nFarbtiefe = 32\r\nRGB_Tausch = 1\r\nBreitbildschirm = 0\r\nFlicker = 1\r\n", 8, 0, 0, 1},
      // A pair of no mode reads as mode 1.
      {"Resolution = 3\r\nFarbtiefe = 99\r\nRGB_Tausch = 1\r\nBreitbildschirm = 1\r\nFlicker = 0\r\n", 8, 1, 1, 0},
      // No section: the reader's defaults.
      {nullptr, 8, 0, 1, 0},
  };
  for (const Case& c : cases) {
    WriteText(dir / "tarq.ini", c.lines ? std::string("[VIDEO.CFG]\r\n") + c.lines : std::string("[X]\r\n"));
    VideoKonfig = {};
    LoadVideoSetupValues();
    EXPECT_EQ(VideoKonfig.Resolution, 1) << (c.lines ? c.lines : "none");
    EXPECT_EQ(VideoKonfig.Farbtiefe, c.depth) << (c.lines ? c.lines : "none");
    EXPECT_EQ(VideoKonfig.RGB_Tausch, c.swap) << (c.lines ? c.lines : "none");
    EXPECT_EQ(VideoKonfig.Breitbildschirm, c.wide) << (c.lines ? c.lines : "none");
    EXPECT_EQ(VideoKonfig.Flicker, c.flicker) << (c.lines ? c.lines : "none");
  }
}

// Read and written back unchanged, the section keeps its values in the
// writer's spacing.
TEST_F(VideoWriter, RoundTrip) {
  WriteText(dir / "tarq.ini", kIni);
  VideoKonfig = {};
  LoadVideoSetupValues();
  ASSERT_TRUE(WriteVideoConfig("tarq.ini"));
  std::string after = ReadText(dir / "tarq.ini");
  EXPECT_NE(after.find("[VIDEO.CFG]\r\nResolution =  1\r\nFarbtiefe  =  8\r\nRGB_Tausch =  0\r\n"
                       "Breitbildschirm =  1\r\nFlicker    =  0\r\n\r\n[VIDSPEZ.CFG]"),
            std::string::npos)
      << after;
}

// The dialog on the engine in 320x200 (instfont, 7 rows: option row k at
// 35 + 9 k, Ok at 150-170 over y 164-178), driven by host scripts.
class VideoDialog : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start(true);
  }
  static std::string At(int x, int y) { return "scale 4\nmove " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
  static std::string Press(int x, int y) { return At(x, y) + "wait 50\nclick left\nwait 200\n"; }
  // The value of a line of the section as written.
  std::string Line(const std::string& name) const {
    const std::string ini = ReadText(dir / "tarq.ini");
    const size_t at = ini.find(name);
    return at == std::string::npos ? "" : ini.substr(at, ini.find('\r', at) - at);
  }
};

TEST_F(VideoDialog, AButtonsClickEndsWithItsReleaseWhereverTheMouseIsThen) {
  // Hardware scrolling No pressed and the mouse taken elsewhere before the
  // release; then Yes and Ok clicked. Released over Ok the dialog goes
  // on, released over Flicker Yes that button stays as it was.
  const std::pair<int, int> targets[] = {{160, 171}, {265, 93}};
  for (const auto& [x, y] : targets) {
    if (x != targets[0].first) {
      TearDown();
      SetUp();
    }
    Script("wait 50\n" + At(233, 39) + "wait 50\ndown left\nwait 200\n" + At(x, y) + "wait 200\nup left\nwait 300\n" +
           Press(265, 39) + Press(160, 171));
    RunVideoSetup();
    EXPECT_EQ(Line("Breitbildschirm"), "Breitbildschirm =  1") << x;
    EXPECT_EQ(Line("Flicker"), "Flicker    =  0") << x;
  }
}

}  // namespace
}  // namespace setup_test
