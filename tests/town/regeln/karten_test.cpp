/*
 * Checks the rules behind the town view and the sea chart with plain coordinates and flags: which
 * spot a click hits, where tips and labels land, when an attack is offered and when a ship may
 * choose a destination. Results come back through pointers or return values. Tests that set up
 * players first call LeereWelt, because that state is global.
 */
#include <gtest/gtest.h>

#include "oberflaeche/datum.h"
#include "oberflaeche/ortsschleife.h"
#include "town/seekarte.h"
#include "town/stadtansicht.h"
#include "town/welt_fixture.h"

namespace {

TEST(Stadtklick, FirstActiveSpotUnderTheLeftButtonEdgesIncluded) {
  int klick = -1;
  // Hamburg's shipyard: 210 266 128 55.
  StadtKlickBei(0, 210, 266, 1, 0, &klick);
  EXPECT_EQ(klick, 1);
  // Without this reset the 1 left by the hit above would satisfy the next check even if the call
  // wrote nothing.
  klick = -1;
  // The far corner still counts: 210 + 128 = 338 and 266 + 55 = 321.
  StadtKlickBei(0, 338, 321, 1, 0, &klick);
  EXPECT_EQ(klick, 1);
  klick = -1;
  StadtKlickBei(0, 339, 321, 1, 0, &klick);
  EXPECT_EQ(klick, -1);
  StadtKlickBei(0, 700, 200, 1, 0, &klick);  // the warehouse spot is off
  EXPECT_EQ(klick, -1);
  StadtKlickBei(0, 250, 300, 0, 0, &klick);  // no button
  EXPECT_EQ(klick, -1);
  // Hamburg's church and special spot share a rectangle: the church wins.
  StadtKlickBei(0, 460, 200, 1, 0, &klick);
  EXPECT_EQ(klick, 9);
}

TEST(Stadtklick, RightButtonOpensTheCabinOnlyWithShips) {
  int klick = -1;
  StadtKlickBei(3, 10, 10, 2, 0, &klick);
  EXPECT_EQ(klick, -1);
  StadtKlickBei(3, 10, 10, 2, 1, &klick);
  EXPECT_EQ(klick, 0);
}

TEST(Stadtklick, TableStartsAsTheTownsHaveIt) {
  // London: anteroom and trading office are on from the start.
  EXPECT_EQ(Stadtklickflaechen[2][KlickThronsaal].Aktiv, 1);
  EXPECT_EQ(Stadtklickflaechen[2][KlickSonderklickflaeche].Aktiv, 1);
  // Algier: no embassy, church or special spot.
  for (int k : {8, 9, 10}) EXPECT_EQ(Stadtklickflaechen[11][k].Aktiv, 0) << k;
  // The pirate nest: cabin, shipyard, trader and tavern.
  for (int k = 0; k < StadtKlickflaechenJeStadt; ++k) {
    const bool an = k == 0 || k == 1 || k == 4 || k == 6;
    EXPECT_EQ(Stadtklickflaechen[12][k].Aktiv, an ? 1 : 0) << k;
  }
  EXPECT_EQ(Stadtklickflaechen[9][2].X, 4);
  EXPECT_EQ(Stadtklickflaechen[12][6].Hoehe, 200);
}

TEST(Stadtklick, ToolTipEndsBeforeThePicturesRightEdge) {
  int x = 0, y = 0;
  // The tip starts at the spot's centre: 1768 + 80 / 2 = 1808 and 290 + 96 / 2 = 338.
  StadtTipPosition(0, 6, 100, &x, &y);  // 1768 290 80 96
  EXPECT_EQ(x, 1808);
  EXPECT_EQ(y, 338);
  // 1808 + 200 would pass 1920, so the tip is moved to end at 1910.
  StadtTipPosition(0, 6, 200, &x, &y);
  EXPECT_EQ(x, 1710);
  // The pirate nest keeps the towns' bound, though its picture ends at 1088.
  StadtTipPosition(12, 6, 100, &x, &y);
  EXPECT_EQ(x, 89);
  StadtTipPosition(12, 2, 300, &x, &y);  // 861 134 80 81: 901 + 300 > 1088
  EXPECT_EQ(x, 901);
  StadtTipPosition(12, 2, 1100, &x, &y);  // 901 + 1100 > 1920
  EXPECT_EQ(x, 1910 - 1100);
}

TEST(Seekarte, LabelsBesideTheMarkersKeptInsideWhenHighlighted) {
  int x = 0, y = 0;
  KartenLabelPosition(2, 60, 14, false, &x, &y);  // 232 139 20 24
  EXPECT_EQ(x, 262);
  EXPECT_EQ(y, 153);
  KartenLabelPosition(0, 300, 14, false, &x, &y);  // 338 + 30
  EXPECT_EQ(x, 368);
  // Only the flag differs: the plain label may run to 368 + 300 = 668, the highlighted one starts
  // at 640 - 10 - 300.
  KartenLabelPosition(0, 300, 14, true, &x, &y);
  EXPECT_EQ(x, 330);  // ends 10 pixels before 640
}

TEST(Seekarte, AttackQuestionOnlyUnderThePirateFlagOneDayBeforeTheTarget) {
  LeereWelt();
  // With the travel days already right, the refusal below rests on Zustand alone.
  Spieler[0].Reisetage = 1;
  EXPECT_FALSE(FragtAngriff(0, 5, 5));
  for (int zustand : {1, 2}) {
    Spieler[0].Zustand = zustand;
    EXPECT_TRUE(FragtAngriff(0, 5, 5));
    EXPECT_FALSE(FragtAngriff(0, 4, 5));
  }
  Spieler[0].Reisetage = 2;
  EXPECT_FALSE(FragtAngriff(0, 5, 5));
  EXPECT_EQ(KartenKlickflaechen[12].Aktiv, 0);
}

}  // namespace

namespace {

TEST(Tipps, PlaceScreenTipsStayTenPixelsInsideTheScreen) {
  EXPECT_EQ(OrtsTipX(0, 50), 10);
  EXPECT_EQ(OrtsTipX(200, 50), 200);
  EXPECT_EQ(OrtsTipX(600, 50), 580);  // ends at 630
  EXPECT_EQ(DatumszeileX(30, 200), 30);
  EXPECT_EQ(DatumszeileX(500, 200), 430);
}

TEST(ZielMitMannschaft, NoChartUnlessTheShipHasExactlyItsMinimumCrew) {
  LeereWelt(0, 3);
  // One man over the minimum is refused too, so the call hands back the town it was given, 3.
  GibSchiff(0, 0, 1, Schiffstyp[1].Mindestmannschaft + 1);
  Spieler[0].Schiffe[0].Liegeort = 3;
  EXPECT_EQ(WaehleZielMitMannschaft(0, 3, 0), 3);
  EXPECT_EQ(WaehleZielMitMannschaft(0, 3, 1), 3);  // an empty slot
  EXPECT_EQ(WaehleZielMitMannschaft(0, 3, 7), 3);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Liegeort, 3);
}

}  // namespace
