// Computer ship navigation: the swerve rule over the two headings, and the
// path tests against land and other ships.
#include <gtest/gtest.h>

#include <memory>

#include "battle/ships/schiffstypen.h"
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

}  // namespace
