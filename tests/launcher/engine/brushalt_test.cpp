// The launcher's brush drawing: which brush of a set a number draws, and
// where an RLES brush's stored place is left.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/brush.h"
#include "engine/graphics/zeichenflaeche.h"
#include "launcher/engine/brush.h"
#include "tools/formats/grafik.h"

namespace {

using BrushAlt = Zeichenflaeche;

Brushsatz* Satz(std::vector<uint8_t>& d) { return reinterpret_cast<Brushsatz*>(d.data()); }

// Brush n of a plain set is the one its table's entry n - 1 points at, as
// in the engine's sets (the code's choice: entry n, the other rule, reads
// past the table for the last brush); a number outside the set draws
// nothing. A plain brush keeps the place it was drawn at.
TEST_F(BrushAlt, APlainSetsNumberDrawsThatBrushAndNoneOutsideTheSet) {
  std::vector<PlainBrush> brushes(3);
  for (int n = 0; n < 3; ++n) {
    brushes[size_t(n)].breite = 2;
    brushes[size_t(n)].hoehe = 1;
    brushes[size_t(n)].pixel = {uint8_t(41 + n), uint8_t(41 + n)};
  }
  std::vector<uint8_t> d = PlainBrushsatzBytes(brushes);
  for (int n = 0; n < 3; ++n) {
    std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
    DrawBrushAlt(Satz(d), n, 10 + n, 20);
    EXPECT_EQ(Px(10 + n, 20), 41 + n) << n;
    EXPECT_EQ(Px(11 + n, 20), 41 + n) << n;
    EXPECT_EQ(Gezeichnet(), 2) << n;
    int32_t lage[4] = {-1, -1, 0, 0};
    GetBrushInfo(Satz(d), n, lage);
    EXPECT_EQ(lage[2], 10 + n);
    EXPECT_EQ(lage[3], 20);
  }
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  DrawBrushAlt(Satz(d), 3, 10, 20);
  DrawBrushAlt(Satz(d), -1, 10, 20);
  EXPECT_EQ(Gezeichnet(), 0);
}

// Brush 1 of an RLES set is drawn at its own size, and its stored place is
// set back to (0, 0) afterwards.
TEST_F(BrushAlt, AnRlesBrushIsDrawnAndItsStoredPlaceSetToZero) {
  std::vector<uint8_t> bild(8 * 2, 0);
  for (int x = 0; x < 4; ++x) bild[size_t(x)] = 51;
  for (int x = 4; x < 8; ++x) bild[size_t(8 + x)] = 52;
  std::vector<uint8_t> d = RlesBrushsatzBytes({{bild.data(), 8, 2, 0, 0, 3, 0}, {bild.data(), 8, 2, 4, 1, 7, 1}});
  DrawBrushAlt(Satz(d), 1, 100, 50);
  EXPECT_EQ(Px(100, 50), 52);
  EXPECT_EQ(Px(103, 50), 52);
  EXPECT_EQ(Gezeichnet(), 4);
  int32_t lage[4] = {-1, -1, -1, -1};
  GetBrushInfo(Satz(d), 1, lage);
  EXPECT_EQ(lage[2], 0);
  EXPECT_EQ(lage[3], 0);
}

}  // namespace
