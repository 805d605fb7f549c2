#include "town/kontor.h"

#include <gtest/gtest.h>

#include "town/welt_fixture.h"

namespace {

TEST(Kontor, DueDatesRollOverMonthAndYear) {
  struct Fall {
    int32_t Tag, Monat, Jahr, Tage;
    int32_t ErwTag, ErwMonat, ErwJahr;
  } faelle[] = {
      {24, 11, 1560, 20, 13, 0, 1561},  // 44 December is 13 January
      {10, 1, 1560, 18, 28, 1, 1560},   // the last day of February stays
      {10, 1, 1560, 19, 1, 2, 1560},
      {31, 0, 1560, 1, 1, 1, 1560},
  };
  for (const Fall& f : faelle) {
    int32_t tag = f.Tag, monat = f.Monat, jahr = f.Jahr;
    DatumNach(f.Tage, tag, monat, jahr);
    EXPECT_EQ(tag, f.ErwTag) << f.Tag << "." << f.Monat << " + " << f.Tage;
    EXPECT_EQ(monat, f.ErwMonat);
    EXPECT_EQ(jahr, f.ErwJahr);
  }
}

TEST(Kontor, TheStakeSliderReachesTheLimitAndNeverGoesNegative) {
  EXPECT_EQ(Einlagegrenze(300), 300);
  EXPECT_EQ(Einlagegrenze(5000), 1000);
  EXPECT_EQ(Einlagegrenze(-200), 0);  // a debt pays nothing out
  EXPECT_EQ(EinlageBeiMaus(300, 10), 0);
  EXPECT_EQ(EinlageBeiMaus(300, 0), 0);
  EXPECT_EQ(EinlageBeiMaus(300, 320), 150);
  EXPECT_EQ(EinlageBeiMaus(300, 630), 300);
  EXPECT_EQ(EinlageBeiMaus(1000, 639), 1000);
  EXPECT_EQ(EinlageBeiMaus(0, 639), 0);
}

TEST(Kontor, LineColoursByState) {
  EXPECT_EQ(Beteiligungsfarbe(1, 5), 3);   // sailing
  EXPECT_EQ(Beteiligungsfarbe(4, 30), 0);  // announced
  EXPECT_EQ(Beteiligungsfarbe(3, 5), 2);   // lost
  EXPECT_EQ(Beteiligungsfarbe(3, 0), 2);
  EXPECT_EQ(Beteiligungsfarbe(1, 0), 4);   // home
}

TEST(Kontor, NewGameVenturesSailWithTheirStakesCleared) {
  LeereWelt();
  SpielDatum = {1558, 0, 11, 20, 0};
  for (BeteiligungSatz& b : Beteiligung) b.Einlage[2] = 500;
  Beteiligungsguthaben[1] = 7;
  for (int runde = 0; runde < 50; ++runde) {
    ErzeugeAngebote();
    for (const BeteiligungSatz& b : Beteiligung) {
      EXPECT_EQ(+b.Zustand, 1);
      EXPECT_GE(+b.Art, 0);
      EXPECT_LE(+b.Art, 6);
      EXPECT_GE(+b.Dauerklasse, 0);
      EXPECT_LE(+b.Dauerklasse, 9);
      EXPECT_GE(+b.Risiko, 0);
      EXPECT_LE(+b.Risiko, 4);
      EXPECT_GE(+b.Laufzeit, 0);
      EXPECT_LE(+b.Laufzeit, 10);
      EXPECT_GE(+b.Restlaufzeit, +b.Laufzeit);
      for (int p = 0; p < 4; ++p) EXPECT_EQ(+b.Einlage[p], 0);
      // 20 December + 1..20 days.
      const bool dezember = b.Beginn[1] == 11 && b.Beginn[0] >= 21 && b.Beginn[2] == 1558;
      const bool januar = b.Beginn[1] == 0 && b.Beginn[0] <= 9 && b.Beginn[2] == 1559;
      EXPECT_TRUE(dezember || januar) << b.Beginn[0] << "." << b.Beginn[1] << "." << b.Beginn[2];
    }
  }
  EXPECT_EQ(Beteiligungsguthaben[1], 0);
}

}  // namespace
