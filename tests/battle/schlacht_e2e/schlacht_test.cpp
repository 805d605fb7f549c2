// A real-time sea battle on the demo installation, launched as a sea event
// launches it and played headless by an input script with the virtual
// clock: the player's flagship is steered into the enemy, the boarding
// dialogues are answered, and the battle is fought until it is decided.
// The winner and every ship's result come back into the transfer table and
// the player's slots; a second run with the same seed gives the same result,
// a run with another seed another battle. A second battle in the same run
// starts from difficulty 0 again on a new controller and clock.
// The screenshots stay in the build tree for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "demolauf.h"

namespace {

namespace fs = std::filesystem;

using Ergebnis = std::map<std::string, std::string>;

Ergebnis LiesErgebnis(const fs::path& datei) {
  Ergebnis e;
  std::ifstream f(datei);
  std::string zeile;
  while (std::getline(f, zeile)) {
    const size_t leer = zeile.find(' ');
    if (leer != std::string::npos) e[zeile.substr(0, leer)] = zeile.substr(leer + 1);
  }
  return e;
}

// A left click every two seconds at the OK button of a boarding report,
// which is also the release line of a boarding choice; in the battle it
// steers the flagship towards the enemy's waters.
std::string Skript(int klicks, const std::string& name) {
  std::string s = "wait 3000\n";
  for (int i = 1; i <= klicks; ++i) {
    s += "move 230 275\ndown left\nwait 60\nup left\nwait 2000\n";
    const int abstand = klicks / 12;
    if (i % abstand == 0) s += "shot " + name + std::to_string(i / abstand) + ".png\n";
  }
  return s;
}

// Each test runs only the battles it reads, once per test program.
class Schlachtlauf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { demo = demolauf::NeueInstallation("schlachtlauf"); }
  static void TearDownTestSuite() {
    demolauf::BewahreBilder(demo, "battle");
    fs::remove_all(demo);
  }
  // Run 0 and 1 with the same seed, run 2 with another, run 3 two battles.
  static const Ergebnis& Lauf(int lauf) {
    if (!gelaufen[lauf] && !demo.empty()) {
      gelaufen[lauf] = true;
      const bool zweimal = lauf == kZweiSchlachten;
      const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/battle/schlachtlauf", Skript(zweimal ? 600 : 60, zweimal ? "zweimal_" : "schlacht_"),
                                                    zweimal ? "zweimal" : "", false, kSaaten[lauf],
                                                    zweimal ? 2400000 : 900000);
      status[lauf] = e.Code;
      fehler[lauf] = e.Fehler;
      ergebnis[lauf] = LiesErgebnis(demo / "ergebnis.txt");
      fs::remove(demo / "ergebnis.txt");
    }
    return ergebnis[lauf];
  }
  void SetUp() override {
    Lauf(0);
    ASSERT_EQ(status[0], 0) << fehler[0];
    ASSERT_TRUE(ergebnis[0].count("Ausgang")) << fehler[0];
  }
  static void Pruefe(int lauf) {
    Lauf(lauf);
    ASSERT_EQ(status[lauf], 0) << fehler[lauf];
  }

  static constexpr int kLaeufe = 4;
  static constexpr int kZweiSchlachten = 3;
  static constexpr int kSaaten[kLaeufe] = {3, 3, 10, 10};
  static inline fs::path demo;
  static inline bool gelaufen[kLaeufe] = {};
  static inline int status[kLaeufe] = {-1, -1, -1, -1};
  static inline std::string fehler[kLaeufe];
  static inline Ergebnis ergebnis[kLaeufe];
};

// Every surviving ship is back in a slot, in entry order, with its name and
// the condition its result reported; the slots after them are empty. The
// number of survivors.
int PruefeHeimkehr(const Ergebnis& e) {
  int slot = 0;
  for (int i = 0; i < 10; ++i) {
    std::istringstream eintrag(e.at("Eintrag" + std::to_string(i)));
    int typ = 0, rumpf = 0, takelage = 0, kugeln = 0;
    eintrag >> typ >> rumpf >> takelage >> kugeln;
    if (typ == 8) continue;
    std::istringstream schiff(e.at("Schiff" + std::to_string(slot++)));
    int styp = 0, rz = 0, sz = 0, skugeln = 0, fla = 0;
    std::string name;
    schiff >> styp >> rz >> sz >> skugeln >> fla;
    std::getline(schiff >> std::ws, name);
    EXPECT_EQ(styp, typ) << i;
    EXPECT_EQ(rz, rumpf) << i;
    EXPECT_EQ(sz, takelage) << i;
    EXPECT_EQ(skugeln, kugeln) << i;
    EXPECT_EQ(name, "Adler " + std::to_string(i + 1)) << "the ship of entry " << i;
  }
  for (int k = slot; k < 5; ++k) EXPECT_EQ(e.at("Schiff" + std::to_string(k)).substr(0, 2), "8 ") << k;
  EXPECT_EQ(std::to_string(slot), e.at("AktiveSchiffe"));
  return slot;
}

// The seed's battle is decided, and some but not all of the three ships
// come back, each into its slot in entry order.
TEST_F(Schlachtlauf, TheBattleIsDecidedAndItsShipsComeBack) {
  const Ergebnis& e = ergebnis[0];
  const std::string ausgang = e.at("Ausgang");
  EXPECT_TRUE(ausgang == "1" || ausgang == "3") << "a winner: " << ausgang;
  EXPECT_EQ(e.at("Zweitausgang"), "-1");
  EXPECT_GT(std::stoi(e.at("Bilder")), 100);
  const int ueberlebt = PruefeHeimkehr(e);
  EXPECT_GT(ueberlebt, 0) << "the seed's battle brings ships back";
  EXPECT_LT(ueberlebt, 3) << "the enemy took or sank ships";
}

TEST_F(Schlachtlauf, TheSameSeedAndScriptGiveTheSameBattle) {
  ASSERT_NO_FATAL_FAILURE(Pruefe(1));
  EXPECT_EQ(ergebnis[0], ergebnis[1]);
}

TEST_F(Schlachtlauf, AnotherSeedGivesAnotherBattle) {
  ASSERT_NO_FATAL_FAILURE(Pruefe(2));
  EXPECT_NE(ergebnis[0], ergebnis[2]);
  EXPECT_NE(ergebnis[0].at("Zeit"), ergebnis[2].at("Zeit")) << "the battle's course, not only its enemies' names";
}

// The first battle passes difficulty 0 to its ships; the second starts
// from 0 again, whatever was set in between, and so passes -49, and its
// controller replaces the first one's: one battle module lives at the end.
TEST_F(Schlachtlauf, ASecondBattleStartsFromDifficultyZeroOnANewController) {
  ASSERT_NO_FATAL_FAILURE(Pruefe(kZweiSchlachten));
  const Ergebnis& e = ergebnis[kZweiSchlachten];
  EXPECT_EQ(e.at("ErsteSchwierigkeit"), "0");
  EXPECT_EQ(e.at("Schwierigkeit"), "-49");
  EXPECT_EQ(e.at("ErsteModule"), "1");
  EXPECT_EQ(e.at("Module"), "1");
  const std::string ausgang = e.at("Ausgang");
  EXPECT_TRUE(ausgang == "1" || ausgang == "3") << "the second battle is decided: " << ausgang;
  EXPECT_GT(std::stoi(e.at("Bilder")), 100);
  EXPECT_GT(PruefeHeimkehr(e), 0) << "the seed's second battle brings ships back";
}

}  // namespace
