/*
 * Covers what befalls a player at sea around a battle: who leads, how many pirates come,
 * sightings, attacks, the report and log, and the loss of crew, captains or the whole fleet. The
 * tested functions work mostly on shared globals such as Spieler, SchlachtVorgaben and
 * SchlachtAusgang, so a test that needs them empties the world with LeereSchlachtwelt first, sets
 * its fields, makes the call and reads the globals or the returned struct. Chance is handled by
 * running many seeds and checking bounds or frequencies.
 */
#include "battle/seeereignisse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "schlachtwelt.h"

namespace {

// Each text becomes its own number, such as "T156", so a finished report shows which entry was
// picked.
void SetzeTexte() {
  for (int n : {130, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163}) {
    std::snprintf(WG(n), 20, "T%d", n);
  }
  const char* laender[7] = {"KeinLand", "England", "Deutschland", "Holland", "Frankreich", "Portugal", "Spanien"};
  for (int l = 0; l < 7; ++l) std::snprintf(Landname[l], sizeof Landname[l], "%s", laender[l]);
}

TEST(Fuehrung, MostPointsWithEnglandAmongTheHumansInPlay) {
  LeereSchlachtwelt();
  for (int p = 0; p < 4; ++p) Spieler[p].Spielerart = 1;
  EXPECT_EQ(WaehleFuehrendenSpieler(), 0) << "nobody plays";
  Spieler[1].Spielerart = 0;
  Spieler[3].Spielerart = 0;
  Spieler[1].Landespunkte[1] = 50;
  Spieler[3].Landespunkte[1] = 50;
  Spieler[2].Landespunkte[1] = 500;  // out of the game
  // Players 1 and 3 tie at 50 and the lower number wins; one point more for player 3 turns it.
  EXPECT_EQ(WaehleFuehrendenSpieler(), 1);
  Spieler[3].Landespunkte[1] = 51;
  EXPECT_EQ(WaehleFuehrendenSpieler(), 3);
  Spieler[6].Spielerart = 0;
  Spieler[6].Landespunkte[1] = 999;  // a computer trader never leads
  EXPECT_EQ(WaehleFuehrendenSpieler(), 3);
}

TEST(Piraten, ShipsByYear) {
  struct Fall {
    int32_t jahr;
    int32_t mindestens;
    int32_t hoechstens;
  };
  const Fall faelle[] = {{1560, 0, 0}, {1561, 1, 1}, {1573, 1, 1}, {1574, 1, 2}, {1578, 1, 2},
                         {1579, 1, 3}, {1582, 1, 3}, {1583, 2, 3}, {1584, 2, 4}, {1588, 2, 4}};
  for (const Fall& f : faelle) {
    int32_t kleinste = 99;
    int32_t groesste = -1;
    // The smallest and largest count over 200 seeds must equal the table's bounds, so a range that
    // is too narrow fails as well as one too wide. The years stand on both sides of a step: 1583
    // lifts the minimum to 2, 1584 the maximum to 4.
    for (unsigned saat = 1; saat <= 200; ++saat) {
      host::srand(saat);
      const int32_t n = Piratenschiffe(f.jahr);
      kleinste = std::min(kleinste, n);
      groesste = std::max(groesste, n);
    }
    EXPECT_EQ(kleinste, f.mindestens) << f.jahr;
    EXPECT_EQ(groesste, f.hoechstens) << f.jahr;
  }
}

TEST(Kampfbericht, MessageAndLogTextByOutcome) {
  struct Fall {
    int32_t ausgang;
    int32_t zweit;
    bool schiffe;
    const char* meldung;
    const char* log;
  };
  // For outcome 3 the log text stays T159 while the second value picks the message. At -1 the
  // ships decide between T160 and T161; T162 comes at 0 with ships and at 1 without.
  const Fall faelle[] = {
      {0, -1, true, "T156", "T156"}, {1, -1, true, "T157", "T158"}, {2, 0, true, "T157", "T158"},
      {3, -1, true, "T160", "T159"}, {3, -1, false, "T161", "T159"}, {3, 0, true, "T162", "T159"},
      {3, 1, false, "T162", "T159"}, {3, 2, true, "T130", "T159"},  {3, 3, true, "T163", "T159"},
  };
  for (const Fall& f : faelle) {
    LeereSchlachtwelt();
    SetzeTexte();
    Spieler[0].AktiveSchiffe = f.schiffe ? 1 : 0;
    SchlachtAusgang = {f.ausgang, f.zweit};
    SchlachtVorgaben.Berichtsart = 1;
    SchlachtVorgaben.Berichtsland = 5;
    const Kampfbericht b = ErstelleKampfbericht(0);
    EXPECT_STREQ(b.Meldung, f.meldung) << f.ausgang << " " << f.zweit;
    EXPECT_EQ(std::string(b.Zeile), std::string("12. 5. 1570  T154  Portugal ") + f.log);
  }
}

TEST(Kampfbericht, OpponentIsTheTownOrTheLand) {
  LeereSchlachtwelt();
  SetzeTexte();
  SchlachtAusgang = {0, -1};
  SchlachtVorgaben.Berichtsart = 0;
  SchlachtVorgaben.Berichtsstadt = 7;
  EXPECT_STREQ(ErstelleKampfbericht(0).Zeile, "12. 5. 1570  T153  Stadt7 T156");
  SchlachtVorgaben.Berichtsart = 1;
  SchlachtVorgaben.Berichtsland = 0;
  EXPECT_STREQ(ErstelleKampfbericht(0).Zeile, "12. 5. 1570  T154  KeinLand T156");
  SchlachtVorgaben.Berichtsart = 2;
  SchlachtVorgaben.Berichtsland = 7;
  // Kind 2 prints no name: only spaces stand between T155 and T156, although Berichtsland is set,
  // here to 7, one past the last land SetzeTexte names.
  EXPECT_STREQ(ErstelleKampfbericht(0).Zeile, "12. 5. 1570  T155    T156");
}

TEST(Kampfbericht, LongTextsAreCutTo99Characters) {
  LeereSchlachtwelt();
  SetzeTexte();
  std::memset(WG(154), 'k', 79);
  WG(154)[79] = '\0';
  std::memset(WG(156), 'a', 79);
  WG(156)[79] = '\0';
  SchlachtAusgang = {0, -1};
  SchlachtVorgaben.Berichtsart = 1;
  // The date with its two spaces takes 13 characters and the two long texts 79 each, 171 before
  // the land's name is added, so the line must be cut.
  EXPECT_EQ(std::strlen(ErstelleKampfbericht(0).Zeile), 99u);
}

TEST(Kampfbuch, NewestFirstAndTheEleventhLineDropsTheOldest) {
  LeereSchlachtwelt();
  char zeile[20];
  for (int i = 1; i <= 11; ++i) {
    std::snprintf(zeile, sizeof zeile, "Gefecht %d", i);
    TrageKampfbuchEin(2, zeile);
  }
  EXPECT_STREQ(Kampfbuch[2][0], "Gefecht 11");
  EXPECT_STREQ(Kampfbuch[2][9], "Gefecht 2");
  EXPECT_STREQ(Kampfbuch[1][0], "");
  TrageKampfbuchEin(5, "Haendler");  // computer traders keep no log
  for (int p = 0; p < 4; ++p) EXPECT_STRNE(Kampfbuch[p][0], "Haendler");
}

TEST(Mannschaft, CutDownToTheFleetsMinimumNeverBelowAShipsOwn) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 0, 30).Fla = 1;  // minimum 8
  GibSchiff(0, 1, 1, 0);           // minimum 20, no crew at all
  GibSchiff(0, 2, 2, 40, 0, 0, 0, 3);  // in a dock: untouched
  GibSchiff(0, 3, 6, 70);          // minimum 60
  Spieler[0].Kapitaene = 4;
  // The 12 sailors too many go in six rounds. The ship without a crew can give none, so the other
  // two lose six each: 30 to 24 and 70 to 64.
  const Mannschaftsschnitt s = SchneideMannschaft(0);
  // 100 aboard, 88 required: one sailor a round from each ship above its
  // own minimum, in slot order.
  EXPECT_EQ(+Spieler[0].Schiffe[0].Matrosen, 24);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Matrosen, 0);
  EXPECT_EQ(+Spieler[0].Schiffe[2].Matrosen, 40);
  EXPECT_EQ(+Spieler[0].Schiffe[3].Matrosen, 64);
  // Three ships are at sea and the flagship needs no captain, so 4 captains shrink to 2; the
  // docked ship claims none.
  EXPECT_EQ(+Spieler[0].Kapitaene, 2);
  EXPECT_EQ(s.Text, 302);
  EXPECT_EQ(s.Faktor, 2);
}

// With 8 sailors on the second ship the crew is exactly at the minimum of 16, with 9 it is one
// above. The rows cover what was too many: 300 captains only, 301 neither, 302 both, 303 crew
// only, the one case with factor 3.
TEST(Mannschaft, ClosingTextByCaptainsAndCrew) {
  struct Fall {
    int32_t matrosen;
    int32_t kapitaene;
    int text;
    int32_t faktor;
  };
  // Two ships of minimum 8 each; captains above one are too many.
  const Fall faelle[] = {{8, 3, 300, 2}, {8, 1, 301, 2}, {9, 2, 302, 2}, {9, 0, 303, 3}};
  for (const Fall& f : faelle) {
    LeereSchlachtwelt();
    GibSchiff(0, 0, 0, 8).Fla = 1;
    GibSchiff(0, 1, 0, f.matrosen);
    Spieler[0].Kapitaene = f.kapitaene;
    const Mannschaftsschnitt s = SchneideMannschaft(0);
    EXPECT_EQ(s.Text, f.text) << f.matrosen << " " << f.kapitaene;
    EXPECT_EQ(s.Faktor, f.faktor);
    EXPECT_LE(+Spieler[0].Kapitaene, 1);
  }
}

TEST(Mannschaft, MutinyLosesTheFleetAndAbandonsTheWaitingQuest) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 0, 30).Fla = 1;
  GibSchiff(0, 1, 2, 40, 0, 0, 0, 3);
  GibSchiff(0, 2, 1, 25, 3, 3, 50);
  Spieler[0].Ladung[4] = 999;
  Spieler[0].FKap = 5;
  QuestZustand.Questspieler = 0;
  QuestZustand.Fortsetzen = 1;
  QuestZustand.Status = 1;
  Meuterei(0);
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 0);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Typ, KeinSchiff);
  EXPECT_EQ(+Spieler[0].Schiffe[2].Ausruestung[2], 0);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Typ, 2) << "the docked ship is not at sea";
  EXPECT_EQ(+Spieler[0].Ladung[4], 0);
  EXPECT_EQ(+Spieler[0].FKap, 0);
  EXPECT_EQ(+Spieler[0].Zustand, 0);
  EXPECT_EQ(+Spieler[0].Reisetage, 4);
  EXPECT_EQ(+Spieler[0].Ziel, 2);
  EXPECT_EQ(QuestZustand.Fortsetzen, 0);
  EXPECT_EQ(QuestZustand.Status, 0);
}

}  // namespace

namespace {

TEST(Fernrohr, SightingsStayInsideTheLandsAndHeadings) {
  int anzahl[4] = {};
  bool land[7] = {}, richtung[8] = {};
  for (unsigned saat = 1; saat <= 400; ++saat) {
    LeereSchlachtwelt(saat);
    const int r = FernrohrVorgaben();
    // ASSERT, not EXPECT, since the value indexes the array below and would write outside it.
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 7);
    richtung[r] = true;
    ASSERT_GE(SchlachtVorgaben.Feindland, 0);
    ASSERT_LE(SchlachtVorgaben.Feindland, 6);
    land[SchlachtVorgaben.Feindland] = true;
    ASSERT_GE(SchlachtVorgaben.Feindanzahl, 1);
    ASSERT_LE(SchlachtVorgaben.Feindanzahl, 4);
    ++anzahl[SchlachtVorgaben.Feindanzahl - 1];
    EXPECT_EQ(SchlachtVorgaben.Karte, KarteOffeneSee);
  }
  for (bool b : land) EXPECT_TRUE(b);
  for (bool b : richtung) EXPECT_TRUE(b);
  // Four ships are the rare case: more than 390 of 400 sightings must have fewer, so at most 9 may
  // have four.
  EXPECT_GT(anzahl[0] + anzahl[1] + anzahl[2], 390);
}

TEST(AngriffAufSee, OnlyAfterThirtyDaysOneDayInFive) {
  int angriffe = 0;
  for (unsigned saat = 1; saat <= 500; ++saat) {
    LeereSchlachtwelt(saat);
    Spieler[0].Fahrtzaehler = 30;
    EXPECT_FALSE(AngriffsVorgaben(0));
    Spieler[0].Fahrtzaehler = 31;
    angriffe += AngriffsVorgaben(0) ? 1 : 0;
  }
  EXPECT_GT(angriffe, 60);
  EXPECT_LT(angriffe, 140);
}

TEST(AngriffAufSee, OneShipMoreThanThePlayerOffTheTownHeCameFrom) {
  const std::pair<int, int32_t> faelle[] = {{1, 2}, {3, 4}, {4, 5}, {5, 5}};
  for (auto [schiffe, feinde] : faelle) {
    // The loop has no last seed: it goes on until an attack comes, checks that one and breaks. The
    // enemy brings one ship more than the player, but 5 ships still meet 5.
    for (unsigned saat = 1;; ++saat) {
      LeereSchlachtwelt(saat);
      Stadt[2].Land = 1;
      for (int k = 0; k < schiffe; ++k) GibSchiff(0, k, 0, 10);
      Spieler[0].Fahrtzaehler = 40;
      if (!AngriffsVorgaben(0)) continue;
      EXPECT_EQ(SchlachtVorgaben.Feindanzahl, feinde) << schiffe;
      EXPECT_EQ(SchlachtVorgaben.Karte, 2);
      EXPECT_EQ(SchlachtVorgaben.Feindland, 1);
      EXPECT_EQ(SchlachtVorgaben.Berichtsart, 1);
      EXPECT_EQ(SchlachtVorgaben.Berichtsstadt, 2);
      EXPECT_EQ(SchlachtVorgaben.Berichtsland, 1);
      break;
    }
  }
}

}  // namespace
