// The play command writes the demo installation again at every start: over
// a copy of the one the build wrote (its first run) the generator runs once
// more, as the command does, after the player has saved games, let the
// setup program change the settings and damaged a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "demolauf.h"

namespace {

namespace fs = std::filesystem;
using demolauf::Text;

void Schreibe(const fs::path& datei, const std::string& text) { std::ofstream(datei, std::ios::binary) << text; }

class DemoNochmal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = demolauf::NeueInstallation("nochmal");
    if (demo.empty()) return;
    frisch = {Text(demo / "BILDER/london.piz"), Text(demo / "qxsound.cfg"), Text(demo / "SAVE/DEU/save.dat")};
    // What the game and the setup program wrote: two saves and their list,
    // the autosave, the video settings.
    spieler = {{"SAVE/ENG/save.dat", "1. June 1558; Clara London\r\n2. June 1558; Clara London\r\n"},
               {"SAVE/ENG/save000.sav", std::string(300, '\1')},
               {"SAVE/ENG/SAVE001.SAV", std::string(300, '\2')},
               {"tarq.ini", Text(demo / "tarq.ini") + "[VIDEO.CFG]\r\nBreitbildschirm = 0\r\n"}};
    for (const auto& [datei, text] : spieler) Schreibe(demo / datei, text);
    Schreibe(demo / "BILDER/london.piz", "kaputt");
    // The ESS's sound settings differ from the Sound Blaster's the build wrote.
    const std::string befehl = "TARQ_CARD=ess " + std::string(TARQ_BINARY_DIR) + "/tools/mkdemo/mkdemo " +
                               demo.string() + " > " + (demo / "mkdemo.txt").string() + " 2>&1";
    code = std::system(befehl.c_str());
  }
  static void TearDownTestSuite() {
    if (!demo.empty()) fs::remove_all(demo);
  }
  void SetUp() override {
    ASSERT_FALSE(demo.empty());
    ASSERT_EQ(code, 0) << Text(demo / "mkdemo.txt");
  }

  struct Frisch {
    std::string Bild, Klang, DeutscheListe;
  };
  static inline fs::path demo;
  static inline int code = -1;
  static inline Frisch frisch;
  static inline std::vector<std::pair<std::string, std::string>> spieler;
};

TEST_F(DemoNochmal, DieSpielstaendeUndEinstellungenDesSpielersBleiben) {
  for (const auto& [datei, text] : spieler) EXPECT_EQ(Text(demo / datei), text) << datei;
}

// What the player's programs left alone is written anew: the damaged
// picture, the sound settings for the card asked for now, the empty list of
// the German saves.
TEST_F(DemoNochmal, WasDieProgrammeNichtGeschriebenHabenWirdNeu) {
  EXPECT_EQ(Text(demo / "BILDER/london.piz"), frisch.Bild);
  EXPECT_NE(Text(demo / "qxsound.cfg"), frisch.Klang);
  EXPECT_EQ(Text(demo / "SAVE/DEU/save.dat"), frisch.DeutscheListe);
}

}  // namespace
