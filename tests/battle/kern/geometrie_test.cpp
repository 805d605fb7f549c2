// Battle object geometry, part drawing and the screen queries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/objects/schlachtobjekt.h"
#include "schlachtbank.h"

namespace {

// Checks the geometry of a battle object by setting exact headings and positions and comparing the
// integer answers at their limits. The heading tests build their object with MitKurs and query it.
// The drawing tests first place sprite files and load brushes, then draw into the offscreen page
// and read single pixels back. That page outlives each draw, so it is cleared before a case whose
// pixels are checked, and brushes are released before the fixture is torn down.
class Geometrie : public Schlachtbank {};

// Only hx and hy are replaced. The other course fields still describe the eastward target given to
// the constructor, so the result suits queries that depend on the heading and position.
std::unique_ptr<SchlachtObjekt> MitKurs(int hx, int hy, int x = 1000, int y = 1000) {
  auto o = std::make_unique<SchlachtObjekt>(0, 0, x, y, x + 100, y, 3, 2);
  Kursdaten k = o->Kurs();
  k.hx = hx;
  k.hy = hy;
  o->SetzeKurs(k);
  return o;
}

TEST_F(Geometrie, DirectionOctantAndAngleOfHeadings) {
  struct Fall {
    int hx, hy, richtung, oktant, winkel;
  };
  // The larger component of a normalised heading is 10000 in size, and y grows southward. The
  // direction changes where the smaller component reaches half of that: 4999 gives 2, 5000 gives
  // 3. Angles are linear within 45 degrees, not arctangents: 45 x 5000 / 10000 is cut to 22, and
  // (-10000, -2000) gives 180 + 9 = 189. With neither component at 10000, as in (3000, 3000), the
  // codes 16, 255 and 0 come back.
  const Fall faelle[] = {
      {10000, 4999, 2, 4, 22},     {10000, 5000, 3, 4, 22},     {5000, -10000, 1, 2, 292},
      {4999, -10000, 0, 2, 292},   {3000, 3000, 16, 255, 0},    {10000, 0, 2, 4, 0},
      {0, 10000, 4, 5, 90},        {10000, -10000, 1, 3, 315},  {-10000, 10000, 5, 7, 135},
      {0, -10000, 0, 2, 270},      {-10000, -2000, 6, 0, 189},
  };
  for (const Fall& f : faelle) {
    auto o = MitKurs(f.hx, f.hy);
    EXPECT_EQ(o->GetRichtung(), f.richtung) << f.hx << "," << f.hy;
    EXPECT_EQ(o->GetOktant(), f.oktant) << f.hx << "," << f.hy;
    EXPECT_EQ(o->GetWinkel(), f.winkel) << f.hx << "," << f.hy;
  }
}

// Port is to the left of the heading on a map whose y grows downward: heading east it is 1000 -
// 256 = 744 in y, heading south it is 1000 + 256 = 1256 in x.
TEST_F(Geometrie, BeamPointsLie256UnitsAbeam) {
  auto ost = MitKurs(10000, 0);
  int x = 0, y = 0;
  ost->GetPunktBackbord(x, y);
  EXPECT_EQ(Pkt(x, y), Pkt(1000, 744));
  ost->GetPunktSteuerbord(x, y);
  EXPECT_EQ(Pkt(x, y), Pkt(1000, 1256));
  auto sued = MitKurs(0, 10000);
  sued->GetPunktBackbord(x, y);
  EXPECT_EQ(Pkt(x, y), Pkt(1256, 1000));
  sued->GetPunktSteuerbord(x, y);
  EXPECT_EQ(Pkt(x, y), Pkt(744, 1000));
}

TEST_F(Geometrie, NeighbourPointsAreKeptOnTheMap) {
  // The start lies close to the top right, so a step to the north-east (code 1) leaves the map on
  // both axes and must come back as the corner (2559, 0).
  auto o = MitKurs(10000, 0, 2540, 30);
  int x = 0, y = 0;
  o->GetNachbarpunkt(x, y, 1);
  EXPECT_EQ(Pkt(x, y), Pkt(2559, 0));
  x = 5000;
  y = -7;
  o->GetNachbarpunkt(x, y, 16);
  EXPECT_EQ(Pkt(x, y), Pkt(2559, 0)) << "another code keeps the caller's point, clamped";
}

// A target on an exact diagonal would give both components the size 10000, so the target itself is
// moved by at most 10 on each axis. Many seeds are tried because the shift is random. Off the
// diagonal nothing is shifted: (-300, 100) scales to -10000 and 100 x 10000 / 300 = 3333.
TEST_F(Geometrie, CourseToAnExactDiagonalIsJittered) {
  for (unsigned saat = 1; saat < 40; ++saat) {
    host::srand(saat);
    Kursdaten k;
    SchlachtObjekt::SetKursAufPunkt(k, 0, 0, 100, 100);
    EXPECT_FALSE(std::abs(k.hx) == 10000 && std::abs(k.hy) == 10000);
    EXPECT_LE(std::abs(k.dx - 100), 10);
    EXPECT_LE(std::abs(k.dy - 100), 10);
    EXPECT_EQ(k.ax, k.hx);
  }
  Kursdaten k;
  SchlachtObjekt::SetKursAufPunkt(k, 0, 0, -300, 100);
  EXPECT_EQ(k.hx, -10000);
  EXPECT_EQ(k.hy, 3333);
}

TEST_F(Geometrie, PointAheadUsesTheMaximumNormAroundTheBow) {
  auto o = MitKurs(10000, 0);
  o->SetZoom(4);
  o->SetZoom(4);  // offset 0
  ASSERT_EQ(o->Hoehenversatz(), 0);
  // The bow point at a third of the range 100: (1033, 1000).
  EXPECT_TRUE(o->IsPunktVoraus(1033, 1100, 100)) << "100 abeam of the bow point";
  // The limit of 100 is inclusive on each axis separately. The corner (1133, 900) is 141 away in a
  // straight line yet counts, while x 932 is 101 from the bow point and does not.
  EXPECT_FALSE(o->IsPunktVoraus(1033, 1101, 100));
  EXPECT_TRUE(o->IsPunktVoraus(1133, 900, 100));
  EXPECT_FALSE(o->IsPunktVoraus(932, 1000, 100));
}

TEST_F(Geometrie, DirectionFrameAndHeightOffset) {
  struct Fall {
    int dx, dy, bild, versatz;
  };
  // The circle is divided into 60 frames of 6 degrees, clockwise from east. With the linear angle,
  // (100, 50) lies at 22 degrees and 22 / 6 is cut to frame 3; the opposite course gives 202 / 6,
  // frame 33. The height offset shrinks from 3 on a level course to 0 on a vertical one.
  const Fall faelle[] = {{100, 0, 0, 3},  {0, 100, 15, 0},  {-100, 0, 30, 3},
                         {0, -100, 45, 0}, {100, 50, 3, 2}, {-100, -50, 33, 2}};
  for (const Fall& f : faelle) {
    SchlachtObjekt o(0, 0, 1000, 1000, 1000 + f.dx, 1000 + f.dy, 3, 2);
    EXPECT_EQ(o.GetBild(), f.bild) << f.dx << "," << f.dy;
    EXPECT_EQ(o.GetHoehenversatz(), f.versatz) << f.dx << "," << f.dy;
  }
}

TEST_F(Geometrie, SegmentsCrossAndTouch) {
  using P = Punkt;
  EXPECT_TRUE(SchlachtObjekt::SchneidenSich(P{0, 0}, P{10, 10}, P{0, 10}, P{10, 0}));
  EXPECT_TRUE(SchlachtObjekt::SchneidenSich(P{0, 0}, P{10, 0}, P{10, 0}, P{10, 10})) << "touching counts";
  EXPECT_FALSE(SchlachtObjekt::SchneidenSich(P{0, 0}, P{10, 0}, P{0, 1}, P{10, 1}));
  // Lying on one line is not enough: these two segments leave a gap between x 4 and x 5.
  EXPECT_FALSE(SchlachtObjekt::SchneidenSich(P{0, 0}, P{4, 0}, P{5, 0}, P{9, 0}));
  // For a point on the segment's own line the result tells where it lies: 0 between the ends, 1
  // beyond the second end, -1 before the first.
  EXPECT_EQ(SchlachtObjekt::Orientierung(P{0, 0}, P{10, 0}, P{5, 0}), 0);
  EXPECT_EQ(SchlachtObjekt::Orientierung(P{0, 0}, P{10, 0}, P{20, 0}), 1);
  EXPECT_EQ(SchlachtObjekt::Orientierung(P{0, 0}, P{10, 0}, P{-5, 0}), -1);
  const P q[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  EXPECT_TRUE(SchlachtObjekt::IsPunktImViereck(P{50, 25}, q[0], q[1], q[2], q[3]));
  EXPECT_FALSE(SchlachtObjekt::IsPunktImViereck(P{150, 25}, q[0], q[1], q[2], q[3]));
  EXPECT_FALSE(SchlachtObjekt::IsPunktImViereck(P{50, 60}, q[0], q[1], q[2], q[3]));
}

TEST_F(Geometrie, FiringZonesLieBesideTheShipOverTheGivenLength) {
  auto o = MitKurs(10000, 0);
  o->SetZoom(4);
  o->SetZoom(4);
  // Port is north for a ship heading east, 256 deep, 20 either side.
  EXPECT_TRUE(o->IsInZoneBackbord(1010, 900, 40));
  EXPECT_FALSE(o->IsInZoneBackbord(1030, 900, 40));
  // The length is split evenly about the ship's position, so 20 reaches from x 990 to 1010 and 995
  // is inside. With 40 the limits are 980 and 1020, which leaves out 1030.
  EXPECT_TRUE(o->IsInZoneBackbord(995, 800, 20));
  EXPECT_FALSE(o->IsInZoneBackbord(1010, 1100, 40));
  EXPECT_TRUE(o->IsInZoneSteuerbord(1010, 1100, 40));
  EXPECT_FALSE(o->IsInZoneSteuerbord(1010, 1300, 40));
}

// Step 0 is the object's own position, lowered by the height offset, so expected values add that
// offset. The right and left curves mirror each other across the heading: at the same step they
// share x and differ in y.
TEST_F(Geometrie, TurningCirclePointsTurnTheLookAhead) {
  auto o = MitKurs(10000, 0);
  int x = 0, y = 0;
  o->GetKurvenpunktRechts(x, y, 0);
  EXPECT_EQ(Pkt(x, y), Pkt(1000, 1000 + o->Hoehenversatz()));
  o->GetKurvenpunktRechts(x, y, 1);
  EXPECT_EQ(Pkt(x, y), Pkt(1032, 1002 + o->Hoehenversatz()));
  int lx = 0, ly = 0;
  o->GetKurvenpunktRechts(x, y, 25);
  o->GetKurvenpunktLinks(lx, ly, 25);
  const int mitte = 1000 + o->Hoehenversatz();
  EXPECT_GT(y, mitte + 20) << "starboard of an eastward ship is south";
  EXPECT_LT(ly, mitte - 20);
  EXPECT_EQ(x, lx);
}

TEST_F(Geometrie, ClippingToScreenAndMap) {
  // Clipping writes into the caller's variables and may exchange the ends: the line from x -10 to
  // 650 returns as 639 first and 0 second. Callers must not take the first point for the start
  // afterwards.
  int x0 = -10, y0 = 10, x1 = 650, y1 = 10;
  ASSERT_TRUE(SchlachtObjekt::KlippeLinieBildschirm(x0, y0, x1, y1));
  EXPECT_EQ(Pkt(x0, y0), Pkt(639, 10));
  EXPECT_EQ(Pkt(x1, y1), Pkt(0, 10));
  x0 = -10, y0 = -10, x1 = -5, y1 = 500;
  EXPECT_FALSE(SchlachtObjekt::KlippeLinieBildschirm(x0, y0, x1, y1));
  x0 = 100, y0 = 100, x1 = 3000, y1 = 100;
  ASSERT_TRUE(SchlachtObjekt::KlippeLinieKarte(x0, y0, x1, y1));
  EXPECT_EQ(Pkt(x0, y0), Pkt(2559, 100)) << "the clipped end comes first";
}

TEST_F(Geometrie, EdgeDirectionLooksOneStepAhead) {
  auto o = MitKurs(10000, 0, 100, 235);
  o->SetZoom(0);
  ASSERT_EQ(o->Hoehenversatz(), 5);
  // With a margin of 230, x 102 is too near the left edge while y 235 + 5 = 240 is clear of the
  // top, which gives 3.
  EXPECT_EQ(o->GetRandRichtung(230), 3) << "x 102, y 240 at zoom 0";
  o->SetZoom(2);
  o->SetZoom(2);
  // At zoom 2 the margin is 115: (50, 117) plus the step and the offset.
  EXPECT_EQ(o->GetRandRichtung(230), 3);
  // Halved by zoom 2, (600, 480) becomes (300, 240), clear of the left and top margins of 115, so
  // 0. Below, (1200, 20) becomes (600, 10), near the top only, which gives 6.
  o->SetzePosition(600, 480);
  EXPECT_EQ(o->GetRandRichtung(230), 0);
  o->SetzePosition(1200, 20);
  EXPECT_EQ(o->GetRandRichtung(230), 6);
}

class Teile : public Schlachtbank {
 protected:
  void SetUp() override {
    Schlachtbank::SetUp();
    Lege("breit.spr", Sprites(4, 320, 10, 3));
  }
};

TEST_F(Teile, PartsOfHugeBrushesHaveNoSizeAndFramesStayWhereTheyShould) {
  SchlachtObjekt o(0, 0, 300, 200, 400, 200, 3, 2);
  o.InitBrush(0, 0);
  o.InitBrush(1, 1);
  int w = 0, h = 0;
  o.GetTeilGroesse(0, w, h);
  EXPECT_EQ(w, kRumpfBreite);
  o.SetZoom(2);
  o.SetZoom(2);
  o.GetTeilGroesse(0, w, h);
  EXPECT_EQ(w, kRumpfBreite / 2) << "scaled to 50 %";
  const int bild = o.GetBild();
  const Ankereintrag tabelle[60] = {};
  // Anchored drawing takes frame 7 for this call only, while DrawTeilBild below stores it as the
  // object's frame.
  EXPECT_TRUE(o.DrawTeilAnker(1, 7, 0, tabelle, tabelle, 0, 0, 0, 0));
  EXPECT_EQ(o.GetBild(), bild) << "the anchored part keeps the frame";
  EXPECT_TRUE(o.DrawTeilBild(1, 7, 0));
  EXPECT_EQ(o.GetBild(), 7);
  o.RemoveBrush(0, 0);
  o.RemoveBrush(1, 1);
  EXPECT_EQ(BrushTable[0].satz, nullptr);
}

// A 4 x 4 part of colour 11 on an object at (100, 100), zoom 0.
class Kugelteil : public Teile {
 protected:
  void SetUp() override {
    Teile::SetUp();
    Lege("cann.spr", Sprites(1, 4, 4, 11));
    o = std::make_unique<SchlachtObjekt>(0, 0, 100, 100, 200, 100, 3, 2);
    o->SetZoom(0);
    o->InitBrush(kSpriteKugel, 0);
  }
  // The brush is released through the object, so this must happen before the object is destroyed
  // and before the base fixture clears up.
  void TearDown() override {
    o->RemoveBrush(kSpriteKugel, 0);
    o.reset();
    Teile::TearDown();
  }
  std::unique_ptr<SchlachtObjekt> o;
  // A table of zero anchors, one entry per direction frame, not a null pointer.
  const Ankereintrag null[60] = {};
};

TEST_F(Kugelteil, SideColoursRecolourTheFlagColour) {
  struct Fall {
    int seitenfarbe, c, farbe;
  };
  for (const Fall f : {Fall{2, 0, 13}, Fall{2, 2, 15}, Fall{3, 0, 9}, Fall{6, 2, 147}, Fall{5, 0, 11}}) {
    // Without clearing, the pixel of the previous case could satisfy this one.
    std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
    o->SetSeitenfarbe(f.seitenfarbe);
    ASSERT_TRUE(o->DrawTeilAnker(0, 0, 0, null, null, 0, 0, f.c, 0));
    EXPECT_EQ(Px(99, 99), f.farbe) << f.seitenfarbe << " " << f.c;
  }
}

// The 4 x 4 part is centred on (100, 100) and starts at 98. Unscaled it ends at 101; with factor 3
// it reaches 98 + 12 - 1 = 109, so only then is (107, 107) coloured.
TEST_F(Kugelteil, TheScaledPartGrowsByItsFactorAroundTheSameCorner) {
  for (const int faktor : {1, 3}) {
    std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
    ASSERT_TRUE(o->DrawTeilSkaliert(0, 0, 0, null, null, 0, 0, 0, faktor, 0));
    EXPECT_EQ(Px(98, 98), 11) << faktor;
    EXPECT_EQ(Px(107, 107), faktor == 3 ? 11 : 0) << "a 4 x 4 part drawn " << 4 * faktor << " wide";
  }
}

// The three plain shapes take the map position itself as the screen point.
TEST_F(Teile, LineFrameAndBoxAtTheMapPosition) {
  SchlachtObjekt o(0, 0, 100, 100, 200, 100, 3, 2);
  // The view origin is deliberately not zero: a shape that subtracted it would start at (50, 50)
  // and miss the pixels read below.
  o.SetSichtfenster(50, 50);
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  EXPECT_TRUE(o.DrawLinieZu(900, 100, 7));
  EXPECT_EQ(Px(100, 100), 7);
  EXPECT_EQ(Px(639, 100), 7) << "clipped at the screen's edge";
  SchlachtObjekt aussen(0, 0, -20, -20, 0, 0, 3, 2);
  EXPECT_FALSE(aussen.DrawLinieZu(-5, 500, 7)) << "both ends left of the screen";
  o.DrawRahmenAn(10, 6, 1, 4);
  EXPECT_EQ(Px(100, 105), 4);
  EXPECT_EQ(Px(109, 102), 4);
  EXPECT_EQ(Px(104, 103), 0) << "only the outline";
  // Width and height count from the position itself, so 10 x 6 fills x 100 to 109 and leaves x 110
  // untouched.
  o.FuelleRechteckAn(10, 6, 9);
  EXPECT_EQ(Px(104, 103), 9);
  EXPECT_EQ(Px(110, 103), 0);
}

}  // namespace
