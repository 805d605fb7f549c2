/*
 * Checks two pure calculations: the level from 0 to 9 for a standing, and the plan of a window
 * frame as a list of tiles, each with a brush number and a position. The frame tests pick tiles
 * out by brush and compare positions by index, so the order of the plan matters as well as its
 * contents.
 */
#include "oberflaeche/dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(Statusleiste, StandingLevels) {
  // Pairs sit on both sides of each step; the boundary value itself belongs to the lower level, so
  // 800 gives 8 and 801 gives 9, -99 gives 4 and -100 gives 3.
  const std::pair<int32_t, int> faelle[] = {
      {1000, 9}, {801, 9}, {800, 8}, {501, 8}, {500, 7}, {201, 7}, {200, 6}, {101, 6},
      {100, 5},  {1, 5},   {0, 4},   {-99, 4}, {-100, 3}, {-199, 3}, {-200, 2}, {-499, 2},
      {-500, 1}, {-599, 1}, {-600, 0}, {-1000, 0}};
  for (auto [ansehen, stufe] : faelle) EXPECT_EQ(AnsehensStufe(ansehen), stufe) << ansehen;
}

// Keeps the plan's order, which the front, back and index checks rely on.
std::vector<RahmenTeil> Teile(int brush, const std::vector<RahmenTeil>& alle) {
  std::vector<RahmenTeil> r;
  for (const RahmenTeil& t : alle) {
    if (t.Brush == brush) r.push_back(t);
  }
  return r;
}

// Corners 16 x 16, fill 32 x 32, edges 24 wide and 16 high.
constexpr int W[7] = {16, 16, 16, 16, 32, 24, 24};
constexpr int H[7] = {16, 16, 16, 16, 32, 16, 16};

TEST(FensterRahmen, TilesEdgesAndCornersOfTheBox) {
  int wd = 0, hd = 0;
  const auto teile = PlaneFensterRahmen(135, 181, 370, 240, W, H, wd, hd);
  // 370 / 32 = 11 columns, (240 - 32) / 32 = 6 rows.
  EXPECT_EQ(wd, 352);
  EXPECT_EQ(hd, 6 * 32 + 32);
  const auto fuellung = Teile(4, teile);
  ASSERT_EQ(fuellung.size(), 66u);
  EXPECT_EQ(fuellung.front().X, 135);
  // The fill starts below the 16-pixel top edge: 181 + 16.
  EXPECT_EQ(fuellung.front().Y, 197);
  EXPECT_EQ(fuellung.back().X, 135 + 10 * 32);
  EXPECT_EQ(fuellung.back().Y, 197 + 5 * 32);
  // Top: (352 - 32 + 8) / 24 = 13 tiles (312 < 370 - 24: one more at the end).
  const auto oben = Teile(5, teile);
  ASSERT_EQ(oben.size(), 14u);
  EXPECT_EQ(oben[0].X, 151);
  EXPECT_EQ(oben[12].X, 151 + 12 * 24);
  // The extra tile ends flush at the right corner, 455 + 24 = 479, overlapping the thirteenth (439
  // to 463) by 8 pixels.
  EXPECT_EQ(oben[13].X, 135 + 352 - 16 + 8 - 24);
  EXPECT_EQ(Teile(6, teile).size(), 14u);
  EXPECT_EQ(Teile(6, teile)[0].Y, 181 + hd - 16);
  // Corners come last; the right ones stand 8 pixels beyond the fill.
  ASSERT_GE(teile.size(), 4u);
  const RahmenTeil* ecken = &teile[teile.size() - 4];
  EXPECT_EQ(ecken[0].Brush, 0);
  EXPECT_EQ(ecken[1].Brush, 2);
  EXPECT_EQ(ecken[1].Y, 181 + hd - 16);
  EXPECT_EQ(ecken[2].Brush, 1);
  EXPECT_EQ(ecken[2].X, 135 + 352 - 16 + 8);
  EXPECT_EQ(ecken[3].Brush, 3);
  EXPECT_EQ(ecken[3].Y, 181 + hd - 16);
}

TEST(FensterRahmen, TinyRequestsKeepOneTileAndBadBrushesDrawNothing) {
  int wd = 0, hd = 0;
  const auto teile = PlaneFensterRahmen(0, 0, 10, 10, W, H, wd, hd);
  EXPECT_EQ(Teile(4, teile).size(), 1u);
  EXPECT_EQ(wd, 32);
  EXPECT_EQ(hd, 64);
  // Slot 4 is the fill, whose width sets the column count; with 0 the plan is empty and wd holds
  // the requested 370, not the 32 left from the call before.
  int w0[7] = {16, 16, 16, 16, 0, 24, 24};
  EXPECT_TRUE(PlaneFensterRahmen(0, 0, 370, 240, w0, H, wd, hd).empty());
  EXPECT_EQ(wd, 370);
}

}  // namespace
