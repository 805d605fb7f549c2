// Short runs of the random player on each program of a demo installation,
// with fixed seeds: the player reports no fault (no broken invariant after
// a day, every save loads back and saves again alike, no hang), and the
// game's runs get past the start menu into the days of a game.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "spiellauf.h"

namespace {

namespace fs = std::filesystem;
using spiellauf::NeuesSpiel;

const std::string Startskripte = std::string(TARQ_SOURCE_DIR) + "/tools/zufallsspieler/start/";

class Zufallsspieler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { demo = spiellauf::NeueInstallation("zufallsspieler"); }
  static void TearDownTestSuite() { fs::remove_all(demo); }
  void SetUp() override { ASSERT_FALSE(demo.empty()); }

  // The player's report; the run must end without a fault.
  static std::string Lauf(const std::string& programm, unsigned saat, int minuten, const std::string& start = "") {
    const std::string argumente = "--saat " + std::to_string(saat) + " --minuten " + std::to_string(minuten) +
                                  (start.empty() ? "" : " --start " + Startskripte + start);
    const spiellauf::Ergebnis e =
        spiellauf::Spiele(demo, "tools/zufallsspieler/" + programm, "", argumente, false, 1, 0);
    EXPECT_EQ(e.Ausgabe.find("FAULT"), std::string::npos) << e.Ausgabe;
    EXPECT_NE(e.Ausgabe.find("zufallsspieler: seed " + std::to_string(saat)), std::string::npos)
        << e.Ausgabe << e.Fehler;
    return e.Ausgabe;
  }

  // The number before the word in the report, or -1.
  static int Zahl(const std::string& bericht, const std::string& wort) {
    const size_t ende = bericht.find(" " + wort);
    const size_t zahl = ende == std::string::npos ? ende : bericht.rfind(' ', ende - 1);
    return zahl == std::string::npos ? -1 : std::stoi(bericht.substr(zahl + 1, ende - zahl - 1));
  }

  static fs::path demo;
};

fs::path Zufallsspieler::demo;

NeuesSpiel Spiel(int menschen) {
  NeuesSpiel n;
  const char* namen[] = {"Anna", "Bert", "Clara", "Dora"};
  const char* schiffe[] = {"Seeadler", "Kormoran", "Moewe", "Albatros"};
  const int wappen[] = {2, 0, 1, 3}, kapital[] = {1, 2, 0, 1}, typ[] = {2, 0, 1, 0};
  for (int k = 0; k < menschen; ++k) {
    n.Namen.push_back(namen[k]);
    n.Schiffe.push_back(schiffe[k]);
    n.Wappen.push_back(wappen[k]);
    n.Kapital.push_back(kapital[k]);
    n.Schiffstyp.push_back(typ[k]);
  }
  return n;
}

std::string Datei(const std::string& name) { return spiellauf::Text(Startskripte + name); }

// The player's start scripts are the new games the end-to-end runs set up.
TEST(Startskripte, AreTheNewGamesOfTheEndToEndRuns) {
  for (int menschen = 1; menschen <= 4; ++menschen) {
    EXPECT_EQ(Datei("neu" + std::to_string(menschen) + ".txt"), spiellauf::Startmenue(Spiel(menschen))) << menschen;
  }
  EXPECT_EQ(Datei("weiter.txt"), spiellauf::Warte(6000) + spiellauf::Fortsetzen());
}

TEST_F(Zufallsspieler, PlaysNewGamesOfOneAndTwoIntoTheirDays) {
  int tage = 0;
  for (const auto& [saat, start] : {std::pair{1u, "neu1.txt"}, std::pair{2u, "neu2.txt"}}) {
    const std::string bericht = Lauf("zufallsspieler_spiel", saat, 3, start);
    EXPECT_NE(bericht.find(" 1:LONDON.PIZ"), std::string::npos) << bericht;  // the town view
    EXPECT_GT(Zahl(bericht, "screens"), 3) << bericht;
    tage += Zahl(bericht, "days");
  }
  EXPECT_GT(tage, 0);
}

TEST_F(Zufallsspieler, PlaysTheSetupProgram) {
  const std::string bericht = Lauf("zufallsspieler_setup", 1, 3);
  EXPECT_GT(Zahl(bericht, "screens"), 1) << bericht;
}

TEST_F(Zufallsspieler, PlaysTheLauncherToAChoice) {
  for (unsigned saat : {1u, 2u, 3u}) Lauf("zufallsspieler_launcher", saat, 2);
}

}  // namespace
