// The root battle object: fixed-point steps with their sideways wobble,
// turning round the square, the reversal split, collisions and their
// back-off, timing, wind, zoom and the shared wandering.
#include "battle/objects/schlachtobjekt.h"

#include <gtest/gtest.h>

#include "battle/objects/kugel.h"
#include "battle/ships/schiffstypen.h"
#include "schlachtbank.h"

namespace {

// Drives root objects and pairs of ships step by step and compares positions, headings and
// intervals with values worked out by hand. MoveObjekt and DriftObjekt act only when their time
// has come, so the loops set the clock forward between calls, while Fortbewegen steps at once.
// Positions grow east and south, a heading has at most 10000 on an axis, and the wandering counter
// is shared between objects.
class Objekt : public Schlachtbank {};

// A root object heading from (x, y) towards (zx, zy), due to step now.
SchlachtObjekt Neu(int x, int y, int zx, int zy, int art = 3) { return SchlachtObjekt(0, 0, x, y, zx, zy, art, 2); }

// The longer axis has heading 10000 and so moves 2 units on each step. The other axis gets the
// wobble 0, +1, -1, which cancels out over three steps: y runs 1000, 1001, 1000.
TEST_F(Objekt, PureCourseMovesTwoPerStepAndWobblesSideways) {
  SchlachtObjekt o(0, 0, 1000, 1000, 2000, 1000, 3, 2);
  EXPECT_EQ(o.Kurs().hx, 10000);
  EXPECT_EQ(o.Kurs().ax, 10000);
  const int dy[] = {0, 1, -1, 0, 1, -1};
  int y = 1000;
  for (int schritt = 1; schritt <= 6; ++schritt) {
    ASSERT_EQ(o.MoveObjekt(nullptr, 1), 1);
    y += dy[schritt - 1];
    EXPECT_EQ(o.X(), 1000 + 2 * schritt);
    EXPECT_EQ(o.Y(), y) << schritt;
    EXPECT_EQ(o.MoveObjekt(nullptr, 1), 0) << "not due before the interval";
    Zeit(SchlachtZeit() + o.GetTempo());
  }
}

TEST_F(Objekt, HalfSlopeMovesYOnEverySecondStepAndWobblesXOnTheOthers) {
  SchlachtObjekt o(0, 0, 1000, 1000, 1200, 1100, 3, 2);
  ASSERT_EQ(o.Kurs().hx, 10000);
  ASSERT_EQ(o.Kurs().hy, 5000);
  std::vector<int> ys;
  for (int i = 0; i < 4; ++i) {
    o.Fortbewegen(nullptr);
    ys.push_back(o.Y());
  }
  // Start accumulators 10000 / 5000: y moves on steps 2 and 4; on steps 1
  // and 3 only x moved, so y wobbles (0, then +1).
  EXPECT_EQ(o.X(), 1008);
  EXPECT_EQ(ys, (std::vector<int>{1000, 1002, 1003, 1005}));
}

TEST_F(Objekt, IntervalEasesTowardsTheTargetByOnePerStep) {
  SchlachtObjekt o = Neu(1000, 1000, 2000, 1000);
  o.SetTempo(10, 1);
  // A second argument of 1 sets the interval at once, 0 sets only its target: 10 climbs to 14 in
  // four steps and stays there.
  o.SetTempo(14, 0);
  std::vector<int> intervalle;
  for (int i = 0; i < 6; ++i) {
    o.MoveObjekt(nullptr, 1);
    intervalle.push_back(o.GetTempo());
    Zeit(o.NaechsterSchritt());
  }
  EXPECT_EQ(intervalle, (std::vector<int>{11, 12, 13, 14, 14, 14}));
  o.SetTempo(1, 1);
  EXPECT_EQ(o.Schrittlaenge(), 4);
}

// The factor works on the base interval, so 2 set twice gives 10 x 2 = 20, not 40. A factor of 3
// is ignored, and intervals set later are scaled too: 6 becomes 12.
TEST_F(Objekt, TimeFactorIsSetNotMultiplied) {
  SchlachtObjekt o = Neu(1000, 1000, 2000, 1000);
  o.SetTempo(10, 1);
  o.SetZeitfaktor(2);
  o.SetZeitfaktor(2);
  EXPECT_EQ(o.GetTempo(), 20);
  o.SetZeitfaktor(3);
  EXPECT_EQ(o.Zeitfaktor(), 2);
  o.SetTempo(6, 1);
  EXPECT_EQ(o.GetTempo(), 12);
  o.SetZeitfaktor(1);
  EXPECT_EQ(o.GetTempo(), 6);
  EXPECT_EQ(o.Zielintervall(), 6);
}

TEST_F(Objekt, ReversalTurnsToTheSideCourseFirstThenTheQueuedOne) {
  SchlachtObjekt o = Neu(1000, 1000, 2000, 1000);
  // The new course is nearly opposite: 500 west and 10 south give the heading -10000, 200. It
  // waits in the queue while the object first turns to the corner -10000, -10000.
  o.SteuereZu(500, 1010);
  ASSERT_TRUE(o.Wartekurs().has_value());
  EXPECT_EQ(o.Wartekurs()->hx, -10000);
  EXPECT_EQ(o.Zielkurs().hy, -10000) << "side course: -10000 for a heading y below 1";
  EXPECT_EQ(o.Zielkurs().hx, -10000);
  // Turning walks round the square: first the free y component, then x.
  int schritte = 0;
  while (o.Dreht() && schritte < 100) {
    o.MoveObjekt(nullptr, 1);
    Zeit(o.NaechsterSchritt());
    ++schritte;
    const int32_t hx = o.Kurs().hx, hy = o.Kurs().hy;
    ASSERT_TRUE(std::abs(hx) == 10000 || std::abs(hy) == 10000) << "off the square at step " << schritte;
  }
  EXPECT_FALSE(o.Wartekurs().has_value());
  EXPECT_EQ(o.Kurs().hx, -10000);
  EXPECT_LT(std::abs(o.Kurs().hy), 500);
  // The way along the square is 10000 + 20000 + 10200 = 40200; the bound of 100 only ends a turn
  // that never arrives.
  EXPECT_GT(schritte, 40);
}

TEST_F(Objekt, SteeringToTheOwnPositionKeepsTheHeading) {
  SchlachtObjekt o = Neu(1000, 1000, 1000, 1500);
  o.SteuereZu(1000, 1000);
  EXPECT_EQ(o.Zielkurs().hx, o.Kurs().hx);
  EXPECT_EQ(o.Zielkurs().hy, o.Kurs().hy);
}

// Each call takes the offset of the level set before it: 5 for the starting level, 2 after level
// 2, 0 after level 4. A level shows its own offset only once it is set twice.
TEST_F(Objekt, ZoomOffsetFollowsThePreviousLevel) {
  SchlachtObjekt o = Neu(1000, 1000, 2000, 1000);
  o.SetZoom(2);
  EXPECT_EQ(o.Hoehenversatz(), 5);
  o.SetZoom(2);
  EXPECT_EQ(o.Hoehenversatz(), 2);
  o.SetZoom(4);
  o.SetZoom(0);
  EXPECT_EQ(o.Hoehenversatz(), 0);
}

// Directions run clockwise from 0 for north: direction 1 at strength 3 gives 1500, -1500. 9 lies
// outside the eight directions and gives no drift.
TEST_F(Objekt, WindDriftsByStrengthPerPoint) {
  SchlachtObjekt o = Neu(1000, 1000, 2000, 1000);
  const int richtung[][3] = {{0, 0, -500}, {1, 500, -500}, {3, 500, 500}, {6, -500, 0}, {9, 0, 0}};
  for (auto [r, x, y] : richtung) {
    o.SetWind(r, 3);
    EXPECT_EQ(o.Windversatz(0), 3 * x) << r;
    EXPECT_EQ(o.Windversatz(1), 3 * y) << r;
  }
}

TEST_F(Objekt, DriftMovesWithTheWindOnlyEvery28Ticks) {
  SchlachtObjekt o = Neu(1000, 1000, 1000, 0);
  o.SetWind(2, 9);
  EXPECT_EQ(o.DriftObjekt(), 1);
  EXPECT_EQ(o.NaechsterSchritt(), SchlachtZeit() + 28);
  for (int i = 0; i < 4; ++i) {
    Zeit(o.NaechsterSchritt());
    o.DriftObjekt();
  }
  // 4500 a step: x moves on every second or third step; y never leaves
  // its wobble.
  EXPECT_EQ(o.X(), 1004);
  EXPECT_LE(std::abs(o.Y() - 1000), 1);
}

TEST_F(Objekt, WanderingCounterIsSharedByAllObjects) {
  SchlachtObjekt a = Neu(1000, 1000, 2000, 1000), b = Neu(500, 500, 600, 500);
  Schiffliste leer;
  // Two objects with 50 calls each make 100 calls without steering, so the next one steers,
  // whichever object makes it. This holds only if the counter starts at 0.
  for (int i = 0; i < 50; ++i) {
    a.UpdateVerhalten(leer);
    b.UpdateVerhalten(leer);
  }
  EXPECT_FALSE(a.Dreht());
  EXPECT_FALSE(b.Dreht());
  a.UpdateVerhalten(leer);
  EXPECT_TRUE(a.Dreht()) << "the 101st call overall steers";
  EXPECT_EQ(SchlachtObjekt::Wanderzaehler, 0);
}

// Two ships side by side: the mover's step into the other is undone.
class Kollision : public Schlachtbank {
 protected:
  void SetUp() override {
    Schlachtbank::SetUp();
    a_ = new Holk(0, 0, 1000, 1000, 2000, 1000);
    b_ = new Holk(0, 0, 1020, 1000, 2000, 1500);
    liste_ = {a_, b_};
  }
  void TearDown() override {
    delete a_;
    delete b_;
    Schlachtbank::TearDown();
  }
  Schiff* a_;
  Schiff* b_;
  Schiffliste liste_;
};

TEST_F(Kollision, ContactBacksTheMoverOffAndPushesTheOther) {
  ASSERT_TRUE(a_->PruefeKollision(b_));
  const int32_t akku = a_->Kurs().ax;
  const int bx = b_->X();
  // The step goes 2 forward to 1002, the back-off 4 back to 998. The step spends 10000 of the
  // accumulator and the heading adds 10000 again, so the refund shows as a net gain.
  a_->Fortbewegen(&liste_);
  EXPECT_EQ(a_->X(), 998) << "one step behind the start";
  EXPECT_EQ(a_->Kurs().ax, akku + 10000) << "the accumulator gets its 10000 back for the retry";
  EXPECT_TRUE(b_->Dreht());
  EXPECT_EQ(b_->Zielkurs().hx, a_->Kurs().hx);
  EXPECT_EQ(b_->X(), bx + 2) << "the other turned towards the mover's course and moved";
}

TEST_F(Kollision, GatheredSailsSkipTheCollisionPass) {
  // The interval is compared with the time factor already in it: 28 skips the pass, but 28 x 2 =
  // 56 does not, and x goes 1002, 1004, 1000.
  a_->SetTempo(28, 1);
  a_->Fortbewegen(&liste_);
  EXPECT_EQ(a_->X(), 1002);
  a_->SetZeitfaktor(2);
  a_->SetTempo(28, 1);
  ASSERT_EQ(a_->GetTempo(), 56);
  a_->Fortbewegen(&liste_);
  EXPECT_EQ(a_->X(), 1000) << "at 56 the pass runs again";
}

TEST_F(Kollision, BallsHitOnlyBelowThreeMetresAndNeverTheirShooter) {
  Kugel* k = a_->FireBreitseiteRechts(45, 20, 0);
  ASSERT_NE(k, nullptr);
  k->SetzePosition(b_->X(), b_->Y());
  k->SetFlugdaten(20, 45, 0, b_->X(), b_->Y(), 45, 0.25);
  ASSERT_GE(k->GetFlughoehe(), 3.0);
  EXPECT_EQ(k->GetTiefe(), 1000) << "high balls are drawn over everything";
  EXPECT_FALSE(k->PruefeKollision(b_));
  EXPECT_FALSE(b_->PruefeKollision(k)) << "a ball is never overlapped by another object's box";
  k->SetFlugdaten(20, 45, 0, b_->X(), b_->Y(), 45, 0.20);
  int rumpf = 0, takelage = 0;
  b_->GetZustand(rumpf, takelage);
  EXPECT_TRUE(k->PruefeKollision(b_));
  EXPECT_TRUE(k->Kollidiert());
  int rumpf2 = 0, takelage2 = 0;
  b_->GetZustand(rumpf2, takelage2);
  // Power 20 times salvo 5 less 0 steps is 100, doubled 200, five times that 1000. Hull and
  // rigging are summed because a draw decides which of them is hit.
  EXPECT_EQ(rumpf - rumpf2 + takelage - takelage2, 5 * 20 * 5 * 2) << "|power x salvo - steps| x 2, five times";
  k->SetzePosition(a_->X(), a_->Y());
  EXPECT_FALSE(k->PruefeKollision(a_));
  delete k;
}

}  // namespace
