// The news of the later years and of rank met by their triggers in a
// headless game on the demo installation (virtual clock, fixed seed). A new
// game on 1 May 1570 in London hears the court's summons (152) at once and
// the pope's ban (158: London from May) on the way to the cabin, and is
// saved. From that save the test makes the worlds of later years with the
// game's own load and save routines; a second run loads each of them from
// the options, latest first, and saves after the episodes it meets: the
// secretary's call (163, a title above 2 from 1587), the nobility's talk
// (162, title 2 after 1585), the envoy's word of a title (154, a London
// merchant without a title, rich and known at court) followed by the letter
// of marque (157, London after 1575, England above 400), Spain's bankruptcy
// (161, anywhere in December 1575) and the money changers' news (159,
// anywhere from July 1573).
//
// The script lines each check stands for are named in the failure texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "welt/welt.h"
#include "quest/questlauf.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "welten.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;
using namespace welten;


// The slots: the first run's save, then one world per later episode. The
// run saves after each episode in the next free slot, as a save into a slot
// beyond the free ones lands there anyway; it meets the worlds from the
// last slot down.
constexpr int Bann = 1, Wechsler = 2, Bankrott = 3, Hofgunst = 4, Adel = 5, Sekretaer = 6;
int Danach(int slot) { return 2 * Sekretaer + 1 - slot; }

struct Jahresnachrichten : Weltenlauf<Jahresnachrichten> {
  static constexpr const char* Name = "jahresnachrichten";
  static constexpr int Jahr = 1570, Monat = 5, Tag = 1;
  static std::string Vorlauf();
  static std::string BereiteWeltenVor(const fs::path& demo);
  static std::string Skript();
};

// The summons at once, the ban when F4 leaves the town view for the cabin.
std::string Jahresnachrichten::Vorlauf() {
  return Startmenue(Kauffrau(2)) + Warte(30000) + Taste("F4", 0) + Serie("j01_bann", Bilder) + Warte(15000) +
         Speichere(Bann) + Optionen() + OptionBeenden();
}

// The worlds from the latest year to the earliest (the game's end is near
// in the last); after the envoy, F4 on the way to the cabin brings the
// letter of marque.
std::string Jahresnachrichten::Skript() {
  return LadeAusStartmenue(Sekretaer) + Serie("j07_sekretaer", Bilder) + Warte(15000) + Speichere(Danach(Sekretaer)) +
         Lade(Adel, "j06_adel") + Speichere(Danach(Adel)) + Lade(Hofgunst, "j04_gesandter") + Taste("F4", 0) +
         Serie("j05_kaperbrief", Bilder) + Warte(15000) + Speichere(Danach(Hofgunst)) + Lade(Bankrott, "j03_bankrott") +
         Speichere(Danach(Bankrott)) + Lade(Wechsler, "j02_wechsler") + Speichere(Danach(Wechsler)) + Optionen() +
         OptionBeenden();
}

// The loan balances of a Spanish town and of London in the world of Spain's
// bankruptcy, which clears them only in Spain.
constexpr int32_t Anleihe = 500;

int SpanischeStadt() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (Stadt[t].Land == Spanien) return t;
  }
  return -1;
}

// Each later world from the first run's save; the message when it cannot
// be read.
std::string Jahresnachrichten::BereiteWeltenVor(const fs::path& demo) {
  std::string fehler;
  // London's story quest of these years is not in the demo: told already.
  fehler += Welt(demo, Wechsler, 1573, 7, 1, [](SpielerSatz&) { Questtabelle[23].Nummer = -1; });
  fehler += Welt(demo, Bankrott, 1575, 12, 1, [](SpielerSatz&) {
    const int spanisch = SpanischeStadt();
    if (spanisch >= 0) Stadt[spanisch].AnleiheGuthaben[0] = Anleihe;
    Stadt[London].AnleiheGuthaben[0] = Anleihe;
  });
  // Known at court and richer than the demo's first title asks (a wealth of
  // 1000000000).
  fehler += Welt(demo, Hofgunst, 1577, 1, 5, [](SpielerSatz& s) {
    s.Landespunkte[England] = 450;
    s.Geld = 1100000000;
  });
  // Both rank episodes' worlds have heard the letter of marque.
  fehler += Welt(demo, Adel, 1586, 1, 5, [](SpielerSatz& s) {
    s.Landespunkte[England] = 450;
    s.Titel = 2;
    QuestZustand.Questsperren[0][11] = 1;
  });
  fehler += Welt(demo, Sekretaer, 1587, 1, 5, [](SpielerSatz& s) {
    s.Landespunkte[England] = 450;
    s.Titel = 3;
    s.PolPunkte = 700;
    QuestZustand.Questsperren[0][11] = 1;
  });
  return fehler;
}

// What every world but the 1570 one starts from: the first run's save.
struct Erster {
  int32_t Geld, Spanien, Tarq;
};

Erster LiesErsten(const fs::path& demo) {
  EXPECT_EQ(LadeWelt(demo / Spielstand(Bann)), "");
  const SpielerSatz& s = Spieler[0];
  return {s.Geld, s.Landespunkte[Spanien], s.TarqPunkte};
}

// The ban of the first run: shown, and what it left in its save.
void Bann1570(const fs::path& demo, const Ergebnis& vorlauf) {
  EXPECT_TRUE(LasNacheinander(vorlauf.Dateien, {"aufnax03.lgk", "aufnax03.asc", "exkomx10.lgk", "exkomx10.asc"}));
  EXPECT_GE(MitText(demo, "j01_bann", Bilder), 3) << "exkomx10.lgk: #4 BILD HAFENBILD, #6 Bote :1";
  ASSERT_EQ(LadeWelt(demo / Spielstand(Bann)), "");
  SCOPED_TRACE("exkomx10.lgk (158): #10 ANSEHENLAND(ENGLAND) +10 after aufnax03.lgk's +30, its lock for all");
  EXPECT_TRUE(Gesperrt(4, true));
  EXPECT_TRUE(Gesperrt(2, false));
  EXPECT_EQ(+QuestZustand.Queststatus, 0);
  EXPECT_EQ(+Spieler[0].Landespunkte[England], 20 + 30 + 10);
  EXPECT_EQ(+Spieler[0].TarqPunkte, 20);
  EXPECT_EQ(+SpielDatum.Jahr, 1570);
}

// What the episodes of the later worlds show and leave.
void SpaetereWelten(const fs::path& demo, const Ergebnis& lauf) {
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"save006.sav", "sekrtx15.lgk", "sekrtx15.asc", "save005.sav", "adelgx14.lgk",
                                             "adelgx14.asc", "save004.sav", "gesa1x06.lgk", "gesa1x06.asc",
                                             "kaperx09.lgk", "kaperx09.asc", "save003.sav", "glnotx13.lgk",
                                             "glnotx13.asc", "save002.sav", "wechsx11.lgk", "wechsx11.asc"}));
  for (const char* serie : {"j07_sekretaer", "j06_adel", "j04_gesandter", "j05_kaperbrief", "j03_bankrott", "j02_wechsler"}) {
    EXPECT_GE(MitText(demo, serie, Bilder), 3) << serie << ": #4 BILD HAFENBILD, #6 ... :1 of its episode";
  }
  const Erster erster = LiesErsten(demo);
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(Danach(Wechsler))), "");
    SCOPED_TRACE("wechsx11.lgk (159, July 1573): #10 GELD +100, its lock for all");
    EXPECT_TRUE(Gesperrt(5, true));
    EXPECT_EQ(+Spieler[0].Geld, erster.Geld + 100);
    EXPECT_EQ(+SpielDatum.Jahr, 1573);
    EXPECT_EQ(+QuestZustand.Queststatus, 0);
  }
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(Danach(Bankrott))), "");
    SCOPED_TRACE("glnotx13.lgk (161, December 1575): #10 ANSEHENLAND(SPANIEN) +20; Spain's loans cleared, its lock for all");
    EXPECT_TRUE(Gesperrt(6, true));
    EXPECT_EQ(+Spieler[0].Landespunkte[Spanien], erster.Spanien + 20);
    EXPECT_EQ(+Spieler[0].Geld, erster.Geld);
    ASSERT_GE(SpanischeStadt(), 0);
    EXPECT_EQ(+Stadt[SpanischeStadt()].AnleiheGuthaben[0], 0);
    EXPECT_EQ(+Stadt[London].AnleiheGuthaben[0], Anleihe);
  }
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(Danach(Hofgunst))), "");
    SCOPED_TRACE("gesa1x06.lgk (154) then kaperx09.lgk (157) in London 1577: each its lock for the merchant alone");
    EXPECT_TRUE(Gesperrt(10, false));
    EXPECT_TRUE(Gesperrt(11, false));
    EXPECT_EQ(+Spieler[0].Landespunkte[England], 450);
    EXPECT_EQ(+Spieler[0].Titel, 0);
    EXPECT_EQ(+Spieler[0].TarqPunkte, erster.Tarq);
  }
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(Danach(Adel))), "");
    SCOPED_TRACE("adelgx14.lgk (162, title 2 in 1586): its lock for all, not the secretary's");
    EXPECT_TRUE(Gesperrt(7, true));
    EXPECT_EQ(+QuestZustand.Questsperren[0][8], 0);
    EXPECT_EQ(+Spieler[0].Titel, 2);
  }
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(Danach(Sekretaer))), "");
    SCOPED_TRACE("sekrtx15.lgk (163, title 3 in 1587): its lock for all, not the nobility's");
    EXPECT_TRUE(Gesperrt(8, true));
    EXPECT_EQ(+QuestZustand.Questsperren[0][7], 0);
    EXPECT_EQ(+Spieler[0].Landespunkte[England], 450);
    EXPECT_EQ(+QuestZustand.Queststatus, 0);
  }
}

TEST_F(Jahresnachrichten, EachEpisodeByItsTriggerWithWhatItsCommandsLeft) {
  Bann1570(demo, vorlauf);
  SpaetereWelten(demo, lauf);
}

}  // namespace
