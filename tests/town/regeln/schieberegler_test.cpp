#include "town/panels/schieberegler.h"

#include <gtest/gtest.h>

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
  const std::pair<int, int32_t> faelle[] = {{24, -1000}, {320, 0},  {616, 1000},
                                            {700, 1000}, {10, 0},  {23, 0}};
  for (auto [x, wert] : faelle) EXPECT_EQ(LagerSpalten2Wert(1000, -1000, x), wert) << x;
  EXPECT_EQ(LagerSpalten2Wert(-5, -1000, 639), 0);
  EXPECT_EQ(LagerSpalten2Wert(500, 100, 10), 100);
}

TEST(Schieberegler, WideRangesStepInWholeMultiples) {
  const int32_t spanne = 2000000;
  EXPECT_EQ(LagerSpalten2Wert(spanne, 0, 616), spanne - spanne % 592);
  EXPECT_EQ(LagerSpalten2Wert(spanne, 0, 617), spanne);
  EXPECT_EQ(LagerSpalten2Wert(2000000000, -2000000000, 616), 2000000000 - 4000000000LL % 592);
}

}  // namespace
