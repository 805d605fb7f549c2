// The frame checks themselves on small frames: a word painted in the label
// font is found in any one colour on a varied ground and nowhere else, and
// the contrast ratio runs from 1 to 21.
#include "bildpruefung.h"

#include <gtest/gtest.h>

namespace {

using namespace bildpruefung;

// A 200 x 40 frame on a ground of shifting greys, the word's ink at (30, 12).
Bild MitWort(const Wortmaske& w, uint32_t farbe) {
  Bild b;
  b.frame.width = 200;
  b.frame.height = 40;
  b.frame.pixels.resize(200 * 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) b.frame.pixels[size_t(y) * 200 + size_t(x)] = uint32_t((x + 3 * y) % 64) * 0x010101u;
  }
  for (int j = 0; j < w.hoehe; ++j) {
    for (int i = 0; i < w.breite; ++i) {
      if (w.tinte[size_t(j) * size_t(w.breite) + size_t(i)]) b.frame.pixels[size_t(12 + j) * 200 + size_t(30 + i)] = farbe;
    }
  }
  return b;
}

TEST(Bildpruefung, FindetEinGemaltesWortUndKeinAnderes) {
  const Wortmaske zunft = GemaltesWort("Zunft");
  ASSERT_FALSE(zunft.tinte.empty()) << "the label font is missing";
  Bild b = MitWort(zunft, 0xFFFFFF);
  EXPECT_TRUE(ZeigtWort(b, zunft));
  EXPECT_TRUE(ZeigtWort(MitWort(zunft, 0x8E8E8E), zunft));
  EXPECT_FALSE(ZeigtWort(b, GemaltesWort("Zunfi")));
  EXPECT_FALSE(ZeigtWort(b, GemaltesWort("Guild")));
  // One ink pixel of another colour: not the word any more.
  for (size_t i = 0; i < zunft.tinte.size(); ++i) {
    if (!zunft.tinte[i]) continue;
    b.frame.pixels[(12 + i / size_t(zunft.breite)) * 200 + 30 + i % size_t(zunft.breite)] = 0x123456;
    break;
  }
  EXPECT_FALSE(ZeigtWort(b, zunft));
}

TEST(Bildpruefung, KontrastVonGleichBisSchwarzAufWeiss) {
  EXPECT_DOUBLE_EQ(Kontrast(0x808080, 0x808080), 1.0);
  EXPECT_NEAR(Kontrast(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(Kontrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
  // The text colour 5 on the old parchment: pale.
  EXPECT_LT(Kontrast(0xFFDF71, 0xEDD1A4), 1.5);
}

}  // namespace
