// Drawing primitives and the dither dissolve.
#include "engine/graphics/zeichnen.h"

#include "engine/graphics/screenshot.h"
#include "zeichenflaeche.h"

namespace {

using Zeichnen = Zeichenflaeche;

TEST_F(Zeichnen, FrameRingsGrowOutwards) {
  // A ring of thickness 1 lies on the box's own edge, columns 10 to 109 here; the second ring
  // takes 9 to 110 and the third 8 to 111. The hole therefore starts at 11 whatever the thickness.
  ZeichneRahmen(10, 10, 100, 50, 3, 4);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 130; ++x) {
      bool aussen = x >= 8 && x <= 111 && y >= 8 && y <= 61;
      bool innen = x >= 11 && x <= 108 && y >= 11 && y <= 58;
      ASSERT_EQ(Px(x, y), aussen && !innen ? 4 : 0) << x << "," << y;
    }
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  ZeichneRahmen(10, 10, 100, 50, 0, 4);
  EXPECT_EQ(Gezeichnet(), 0);
}

TEST_F(Zeichnen, StraightLinesAreFills) {
  ZeichneLinie(5, 7, 5, 2, 3);
  ZeichneLinie(9, 4, 3, 4, 6);
  for (int y = 2; y <= 7; ++y) EXPECT_EQ(Px(5, y), y == 4 ? 6 : 3);
  for (int x = 3; x <= 9; ++x) EXPECT_EQ(Px(x, 4), 6);
  // The column has 6 pixels and the row 7, and they share (5, 4), where the later colour 6 shows.
  // Both lines are given from the higher coordinate to the lower, so the order of the ends must
  // not matter.
  EXPECT_EQ(Gezeichnet(), 6 + 7 - 1);
  ZeichneLinie(20, 20, 30, 25, 8);  // a diagonal ends on its row
  EXPECT_EQ(Px(20, 20), 8);
}

TEST_F(Zeichnen, RemapScrollAndPoints) {
  Bildschirmmasse.farbUmsetzung = 1;
  for (int i = 0; i <= 16; ++i) Textfarbtabelle.umsetzung[i] = uint8_t(70 + i);
  Textfarbtabelle.umsetzung[1] = 77;
  FuelleRechteck(0, 0, 640, 480, 1);
  EXPECT_EQ(Px(639, 479), 77);
  // The table ends at entry 16; colour 17 lies past it and comes out as 255.
  FuelleRechteck(0, 0, 1, 1, 17);
  EXPECT_EQ(Px(0, 0), 255);
  EXPECT_EQ(SetzeFarbe(1), 1);  // the colour as set; the remapped one is drawn
  EXPECT_EQ(HoleFarbe(), 1);
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  Bildschirmmasse.virtBreite = Bildschirmmasse.logBreite = 1920;
  Seitenzustand.scrollX = 640;
  Bildschirmmasse.clipRechts = 640;
  // With the window scrolled to 640, column 700 lands on screen column 700 - 640 = 60.
  FuelleRechteck(700, 10, 10, 10, 2);
  EXPECT_EQ(Px(60, 10), Textfarbtabelle.umsetzung[2]);
  EXPECT_EQ(Gezeichnet(), 100);
  FuelleRechteck(100, 0, 200, 10, 2);  // left of the window
  EXPECT_EQ(Gezeichnet(), 100);
  SetzePixel(100, 5, 3);  // off the window: left alone
  SetzePixel(705, 5, 3);
  EXPECT_EQ(Gezeichnet(), 101);
  EXPECT_EQ(LiesPixel(705, 5), Textfarbtabelle.umsetzung[3]);
  EXPECT_EQ(LiesPixel(5000, 5), 0);
}

TEST_F(Zeichnen, LineGridFillsWhileItsTwoEmptyVariantsDrawNothing) {
  Bildschirmmasse.zeilenHoehe = 10;
  ZeichneZeilenLinie(0, 1, 50, 2, 4);
  XorZeilenLinie(0, 1, 50, 2, 4);
  EXPECT_EQ(Gezeichnet(), 0);
  FuelleZeilen(0, 1, 50, 2, 4);
  EXPECT_EQ(Gezeichnet(), 50 * 20);
  EXPECT_EQ(Px(0, 10), 4);
}

TEST_F(Zeichnen, DitherDissolveBySixteenths) {
  std::memset(Bildschirmblock.offscreen, 9, kSeitenBytes);
  BlendeRasterAus(0);
  EXPECT_EQ(Gezeichnet(), kSeitenBytes);
  // Step n clears the pixels whose threshold lies below n, so step 1 takes one pixel in sixteen,
  // 19200 of 307200.
  BlendeRasterAus(1);
  EXPECT_EQ(Gezeichnet(), kSeitenBytes - kSeitenBytes / 16);
  EXPECT_EQ(Px(0, 0), 0);  // threshold 0
  EXPECT_EQ(Px(2, 2), 9);  // threshold 1
  BlendeRasterAus(2);
  EXPECT_EQ(Px(2, 2), 0);
  BlendeRasterAus(16);
  EXPECT_EQ(Gezeichnet(), 0);
}

}  // namespace
