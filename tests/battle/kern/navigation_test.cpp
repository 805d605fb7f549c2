// Computer ship navigation: the swerve rule over the two headings, the path
// tests against land and other ships, and the steps of a computer ship's
// turn: sail trimming by range, the avoid and re-plan counters, the detour
// round an obstacle ahead.
#include <gtest/gtest.h>

#include <memory>

#include "battle/ships/schiffstypen.h"
#include "schiffzugriff.h"
#include "schlachtbank.h"

namespace {

class Navigation : public Schlachtbank {
 protected:
  // A ship at (x, y) heading (hx, hy) (per 10000).
  static std::unique_ptr<Schiff> Mit(int hx, int hy, int x = 1000, int y = 1000) {
    return std::make_unique<Holk>(0, 0, x, y, x + hx / 100, y + hy / 100);
  }
};

TEST_F(Navigation, SwerveRuleOfAShipHeadingWestNorthWest) {
  auto s = Mit(-10000, -3000);
  ASSERT_EQ(s->GetOktant(), 0);
  // P north-west of the ship, farther west than north.
  const int px = 900, py = 970;
  struct Fall {
    int hx, hy, seite;
  };
  const Fall faelle[] = {
      {3000, 10000, 1},    {-3000, 10000, 1},  {-10000, 3000, 1},   // sectors 5, 6, 7: starboard
      {-10000, -3000, -1}, {-3000, -10000, -1}, {3000, -10000, -1}, {10000, -3000, -1},  // 0..3: port
      {10000, 3000, -1},   // head on, the other heading east and this one west: port
      {10000, 6000, 1},    // head on, the other heading south-east: starboard
  };
  for (const Fall& f : faelle) {
    auto o = Mit(f.hx, f.hy, 500, 500);
    EXPECT_EQ(s->Drehregel(*o, 0, 0, px, py), f.seite) << f.hx << "," << f.hy;
  }
  auto o = Mit(3000, 10000, 500, 500);
  EXPECT_EQ(s->Drehregel(*o, -1, 0, px, py), 1) << "r < 0 turns to starboard";
  EXPECT_EQ(s->Drehregel(*o, 1, 0, px, py), -1) << "r > 0 turns to port";
  EXPECT_EQ(s->Drehregel(*o, 0, -1, px, py), 0) << "k = -1 matches nothing";
  EXPECT_EQ(s->Drehregel(*o, 0, 0, 1100, 970), 0) << "P north-east needs k 2 or 3";
  EXPECT_EQ(s->Drehregel(*o, 0, 1, 970, 900), 1) << "north-west, more north than west: k 1";
}

TEST_F(Navigation, LandOnTheWayIsSeenFor250UnitsAlsoPastThePoint) {
  auto s = Mit(10000, 0, 1000, 1000);
  EXPECT_FALSE(s->IsLandAufKurs(1100, 1000));
  LandFlaeche(1240, 996, 1244, 1004);
  EXPECT_TRUE(s->IsLandAufKurs(1100, 1000)) << "land 240 ahead lies beyond the point";
  EXPECT_FALSE(s->IsLandAufKurs(1000, 1300)) << "not on the way south";
  EXPECT_FALSE(s->IsLandAufKurs(1000, 1000)) << "the own point alone";
  Land(250, 250);
  EXPECT_TRUE(s->IsLandAufKurs(1000, 1000));
}

TEST_F(Navigation, AShipAcrossThePathIsInTheWay) {
  auto s = Mit(10000, 0, 1000, 1000);
  auto quer = Mit(0, 10000, 1150, 1000);
  auto weit = Mit(0, 10000, 1150, 1600);
  Schiffliste liste{s.get(), quer.get(), weit.get()};
  EXPECT_TRUE(s->IsSchiffImWeg(1300, 1000, liste));
  EXPECT_FALSE(s->IsSchiffImWeg(1000, 700, liste));
  Schiffliste ohne{s.get(), weit.get()};
  EXPECT_FALSE(s->IsSchiffImWeg(1300, 1000, ohne));
}

TEST_F(Navigation, AShipAloneTurnsAwayFromLandAhead) {
  auto s = Mit(10000, 0, 1000, 1000);
  LandFlaeche(1040, 900, 1300, 1100);
  Schiffliste leer;
  bool gedreht = false;
  for (int i = 0; i < 20 && !gedreht; ++i) gedreht = s->UpdateComputerSchiff(leer) == 1;
  EXPECT_TRUE(gedreht);
  EXPECT_TRUE(s->Dreht());
  const Kursdaten& z = s->Zielkurs();
  EXPECT_FALSE(s->IsLandAufKurs(s->X() + z.dx, s->Y() + z.dy)) << "the detour's point is clear of land";
}

// One call with one other ship at a place relative to the bow: closer than
// the close range the sails come down, within the near range they go up.
TEST_F(Navigation, SailsAreTrimmedByTheRangeOfAnotherShip) {
  struct Fall {
    int schwierigkeit, ox, oy, segel;
  };
  const Fall faelle[] = {
      {1, 1040, 1070, 1},  // 70 abeam of the bow: close
      {1, 1040, 1150, 3},  // 150: near at difficulty 1 (190)
      {0, 1040, 1150, 2},  // but not at difficulty 0 (100)
      {1, 1040, 1300, 2},  // 300: neither
  };
  for (const Fall& f : faelle) {
    auto s = Mit(10000, 0, 1000, 1000);
    auto o = Mit(0, -10000, f.ox, f.oy);
    s->SetSchwierigkeit(f.schwierigkeit);
    ASSERT_EQ(s->GetSegel(), 2);
    Schiffliste liste{s.get(), o.get()};
    s->UpdateComputerSchiff(liste);
    EXPECT_EQ(s->GetSegel(), f.segel) << f.schwierigkeit << " " << f.ox << "," << f.oy;
  }
}

TEST_F(Navigation, ASwerveIsSteeredOnlyOnEveryEleventhDecision) {
  auto s = Mit(-10000, -3000);
  auto o = Mit(3000, 10000, 500, 500);
  Schiffliste liste{s.get(), o.get()};
  ASSERT_FALSE(s->Dreht());
  EXPECT_EQ(SchiffZugriff::Abwenden(*s, *o, 0, -1, 900, 970, liste), -1) << "no rule: no decision";
  EXPECT_EQ(SchiffZugriff::Ausweichzaehler(*s), 0);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(SchiffZugriff::Abwenden(*s, *o, 0, 0, 900, 970, liste), 1);
    EXPECT_EQ(SchiffZugriff::Ausweichzaehler(*s), i);
    EXPECT_FALSE(s->Dreht()) << "decision " << i << " is not steered";
  }
  EXPECT_EQ(SchiffZugriff::Abwenden(*s, *o, 0, 0, 900, 970, liste), 1);
  EXPECT_EQ(SchiffZugriff::Ausweichzaehler(*s), 0);
  EXPECT_TRUE(s->Dreht());
  EXPECT_EQ(s->GetSegel(), 3) << "a free turn point: more sail";
}

// The re-plan counter counts the other ships examined while the ship keeps
// course beside its target; at the interval the steering point is moved and
// steered to, unless the target is near.
TEST_F(Navigation, TheReplanCounterSpacesTheCourseCorrections) {
  struct Fall {
    int zaehler;
    bool zielNah;
    int zaehlerDanach;
    bool gesteuert;
  };
  const Fall faelle[] = {{3, false, 4, false}, {10, true, 0, false}, {10, false, 10, true}};
  for (const Fall& f : faelle) {
    auto s = Mit(10000, 0, 1000, 1000);
    auto fern = Mit(0, 10000, 2200, 1700);
    auto ziel = Mit(0, 10000, f.zielNah ? 1200 : 2000, 1000);
    s->SetZiel(ziel.get());
    SchiffZugriff::SetzeKurshalten(*s, 1);
    SchiffZugriff::SetzeSteuerpunkt(*s, 1500, 1100);
    SchiffZugriff::Planzaehler(*s) = f.zaehler;
    Schiffliste liste{s.get(), fern.get()};
    EXPECT_EQ(s->UpdateComputerSchiff(liste), f.gesteuert ? 1 : 0) << f.zaehler << " " << f.zielNah;
    EXPECT_EQ(SchiffZugriff::Planzaehler(*s), f.zaehlerDanach);
    EXPECT_EQ(s->Dreht(), f.gesteuert);
    const Punkt p = s->GetSteuerpunkt();
    if (f.gesteuert) {
      EXPECT_LE(std::abs(p.x - 1500), 50);
      EXPECT_LE(std::abs(p.y - 1100), 50);
      EXPECT_FALSE(s->IsKurshalten());
    } else {
      EXPECT_EQ(p.x, 1500);
      EXPECT_EQ(p.y, 1100);
    }
  }
}

TEST_F(Navigation, TheDetourRoundAnObstacleTakesAFreePointOrGivesUp) {
  auto s = Mit(10000, 0, 1000, 1000);
  Schiffliste liste{s.get()};
  EXPECT_EQ(SchiffZugriff::Umweg(*s, liste), 1);
  EXPECT_TRUE(s->Dreht());
  auto t = Mit(10000, 0, 1000, 1000);
  LandFlaeche(0, 0, kKarteBreite - 1, kKarteHoehe - 1);
  EXPECT_EQ(SchiffZugriff::Umweg(*t, liste), 0) << "all 50 points blocked";
  EXPECT_FALSE(t->Dreht());
}

}  // namespace
