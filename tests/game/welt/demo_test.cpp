// The demo installation as the game reads it at a new game: the generator's
// files are loaded, the world of a new game is set up, saved, loaded back
// and compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/datendateien.h"
#include "game/einstellungen.h"
#include "game/spielstand.h"
#include "game/texte.h"
#include "game/welt.h"
#include "installation.h"
#include "neues_spiel.h"

namespace {

// The fixture gives each test a freshly generated demo installation and loads it through the
// game's own readers into the program's global tables. The tests then check those tables directly:
// texts in both languages, the values of a new game, and a save that is loaded back. Because the
// tables are global, the order of calls matters, and a later load replaces what an earlier one
// left.
class Demo : public Installation {
 protected:
  // The base class runs first because the command needs its wurzel. A generator that fails stops
  // here with a fatal assertion, so the test body doesn't run on missing files.
  void SetUp() override {
    Installation::SetUp();
    const std::string befehl =
        std::string(TARQ_BINARY_DIR) + "/tools/mkdemo/mkdemo " + wurzel.string() + " > /dev/null";
    ASSERT_EQ(std::system(befehl.c_str()), 0);
  }

  // The language has to be set before the loaders run; after "ENG" the save path is expected to be
  // SAVE\ENG\.
  void LiesDemo(const char* sprache) {
    std::strcpy(Einstellungen.Sprache, sprache);
    LeseVideoKonfig();
    LiesPfade();
    LadeTexte();
  }
};

// Every UI buffer of both languages holds a text of the demo.
TEST_F(Demo, EveryUiEntryIsThereInBothLanguages) {
  for (const char* sprache : {"DEU", "ENG"}) {
    LiesDemo(sprache);
    size_t anzahl = 0;
    const TexteintragZeile* zeilen = Texteintraege(anzahl);
    for (size_t z = 0; z < anzahl; ++z) {
      for (int k = 0; k < zeilen[z].Anzahl; ++k) {
        // Abstand is the distance in bytes between neighbouring entries: entry 2 starts 2 *
        // Abstand after Puffer.
        const char* puffer = zeilen[z].Puffer + static_cast<ptrdiff_t>(k) * zeilen[z].Abstand;
        EXPECT_STRNE(puffer, "DUMMY") << sprache << " " << zeilen[z].Name << " " << k;
      }
    }
  }
  // These checks see what the last pass left, so "ENG" must stay last in the list.
  EXPECT_STREQ(Texttabelle.Lauf.Ja, "Yes");
  EXPECT_STREQ(Stadt[8].Name, "Lisbon");
  EXPECT_STREQ(Einstellungen.Savepfad, "SAVE\\ENG\\");
  EXPECT_EQ(VideoKonfig.Videomodus, 1);
}

TEST_F(Demo, KeyedFilesMakeAConsistentNewGame) {
  LiesDemo("DEU");
  EXPECT_STREQ(Meldungstabelle[3], "Daf\x81r reicht Euer Geld nicht.");  // code page 437
  LiesWarenjahr();
  LiesAufstiegswerte("aufab.txt");
  RichteNeuesSpielEin(4);
  LiesWarenbestand("anz_ware.txt");
  LiesStartwerte("editor.txt");
  LiesAufgaben("aufgaben.txt");

  EXPECT_EQ(SpielDatum.Jahr, 1558);
  // Months count from 0, days from 1: 5 is June, as in the slot description "1. Juni 1558" below.
  EXPECT_EQ(SpielDatum.Monat, 5);
  EXPECT_EQ(SpielDatum.Tag, 1);
  for (int p = 0; p < 4; ++p) {
    // The unary plus hands the macro a promoted copy instead of a reference to the field, and a
    // byte-sized value prints as a number.
    EXPECT_EQ(+Spieler[p].Geld, 1500);
    EXPECT_EQ(+Stadt[2].AnsehenStadt[p], 30);
  }
  for (int g = 0; g < AnzahlWaren; ++g) {
    // The building materials' demand is on the scale of a ship, so that a
    // market can hold them; the other goods keep the built-in demand.
    const bool baustoff = g == 7 || g == 8 || g == 10 || g == 12 || g == 20;
    if (baustoff) {
      EXPECT_GE(Warenbedarf[g], 10 * WarenbedarfVorgabe[g]) << g;
    } else {
      EXPECT_EQ(Warenbedarf[g], WarenbedarfVorgabe[g]) << g;
    }
    EXPECT_EQ(Warengrundpreis[g], WarengrundpreisVorgabe[g]);
    for (int t = 0; t < AnzahlStaedte; ++t) {
      EXPECT_EQ(+Stadt[t].Kaufpreis[g], Warengrundpreis[g]);
      EXPECT_GE(+Stadt[t].Bestand[g], 0);
      // Stock comes in whole units of the good's weight: at weight 5, 20 passes and 22 fails.
      EXPECT_EQ(+(Stadt[t].Bestand[g] % Ware[g].Gewicht), 0);
      if (g < 15) {
        EXPECT_GT(+Stadt[t].Bestand[g], 0) << t << " " << g;
      }
      for (int m = 0; m < 12; ++m) {
        EXPECT_GT(Warenjahr[t][0][g][m], 0);
        EXPECT_GT(Warenjahr[t][1][g][m], 0);
      }
    }
  }
  for (int k = 0; k < 18; ++k) {
    const AufgabenartSatz& a = Aufgabenart[k];
    EXPECT_GT(std::strlen(a.Beschreibung), 0u) << k;
    EXPECT_LE(+a.Mindestvorkommenszahl, +a.Hoechstvorkommenszahl) << k;
    EXPECT_LE(+a.MinAnkuendigungsraum, +a.MaxAnkuendigungsraum) << k;
  }
  EXPECT_EQ(Aufstiegswerte[0], 100);
  EXPECT_EQ(Aufstiegswerte[20], 300);
  for (const char* name : {"a00", "b01", "c01", "b02", "c02", "d00", "e00", "f00"}) {
    std::string text;
    ASSERT_TRUE(LiesTexteintrag("urkunden.txt", name, text)) << name;
    EXPECT_NE(text.find('$'), std::string::npos) << name;
    EXPECT_NE(text.find("<SPIELERNAME>"), std::string::npos) << name;
  }
  for (int jahr = 1558; jahr <= 1588; ++jahr) {
    // The keys run from "1558_1" to "1588_1", both years included.
    std::string text;
    EXPECT_TRUE(LiesGeschichtseintrag("hister.txt", (std::to_string(jahr) + "_1").c_str(), text)) << jahr;
  }
  for (int n = 1; n <= 17; ++n) {
    std::string text;
    EXPECT_TRUE(LiesFlaschenpost("flasche.txt", std::to_string(n).c_str(), text)) << n;
  }
}

TEST_F(Demo, ANewGameSavesAndLoadsBack) {
  LiesDemo("DEU");
  LiesWarenjahr();
  RichteNeuesSpielEin(2);
  LiesWarenbestand("anz_ware.txt");
  LiesStartwerte("editor.txt");
  LiesAufgaben("aufgaben.txt");
  AktuellerSpieler = 0;
  AktuelleStadt = 2;
  ASSERT_EQ(SpeichereAutosave(), "");
  const std::vector<uint8_t> datei = Lies("SAVE/DEU/SAVE000.SAV");
  ASSERT_EQ(datei.size(), Spielstandgroesse);
  // Taken before the world is overwritten, this copy is the reference for the file and for the
  // loaded state.
  const std::vector<uint8_t> welt = SpielstandBytes();
  EXPECT_EQ(datei, welt);

  // A different game and cleared texts replace the saved state; otherwise a load that changed
  // nothing would pass.
  RichteNeuesSpielEin(4);
  std::memset(&Texttabelle, 0, TexttabelleGespeichert);
  EXPECT_EQ(LiesSlottabelle(), 1);
  EXPECT_STREQ(Slotbeschreibung[0], "1. Juni 1558; Haus Hansen London");
  const Ladeergebnis e = LadeSpielstand(Spielstandname(0).c_str());
  ASSERT_TRUE(e.geladen) << e.meldung;
  EXPECT_EQ(SpielstandBytes(), welt);
  EXPECT_STREQ(Texttabelle.Lauf.Leer, "- leer -");
  EXPECT_EQ(+Spieler[1].Spielerart, 2);
  EXPECT_EQ(+Spieler[2].Spielerart, 1);
  ASSERT_TRUE(SpeichereSpielstand(Spielstandname(0).c_str()));
  // Saving the loaded game overwrites the same file, so it is compared with the bytes read
  // earlier.
  EXPECT_EQ(Lies("SAVE/DEU/SAVE000.SAV"), datei);
}

}  // namespace
