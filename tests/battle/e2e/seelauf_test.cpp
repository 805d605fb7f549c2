// A voyage under the pirate flag on the demo installation, played headless
// by an input script: pirates attack the poorly manned fleet, the spyglass
// shows them, the calculated battle sinks ships (a message box for each),
// the fleet is written back with the cargo reloading, and the fight report
// goes into the log. The screenshots stay in the build tree for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "../seelauf/seezustand.h"
#include "demolauf.h"
#include "host/host.h"
#include "host/png_read.h"

namespace {

namespace fs = std::filesystem;

class Seelauf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = demolauf::NeueInstallation("seelauf");
    if (demo.empty()) return;
    const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/battle/seelauf", Skript(), "", false, 3, 120000);
    status = e.Code;
    fehler = e.Fehler;
    lauf = LiesSeezustand(demo / "zustand.txt");
    demolauf::BewahreBilder(demo, "battle");
  }
  static void TearDownTestSuite() { fs::remove_all(demo); }
  void SetUp() override {
    ASSERT_EQ(status, 0) << fehler;
    ASSERT_EQ(lauf.count("vorher"), 1u);
    ASSERT_EQ(lauf.count("nachher"), 1u);
  }

  // The spyglass, a key for each ship lost, the cargo reloading left
  // (Esc, and yes to finish), and a key for the report.
  static std::string Skript() {
    return "wait 3000\nshot 01_fernrohr.png\nclick left\n"
           "wait 2500\nshot 02_verlust.png\nkey Enter\n"
           "wait 2500\nshot 03_verlust.png\nkey Enter\n"
           "wait 2500\nshot 04_umladen.png\nkey Esc\nwait 1000\nkey Enter\n"
           "wait 2500\nshot 05_bericht.png\nkey Enter\nwait 2000\n";
  }

  static host::Frame Bild(const std::string& name) {
    host::Frame bild;
    EXPECT_EQ(test_png::read_png((demo / name).string(), bild), "") << name;
    return bild;
  }

  static int Zahl(const std::string& abschnitt, const std::string& name) {
    return std::stoi(lauf.at(abschnitt).at(name));
  }

  static inline fs::path demo;
  static inline Seezustand lauf;
  static inline int status = -1;
  static inline std::string fehler;
};

TEST_F(Seelauf, PiratesAttackAndTheCalculatedBattleSinksShips) {
  EXPECT_EQ(Zahl("vorher", "AktiveSchiffe"), 3);
  EXPECT_EQ(lauf.at("vorher").at("Kampfbuch"), "-");
  const int nachher = Zahl("nachher", "AktiveSchiffe");
  EXPECT_GE(nachher, 1) << "at most two ships are lost";
  EXPECT_LT(nachher, 3);
  EXPECT_EQ(Zahl("nachher", "Gkap"), nachher * 50000);
  // The ships left close up in the first slots, the lost ones are gone.
  int schiffe = 0;
  for (int k = 0; k < 5; ++k) {
    const std::string slot = lauf.at("nachher").at("Schiff" + std::to_string(k));
    const bool da = slot.rfind("1 ", 0) == 0;
    EXPECT_EQ(da, k < nachher) << slot;
    schiffe += da ? 1 : 0;
  }
  EXPECT_EQ(schiffe, nachher);
  // Reported as an attack from the pirates' side, in the log of player 0.
  const std::string bericht = lauf.at("nachher").at("Kampfbuch");
  EXPECT_NE(bericht, "-");
  EXPECT_NE(bericht.find("1565"), std::string::npos) << bericht;
  EXPECT_NE(bericht.find("Piratenangriff"), std::string::npos) << bericht;
  // The changed fleet opened the cargo reloading, which the script left
  // without loading: the herring stayed in the store and is lost.
  EXPECT_GT(Zahl("vorher", "Ladung2"), 0);
  EXPECT_EQ(Zahl("nachher", "Ladung2"), 0);
  EXPECT_EQ(Zahl("nachher", "Zustand"), 2) << "the fleet survived: still at sea under the flag";
}

TEST_F(Seelauf, TheSpyglassShowsThePiratesBeforeTheBattle) {
  const host::Frame fernrohr = Bild("01_fernrohr.png");
  // Outside the round view the picture is black; inside it sky and sea.
  EXPECT_EQ(fernrohr.pixels[size_t(10) * 640 + 10] & 0xFFFFFF, 0u);
  int hell = 0;
  for (int y = 100; y < 380; ++y)
    for (int x = 200; x < 440; ++x) hell += (fernrohr.pixels[size_t(y) * 640 + x] & 0xFFFFFF) != 0 ? 1 : 0;
  EXPECT_GT(hell, 200 * 200);
  // One pirate ship in 1565: the far view's sails at the horizon.
  int segel = 0;
  for (int y = 190; y < 212; ++y)
    for (int x = 300; x < 332; ++x) segel += (fernrohr.pixels[size_t(y) * 640 + x] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
  EXPECT_GT(segel, 20);
}

}  // namespace
