/*
 * Checks how the video mode and the sound, quest and save paths are taken from the lines of the
 * ini. The first tests hand the lines of a section straight to LeseVideoZeilen and LiesPfadZeilen;
 * the last ones go through LeseVideoKonfig and LiesPfade with a tarq.ini, or none, in a temporary
 * installation. The results land in the globals VideoKonfig and Einstellungen, which outlive a
 * test, so the language has to be set before paths are read.
 */
#include "welt/einstellungen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "installation.h"

namespace {

const std::vector<std::string> VonSetup = {"[VIDEO.CFG]",     "Resolution =  1",
                                           "Farbtiefe  =  32", "RGB_Tausch =  0",
                                           "Breitbildschirm =  1", "Flicker    =  0"};

TEST(VideoKonfig, TheSetupSectionGivesItsMode) {
  LeseVideoZeilen(VonSetup, {"[VIDSPEZ.CFG]", "BILDBESCHLEUNIGER 1", "LINFRAMEBUFFERZWANG 1"});
  EXPECT_EQ(VideoKonfig.Farbtiefe, 32);
  EXPECT_EQ(VideoKonfig.Videomodus, 2);
  EXPECT_EQ(VideoKonfig.Breitbildschirm, 1);
  EXPECT_EQ(VideoKonfig.Bildbeschleuniger, 1);
  EXPECT_EQ(VideoKonfig.LinFramebufferZwang, 1);
}

// A line counts only in its own place: the first two are swapped, so both values keep their
// defaults 1 and 8, while the three lines after them are read. The mode follows from the defaults.
TEST(VideoKonfig, LinesOutOfOrderKeepTheirDefaults) {
  LeseVideoZeilen({"[VIDEO.CFG]", "Farbtiefe = 32", "Resolution = 2", "RGB_Tausch = 1",
                   "Breitbildschirm = 0", "Flicker = 1"},
                  {});
  EXPECT_EQ(VideoKonfig.Resolution, 1);
  EXPECT_EQ(VideoKonfig.Farbtiefe, 8);
  EXPECT_EQ(VideoKonfig.RGB_Tausch, 1);
  EXPECT_EQ(VideoKonfig.Breitbildschirm, 0);
  EXPECT_EQ(VideoKonfig.Flicker, 1);
  EXPECT_EQ(VideoKonfig.Videomodus, 1);
}

TEST(VideoKonfig, FewerLinesAndBadValuesKeepDefaults) {
  // "x" is no number and leaves Resolution at 1, but 64 is taken as it stands, and 1 with 64 gives
  // mode 3.
  LeseVideoZeilen({"[VIDEO.CFG]", "Resolution = x", "Farbtiefe = 64"}, {"[VIDSPEZ.CFG]"});
  EXPECT_EQ(VideoKonfig.Resolution, 1);
  EXPECT_EQ(VideoKonfig.Farbtiefe, 64);
  EXPECT_EQ(VideoKonfig.Flicker, 0);
  EXPECT_EQ(VideoKonfig.Videomodus, 3);
}

TEST(VideoKonfig, ModeTable) {
  // Resolution, colour depth, expected mode. The pairs 2/16 and 3/8 fall to mode 1, the same as
  // 1/8.
  for (auto [r, f, m] : {std::tuple{1, 8, 1}, {1, 32, 2}, {1, 64, 3}, {1, 16, 4}, {2, 8, 7},
                         {2, 32, 8}, {2, 16, 1}, {3, 8, 1}}) {
    EXPECT_EQ(BerechneVideomodus(r, f), m) << r << " " << f;
  }
}

class Pfade : public testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(Einstellungen.Sprache, "DEU");
    // A marker value, so that a path left alone can be told from one that was read.
    std::strcpy(Einstellungen.Questpfad, "ALT\\");
    std::strcpy(Einstellungen.Soundpfad, "ALT\\");
    std::strcpy(Einstellungen.Savepfad, "ALT\\");
  }
};

TEST_F(Pfade, LanguageChoosesTheKey) {
  const std::vector<std::string> quests = {"[QUESTS]", "Questpfad_deu = QUEST\\DEU\\",
                                           "Questpfad_eng = QUEST\\ENG\\"};
  LiesPfadZeilen({"[SOUNDFILES]", "Soundpfad = SOUND\\"}, quests,
                 {"[SAVE]", "Savepfad_eng=SAVE\\ENG\\", "Savepfad_deu=SAVE\\DEU\\"});
  EXPECT_STREQ(Einstellungen.Soundpfad, "SOUND\\");
  EXPECT_STREQ(Einstellungen.Questpfad, "QUEST\\DEU\\");
  EXPECT_STREQ(Einstellungen.Savepfad, "SAVE\\DEU\\");
  std::strcpy(Einstellungen.Sprache, "ENG");
  // Empty sections change nothing: the sound path of the first call must still stand.
  LiesPfadZeilen({}, quests, {});
  EXPECT_STREQ(Einstellungen.Questpfad, "QUEST\\ENG\\");
  EXPECT_STREQ(Einstellungen.Soundpfad, "SOUND\\");
}

TEST_F(Pfade, MissingKeysOrOverlongValuesLeaveThePath) {
  std::strcpy(Einstellungen.Sprache, "ENG");
  // Three ways to fail: no equals sign, a key of the other language only, and a value of 200
  // characters.
  LiesPfadZeilen({"[SOUNDFILES]", "Soundpfad SOUND\\"}, {"[QUESTS]", "Questpfad_deu = Q\\"},
                 {"[SAVE]", "Savepfad_eng = " + std::string(200, 'S')});
  EXPECT_STREQ(Einstellungen.Soundpfad, "ALT\\");
  EXPECT_STREQ(Einstellungen.Questpfad, "ALT\\");
  EXPECT_STREQ(Einstellungen.Savepfad, "ALT\\");
}

class TarqIni : public Installation {};

TEST_F(TarqIni, ReadsTheGameSections) {
  // Resolution 2 with depth 32 gives mode 8. The remark after the semicolon and the blank before
  // it must not get into the sound path.
  Schreibe("tarq.ini",
           std::string("[VIDEO.CFG]\r\nResolution =  2\r\nFarbtiefe  =  32\r\nRGB_Tausch =  0\r\n"
                       "Breitbildschirm =  1\r\nFlicker    =  0\r\n[SOUNDFILES]\r\n"
                       "Soundpfad = SOUND\\ ; effects\r\n[QUESTS]\r\nQuestpfad_deu = QUEST\\DEU\\\r\n"
                       "[SAVE]\r\nSavepfad_deu = SAVE\\DEU\\\r\n"));
  std::strcpy(Einstellungen.Sprache, "DEU");
  LeseVideoKonfig();
  LiesPfade();
  EXPECT_EQ(VideoKonfig.Videomodus, 8);
  EXPECT_STREQ(Einstellungen.Soundpfad, "SOUND\\");
  EXPECT_STREQ(Einstellungen.Questpfad, "QUEST\\DEU\\");
  EXPECT_STREQ(Einstellungen.Savepfad, "SAVE\\DEU\\");
}

TEST_F(TarqIni, WithoutTheFileTheDefaultsStay) {
  // Planted so that the 8 below can only come from the read itself putting the default back.
  VideoKonfig.Farbtiefe = 99;
  LeseVideoKonfig();
  EXPECT_EQ(VideoKonfig.Farbtiefe, 8);
  EXPECT_EQ(VideoKonfig.Videomodus, 1);
}

}  // namespace
