// Short runs of the random player on each program of a demo installation,
// with fixed seeds: the player reports no fault (no broken invariant after
// a day, every save loads back and saves again alike, no hang), and the
// game's runs get past the start menu into the days of a game.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "regeln/spielstand.h"
#include "spiellauf.h"
#include "town/lagerhaus.h"
#include "welt/welt.h"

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
    for (const char* bericht : {"Sanitizer", "runtime error"}) EXPECT_EQ(e.Fehler.find(bericht), std::string::npos) << e.Fehler;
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

// Worlds staged from the autosave of a new game of one, made through the
// game's own load and save, and continued: the voyage's days pass and are
// checked one by one, the town's ships attack the pirate at sea, the winter
// news of 1558 runs as the turn begins.
TEST_F(Zufallsspieler, PlaysOnFromStagedWorlds) {
  Lauf("zufallsspieler_spiel", 5, 1, "neu1.txt");
  const fs::path autosave = demo / "SAVE/DEU/SAVE000.SAV", basis = demo / "basis.sav";
  ASSERT_TRUE(fs::exists(autosave));
  fs::copy_file(autosave, basis, fs::copy_options::overwrite_existing);
  struct Fall {
    const char* Stufe;
    unsigned Saat;
    int Minuten;
    const char* Zahl;  // a figure of the report that must be above 0
    int Mindestens;
  };
  for (const Fall& f : {Fall{"hafen", 1, 2, "screens", 4}, Fall{"see", 3, 2, "days", 6},
                        Fall{"schlacht", 2, 6, "sea", 1}, Fall{"quest", 1, 2, "quest", 1}}) {
    fs::copy_file(basis, autosave, fs::copy_options::overwrite_existing);
    const spiellauf::Ergebnis e = spiellauf::Spiele(demo, "tools/zufallsspieler/zufallsspieler_stufe", "",
                                                    std::string(f.Stufe) + " SAVE/DEU/SAVE000.SAV SAVE/DEU/SAVE000.SAV");
    ASSERT_EQ(e.Code, 0) << f.Stufe << e.Fehler;
    const std::string bericht = Lauf("zufallsspieler_spiel", f.Saat, f.Minuten, "weiter.txt");
    EXPECT_GE(Zahl(bericht, f.Zahl), f.Mindestens) << f.Stufe << "\n" << bericht;
  }
}

// Saves made inside a turn, each time the world has changed, loaded at
// once: a merchant in London who owns a manufactory there hires workers
// (seeds 78 and 22, within their first two minutes),
// and the saves after it load the world he left.
class ZufallsspielerImHafen : public Zufallsspieler {};

TEST_F(ZufallsspielerImHafen, SavesInsideATurnLoadTheWorldTheyLeft) {
  Lauf("zufallsspieler_spiel", 5, 1, "neu1.txt");
  const fs::path autosave = demo / "SAVE/DEU/SAVE000.SAV", basis = demo / "WERKSTATT.SAV";
  ASSERT_TRUE(fs::exists(autosave));
  const spiellauf::Ergebnis stufe = spiellauf::Spiele(demo, "tools/zufallsspieler/zufallsspieler_stufe", "",
                                                      "werkstatt SAVE/DEU/SAVE000.SAV WERKSTATT.SAV");
  ASSERT_EQ(stufe.Code, 0) << stufe.Fehler;
  for (const auto& [saat, minuten] : {std::pair{78u, 2}, std::pair{22u, 2}}) {
    fs::remove_all(autosave.parent_path());
    fs::create_directories(autosave.parent_path());
    fs::copy_file(basis, autosave);
    const std::string bericht = Lauf("zufallsspieler_spiel", saat, minuten, "weiter.txt");
    EXPECT_GT(Zahl(bericht, "saves in port"), 0) << bericht;
    EXPECT_EQ(Zahl(bericht, "loaded"), Zahl(bericht, "saves in port")) << bericht;
    EXPECT_NE(bericht.find("end: exit code 0, the program's own end"), std::string::npos) << bericht;
  }
}

// A world saved in a turn in port after the merchant hired ten workers for
// his manufactory in London: their room is taken from his store's free room
// until the day's recount. Continued, it is no broken world before a day
// of the run has passed (seed 1 plays a virtual minute in port).
class ZufallsspielerNachDerHeuer : public Zufallsspieler {};

TEST_F(ZufallsspielerNachDerHeuer, ChecksTheEndOfADayOnlyAfterADayItPlayed) {
  Lauf("zufallsspieler_spiel", 5, 1, "neu1.txt");
  const fs::path autosave = demo / spiellauf::Spielstand(0);
  const spiellauf::Ergebnis stufe = spiellauf::Spiele(demo, "tools/zufallsspieler/zufallsspieler_stufe", "",
                                                      "werkstatt " + spiellauf::Spielstand(0) + " WERKSTATT.SAV");
  ASSERT_EQ(stufe.Code, 0) << stufe.Fehler;
  ASSERT_EQ(spiellauf::LadeWelt(demo / "WERKSTATT.SAV"), "");
  const int p = AktuellerSpieler;
  int werkstatt = -1;
  for (int m = 0; m < AnzahlManufakturen; ++m) {
    if (Manufaktur[m].Besitzer == p && Manufaktur[m].Stadt == London) werkstatt = m;
  }
  ASSERT_GE(werkstatt, 0);
  const int32_t frei = Spieler[p].FreieGesLagerkapazitaet[London];
  AendereKnechte(p, werkstatt, 10);
  ASSERT_EQ(+Spieler[p].FreieGesLagerkapazitaet[London], frei - 10 * 500);
  const std::vector<uint8_t> welt = SpielstandBytes();
  std::ofstream(autosave, std::ios::binary)
      .write(reinterpret_cast<const char*>(welt.data()), static_cast<std::streamsize>(welt.size()));
  const std::string bericht = Lauf("zufallsspieler_spiel", 1, 1, "weiter.txt");
  EXPECT_EQ(Zahl(bericht, "days"), 0) << bericht;
}

// The end of a run: an exit code of the program's own ends the report, any
// other is a fault; the game's own end (its return to main, seed 10)
// checks the saves it wrote before the process exits.
class ZufallsspielerAmEnde : public Zufallsspieler {};

TEST_F(ZufallsspielerAmEnde, AnExitCodeOfTheProgramsOwnEndsTheRunAndAnyOtherIsAFault) {
  struct Fall {
    int Code;
    const char* Zeile;
  };
  for (const Fall& f : {Fall{0, "\nend: exit code 0, the program's own end\n"},
                        Fall{1, "\nFAULT at the end, seed 4: exit code 1 is no end of the program's own\n"},
                        Fall{52, "\nFAULT at the end, seed 4: exit code 52 is no end of the program's own\n"}}) {
    const spiellauf::Ergebnis e = spiellauf::Spiele(demo, "tools/zufallsspieler/zufallsspieler_ausgang", "",
                                                    "--saat 4 --minuten 5 " + std::to_string(f.Code), false, 1, 0);
    EXPECT_EQ(e.Code, f.Code) << e.Ausgabe << e.Fehler;
    EXPECT_NE(e.Ausgabe.find(f.Zeile), std::string::npos) << e.Ausgabe;
  }
}

TEST_F(ZufallsspielerAmEnde, TheGamesOwnEndChecksItsSavesBeforeTheExit) {
  const std::string bericht = Lauf("zufallsspieler_spiel", 10, 8, "neu3.txt");
  EXPECT_LT(Zahl(bericht, "virtual minutes"), 8) << bericht;
  EXPECT_GT(Zahl(bericht, "saves written"), 0) << bericht;
  EXPECT_EQ(Zahl(bericht, "checked"), Zahl(bericht, "saves written")) << bericht;
  EXPECT_NE(bericht.find("\nend: exit code 0, the program's own end\n"), std::string::npos) << bericht;
}

// The game's hangs without host calls stop the virtual clock: the watchdog
// reports them in real time with the seed and the step.
TEST_F(Zufallsspieler, CatchesAProgramThatSpinsWithoutHostCalls) {
  const spiellauf::Ergebnis e = spiellauf::Spiele(demo, "tools/zufallsspieler/zufallsspieler_haenger", "",
                                                  "--saat 4 --minuten 5 --stillstand 1", false, 1, 0);
  EXPECT_EQ(e.Code, 3) << e.Ausgabe << e.Fehler;
  EXPECT_NE(e.Ausgabe.find("FAULT seed 4 step 4 "), std::string::npos) << e.Ausgabe;
  EXPECT_NE(e.Ausgabe.find("the virtual clock stood still"), std::string::npos) << e.Ausgabe;
}

TEST_F(Zufallsspieler, PlaysTheSetupProgram) {
  const std::string bericht = Lauf("zufallsspieler_setup", 1, 3);
  EXPECT_GT(Zahl(bericht, "screens"), 1) << bericht;
}

// The launcher's runs, a suite of their own beside the game's longer ones.
class ZufallsspielerImStartmenue : public Zufallsspieler {};

// For its first thirty steps the player only points at the menu's entries:
// their highlights are played before an input may choose, and each run
// still ends with the launcher's choice.
TEST_F(ZufallsspielerImStartmenue, PlaysTheLauncherToAChoice) {
  for (unsigned saat : {1u, 2u, 3u}) {
    const std::string bericht = Lauf("zufallsspieler_launcher", saat, 2);
    EXPECT_GT(Zahl(bericht, "steps"), 30) << bericht;
    EXPECT_GE(Zahl(bericht, "screens"), 4) << bericht;
    EXPECT_NE(bericht.find(" !\nzufallsspieler: seed "), std::string::npos) << "ended by a choice\n" << bericht;
  }
}

}  // namespace
