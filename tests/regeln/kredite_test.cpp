/*
 * Checks the rules that run on dates and chance: town credits, delivery contracts, ventures, loans
 * to towns and the players' task schedules. Months count from 0, so 11 is December. Where a rule
 * draws random numbers, the test takes the same draws from the same seed beforehand, so the order
 * and ranges of the draws belong to what is fixed here. Rules that work day by day are called once
 * per day, and the tests of the ventures repeat the call without moving the date.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "regeln/kredite.h"
#include "welt/welt.h"
#include "welt/texte.h"
#include "host/host.h"
#include "regelwelt.h"
#include "oberflaeche/ortstabelle.h"

namespace {


class Kredite : public Regeltest {};

// Only the duration is drawn, from 60 days upwards. Credit limit and interest follow from wealth
// and standing without a draw.
TEST_F(Kredite, CreditOfferFromWealthAndStanding) {
  Stadt[London].Wohlstand = 70;
  Stadt[London].AnsehenStadt[0] = 100;
  const auto z = Ziehungen(5, {120});
  ErzeugeKreditangebot(0, London);
  const WarenkreditSatz& k = Stadt[London].Warenkredit[0];
  EXPECT_EQ(+k.Kreditrahmen, 38000);
  EXPECT_EQ(+k.Zinssatz, 31);
  EXPECT_EQ(+k.Kreditdauer, z[0] + 60);
}

TEST_F(Kredite, PoorTownOrLowStandingGivesASmallRandomCredit) {
  // Either condition is enough: the first pair has high standing in a poor town, the second low
  // standing in a rich one. Limit, interest and duration are then drawn in this order.
  for (auto [wohlstand, ansehen] : {std::pair{15, 500}, std::pair{90, 25}}) {
    Stadt[London].Wohlstand = wohlstand;
    Stadt[London].AnsehenStadt[0] = ansehen;
    const auto z = Ziehungen(9, {1000, 20, 30});
    ErzeugeKreditangebot(0, London);
    const WarenkreditSatz& k = Stadt[London].Warenkredit[0];
    EXPECT_EQ(+k.Kreditrahmen, z[0] + 4000);
    EXPECT_EQ(+k.Zinssatz, z[1] + 20);
    EXPECT_EQ(+k.Kreditdauer, z[2] + 30);
  }
}

TEST_F(Kredite, RunningCreditIsNotChanged) {
  WarenkreditSatz& k = Stadt[London].Warenkredit[0];
  k.Aktiv = 1;
  k.Kreditrahmen = 1234;
  // The same wealth and standing give a limit of 38000 where no credit runs, so the 1234 can only
  // survive because of Aktiv.
  Stadt[London].Wohlstand = 70;
  Stadt[London].AnsehenStadt[0] = 100;
  ErzeugeKreditangebot(0, London);
  EXPECT_EQ(+k.Kreditrahmen, 1234);
}

// Five months are added, and 11 is taken off with the next year when the sum passes 11. Month 7
// gives 12 - 11 = 1 in 1559, month 6 gives 11 and stays in 1558, month 11 gives 16 - 11 = 5. A
// wrapped date therefore starts at month 1.
TEST_F(Kredite, ContractDueDateWrapsWithTheMonthPlusFiveLessEleven) {
  struct Fall {
    int8_t monat;
    int32_t termin[3];
  } faelle[] = {{7, {15, 1, 1559}}, {6, {15, 11, 1558}}, {0, {15, 5, 1558}}, {11, {15, 5, 1559}}};
  for (const Fall& f : faelle) {
    SpielDatum.Monat = f.monat;
    ErzeugeLieferauftrag(0, London);
    const LieferauftragSatz& a = Stadt[London].Lieferauftrag[0];
    EXPECT_EQ(+a.Termin[0], f.termin[0]);
    EXPECT_EQ(+a.Termin[1], f.termin[1]) << int(f.monat);
    EXPECT_EQ(+a.Termin[2], f.termin[2]);
  }
}

TEST_F(Kredite, ContractGoodAmountAndRewardByTown) {
  // The good depends on the town the player is in, not on London, which gives the contract.
  AktuelleStadt = 9;  // Cadiz: goods 1, 4, 9, 10 by Zufall(3)
  const int waren[] = {1, 4, 9, 10};
  host::srand(4);
  // Zufall(3) can return 3 itself, so it reaches all four goods.
  const int g = waren[Zufall(3)];
  int32_t menge = 80 * Warenbedarf[g] / 30;
  if (menge / Ware[g].Gewicht < 10) {
    // This draw takes place only for amounts below 10 units, and it shifts the price draw that
    // follows. The branch must stay the same as in the rule, or the expected price comes from the
    // wrong number.
    menge = (Zufall(10) + 10) * Ware[g].Gewicht;
  }
  const int32_t preis = (Zufall(30) + 120) * Warengrundpreis[g] / 100;
  // The draws above used up numbers, so the seed is set again for the rule to see the same ones.
  host::srand(4);
  ErzeugeLieferauftrag(0, London);
  const LieferauftragSatz& a = Stadt[London].Lieferauftrag[0];
  EXPECT_EQ(+a.Warenart, g);
  EXPECT_EQ(+a.Menge, menge);
  EXPECT_EQ(+a.Preis, preis);
  EXPECT_EQ(+a.Aktiv, 0);
}

TEST_F(Kredite, SmallContractIsRaisedToTenToTwentyUnits) {
  AktuelleStadt = 0;  // Hamburg: always good 14
  Stadt[1].Einwohner = 1000;
  // There is no draw for the good here, as Hamburg has only one, so the amount takes the first
  // number. The unit of good 14 weighs 112 kg.
  const auto z = Ziehungen(4, {10, 30});
  ErzeugeLieferauftrag(0, 1);
  EXPECT_EQ(+Stadt[1].Lieferauftrag[0].Warenart, 14);
  EXPECT_EQ(+Stadt[1].Lieferauftrag[0].Menge, (z[0] + 10) * 112);
}

TEST_F(Kredite, VentureAnnouncedLateInDecemberStartsInFebruary) {
  SpielDatum = {1560, 0, 11, 20, 500};
  // A slot with no time left and state 0 is given a new venture on the next update. State 4 means
  // announced, and Beginn holds day, month and year.
  Beteiligung[0].Laufzeit = 0;
  Beteiligung[0].Zustand = 0;
  AktualisiereBeteiligungen();
  const BeteiligungSatz& b = Beteiligung[0];
  EXPECT_EQ(+b.Zustand, 4);
  EXPECT_EQ(+b.Beginn[0], 9);
  EXPECT_EQ(+b.Beginn[1], 1);
  EXPECT_EQ(+b.Beginn[2], 1561);
  EXPECT_EQ(+b.Laufzeit, +Beteiligungsdauer[b.Dauerklasse]);
  EXPECT_LE(+b.Risiko, 4);
  EXPECT_STREQ(b.Name, Texttabelle.Lauf.MA_Schiff[0]);
}

// The three calls take the venture from announced (4) through running (1) to its payment. Risk
// class 0 pays twice the stake, so 100 becomes 200 and 50 becomes 100. The stakes are cleared with
// the payment and cannot be paid a second time by the new venture.
TEST_F(Kredite, VentureStartsOnItsDateAndPaysTheStakesTimesItsFactor) {
  BeteiligungSatz& b = Beteiligung[2];
  b.Zustand = 4;
  b.Laufzeit = 2;
  b.Risiko = 0;
  b.Beginn[0] = SpielDatum.Tag;
  b.Beginn[1] = SpielDatum.Monat;
  b.Beginn[2] = SpielDatum.Jahr;
  b.Einlage[0] = 100;
  b.Einlage[2] = 50;
  AktualisiereBeteiligungen();
  EXPECT_EQ(+b.Zustand, 1);
  AktualisiereBeteiligungen();
  AktualisiereBeteiligungen();
  EXPECT_EQ(+Beteiligungsguthaben[0], 200);
  EXPECT_EQ(+Beteiligungsguthaben[2], 100);
  EXPECT_EQ(+b.Einlage[0], 0);
  EXPECT_EQ(+b.Zustand, 4);  // a new venture in the slot
}

TEST_F(Kredite, FailedVentureLosesTheStakesAndIsReplacedAfterAQuarterOfItsTime) {
  BeteiligungSatz& b = Beteiligung[1];
  b.Zustand = 1;
  b.Laufzeit = 41;
  b.Risiko = 1001;  // fails on the first day
  b.Einlage[3] = 500;
  AktualisiereBeteiligungen();
  EXPECT_EQ(+b.Zustand, 3);
  EXPECT_EQ(+b.Einlage[3], 0);
  // The call that made the venture fail is the first day. State 3 then lasts 41 / 4 = 10 more
  // updates, which makes 11.
  int tage = 1;
  while (b.Zustand == 3) {
    AktualisiereBeteiligungen();
    ++tage;
  }
  EXPECT_EQ(tage, 11);
  EXPECT_EQ(+Beteiligungsguthaben[3], 0);
}

TEST_F(Kredite, RiskClassBeyondTheTableIsPaidAsTheLastClass) {
  BeteiligungSatz& b = Beteiligung[0];
  b.Zustand = 1;
  b.Laufzeit = 1;
  b.Risiko = 5;
  b.Einlage[0] = 10;
  host::srand(2);
  AktualisiereBeteiligungen();
  // The venture may still fail on its draw, and then there is no payment to compare.
  if (b.Zustand != 3) {
    EXPECT_EQ(+Beteiligungsguthaben[0], 10 * Beteiligungsfaktor[4]);
  }
}

// Zufall(n) gives n itself once in 32768 draws; the venture's kind,
// duration class and risk stay on the last entry of their tables.
TEST_F(Kredite, HighestDrawsStayInsideTheVentureTables) {
  const BeteiligungSatz& b = Beteiligung[0];
  SucheSaat([] { return Zufall(7) == 7; });
  AktualisiereBeteiligungen();
  EXPECT_EQ(+b.Art, 6);
  Beteiligung[0].Laufzeit = 0;
  // The search has to repeat the draws that come before the wanted one, in the order kind,
  // duration class, days, risk.
  SucheSaat([] {
    Zufall(7);
    return Zufall(10) == 10;
  });
  AktualisiereBeteiligungen();
  EXPECT_EQ(+b.Dauerklasse, 9);
  EXPECT_EQ(+b.Laufzeit, Beteiligungsdauer[9]);
  Beteiligung[0].Laufzeit = 0;
  SucheSaat([] {
    Zufall(7);
    // The range of the next draw depends on the duration class, so the class is held to 9 here as
    // well; index 10 would read past the table.
    const int32_t klasse = std::min(Zufall(10), 9);
    Zufall(Beteiligungsdauer[klasse]);
    return Zufall(5) == 5;
  });
  AktualisiereBeteiligungen();
  EXPECT_EQ(+b.Risiko, 4);
}

// 1000 at 12 per cent become 1120 and move from the stake to the repayment, so the stake is empty
// for the next year. The need grows with the population, but not in proportion: 20000 people give
// 250000 and 150000 give 1000000.
TEST_F(Kredite, YearEndTurnsLoansIntoRepaymentsAndSetsTheTownsNeeds) {
  Stadt[London].Einwohner = 20000;
  Stadt[1].Einwohner = 150000;
  Stadt[London].AnleiheZins[1] = 12;
  Stadt[London].AnleiheEinlage[2][1] = 1000;
  VerzinseKredite();
  EXPECT_EQ(+Stadt[London].AnleiheRueckzahlung[2][1], 1120);
  EXPECT_EQ(+Stadt[London].AnleiheEinlage[2][1], 0);
  EXPECT_EQ(+Stadt[London].AnleiheBedarf[0], 250000);
  EXPECT_EQ(+Stadt[1].AnleiheBedarf[3], 1000000);
  EXPECT_EQ(+Stadt[1].AnleiheZins[2], 12);
}

TEST_F(Kredite, RepaymentsArriveOnWeekday1OfAQuartersFirstMonth) {
  Stadt[London].AnleiheRueckzahlung[1][0] = 700;
  SpielDatum.Monat = 3;
  SpielDatum.Wochentag = 2;
  Quartalsabrechnung();
  EXPECT_EQ(+Stadt[London].AnleiheGuthaben[0], 0);
  SpielDatum.Wochentag = 1;
  Quartalsabrechnung();
  // The second call on the same day adds nothing, because the first one has used up the repayment.
  Quartalsabrechnung();
  EXPECT_EQ(+Stadt[London].AnleiheGuthaben[0], 700);
  SpielDatum.Monat = 4;
  Stadt[London].AnleiheRueckzahlung[1][0] = 5;
  Quartalsabrechnung();
  EXPECT_EQ(+Stadt[London].AnleiheGuthaben[0], 700);
}

// Arguments are day, month and year of both dates, and the result is negative if the second is
// earlier. There is no leap day: 28 February to 1 March 1560 is one day, and three years are 3 *
// 365 = 1095.
TEST(TageZwischen, CountsWithTheMonthLengths) {
  struct Fall {
    int32_t d1, m1, y1, d2, m2, y2, tage;
  } faelle[] = {
      {20, 11, 1565, 5, 0, 1566, 16}, {5, 0, 1566, 20, 11, 1565, -16}, {3, 4, 1560, 9, 4, 1560, 6},
      {28, 1, 1560, 1, 2, 1560, 1},   {1, 0, 1560, 1, 0, 1561, 365},   {15, 6, 1560, 15, 6, 1563, 1095},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(TageZwischen(f.d1, f.m1, f.y1, f.d2, f.m2, f.y2), f.tage);
  }
}

class Aufgaben : public Regeltest {
 protected:
  // Fills one kind of task: how often it may occur, the gap in days before each entry, the range
  // of the announcement and the days of grace after the due date.
  void Art(int i, int32_t mindest, int32_t hoechst, int32_t leer, int32_t ankMin, int32_t ankMax, int32_t belassen) {
    AufgabenartSatz& a = Aufgabenart[i];
    a.Mindestvorkommenszahl = mindest;
    a.Hoechstvorkommenszahl = hoechst;
    a.MinLeerraumAnkuendigungen = leer;
    a.MinAnkuendigungsraum = ankMin;
    a.MaxAnkuendigungsraum = ankMax;
    a.Belassenszeitraum = belassen;
  }
};

// Each kind counts from 1 December, the month after the current one, and not from the last entry
// of the kind before. The entries therefore stand in order of kind, not of date.
TEST_F(Aufgaben, ScheduleStepsFromNovemberByTheGap) {
  SpielDatum = {1560, 0, 10, 14, 0};
  Art(0, 2, 2, 10, 5, 0, 0);
  Art(1, 1, 1, 40, 3, 0, 0);  // over the end of December: 30 and 31 are skipped
  Art(2, 1, 1, 30, 3, 0, 0);  // lands on day 0 of January, written as day 1
  PlaneAufgaben();
  const Aufgabe* e = Aufgabenplan[0].Eintrag;
  struct Soll {
    int art;
    int32_t tag, monat, jahr;
  } soll[] = {{0, 11, 11, 1560}, {0, 21, 11, 1560}, {1, 10, 0, 1561}, {2, 1, 0, 1561}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(+e[i].Art, soll[i].art) << i;
    EXPECT_EQ(+e[i].Tag, soll[i].tag) << i;
    EXPECT_EQ(+e[i].Monat, soll[i].monat) << i;
    EXPECT_EQ(+e[i].Jahr, soll[i].jahr) << i;
    EXPECT_EQ(+e[i].Zustand, 0);
  }
  EXPECT_EQ(+e[0].Ankuendigungsraum, 5);
  EXPECT_EQ(+e[4].Jahr, 0);  // not written
  EXPECT_EQ(+Aufgabenplan[3].Eintrag[2].Monat, 0);
}

TEST_F(Aufgaben, AKindEndsOneYearAheadAndThePlanHoldsFifty) {
  SpielDatum = {1560, 0, 10, 14, 0};
  Art(0, 50, 50, 100, 0, 0, 0);
  Art(1, 200, 20, 1, 0, 0, 0);  // inverted and too many: at most 50
  PlaneAufgaben();
  const Aufgabe* e = Aufgabenplan[1].Eintrag;
  int ersteArt = 0;
  while (ersteArt < AufgabenJePlan && e[ersteArt].Art == 0) {
    ++ersteArt;
  }
  // Steps of 100 days from 1 December 1560 (11 March, 19 June, 27 September)
  // reach 14 November 1561 with the fourth entry, which ends the kind.
  EXPECT_EQ(ersteArt, 4);
  // A further 100 days from 27 September would lead into 1562, so the date is held at one year
  // after the current day.
  EXPECT_EQ(+e[3].Tag, 14);
  EXPECT_EQ(+e[3].Monat, 10);
  EXPECT_EQ(+e[3].Jahr, 1561);
  EXPECT_EQ(+e[AufgabenJePlan - 1].Art, 1);
}

TEST_F(Aufgaben, OverdueTaskOfATitledPlayerIsMissed) {
  SpielDatum = {1560, 0, 2, 20, 0};
  Art(4, 0, 0, 0, 0, 0, 10);
  AufgabenplanSatz& plan = Aufgabenplan[1];
  plan.Stadt = 3;  // ruled by land 6
  for (Aufgabe& a : plan.Eintrag) {
    // The other entries are taken out of the check, so that only the two below can be judged.
    a.Zustand = 1;
  }
  // Today is 20 March, and kind 4 allows 10 days. An entry is missed only when it is more than
  // that overdue.
  plan.Eintrag[7] = {4, 9, 2, 1560, 0, 0};   // 11 days over: missed
  plan.Eintrag[8] = {4, 10, 2, 1560, 0, 0};  // 10 days over: still open
  // Without a title the player is not judged, and the entry stays open for the second check. After
  // that a missed task costs one point of standing in the plan's town, one political point and a
  // drawn number of points with land 6.
  Spieler[1].Titel = 0;
  PruefeAufgabenfristen();
  EXPECT_EQ(+plan.Eintrag[7].Zustand, 0);
  Spieler[1].Titel = 2;
  Spieler[1].PolPunkte = 50;
  const auto z = Ziehungen(6, {10});
  PruefeAufgabenfristen();
  EXPECT_EQ(+plan.Eintrag[7].Zustand, 2);
  EXPECT_EQ(+plan.Eintrag[8].Zustand, 0);
  EXPECT_EQ(+Stadt[3].AnsehenStadt[1], -1);
  EXPECT_EQ(+Spieler[1].PolPunkte, 49);
  EXPECT_EQ(+Spieler[1].Landespunkte[6], -z[0]);
}

TEST_F(Aufgaben, CountsEntriesOfTheSameKind) {
  Aufgabe* e = Aufgabenplan[0].Eintrag;
  for (int i = 0; i < AufgabenJePlan; ++i) {
    e[i].Art = 9;
  }
  e[3].Art = 2;
  e[10].Art = 2;
  e[10].Zustand = 1;
  e[20].Art = 2;
  e[20].Zustand = 2;
  int32_t anzahl = 0, markiert = 0, erledigt = 0;
  // The kind is taken from entry 3. Entries 3, 10 and 20 share it; those in states 1 and 2 both
  // count as marked, and one of them as done.
  ZaehleAufgaben(0, 3, anzahl, markiert, erledigt);
  EXPECT_EQ(anzahl, 3);
  EXPECT_EQ(markiert, 2);
  EXPECT_EQ(erledigt, 1);
}

// The schedule's day step goes from 30 December to day 0 of January, and
// the next entry counts its gap from there.
class Aufgabenschritt : public Aufgaben {};

TEST_F(Aufgabenschritt, ThirtiethOfDecemberStepsToDayZeroOfJanuary) {
  SpielDatum = {1560, 0, 10, 14, 0};
  Art(0, 3, 3, 29, 0, 0, 0);
  Art(1, 1, 1, 28, 0, 0, 0);  // 29 December is a day of its own
  PlaneAufgaben();
  const Aufgabe* e = Aufgabenplan[0].Eintrag;
  struct Soll {
    int32_t tag, monat, jahr;
  } soll[] = {{1, 0, 1561}, {29, 0, 1561}, {27, 1, 1561}, {29, 11, 1560}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(+e[i].Tag, soll[i].tag) << i;
    EXPECT_EQ(+e[i].Monat, soll[i].monat) << i;
    EXPECT_EQ(+e[i].Jahr, soll[i].jahr) << i;
  }
}

// Task kinds at the ends of 32 bits (as a save may bring them): the
// schedule stays within its fifty entries and its arithmetic within its
// types, and an overdue task is judged without overflow.
class Aufgabengrenzen : public Aufgaben {};

TEST_F(Aufgabengrenzen, ExtremeKindsPlanAndJudgeWithoutOverflow) {
  SpielDatum = {1560, 0, 10, 14, 0};
  Art(0, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN);
  Art(1, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX);
  PlaneAufgaben();
  const AufgabenplanSatz& plan = Aufgabenplan[2];
  // Kind 0 fills the plan on the first day (no gap), kind 1 has none.
  for (const Aufgabe& a : plan.Eintrag) {
    EXPECT_EQ(+a.Art, 0);
    EXPECT_EQ(+a.Tag, 1);
    EXPECT_EQ(+a.Monat, 11);
  }
  // The title is needed for the task to be judged at all. Taking the allowance of -2147483648 from
  // some 204000 days overdue would leave 32 bits, so the comparison must not be worked out in that
  // type.
  Spieler[2].Titel = 1;
  Aufgabenplan[2].Stadt = 4;
  Aufgabenplan[2].Eintrag[0] = {0, 1, 0, 1000, 0, 0};  // due five centuries ago
  PruefeAufgabenfristen();
  EXPECT_EQ(+Aufgabenplan[2].Eintrag[0].Zustand, 2);  // an allowance of -2147483648 days: missed at once
}

}  // namespace
