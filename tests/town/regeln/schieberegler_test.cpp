/*
 * Checks the sliders that turn the pointer's x into an amount, first as plain calculations and
 * then on screen with a scripted mouse. The track runs from x 24 to 616, 592 columns; right of it
 * the maximum holds.
 */
#include "town/panels/schieberegler.h"

#include <gtest/gtest.h>

#include "engine/graphics/bildschirm.h"
#include "oberflaeche/mausskript.h"

namespace {

TEST(Schieberegler, AmountFromZeroToTheMaximum) {
  for (int x : {24, 25, 100, 616}) EXPECT_EQ(LagerSpaltenWert(592, x), x - 24) << x;
  EXPECT_EQ(LagerSpaltenWert(592, 23), 0);
  EXPECT_EQ(LagerSpaltenWert(592, 700), 592);
  for (int x : {0, 24, 320, 616, 639}) EXPECT_EQ(LagerSpaltenWert(-50, x), 0) << x;
  EXPECT_EQ(LagerSpaltenWert(2000000000, 616), 2000000000);  // no overflow
  EXPECT_EQ(LagerSpaltenWert(2000000000, 320), 1000000000);
}

TEST(Schieberegler, AmountBetweenTwoBounds) {
  // Left of the track the value is 0, not the lower bound; a lower bound above 0 replaces it, as
  // the 100 below shows.
  const std::pair<int, int32_t> faelle[] = {{24, -1000}, {320, 0},  {616, 1000},
                                            {700, 1000}, {10, 0},  {23, 0}};
  for (auto [x, wert] : faelle) EXPECT_EQ(LagerSpalten2Wert(1000, -1000, x), wert) << x;
  EXPECT_EQ(LagerSpalten2Wert(-5, -1000, 639), 0);
  EXPECT_EQ(LagerSpalten2Wert(500, 100, 10), 100);
}

TEST(Schieberegler, WideRangesStepInWholeMultiples) {
  const int32_t spanne = 2000000;
  // A column is worth 2000000 / 592 = 3378 whole units, so x 616 gives 1999776 and only the next
  // column reaches the maximum.
  EXPECT_EQ(LagerSpalten2Wert(spanne, 0, 616), spanne - spanne % 592);
  EXPECT_EQ(LagerSpalten2Wert(spanne, 0, 617), spanne);
  EXPECT_EQ(LagerSpalten2Wert(2000000000, -2000000000, 616), 2000000000 - 4000000000LL % 592);
}

// The sliders run on the book's unscrolled page: the value follows the
// pointer's x there, whatever scroll the screen was left with before the
// page was shown (the town view's right end at 1280).
class SchiebereglerAufDerSeite : public Skriptflaeche {
 protected:
  // The scroll is global and would otherwise carry over into later tests.
  void TearDown() override {
    Seitenzustand.scrollX = 0;
    Skriptflaeche::TearDown();
  }
};

// At x 84 the pointer is 60 columns in: 10000 * 60 / 592 gives 1013, and -1000 + 2000 * 60 / 592
// gives -798.
TEST_F(SchiebereglerAufDerSeite, TheValueFollowsThePointerWhateverTheScroll) {
  const struct {
    int Scroll, X;
    int32_t Menge, Aenderung;
  } faelle[] = {
      {0, 84, 1013, -798}, {700, 320, 5000, 0}, {1280, 320, 5000, 0}, {1280, 616, 10000, 1000}, {1280, 23, 0, 0},
  };
  for (const auto& f : faelle) {
    Seitenzustand.scrollX = f.Scroll;
    Mausskript = {{3, f.X, 300, 0}, {3, f.X, 300, 1}, {3, f.X, 300, 0}};
    Mausabfragen = 0;
    // No slider position gives -1, so even the row expecting 0 proves that the amount was written.
    int32_t menge = -1;
    ZeigeLagerSpalten(&menge, 10000, 248, 300);
    EXPECT_EQ(menge, f.Menge) << f.Scroll << " " << f.X;
    // Rewinds the mouse script so that the second slider gets the same click.
    Mausabfragen = 0;
    EXPECT_EQ(ZeigeLagerSpalten2(1000, -1000, 472, 300), f.Aenderung) << f.Scroll << " " << f.X;
  }
}

}  // namespace
