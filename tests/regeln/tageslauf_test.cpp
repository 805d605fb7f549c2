/*
 * Plays single game days through NaechsterTag and checks what each step of the day leaves behind.
 * The world lies in globals such as Spieler, Stadt, Lagerhaus and SpielDatum, so a test sets the
 * fields it needs, runs one or more days and reads the same fields back. RuhigerTag fixes the
 * random seed before each day so that chance events do not disturb the expected numbers. Counters
 * are set a day or two before their end, which keeps the runs short.
 */
#include <gtest/gtest.h>

#include "attrappen.h"
#include "regeln/tageslauf.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "regelwelt.h"
#include "oberflaeche/ortstabelle.h"
#include "town/stadtansicht.h"

namespace {


class Tageslauf : public Regeltest {
 protected:
  // Runs after the base SetUp. A Laufzeit of 1000 is far beyond the 16 days of the longest test
  // here.
  void SetUp() override {
    Regeltest::SetUp();
    for (BeteiligungSatz& b : Beteiligung) {
      b.Zustand = 4;
      b.Laufzeit = 1000;
    }
  }
  // A day without the one-day town disasters.
  void RuhigerTag() {
    // The predicate makes the same draw the day is to begin with and turns down 5 and 10. The
    // search has to stand directly before NaechsterTag and be repeated for each day, because any
    // draw in between would shift the sequence.
    SucheSaat([] {
      const int32_t d = Zufall(60);
      return d != 5 && d != 10;
    });
    NaechsterTag();
  }
};

TEST_F(Tageslauf, ShipsWearEvery800SeaMilesAtSea) {
  GibSchiff(0, 0, 0);
  GibSchiff(0, 1, 0);
  GibSchiff(1, 0, 0);
  Spieler[0].Reisetage = 4;
  Spieler[0].Schiffe[0].Seemeilen = 700;
  Spieler[0].Schiffe[1].Seemeilen = 700;
  // The owner is at sea, yet with Flo at 0 this ship gains no miles and stays at 700.
  Spieler[0].Schiffe[1].Flo = 0;
  Spieler[1].Schiffe[0].Seemeilen = 700;  // in port
  RuhigerTag();
  const SchiffsDaten& a = Spieler[0].Schiffe[0];
  EXPECT_EQ(+a.Seemeilen, 0);
  EXPECT_EQ(+a.SZ, 98);
  EXPECT_EQ(+a.RZ, 99);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Seemeilen, 700);
  EXPECT_EQ(+Spieler[1].Schiffe[0].Seemeilen, 700);
  // One point of sails is less than a wear step takes, so this shows the value stopping at 0
  // instead of going negative.
  Spieler[0].Schiffe[0].SZ = 1;
  Spieler[0].Schiffe[0].Seemeilen = 799;
  RuhigerTag();
  EXPECT_EQ(+Spieler[0].Schiffe[0].SZ, 0);
}

// A repair that ends adds the room to the owner's store; a loaded save may
// hold a store already at the int32 limit, which then stays there.
TEST_F(Tageslauf, AnEndingRepairHoldsTheStoreToTheLimit) {
  // The repair lifts the condition from 50 to 90, so 10000 of capacity gives 9000 of room, 4000
  // more than before. Added to INT32_MAX - 1000 that would overflow by 3000. The free room is only
  // checked from below, which is enough to catch a wrap to a negative number.
  const int n = GibLagerhaus(0, London, 0, 10000);
  Lagerhaus[n].Zustand = 50;
  Lagerhaus[n].Nutzraum = 5000;
  Lagerhaus[n].Reparatur = 40;
  Lagerhaus[n].Reparaturtage = 1;
  Spieler[0].Lagerbestand[London][0] = 1000;  // goods in store: the room is not recounted
  Spieler[0].GesLagerkapazitaet[London] = INT32_MAX - 1000;
  Spieler[0].FreieGesLagerkapazitaet[London] = INT32_MAX - 1000;
  RuhigerTag();
  EXPECT_EQ(+Lagerhaus[n].Zustand, 90);
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], INT32_MAX);
  EXPECT_GT(+Spieler[0].FreieGesLagerkapazitaet[London], INT32_MAX - 2000);
}

class Lieferung : public Tageslauf {
 protected:
  // Places an active contract for 1500 of good 8 at 50, due on the 15th of the current month, with
  // its delivery window still closed. The date is read at the call, so set SpielDatum first if the
  // month matters. The reference points into Stadt, so the test sees what later days change.
  LieferauftragSatz& Auftrag(int p) {
    LieferauftragSatz& a = Stadt[London].Lieferauftrag[p];
    a = {8, 1500, {15, SpielDatum.Monat, SpielDatum.Jahr}, 50, 1, 0};
    return a;
  }
};

TEST_F(Lieferung, WindowOpensTwoWeeksAheadAndTheDeliveryIsPaidTheDayAfter) {
  SpielDatum.Tag = 1;
  LieferauftragSatz& a = Auftrag(0);
  GibLagerhaus(0, London, 0, 100000);
  Spieler[0].Lagerbestand[London][8] = 1800;
  Spieler[0].FreieGesLagerkapazitaet[London] -= 1800;
  RuhigerTag();  // day 1: the window opens
  EXPECT_EQ(+a.LieferungAktiv, 1);
  // Stops on the morning of the 16th, with the due day itself already played. The contract must
  // still be active then, as settlement comes one tick later.
  while (SpielDatum.Tag < 16) {
    RuhigerTag();
  }
  EXPECT_EQ(+a.Aktiv, 1);
  const int32_t geld = Spieler[0].Geld;
  RuhigerTag();  // day 16: settled
  EXPECT_EQ(+a.Aktiv, 0);
  EXPECT_EQ(+a.LieferungAktiv, 0);
  // 1800 in store less the 1500 delivered leaves 300, and the free room grows by the same 1500.
  // The pay is 10 times the price of 50, so one price covers 150 of the good.
  EXPECT_EQ(+Spieler[0].Lagerbestand[London][8], 300);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[London], 100000 - 300);
  EXPECT_EQ(+Spieler[0].Geld, geld + 10 * 50);
}

// The loss depends on whether the standing was above, at or below zero: 60 drops by 140, 0 by 50
// and -100 by 100. A standing of 1 therefore ends lower than one of 0.
TEST_F(Lieferung, FailedContractCostsStandingInThreeSteps) {
  struct Fall {
    int32_t ansehen;
    int32_t danach;
  } faelle[] = {{60, -80}, {0, -50}, {-100, -200}, {1, -125}, {-1000, -1000}};  // the day ends clamped
  for (const Fall& f : faelle) {
    // gtest calls SetUp once per test, so the loop calls it again to give each case a fresh world.
    // The window is opened by hand because the days before the 16th are not played.
    SetUp();
    SpielDatum.Tag = 16;
    LieferauftragSatz& a = Auftrag(1);
    a.LieferungAktiv = 1;
    Spieler[1].Ladung[8] = 100000;  // goods aboard do not count
    Stadt[London].AnsehenStadt[1] = f.ansehen;
    RuhigerTag();
    EXPECT_EQ(+a.Aktiv, 0);
    EXPECT_EQ(+Stadt[London].AnsehenStadt[1], f.danach) << f.ansehen;
    EXPECT_EQ(+Spieler[1].Nachrichten[London][0], 13);
  }
}

// The message number moves on the first day, while the bottle becomes clickable only when Frist
// reaches 0. The last part shows that 17 is not counted past.
TEST_F(Tageslauf, BottleLiesAgainTwoDaysAfterItWasReadWithTheNextMessage) {
  Flaschenpost.Nummer = 16;
  Flaschenpost.Frist = 2;
  RuhigerTag();
  EXPECT_EQ(+Flaschenpost.Nummer, 17);
  EXPECT_EQ(+Flaschenpost.Frist, 1);
  EXPECT_EQ(+Flaschenklickflaechen[0].Aktiv, 0);
  RuhigerTag();
  EXPECT_EQ(+Flaschenpost.Frist, 0);
  EXPECT_EQ(+Flaschenklickflaechen[0].Aktiv, 1);
  EXPECT_EQ(+Flaschenklickflaechen[1].Aktiv, 1);
  EXPECT_TRUE(Flaschenpost.Stelle == 2 || Flaschenpost.Stelle == 6);
  Flaschenpost.Frist = 2;
  RuhigerTag();
  EXPECT_EQ(+Flaschenpost.Nummer, 17);
}

TEST_F(Tageslauf, YearEndRunsTheMonthlyAndYearlyStepsInOneTick) {
  // Months count from 0, so 11 is December and the tick crosses both a month and a year.
  SpielDatum = {1560, 2, 11, 31, 900};
  const int n = GibLagerhaus(0, London, 0, 100000);
  Handelsstatistik[0][1][3] = 77;
  QuestZustand.Jahresflags[2][4] = 1;
  Stadt[3].AnleiheEinlage[1][2] = 100;
  Stadt[3].AnleiheZins[2] = 12;
  Stadt[4].Restmonate = 3;
  RuhigerTag();
  EXPECT_EQ(+SpielDatum.Tag, 1);
  EXPECT_EQ(+SpielDatum.Monat, 0);
  EXPECT_EQ(+SpielDatum.Jahr, 1561);
  EXPECT_EQ(+SpielDatum.Datumszahl, 901);
  EXPECT_LE(+Lagerhaus[n].Zustand, 98);  // aged twice
  EXPECT_GE(+Lagerhaus[n].Zustand, 94);
  // The store is empty, so the owner's room is recounted from the aged warehouse.
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], +Lagerhaus[n].Nutzraum);
  EXPECT_EQ(+Handelsstatistik[0][1][3], 0);
  EXPECT_EQ(+QuestZustand.Jahresflags[2][4], 0);
  // A deposit of 100 at 12 percent is paid back as 112.
  EXPECT_EQ(+Stadt[3].AnleiheRueckzahlung[1][2], 112);
  EXPECT_EQ(+Stadt[4].Restmonate, 2);
}

TEST_F(Tageslauf, WeeklyStepsRunOnTheFourthTickAndPlanNoAuctionInTheNest) {
  // Every town, the nest included, gets a warehouse fit for auction, so the nest's -1 below cannot
  // come from having nothing to sell. Bekanntheit of town 1 marks the weekly step, staying at 5
  // for three days and falling on the fourth.
  for (int t = 0; t < AnzahlStaedte; ++t) {
    const int n = ErstesLagerhaus(t);
    Lagerhaus[n].Sperre = 0;
    Lagerhaus[n].Nutzraum = 5000;
  }
  Stadt[1].Bekanntheit[0] = 5;
  for (int tag = 0; tag < 3; ++tag) {
    RuhigerTag();
    EXPECT_EQ(+Stadt[1].Bekanntheit[0], 5);
  }
  RuhigerTag();
  EXPECT_EQ(+SpielDatum.Wochentag, 0);
  EXPECT_EQ(+Stadt[1].Bekanntheit[0], 4);
  int geplant = 0;
  for (int t = 0; t < AnzahlHaefen; ++t) {
    EXPECT_TRUE(Stadt[t].Versteigerungsfrist == -1 || Stadt[t].Versteigerungsfrist == 50);
    geplant += Stadt[t].Versteigerungsfrist == 50 ? 1 : 0;
  }
  EXPECT_GT(geplant, 0);
  EXPECT_EQ(+Stadt[12].Versteigerungsfrist, -1);
  RuhigerTag();
  for (int t = 0; t < AnzahlHaefen; ++t) {
    EXPECT_NE(+Stadt[t].Versteigerungsfrist, 50);
  }
}

// Each limit is overstepped in a different table. 2419 of good 7 is cleared while the much smaller
// 64 of good 0 stays, so what counts as a rest depends on the good.
TEST_F(Tageslauf, StandingsAreClampedAndCargoRestsCleared) {
  Spieler[0].Handel = 1500;
  Spieler[7].PolPunkte = -2000;
  Spieler[3].Landespunkte[6] = 1001;
  Stadt[9].AnsehenStadt[11] = -1001;
  Spieler[1].Ladung[7] = 2419;
  Spieler[1].Ladung[0] = 64;
  RuhigerTag();
  EXPECT_EQ(+Spieler[0].Handel, 1000);
  EXPECT_EQ(+Spieler[7].PolPunkte, -1000);
  EXPECT_EQ(+Spieler[3].Landespunkte[6], 1000);
  EXPECT_EQ(+Stadt[9].AnsehenStadt[11], -1000);
  EXPECT_EQ(+Spieler[1].Ladung[7], 0);
  EXPECT_EQ(+Spieler[1].Ladung[0], 64);
}

// -104 plus 5 gives -99, and that rate is then cleared; -300 plus 7 gives -293, still low enough
// to keep its rate.
TEST_F(Tageslauf, LowStandingsRecoverByTheirDailyRate) {
  Spieler[2].Landespunkte[3] = -104;
  Spieler[2].LandErholung[3] = 5;
  Stadt[6].AnsehenStadt[2] = -300;
  Spieler[2].StadtErholung[6] = 7;
  RuhigerTag();
  EXPECT_EQ(+Spieler[2].Landespunkte[3], -99);
  EXPECT_EQ(+Spieler[2].LandErholung[3], 0);
  EXPECT_EQ(+Stadt[6].AnsehenStadt[2], -293);
  EXPECT_EQ(+Spieler[2].StadtErholung[6], 7);
}

TEST_F(Tageslauf, ShipSoldByTheYardIsPaidWithANoticeAtTheDestination) {
  SchiffsverkaufSatz& v = Stadt[5].Schiffsverkauf[1];
  v = {60000, 80, 90, 2, 7000, 3, 2, 0};
  // The sale happens in town 5, but the notice must turn up in town 8, where the owner is bound.
  Spieler[3].Ziel = 8;
  const int32_t geld = Spieler[3].Geld;
  RuhigerTag();
  EXPECT_EQ(+v.Tage, 1);
  RuhigerTag();
  EXPECT_EQ(+v.Typ, KeinSchiff);
  EXPECT_EQ(+v.Besitzer, Niemand);
  EXPECT_EQ(+Spieler[3].Geld, geld + 7000);
  EXPECT_EQ(+Spieler[3].Nachrichten[8][0], 14);
}

// Six records are prepared alike, but the sixth must not count. A Fahrtzaehler of -1 means no
// count is running and has to stay so.
TEST_F(Tageslauf, CountersOfTheFirstFiveRecordsUnderThePirateFlag) {
  for (int p = 0; p <= 5; ++p) {
    Spieler[p].Zustand = 2;
    Spieler[p].Fahrtzaehler = 3;
    Spieler[p].Mannschaftsfrist = 10;
  }
  Spieler[1].Fahrtzaehler = -1;
  RuhigerTag();
  EXPECT_EQ(+Spieler[0].Seetage, 1);
  EXPECT_EQ(+Spieler[0].Fahrtzaehler, 4);
  EXPECT_EQ(+Spieler[0].Mannschaftsfrist, 9);
  EXPECT_EQ(+Spieler[1].Fahrtzaehler, -1);
  EXPECT_EQ(+Spieler[4].Seetage, 1);
  EXPECT_EQ(+Spieler[5].Seetage, 0);
}

TEST_F(Tageslauf, DailyTriggerFlagsAreDrawnAnewAndTheWaitingShipsAsked) {
  QuestZustand.Tagesflags[1][15] = 1;
  RuhigerTag();
  EXPECT_EQ(+QuestZustand.Tagesflags[1][15], 0);
  for (int p = 0; p < 4; ++p) {
    // Flags 5 and 6 are compared with each other since their value is random but shared.
    EXPECT_EQ(+QuestZustand.Tagesflags[p][5], +QuestZustand.Tagesflags[p][6]);
  }
  EXPECT_EQ(attrappe::Schiffsuebergaben, 4);
}

// The condition rises from 50 to 80, and 80 percent of 40000 is 32000. The owner's total and free
// room both gain the 12000 difference.
TEST_F(Tageslauf, RepairedWarehouseGainsItsRoomWhenTheRepairIsDone) {
  const int n = GibLagerhaus(1, 4, 0, 40000);
  LagerhausSatz& l = Lagerhaus[n];
  l.Zustand = 50;
  l.Nutzraum = 20000;
  Spieler[1].GesLagerkapazitaet[4] = Spieler[1].FreieGesLagerkapazitaet[4] = 20000;
  l.Reparatur = 30;
  l.Reparaturtage = 1;
  RuhigerTag();
  EXPECT_EQ(+l.Zustand, 80);
  EXPECT_EQ(+l.Nutzraum, 32000);
  EXPECT_EQ(+Spieler[1].GesLagerkapazitaet[4], 32000);
  EXPECT_EQ(+Spieler[1].FreieGesLagerkapazitaet[4], 32000);
}

TEST_F(Tageslauf, TasksArePlannedOn14November) {
  SpielDatum = {1562, 0, 10, 14, 0};
  // Equal minimum and maximum pin the number of occurrences to one, so the first entry is sure to
  // be filled. Month 10 is November, and the task lands in December of the same year.
  Aufgabenart[0].Mindestvorkommenszahl = 1;
  Aufgabenart[0].Hoechstvorkommenszahl = 1;
  RuhigerTag();
  EXPECT_EQ(+Aufgabenplan[0].Eintrag[0].Monat, 11);
  EXPECT_EQ(+Aufgabenplan[0].Eintrag[0].Jahr, 1562);
}

}  // namespace
