// The demo installation as the game reads it at a new game: the generator's
// files are loaded, the world of a new game is set up, saved, loaded back
// and compared; the quests' texts as the merchant reads them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/dateizugriff.h"
#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "regeln/ereignisse.h"
#include "regeln/handel.h"
#include "regeln/neuesspiel.h"
#include "regeln/skriptvariablen.h"
#include "regeln/spielstand.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "quest/logik.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "quest/questtexte.h"
#include "quest/skriptlesen.h"
#include "game/lauf/demolauf.h"
#include "installation.h"
#include "neues_spiel.h"

namespace {

class Demo : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    ASSERT_TRUE(demolauf::KopiereDemo(wurzel));
  }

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
        const char* puffer = zeilen[z].Puffer + static_cast<ptrdiff_t>(k) * zeilen[z].Abstand;
        EXPECT_STRNE(puffer, "DUMMY") << sprache << " " << zeilen[z].Name << " " << k;
      }
    }
  }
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
  EXPECT_EQ(SpielDatum.Monat, 5);
  EXPECT_EQ(SpielDatum.Tag, 1);
  for (int p = 0; p < 4; ++p) {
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
  const std::vector<uint8_t> welt = SpielstandBytes();
  EXPECT_EQ(datei, welt);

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
  EXPECT_EQ(Lies("SAVE/DEU/SAVE000.SAV"), datei);
}

// The shipyard's conversion page writes WG0326 over the conversion's
// price: the label names it a cost, not money paid out.
class Umbaukosten : public Demo {};

TEST_F(Umbaukosten, DieSeiteNenntDenPreisEinenPreis) {
  const struct {
    const char* Sprache;
    const char* Text;
  } faelle[] = {{"ENG", "Cost of the conversion"}, {"DEU", "Kosten des Umbaus"}};
  for (const auto& f : faelle) {
    LiesDemo(f.Sprache);
    EXPECT_STREQ(WG(326), f.Text) << f.Sprache;
  }
}

// The offer of the guild master (quest 101) and of the prison's guard
// (quest 100) as the merchant reads it, its placeholders filled from
// London's free manufactory: the trade, the town and the master each where
// the sentence names them.
class Manufakturangebot : public Demo {};

TEST_F(Manufakturangebot, NamesTheTradeTheTownAndTheMaster) {
  const struct {
    const char* Sprache;
    const char* Datei;
    const char* Text;
  } faelle[] = {
      {"ENG", "mfm00001.asc",
       "The guild seeks an owner for the Tannery in London; Meister Jobst Wendeler runs it. "
       "For 15000 pounds it is yours, Hanna."},
      {"DEU", "mfm00001.asc",
       "Die Zunft sucht einen Herrn f\x81r die Gerberei in London; Meister Jobst Wendeler f\x81hrt sie. "
       "F\x81r 15000 Pfund geh\x94rt sie Euch, Hanna."},
      {"ENG", "mfm00002.asc",
       "Psst, Hanna. The Tannery in London wants an owner; Meister Jobst Wendeler runs it. "
       "For 15000 pounds I settle it with the guild."},
      {"DEU", "mfm00002.asc",
       "Psst, Hanna. Die Gerberei in London sucht einen Herrn; Meister Jobst Wendeler f\x81hrt sie. "
       "F\x81r 15000 Pfund richte ich das mit der Zunft."},
  };
  for (const auto& f : faelle) {
    LiesDemo(f.Sprache);
    InitSpieldaten();
    ASSERT_EQ(SucheFreieManufaktur(London, 0), 1);
    Manufaktur[FreieManufaktur].Zunftart = 4;
    std::strcpy(Spieler[0].Name, "Hanna");
    AktuellerSpieler = 0;
    QuestZustand.Questspieler = 0;
    AktuelleStadt = London;
    InitLogikVariablen();
    std::strcpy(Questtextdatei, f.Datei);
    TextdateiGeladen = 0;
    EXPECT_STREQ(LadeQuestText(1), f.Text) << f.Sprache << " " << f.Datei;
  }
}

// The episodes the triggers can start (112, 113, 115, 118 and 124 only ask
// their areas); 134 takes its stem from the kind of the chosen task.
const int Episoden[] = {140, 111, 119, 120, 125, 128, 130, 134, 136, 137, 138, 139, 141, 142, 143,
                        151, 152, 154, 155, 157, 158, 159, 160, 161, 162, 163};

std::vector<std::string> Episodenstaemme() {
  InitQuestTabelle();
  std::vector<std::string> staemme;
  for (int quest : Episoden) {
    const std::string logik = Questtabelle[quest].Logikdatei;
    if (quest != 134) {
      staemme.push_back(logik.substr(0, logik.size() - 4));
      continue;
    }
    for (int art = 0; art < AnzahlGeplanterArten; ++art) staemme.push_back("gd_1" + std::string(art < 10 ? "0" : "") + std::to_string(art));
  }
  // The trader's word (126) also takes its stem from its trigger.
  staemme.push_back("zufh01");
  return staemme;
}

// Each episode's script loads as the interpreter loads it, starts at BEGINN,
// ends with ENDE, and every text a #6 line names is in its text file.
TEST_F(Demo, EveryEpisodeHasItsScriptAndTextsInBothLanguages) {
  for (const char* sprache : {"DEU", "ENG"}) {
    LiesDemo(sprache);
    for (const std::string& stamm : Episodenstaemme()) {
      SCOPED_TRACE(std::string(sprache) + " " + stamm);
      const std::string pfad = std::string(Einstellungen.Questpfad) + stamm;
      std::memset(Texttabelle.Logikpuffer, 0, Logikpuffergroesse);
      ASSERT_GT(LadeDateiTeil((pfad + ".lgk").c_str(), Texttabelle.Logikpuffer, Logikpuffergroesse, 0, LogikXor), 0);
      std::vector<char> texte(Textdateigroesse, 0);
      const int laenge = LadeDateiTeil((pfad + ".asc").c_str(), texte.data(), Textdateigroesse, 0, 0);
      ASSERT_GT(laenge, 0);
      EXPECT_LT(FindeMarke("BEGINN"), Logikende);
      bool ende = false;
      for (int32_t pos = 0; SkriptZeichen(pos) != 0; pos = Zeilenende(pos) + 1) {
        const std::string zeile(Texttabelle.Logikpuffer + pos);
        ende = ende || zeile == "#10 ENDE";
        const int32_t naechste = Zeilenende(pos) + 1;
        if (zeile.rfind("#6 ", 0) != 0 || SkriptZeichen(naechste) != ':') continue;
        char text[Questtextgroesse];
        EXPECT_TRUE(SucheQuestText(texte.data(), laenge, ZahlAusText(Texttabelle.Logikpuffer + naechste + 1), text)) << zeile;
      }
      EXPECT_TRUE(ende);
    }
  }
}

// The storm report shows the notice of the storm's strength: in the demo
// every one of them tells of a storm, in both languages.
class Sturmbericht : public Demo {};

TEST_F(Sturmbericht, EveryStrengthReportsAStorm) {
  for (const char* sprache : {"DEU", "ENG"}) {
    LiesDemo(sprache);
    const std::string wort = sprache[0] == 'D' ? "Sturm" : "storm";
    for (int staerke = 1; staerke <= 90; ++staerke) {
      const std::string text = Nachricht[SturmNachricht(staerke) - 11];
      EXPECT_NE(text.find(wort), std::string::npos) << sprache << " " << staerke << ": " << text;
    }
  }
}

// WG0039 answers both a warehouse the player cannot pay for and a warehouse
// repair he cannot pay for: the demo's text speaks of neither alone.
class Geldmangel : public Demo {};

TEST_F(Geldmangel, TheTextFitsTheWarehousePurchaseAsWellAsTheRepair) {
  for (const char* sprache : {"DEU", "ENG"}) {
    LiesDemo(sprache);
    std::string text = WG(39);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(text.find(sprache[0] == 'D' ? "geld" : "money"), std::string::npos) << sprache << ": " << text;
    for (const char* wort : {"repair", "ausbesser", "reparatur", "lagerhaus", "warehouse"}) {
      EXPECT_EQ(text.find(wort), std::string::npos) << sprache << ": " << text;
    }
  }
}

}  // namespace
