// Drawing brushes: key colours, clipping, stored places, grab and put back,
// stretching, mirroring, recolouring, the picture buffer and the scroll.
#include "engine/graphics/brush.h"

#include "basis/bytefolge.h"
#include "zeichenflaeche.h"

namespace {

using BrushZeichnen = Zeichenflaeche;

Brushsatz* AlsSatz(std::vector<uint8_t>& d) { return reinterpret_cast<Brushsatz*>(d.data()); }

// 10 x 4 with key colour 9 in column 0; the other columns show their number.
std::vector<uint8_t> Zeilensatz() {
  PlainBrush b;
  b.breite = 10;
  b.hoehe = 4;
  b.schluessel = 9;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) b.pixel.push_back(x == 0 ? 9 : uint8_t(30 + x));
  return PlainBrushsatzBytes({b});
}

TEST_F(BrushZeichnen, KeyColourClippingAndStoredPlace) {
  std::vector<uint8_t> d = Zeilensatz();
  DrawBrush(AlsSatz(d), 0, 100, 50);
  EXPECT_EQ(Px(100, 50), 0);  // the key colour is not drawn
  EXPECT_EQ(Px(101, 50), 31);
  EXPECT_EQ(Px(109, 53), 39);
  int32_t lage[4] = {-1, -1, 0, 0};
  GetBrushInfo(AlsSatz(d), 0, lage);
  EXPECT_EQ(lage[2], 100);
  EXPECT_EQ(lage[3], 50);
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  DrawBrush(AlsSatz(d), 0, -5, 0);
  EXPECT_EQ(Px(0, 0), 35);  // columns from 5 on
  EXPECT_EQ(Px(4, 0), 39);
  EXPECT_EQ(Px(5, 0), 0);
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  DrawBrush(AlsSatz(d), 0, 700, 10);
  DrawBrush(AlsSatz(d), 1, 10, 10);
  DrawBrush(nullptr, 0, 10, 10);
  EXPECT_EQ(Gezeichnet(), 0);
}

TEST_F(BrushZeichnen, RlesRunsOfColourZeroStayTransparent) {
  std::vector<uint8_t> bild = {7, 0, 0, 8, 7, 7, 0, 8};
  std::vector<uint8_t> d = RlesBrushsatzBytes({{bild.data(), 4, 2, 0, 0, 3, 1}});
  for (int x = 0; x < 4; ++x) Bildschirmblock.offscreen[x] = 50;
  DrawBrush(AlsSatz(d), 0, 0, 0);
  EXPECT_EQ(std::vector<uint8_t>(Bildschirmblock.offscreen, Bildschirmblock.offscreen + 4),
            (std::vector<uint8_t>{7, 50, 50, 8}));
  EXPECT_EQ(Px(2, 1), 0);
  EXPECT_EQ(LiesLe16(&d[14 + 8]), 4);  // the source size becomes the brush's size
}

// A run-length brush cut from a wider picture carries the picture's size in
// its head; every draw, into the page or the picture buffer, puts its own
// size there.
TEST_F(BrushZeichnen, EveryDrawGivesARlesBrushItsOwnSize) {
  const std::vector<uint8_t> bild = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const struct {
    const char* name;
    void (*zeichne)(Brushsatz*, int, int, int);
  } wege[] = {{"page", DrawBrush}, {"picture buffer", DrawBrushToBackground}};
  for (const auto& w : wege) {
    std::vector<uint8_t> d = RlesBrushsatzBytes({{bild.data(), 6, 2, 1, 0, 3, 1}});
    ASSERT_EQ(LiesLe16(&d[14 + 8]), 6);
    w.zeichne(AlsSatz(d), 0, 200, 100);
    EXPECT_EQ(LiesLe16(&d[14 + 8]), 3) << w.name;
    EXPECT_EQ(LiesLe16(&d[14 + 10]), 2) << w.name;
  }
  EXPECT_EQ(Bg(200, 100), 2);
  EXPECT_EQ(Bg(202, 101), 10);
}

TEST_F(BrushZeichnen, GrabAndPutBack) {
  for (int y = 20; y < 60; ++y)
    for (int x = 10; x < 40; ++x) Bildschirmblock.offscreen[y * 640 + x] = uint8_t(x + y);
  Brushsatz* gegriffen = GrabBrush(10, 20, 30, 40);
  ASSERT_NE(gegriffen, nullptr);
  int32_t info[4] = {0, 0, 0, 0};
  GetBrushInfo(gegriffen, 0, info);
  EXPECT_EQ(info[0], -32738);
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  DrawBrush(gegriffen, 0, 32767, 32767);
  for (int y = 20; y < 60; ++y)
    for (int x = 10; x < 40; ++x) ASSERT_EQ(Px(x, y), uint8_t(x + y)) << x << "," << y;
  EXPECT_EQ(Gezeichnet(), 30 * 40);
  FreeBrush(gegriffen);
  EXPECT_EQ(GrabBrush(0, 0, 0, 5), nullptr);
}

TEST_F(BrushZeichnen, StretchedMirroredAndRecoloured) {
  PlainBrush b;
  b.breite = 3;
  b.hoehe = 1;
  b.schluessel = 0;
  b.pixel = {35, 40, 33};
  std::vector<uint8_t> d = PlainBrushsatzBytes({b});
  DrawBrushRect(AlsSatz(d), 0, 0, 0, 0, 6, 2, 0);
  EXPECT_EQ(std::vector<uint8_t>(Bildschirmblock.offscreen, Bildschirmblock.offscreen + 6),
            (std::vector<uint8_t>{35, 35, 40, 40, 33, 33}));
  EXPECT_EQ(Px(5, 1), 33);
  DrawBrushRect(AlsSatz(d), 0, 0, 10, 0, 3, 1, 1);
  EXPECT_EQ(std::vector<uint8_t>(&Bildschirmblock.offscreen[6400], &Bildschirmblock.offscreen[6403]),
            (std::vector<uint8_t>{33, 40, 35}));
  DrawBrushClip(AlsSatz(d), 0, 0, 20, 0, 3, 1, 0, 32, 64, 8);
  EXPECT_EQ(std::vector<uint8_t>(&Bildschirmblock.offscreen[12800], &Bildschirmblock.offscreen[12803]),
            (std::vector<uint8_t>{67, 40, 65}));
}

TEST_F(BrushZeichnen, PictureBufferAndBackgroundRestore) {
  std::vector<uint8_t> d = Zeilensatz();
  DrawBrushToBackground(AlsSatz(d), 0, 200, 100);
  EXPECT_EQ(Bg(201, 100), 31);
  EXPECT_EQ(Px(201, 100), 0);
  DrawBrush(AlsSatz(d), 0, 300, 200);
  RestoreBrushBackground(AlsSatz(d), 0);
  for (int x = 300; x < 310; ++x) EXPECT_EQ(Px(x, 200), Bg(x, 200));
  RestoreBrushBackgroundAt(AlsSatz(d), 0, 0, 0);
  EXPECT_EQ(Px(9, 3), Bg(9, 3));
  EXPECT_EQ(Px(10, 3), 0);
}

TEST_F(BrushZeichnen, ScrolledWideScreenDrawsAtTheWindowPlace) {
  std::vector<uint8_t> d = Zeilensatz();
  Bildschirmmasse.virtBreite = Bildschirmmasse.logBreite = 1920;
  Seitenzustand.scrollX = 640;
  Bildschirmmasse.clipRechts = 640;
  DrawBrush(AlsSatz(d), 0, 700, 10);
  EXPECT_EQ(Px(61, 10), 31);
  DrawBrush(AlsSatz(d), 0, 100, 20);  // left of the window: clipped away
  EXPECT_EQ(Gezeichnet(), 9 * 4);
}

TEST_F(BrushZeichnen, CollisionPixelForPixel) {
  PlainBrush a;
  a.breite = a.hoehe = 2;
  a.schluessel = 0;
  a.pixel = {1, 0, 0, 0};
  std::vector<uint8_t> sa = PlainBrushsatzBytes({a});
  std::vector<uint8_t> sb = PlainBrushsatzBytes({a});
  EXPECT_EQ(TestBrushCollision(AlsSatz(sa), 0, AlsSatz(sb), 0, 0, 0, 0, 0, -1, -1, -1, -1), 1);
  EXPECT_EQ(TestBrushCollision(AlsSatz(sa), 0, AlsSatz(sb), 0, 0, 0, 1, 0, -1, -1, -1, -1), 0);  // overlap is key only
  EXPECT_EQ(TestBrushCollision(AlsSatz(sa), 0, AlsSatz(sb), 0, 0, 0, 5, 5, -1, -1, -1, -1), 0);
  EXPECT_EQ(TestBrushCollision(nullptr, 0, AlsSatz(sb), 0, 0, 0, 0, 0, -1, -1, -1, -1), -1);
}

// DrawBrushBlock stores the place it drew at in any plain brush, a grabbed
// (opaque) one too, and takes (32767, 32767) for a place like any other.
class BrushBlockWieGeschrieben : public Zeichenflaeche {};

TEST_F(BrushBlockWieGeschrieben, StoresThePlaceOfAnOpaqueBrush) {
  PlainBrush b;
  b.breite = b.hoehe = 2;
  b.deckend = true;
  b.x = 5;
  b.y = 6;
  b.pixel.assign(4, 44);
  std::vector<uint8_t> d = PlainBrushsatzBytes({b});
  DrawBrushBlock(AlsSatz(d), 0, 30, 40);
  EXPECT_EQ(Px(30, 40), 44);
  int32_t lage[4] = {-1, -1, 0, 0};
  GetBrushInfo(AlsSatz(d), 0, lage);
  EXPECT_EQ(lage[2], 30);
  EXPECT_EQ(lage[3], 40);
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  DrawBrushBlock(AlsSatz(d), 0, 32767, 32767);
  EXPECT_EQ(Px(30, 40), 0);
}

// The odd sets LoadBrush takes are drawn without a read outside them: a
// brush wider than the row buffer draws nothing, runs crossing a row's end
// end there.
class BrushAnnahmeZeichnen : public Zeichenflaeche {};

TEST_F(BrushAnnahmeZeichnen, OddSetsDrawWithinThemselves) {
  std::vector<uint8_t> bild = {1, 2, 3, 4, 5, 5, 5, 5};
  const std::vector<uint8_t> gut = RlesBrushsatzBytes({{bild.data(), 4, 2, 0, 0, 3, 1}});
  std::vector<uint8_t> breit = gut;
  SchreibeLe16(&breit[14 + 4], 3000);
  DrawBrush(AlsSatz(breit), 0, 10, 10);
  DrawBrushRect(AlsSatz(breit), 0, 10, 10, 0, 20, 20, 1);
  EXPECT_EQ(Gezeichnet(), 0);
  std::vector<uint8_t> quer = gut;
  quer[14 + 24] = 0x84;  // a literal run of five in a row of four
  DrawBrush(AlsSatz(quer), 0, 10, 10);
  DrawBrushRect(AlsSatz(quer), 0, 30, 10, 0, 9, 5, 1);
  EXPECT_GT(Gezeichnet(), 0);
  std::vector<uint8_t> leer = gut;
  leer[8] = leer[9] = 0xFF;  // count -1
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  DrawBrush(AlsSatz(leer), 0, 10, 10);
  EXPECT_EQ(Gezeichnet(), 0);
}

}  // namespace
