// The demo's quests in the game program, headless on the demo installation
// with its clock and an input script: a new game on 30 November 1558 with
// the intro; the voyage to Hamburg, where the winter news comes with the
// date; the tavern, where the story starts, asks, and the player accepts
// and pays; the letter; the stop until the player walks to the trader,
// where the story goes on and pays in money and goods; then a save. The
// world is read back from the save.
#include <gtest/gtest.h>

#include <string>

#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "welt/welt.h"
#include "quest/questlauf.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "town/stadtansicht.h"

namespace {

using namespace spiellauf;


std::string Skript() {
  return Startmenue(Kauffrau(1)) + Warte(60000) + Segle(Hamburg) + Warte(90000) + Foto("q01_hamburg.png") +
         Tavernengeschichte("q02") + Speichere(1) + Optionen() + OptionBeenden();
}

class Questlauf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = NeueInstallation("questlauf");
    if (demo.empty()) return;
    // On 30 November 1558 the winter news is due when the fleet arrives.
    Startdatum(demo, 1558, 11, 30);
    lauf = Spiele(demo, "game/game", Skript(), "", false, 3, 1200000);
    const fs::path bilder = fs::path(TARQ_BINARY_DIR) / "tests" / "quest" / "bilder";
    fs::create_directories(bilder);
    for (const auto& e : fs::directory_iterator(demo)) {
      if (e.path().extension() == ".png") {
        fs::copy_file(e.path(), bilder / e.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
    geladen = LadeWelt(demo / "SAVE/DEU/SAVE001.SAV");
  }
  static void TearDownTestSuite() { fs::remove_all(demo); }
  void SetUp() override {
    ASSERT_FALSE(demo.empty());
    ASSERT_EQ(lauf.Code, 0) << lauf.Fehler << lauf.Ausgabe;
    ASSERT_EQ(geladen, "");
  }

  static inline fs::path demo;
  static inline Ergebnis lauf;
  static inline std::string geladen;
};

TEST_F(Questlauf, TheIntroPlayedFromItsScript) {
  EXPECT_EQ(lauf.Ausgabe.find("Kein File"), std::string::npos);
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"intro.scr", "intro1.piz", "intro2.piz", "intro.anm", "intro3.piz",
                                             "black.piz", "quest058.lgk"}));
  EXPECT_EQ(lauf.Ausgabe.find("ERROR:"), lauf.Ausgabe.rfind("ERROR:"));  // only the end's line
}

TEST_F(Questlauf, TheWinterNewsCameWithTheDate) {
  EXPECT_EQ(+Questtabelle[12].Nummer, -1);
  EXPECT_EQ(+Spieler[0].TarqPunkte, 5);
  EXPECT_EQ(+AktuelleStadt, Hamburg);
  EXPECT_EQ(+SpielDatum.Monat, 11);
}

TEST_F(Questlauf, TheTavernStoryRanThroughItsStopToItsEnd) {
  EXPECT_EQ(+Questtabelle[0].Nummer, -1);
  EXPECT_EQ(+QuestZustand.Status, 0);
  EXPECT_EQ(+QuestZustand.Fortsetzen, 0);
  EXPECT_EQ(QuestGegenstand[0].Name[0], 0);  // the finished quest's items are gone
  // Paid 100 for the messenger, got 600 and 10 units of good 0 and +5 in Hamburg.
  EXPECT_EQ(+QuestBilanz.Geld, 500);
  EXPECT_EQ(+QuestBilanz.Stadt[0], 5);
  FuelleWarentabelle();
  EXPECT_EQ(Spieler[0].Ladung[0] / Ware[0].Gewicht, 10);
}

}  // namespace
