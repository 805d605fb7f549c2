// The presentation player: how long each command waits, what a key and a
// click end, the text lines, the scrambled file and a missing one.
#include "quest/praesentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/platform/zeit.h"
#include "oberflaeche/klang.h"
#include "skriptlauf.h"
#include "oberflaeche/tastenkuerzel.h"

namespace {

class Praesentation : public Skriptlauf {
 protected:
  // Milliseconds the presentation took on the virtual clock.
  static uint32_t Dauer(const std::string& skript) {
    const uint32_t t = HoleZeit();
    SpielePraesentation(skript.c_str(), static_cast<int>(skript.size()));
    return HoleZeit() - t;
  }
  // n waits of k frames.
  static uint32_t Frames(int n, int k) { return static_cast<uint32_t>(n * k * 1000 / 70); }
};

TEST(Praesentationsleser, CommandsFieldsAndTexts) {
  const std::string skript =
      "; Vorspann\r\n>ladebild=intro.piz ,2,fade_out,normal;\r\n>STARTE_MUSIK = intro.mid;\r\n"
      ">TEXT=\"Zeile eins$Zeile zwei\";\r\n>ANIPLAY_VOLL=a.anm\r\n>STOPPE_SOUND bla;>DELAY=2\r\n"
      ">UNBEKANNT=1;\r\n>DELAY\r\n>TEXT>";
  const auto b = LiesPraesentation(skript.c_str(), static_cast<int>(skript.size()));
  // The DELAY behind STOPPE_SOUND on its line goes with the line's rest; a
  // name that is no command, a DELAY without '=' and a TEXT without text
  // are passed over.
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].Name, "LADEBILD");
  EXPECT_EQ(b[0].Felder, (std::vector<std::string>{"INTRO.PIZ ", "2", "FADE_OUT", "NORMAL"}));
  EXPECT_EQ(b[1].Felder, (std::vector<std::string>{"INTRO.MID"}));
  EXPECT_EQ(b[2].Text, "Zeile eins$Zeile zwei");
  EXPECT_EQ(b[3].Felder, (std::vector<std::string>{"A.ANM"}));
  EXPECT_EQ(b[3].Text, "");
  EXPECT_EQ(b[4].Name, "STOPPE_SOUND");
}

using PraesentationTod = Skriptlauf;

TEST_F(PraesentationTod, APictureNameWithATrailingBlankIsFatal) {
  Bildchen("INTRO.PIZ", 70);
  const std::string skript = ">LADEBILD=intro.piz ,1,NORMAL,NORMAL;";
  EXPECT_EXIT(SpielePraesentation(skript.c_str(), static_cast<int>(skript.size())), testing::ExitedWithCode(1),
              "");
}

TEST_F(Praesentation, DelaysWaitInStepsOfFourFrames) {
  EXPECT_LT(Dauer(">DELAY=0;\r\n"), 20u);
  const uint32_t eins = Dauer(">DELAY=1;\r\n");  // 30 / 4 = 7 waits
  EXPECT_GE(eins, Frames(7, 4));
  EXPECT_LT(eins, Frames(8, 4) + 100);
  EXPECT_GE(Dauer(">delay = 4\r\n"), Frames(30, 4));
}

TEST_F(Praesentation, PicturesStayUnlessBlackOrClicked) {
  Bildchen("INTRO1.PIZ", 70);
  EXPECT_LT(Dauer(">LADEBILD=black.piz,1,NORMAL,NORMAL;\r\n"), 100u);
  EXPECT_GE(Dauer(">LADEBILD=intro1.piz,1,NORMAL,NORMAL;\r\n"), Frames(20, 4));
  Maus(10, 100, 100, MausLinks);
  EXPECT_LT(Dauer(">LADEBILD=intro1.piz,1,NORMAL,NORMAL;\r\n>DELAY=0;"), Frames(2, 4) + 100);
  EXPECT_EQ(BildpufferPixel()[0], 70);
}

TEST_F(Praesentation, WidePicturesPanToColumnFour) {
  Bild b;
  b.breite = 1920;
  b.hoehe = 480;
  b.pixel.assign(1920 * 480, 40);
  Lege("WEIT.PIZ", BilddateiBytes(b));
  b.breite = 1088;
  b.pixel.assign(1088 * 480, 41);
  Lege("MITTEL.PIZ", BilddateiBytes(b));
  const uint32_t weit = Dauer(">LADEBILD=weit.piz,3,NORMAL,NORMAL;\r\n");
  EXPECT_EQ(HoleScrollX(), 4);
  EXPECT_GE(weit, Frames(320, 1) + Frames(20, 4));
  const uint32_t mittel = Dauer(">LADEBILD=mittel.piz,2,NORMAL,NORMAL;\r\n");
  EXPECT_EQ(HoleScrollX(), 4);
  EXPECT_GE(mittel, Frames(112, 1) + Frames(20, 4));
  EXPECT_LT(mittel, weit);
  Dauer(">LADEBILD=black.piz,1,NORMAL,NORMAL;\r\n");
  EXPECT_EQ(HoleScrollX(), 0);
}

TEST_F(Praesentation, FadesTakeTheirFrames) {
  Bildchen("INTRO1.PIZ", 70);
  const uint32_t d = Dauer(">LADEBILD=intro1.piz,1,FADE_OUT,FADE_IN;\r\n");
  EXPECT_GE(d, Frames(20, 4) + Frames(26 + 52, 1) - 100);
}

TEST_F(Praesentation, TextLinesAndTheirReadingTime) {
  const std::string text = "Im Jahre des Herrn 1558$Hamburg ruft.!!";  // 40 characters with the '$'
  ASSERT_EQ(text.size(), 39u);
  std::memset(Bildschirmblock.offscreen, 50, kSeitenBytes);
  const uint32_t d = Dauer(">TEXT=\"" + text + "x\";\r\n");
  EXPECT_GE(d, Frames(40, 3));
  EXPECT_LT(d, Frames(48, 3));  // each wait also meets a retrace
  // Two centred lines: their bottom rows at 30 and 30 + 11.
  auto tinte = [&](int y) {
    int links = 640, rechts = -1;
    for (int x = 0; x < 640; ++x) {
      if (Px(x, y) == 1) {
        links = std::min(links, x);
        rechts = std::max(rechts, x);
      }
    }
    return std::make_pair(links, rechts);
  };
  const auto [l1, r1] = tinte(30);
  const auto [l2, r2] = tinte(41);
  EXPECT_NEAR((l1 + r1) / 2, 320, 10);
  EXPECT_NEAR((l2 + r2) / 2, 320, 10);
  EXPECT_GT(r1 - l1, r2 - l2);
}

// The line ends inside the quotes count to the reading time but are not
// written: four letters over ten lines read as long as forty characters
// and show as the four letters on one line.
TEST_F(Praesentation, LineEndsCountToTheReadingTime) {
  std::string text = "ab";
  for (int i = 0; i < 18; ++i) text += "\r\n";
  text += "cd";
  ASSERT_EQ(text.size(), 40u);
  const std::string skript = ">TEXT=\"" + text + "\";\r\n";
  const auto b = LiesPraesentation(skript.c_str(), int(skript.size()));
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].Text, text);
  std::memset(Bildschirmblock.offscreen, 50, kSeitenBytes);
  const uint32_t d = Dauer(skript);
  EXPECT_GE(d, Frames(40, 3));
  EXPECT_LT(d, Frames(48, 3));
  const std::vector<uint8_t> mitZeilenenden(Bildschirmblock.offscreen, Bildschirmblock.offscreen + kSeitenBytes);
  std::memset(Bildschirmblock.offscreen, 50, kSeitenBytes);
  Dauer(">TEXT=\"abcd\";\r\n");
  EXPECT_TRUE(std::equal(mitZeilenenden.begin(), mitZeilenenden.end(), Bildschirmblock.offscreen));
}

TEST_F(Praesentation, AKeyEndsEverythingAndStaysInTheBuffer) {
  Taste("Space");
  const uint32_t d = Dauer(">DELAY=10;\r\n>DELAY=10;\r\n>STOPPE_MUSIK\r\n");
  EXPECT_LT(d, Frames(2, 4));
  EXPECT_NE(WartendeTaste(), 0);
}

TEST_F(Praesentation, UnknownCommandsAndBrokenLinesArePassedOver) {
  EXPECT_LT(Dauer("Kommentar\r\n>GIBTESNICHT=1;\r\n>DELAY\r\n>STOPPE_SOUND;\r\n"), 50u);
  EXPECT_LT(Dauer(">TEXT>DELAY=0;"), 50u);
  EXPECT_LT(Dauer(">TEXT=\"ohne Ende"), Frames(10, 3) + 100);
  EXPECT_LT(Dauer(">"), 20u);
}

TEST_F(Praesentation, AnimationsGetTheirSubtitle) {
  Dauer(">ANIPLAY_VOLL=intro.anm,\"Es war einmal\r\nein Schiff\";\r\n");
  Dauer(">ANIPLAY_VOLL=zwei.anm;\r\n");
  EXPECT_EQ(Animationstext, nullptr);
  ASSERT_EQ(dienste::Animationen.size(), 2u);
  EXPECT_EQ(dienste::Animationen[0], "INTRO.ANM");
  EXPECT_EQ(dienste::Untertitel[0], "Es war einmalein Schiff");
  EXPECT_EQ(dienste::Untertitel[1], "");
  VideoKonfig.Videomodus = 5;  // this video mode plays no animations
  Dauer(">ANIPLAY_VOLL=drei.anm;\r\n");
  EXPECT_EQ(dienste::Animationen.size(), 2u);
  VideoKonfig.Videomodus = 1;
}

TEST_F(Praesentation, TheScriptFileIsScrambledAndAMissingOneSaysSo) {
  std::string skript = ">DELAY=1;\r\n";
  for (char& c : skript) c = static_cast<char>(c ^ PraesentationXor);
  Lege("INTRO.SCR", skript);
  uint32_t t = HoleZeit();
  SpieleSzenenSkript("intro.scr");
  EXPECT_GE(HoleZeit() - t, Frames(7, 4));
  testing::internal::CaptureStdout();
  SpieleSzenenSkript("fehlt.scr");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Kein File geöffnet\n");
}

TEST_F(Praesentation, EscAbortsTheAnimation) {
  Abbruchflag = 0;
  Taste("a");
  EXPECT_EQ(PruefeAbbruchTaste(), 0);
  Taste("Esc");
  EXPECT_EQ(PruefeAbbruchTaste(), 1);
  EXPECT_EQ(PruefeAbbruchTaste(), 1);
  Abbruchflag = 0;
}

// A DELAY past the range its arithmetic takes waits its longest, until a
// click ends it, and one below waits not at all.
using PraesentationZahlen = Praesentation;

TEST_F(PraesentationZahlen, ADelayPastTheRangeWaitsUntilAClick) {
  for (const char* skript : {">DELAY=4294967296;\r\n", ">DELAY=71582789;\r\n", ">DELAY=99999999999999999999999;\r\n"}) {
    Maus(0, 0, 0, 0);
    Maus(1000, 0, 0, MausLinks);  // a second or so on
    EXPECT_GT(Dauer(skript), 1000u) << skript;
    Maus(0, 0, 0, 0);
  }
  EXPECT_LT(Dauer(">DELAY=-99999999999999999999999;\r\n"), 20u);
}

}  // namespace
