// The privateer at the pirates' table (episode 128) met by his trigger in a
// headless game on the demo installation (virtual clock, fixed seed). A new
// game on 1 March 1571 in London meets the envoy (160) and is saved; from
// that save the test makes a world with the game's own load and save
// routines: a merchant under the pirate flag in Algier in June 1572, with
// one captain and a thousand pounds. A second run loads it, walks into
// Algier's tavern and clicks the privateers' table there. They sit at it on
// half of the visits, by a draw at each entry that the seed repeats: on
// this seed one sits there on the first visit; he offers himself, the
// merchant takes the first answer and hires him. On the second visit that
// day the table is empty, as the trigger's flag keeps them away. The run
// saves after it.
//
// The script lines each check stands for are named in the failure texts.
#include <gtest/gtest.h>

#include <string>

#include "quest/questlauf.h"
#include "spiellauf.h"
#include "welt/questzustand.h"
#include "welt/welt.h"
#include "welten.h"
#include "town/stadtansicht.h"
#include "oberflaeche/raumflaechen.h"

namespace {

using namespace spiellauf;
using namespace welten;

// The world's slot; the run saves after its visits in the next.
constexpr int Piratin = 2, NachDenBesuchen = 3;
// The privateers' table in Algier's tavern.
const Klickflaeche& Kapertisch() { return TavernenKlickflaechen[1][6]; }

struct Kaperkapitaen : Weltenlauf<Kaperkapitaen> {
  static constexpr const char* Name = "kaperkapitaen";
  static constexpr int Jahr = 1571, Monat = 3, Tag = 1;
  static std::string Vorlauf();
  static std::string BereiteWeltenVor(const fs::path& demo);
  static std::string Skript();
};

std::string Kaperkapitaen::Vorlauf() { return ErsterZug(); }

// A visit: the tavern from the town view, the pointer on the privateers'
// table (the view follows it), a click there, the offer, the first answer,
// the privateer's word on it, and back to the town.
std::string Kaperbesuch(const std::string& name) {
  const Klickflaeche& f = Kapertisch();
  return Mitte(Stadtklickflaechen[Algier][KlickTaverne], 8000) + Zeige(f) + Warte(2000) + Foto(name + "_taverne.png") +
         Mitte(f, 0) + Serie(name + "_angebot", 6) + Warte(15000) + Foto(name + "_menue.png") +
         Klick(MenueX, MenueY, 0) + Serie(name + "_zusage", 6) + Warte(10000) + RechtsKlick(8000);
}

std::string Kaperkapitaen::Skript() {
  return LadeAusStartmenue(Piratin) + Warte(15000) + Kaperbesuch("p01") + Kaperbesuch("p02") +
         Speichere(NachDenBesuchen) + Optionen() + OptionBeenden();
}

// The day after a year and three months: a merchant under the pirate flag
// in Algier, her ships there, one captain and a thousand pounds; the word
// that her ships want converting is behind her.
std::string Kaperkapitaen::BereiteWeltenVor(const fs::path& demo) {
  return Welt(demo, Piratin, 1572, 6, 2, [](SpielerSatz& s) {
    s.Zustand = 2;
    s.Ort = s.Ziel = Algier;
    AktuelleStadt = Algier;
    for (SchiffsDaten& schiff : s.Schiffe) {
      if (schiff.Typ != KeinSchiff) schiff.Liegeort = Algier;
    }
    s.Kapitaene = 1;
    s.Geld = 1000;
    QuestZustand.Questsperren[0][0] = 1;
  });
}

// A dialogue's lines over the tavern's wall, against the tavern as the
// visit found it.
int Kaperdialog(const fs::path& demo, const std::string& besuch, const std::string& bild) {
  return Unterschied(demo / (besuch + "_taverne.png"), demo / (besuch + bild + ".png"), 0, 65, 640, 50);
}

int MitKaperdialog(const fs::path& demo, const std::string& besuch, const std::string& serie) {
  int n = 0;
  for (int i = 0; i < 6; ++i) n += Kaperdialog(demo, besuch, serie + std::to_string(i)) > 500;
  return n;
}

TEST_F(Kaperkapitaen, ThePrivateerAtHisTableOffersHimselfAndIsHired) {
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"save002.sav", "aep_1pir.bru", "kapitaep.lgk", "kapitaep.asc"}));
  EXPECT_GT(Unterschied(demo / "p01_taverne.png", demo / "p02_taverne.png", 0, 80, 60, 220), 500)
      << "the privateer at his table on the first visit, none on the second";
  EXPECT_GE(MitKaperdialog(demo, "p01", "_angebot"), 3) << "kapitaep.lgk: #6 Kaperkapitaen :1";
  EXPECT_GT(Unterschied(demo / "p01_taverne.png", demo / "p01_menue.png", 0, 400, 640, 40), 300)
      << "kapitaep.lgk: #7 +a +b";
  EXPECT_GE(MitKaperdialog(demo, "p01", "_zusage"), 2) << "kapitaep.lgk: #6 Kaperkapitaen :4 after ANHEUERN";
  EXPECT_EQ(MitKaperdialog(demo, "p02", "_angebot"), 0) << "the empty table brings nothing";
  ASSERT_EQ(LadeWelt(demo / Spielstand(NachDenBesuchen)), "");
  SCOPED_TRACE("kapitaep.lgk: #10 GELD -100, #10 KAPITAENE +1, once");
  EXPECT_EQ(+Spieler[0].Kapitaene, 2);
  EXPECT_EQ(+Spieler[0].Geld, 900);
  EXPECT_EQ(+QuestZustand.Tagesflags[0][4], 1) << "the trigger's flag: once a day";
  EXPECT_EQ(+QuestZustand.Queststatus, 0);
}

}  // namespace
