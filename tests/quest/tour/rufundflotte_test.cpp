// The episodes of renown and fleet met by their triggers in a headless game
// on the demo installation (virtual clock, fixed seed). A new game on 1
// March 1571 in London, before the day of the court's summons, meets the
// envoy to a merchant whom England hardly knows (160) and is saved; from
// that save the test makes three worlds with the game's own load and save
// routines, and a second run loads them and saves after their episodes. A
// merchant famous in London (90), her flagship's hull at 25, meets the
// tribunal (140) as her turn begins, then at each click on the cabin the
// bribe (119), the carpenter's warning (136) and the leak (137). On the
// 15th a merchant well seen in London (300) with a ship on the stocks meets
// the applicant (130) at a click on the cabin, then in the merchants'
// office the guildmaster (138) as she presses the button on its joining
// place. A pirate who lost her only ship meets the clerk's word (142) as her
// turn begins and the envoy (143) at a click on the embassy.
//
// The script lines each check stands for are named in the failure texts.
#include <gtest/gtest.h>

#include <string>

#include "welt/welt.h"
#include "quest/questlauf.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "town/stadtansicht.h"
#include "welten.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;
using namespace welten;

// The flagship's hull in the famous merchant's world: below both warnings'.
constexpr int32_t Rumpf = 25;
// The worlds' slots; the run saves after them in the slots from 5 on.
constexpr int OhneSchiff = 2, Beruehmt = 3, Bauherrin = 4;

struct RufUndFlotte : Weltenlauf<RufUndFlotte> {
  static constexpr const char* Name = "rufundflotte";
  static constexpr int Jahr = 1571, Monat = 3, Tag = 1;
  static std::string Vorlauf();
  static std::string BereiteWeltenVor(const fs::path& demo);
  static std::string Skript();
};

std::string RufUndFlotte::Vorlauf() { return ErsterZug(); }

// A click on a place of London's town view, and its episode's text.
std::string Besuch(int flaeche, const std::string& name) {
  return Mitte(Stadtklickflaechen[London][flaeche], 0) + Serie(name, Bilder) + Warte(15000);
}

// Each look at the triggers starts one episode: the tribunal as the turn
// begins, the others at a click on the cabin, in the order of the table;
// the guildmaster while the button is held on the office's joining place.
std::string RufUndFlotte::Skript() {
  return LadeAusStartmenue(Beruehmt) + Serie("r01_tribunal", Bilder) + Warte(15000) +
         Besuch(KlickKajuete, "r02_bestechung") + Besuch(KlickKajuete, "r03_rumpf") + Besuch(KlickKajuete, "r04_leck") +
         Speichere(5) + Lade(Bauherrin, "r05_bauherrin") + Besuch(KlickKajuete, "r05_bewerber") +
         Mitte(Stadtklickflaechen[London][KlickSonderklickflaeche], 8000) + Foto("r08_kontor.png") + "move 90 315\n" +
         Warte(1000) + Linksdruck(0) + Serie("r08_gilde", Bilder) + Warte(15000) + Speichere(6) +
         Lade(OhneSchiff, "r06_ohne") + Besuch(KlickGesandtschaft, "r07_gesandtschaft") + Speichere(7) + Optionen() +
         OptionBeenden();
}

// A pirate without a ship and a famous merchant with a worn flagship, the
// day after the first run's; on the 15th, a merchant well seen in London
// with a ship on the stocks of its yard.
std::string RufUndFlotte::BereiteWeltenVor(const fs::path& demo) {
  std::string fehler;
  fehler += Welt(demo, OhneSchiff, 1571, 3, 2, [](SpielerSatz& s) {
    s.Zustand = 1;
    // The days pass for a merchant without a ship: no auction falls due.
    for (StadtSatz& stadt : Stadt) stadt.Versteigerungsfrist = -1;
    s.Schiffe[0].Typ = KeinSchiff;
    s.AktiveSchiffe = 0;
    s.Gkap = 0;
    s.GRaum = 0;
  });
  fehler += Welt(demo, Beruehmt, 1571, 3, 2, [](SpielerSatz& s) {
    Stadt[London].Bekanntheit[0] = 90;
    s.Schiffe[0].RZ = Rumpf;
  });
  fehler += Welt(demo, Bauherrin, 1571, 3, 15, [](SpielerSatz& s) {
    Stadt[London].AnsehenStadt[0] = 300;
    SchiffsbauplatzSatz& platz = Schiffsbauplatz[London][0];
    platz = {30, 0, 0, s.Schiffe[0].Typ, 0, s.Schiffe[0].Tonnage, "Neubau"};
  });
  return fehler;
}

// The court's summons did not come: its lock is not set.
bool OhneVorladung() { return QuestZustand.Questsperren[0][2] == 0; }

TEST_F(RufUndFlotte, EachEpisodeByItsTriggerWithWhatItsTriggerLeft) {
  {
    SCOPED_TRACE("gesa0x12.lgk (160): London before the summons' day, England below 50; #10 ANSEHENLAND(ENGLAND) +50");
    EXPECT_TRUE(LasNacheinander(vorlauf.Dateien, {"gesa0x12.lgk", "gesa0x12.asc"}));
    ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
    EXPECT_TRUE(Gesperrt(9, false));
    EXPECT_TRUE(OhneVorladung());
    EXPECT_EQ(+Spieler[0].Landespunkte[England], 20 + 50);
  }
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"save003.sav", "tribunal.lgk", "tribunal.asc", "bestechu.lgk", "bestechu.asc",
                                             "kajuete1.lgk", "kajuete1.asc", "kajuete2.lgk", "kajuete2.asc", "save004.sav",
                                             "bewekap.lgk", "bewekap.asc", "mer_adv.lgk", "mer_adv.asc", "save002.sav",
                                             "umbauhi.lgk", "umbauhi.asc", "pricoun.lgk", "pricoun.asc"}));
  for (const char* serie : {"r01_tribunal", "r02_bestechung", "r03_rumpf", "r04_leck", "r05_bewerber", "r06_ohne",
                             "r07_gesandtschaft"}) {
    EXPECT_GE(MitText(demo, serie, Bilder), 3) << serie << ": #6 ... :1 of its episode";
  }
  int gilde = 0;
  for (int i = 0; i < Bilder; ++i) {
    gilde += Unterschied(demo / "r08_kontor.png", demo / ("r08_gilde" + std::to_string(i) + ".png"), 0, 60, 640, 45) > 1000;
  }
  EXPECT_GE(gilde, 3) << "mer_adv.lgk: #6 Gildemeister :1 over the office";
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(5)), "");
    SCOPED_TRACE("tribunal.lgk (140), bestechu.lgk (119), kajuete1.lgk (136), kajuete2.lgk (137): their day's flags");
    const auto& tag = QuestZustand.Tagesflags[0];
    EXPECT_EQ(+tag[15], 1);
    EXPECT_EQ(+Spieler[0].Verurteilt, 1);
    EXPECT_EQ(+tag[0], 1);
    EXPECT_EQ(+tag[12], 1);
    EXPECT_EQ(+tag[13], 1);
    EXPECT_EQ(+QuestZustand.Tagesflags[1][15], 0);
    EXPECT_EQ(+QuestZustand.Queststatus, 0);
    EXPECT_EQ(+Spieler[0].Schiffe[0].RZ, Rumpf);
  }
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(6)), "");
    SCOPED_TRACE("bewekap.lgk (130): its day's flag; mer_adv.lgk (138) at the office's joining click, which then joined");
    EXPECT_EQ(+QuestZustand.Tagesflags[0][8], 1);
    EXPECT_EQ(+QuestZustand.Tagesflags[1][8], 0);
    EXPECT_EQ(+QuestZustand.Tagesflags[0][15], 0);
    EXPECT_EQ(+SpielDatum.Tag, 15);
    EXPECT_EQ(+Spieler[0].MaMitglied, 1);
  }
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(7)), "");
    SCOPED_TRACE("umbauhi.lgk (142): its lock for all; pricoun.lgk (143): its day's flag and its lock");
    EXPECT_TRUE(Gesperrt(0, true));
    EXPECT_TRUE(Gesperrt(12, false));
    EXPECT_EQ(+QuestZustand.Tagesflags[0][16], 1);
    EXPECT_EQ(+Spieler[0].AktiveSchiffe, 0);
    EXPECT_EQ(+QuestZustand.Queststatus, 0);
  }
}

}  // namespace
