// The cannon ball: its ballistics and projection, its frames, its flight
// over the clock ticks, landing in water or on land, and its hits.
#include "battle/objects/kugel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/ships/schiffstypen.h"
#include "schlachtbank.h"

namespace {

// Compares the throw formulas with known values, then flies balls built by Schuss until they land.
// Fliege moves a ball and advances the clock one tick at a time, so its step count is the flight
// time in ticks. Landing, splash and removal are then followed through the return value and frame
// of DrawObjekt.
class KugelTest : public Schlachtbank {
 protected:
  // A ball fired east from (x, y) with the given power and mode.
  static std::unique_ptr<Kugel> Schuss(int kraft, int modus = 0, int x = 1000, int y = 1000, int zoom = 0) {
    auto k = std::make_unique<Kugel>(0, 0, x, y, x + 256, y, nullptr, 45, kraft, 5, modus);
    k->SetZoom(zoom);
    k->SetZoom(zoom);
    k->SetSichtfenster(x - 300, y - 300);
    return k;
  }
  // Flight steps until the ball is down.
  static int Fliege(Kugel& k) {
    int schritte = 0;
    // The cap keeps a ball that never lands from hanging the test.
    while (!k.IsGelandet() && schritte < 1000) {
      k.MoveObjekt(nullptr, 1);
      Uhrzaehler = Uhrzaehler + 1;
      ++schritte;
    }
    return schritte;
  }
};

TEST_F(KugelTest, BallisticsOfAThrowAt45Degrees) {
  // With g = 9.81 the flight lasts 2 x 20 x sin 45 / g = 2.883 and reaches 400 / g = 40.77. A
  // point asked for at 3.0 is therefore already past the landing.
  EXPECT_NEAR(GetFlugzeit(20, 45), 2.8834, 1e-3);
  EXPECT_NEAR(GetWurfweite(20, 45), 40.77, 1e-2);
  EXPECT_NEAR(GetGipfelhoehe(20, 45), 10.19, 1e-2);
  EXPECT_NEAR(GetHoehe(0.05, 20, 45), 0.695, 1e-3);
  EXPECT_LT(GetHoehe(0.20, 20, 45), 3.0);
  EXPECT_GE(GetHoehe(0.25, 20, 45), 3.0);
  EXPECT_EQ(GetHoehe(1e-6, 20, 45), 0.0);
  double x = 0, y = 0;
  EXPECT_EQ(GetFlugpunkt(3.0, x, y, 20, 45), -1) << "below the water";
  SetMassstab(10.0);
  EXPECT_EQ(MeterZuPixel(500.0), 5000);
  SetMassstab(0.0);
  EXPECT_EQ(Massstab, 10.0) << "a scale of 0 is refused";
  int sx = 0, sy = 0;
  EXPECT_EQ(ProjiziereFlugpunkt(sx, sy, 20, 45, 0, 45, 0.0, 123, 321), 0);
  EXPECT_EQ(sx, 123);
  EXPECT_EQ(sy, 321) << "at t = 0 the point is the launch point";
}

TEST_F(KugelTest, AThrowLastsAbout58TicksAndCoversLessAtZoom3) {
  auto k = Schuss(20);
  const int schritte = Fliege(*k);
  // A flight time of 2.883 in steps of 0.05 makes 57.7, so about 58 ticks.
  EXPECT_NEAR(schritte, 58, 2);
  const int weit0 = k->X() - 1000;
  EXPECT_GT(weit0, 300);
  EXPECT_LT(weit0, 408);
  auto k3 = Schuss(20, 0, 1000, 1000, 3);
  Fliege(*k3);
  EXPECT_LT(k3->X() - 1000, weit0);
}

TEST_F(KugelTest, FramesByFireModeAndAlternation) {
  // The alternation is shared by all balls, so it is reset first and the order of the shots
  // matters: mode 1 gives 5 and then 6, and the next shot, in mode 0, is back at alternation 0
  // with 21.
  SchlachtObjekt::Kugelfolge = 0;
  EXPECT_EQ(Schuss(20, 2)->GetBild(), 0);
  EXPECT_EQ(Schuss(20, 2)->GetBild(), 0);
  // East is direction 2: 2 x 2 + the alternation.
  EXPECT_EQ(Schuss(20, 1)->GetBild(), 1 + 0 + 4);
  EXPECT_EQ(Schuss(20, 1)->GetBild(), 1 + 1 + 4);
  EXPECT_EQ(Schuss(20, 0)->GetBild(), 17 + 0 + 4);
}

TEST_F(KugelTest, ABallSplashesForFourFramesThenIsRemoved) {
  auto k = Schuss(20);
  Fliege(*k);
  int bilder = 0;
  while (k->DrawObjekt(0) && bilder < 10) ++bilder;
  EXPECT_EQ(bilder, 4);
  auto l = Schuss(20);
  Fliege(*l);
  // Land is laid under the ball after it has come down but before it is first drawn, so the kind
  // of impact is decided in DrawObjekt.
  LandFlaeche(l->X() - 10, l->Y() - 10, l->X() + 10, l->Y() + 10);
  l->DrawObjekt(0);
  EXPECT_TRUE(l->GetBild() >= 39 && l->GetBild() <= 46) << "an impact on land";
}

TEST_F(KugelTest, DamageFallsWithTheTimeOfFlight) {
  const std::pair<int, int> faelle[] = {{58, 84}, {120, 40}, {100, 0}};
  for (auto [schritte, schaden] : faelle) {
    auto ziel = std::make_unique<Holk>(0, 0, 1000, 1000, 2000, 1000);
    auto k = std::make_unique<Kugel>(0, 0, 1000, 1000, 1256, 1000, nullptr, 45, 20, 5, 0);
    // Each round makes one flight step and puts the ball back on the target, so the cases differ
    // in flight time but not in place. For 58 steps the ship loses 5 x 84 = 420 of its joint 2000
    // hull and rigging.
    for (int i = 0; i < schritte; ++i) {
      k->SetFlugdaten(20, 45, 0, 1000, 1000, 45, 0.05);
      k->DrawObjekt(0);
      k->SetzePosition(1000, 1000);
    }
    k->SetFlugdaten(20, 45, 0, 1000, 1000, 45, 0.05);
    ASSERT_EQ(k->Flugschritte(), schritte);
    ASSERT_TRUE(k->PruefeKollision(ziel.get()));
    int rumpf = 0, takelage = 0;
    ziel->GetZustand(rumpf, takelage);
    EXPECT_EQ(2000 - rumpf - takelage, 5 * schaden) << schritte;
    EXPECT_EQ(k->DrawObjekt(0), 0) << "a ball that hit is removed";
  }
}

}  // namespace
