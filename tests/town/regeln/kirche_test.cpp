#include <gtest/gtest.h>

#include "town/kirche.h"
#include "town/panels/spende.h"
#include "town/welt_fixture.h"

namespace {

void Konfessionen() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int i = 0; i < 3; ++i) Stadt[t].Konfession[i] = StartKonfession[t][i];
  }
}

TEST(Kirche, TheKindOfChurchFollowsTheShares) {
  LeereWelt();
  Konfessionen();
  EXPECT_EQ(HoleAnteilsindex(0), 1);  // 45, 50, 5
  EXPECT_EQ(HoleAnteilsindex(2), 2);  // 10, 20, 70
  EXPECT_EQ(HoleAnteilsindex(1), 0);  // 40, 30, 30
  EXPECT_EQ(HoleAnteilsindex(12), 0);
  EXPECT_EQ(Kirchenvariante("kirchea.piz"), 0);
  EXPECT_EQ(Kirchenvariante("KIRCHEK.PIZ"), 1);
  EXPECT_EQ(Kirchenvariante("KIRCHE.PIZ"), 2);
  EXPECT_EQ(Kirchenvariante("RATHAUS.PIZ"), -1);
}

TEST(Kirche, AGiftRaisesTheStandingInEveryTownOfTheKind) {
  LeereWelt();
  Konfessionen();
  Spieler[0].Geld = 2000000;
  Spende(0, 0, 1000000);
  EXPECT_EQ(+Spieler[0].Geld, 1000000);
  for (int t = 0; t < AnzahlStaedte; ++t) {
    EXPECT_EQ(+Stadt[t].AnsehenStadt[0], HoleAnteilsindex(t) == 1 ? 1000 : 0) << t;
  }
  Spende(0, 0, 500);  // less than a thousand counts as one
  EXPECT_EQ(+Stadt[0].AnsehenStadt[0], 1002);
  Spende(0, 0, 0);
  EXPECT_EQ(+Stadt[0].AnsehenStadt[0], 1002);
}

TEST(Kirche, TheGiftSlider) {
  EXPECT_EQ(SpendeBeiMaus(500, 0), 0);
  EXPECT_EQ(SpendeBeiMaus(500, 639), 0);
  EXPECT_EQ(SpendeBeiMaus(500, 640), 500);
  EXPECT_EQ(SpendeBeiMaus(64000, 320), 32000);
  EXPECT_EQ(SpendeBeiMaus(64050, 321), 32100);  // in steps of 100
  EXPECT_EQ(SpendeBeiMaus(-5000, 640), 0);      // a debt gives nothing
  EXPECT_EQ(SpendeBeiMaus(-5000, 320), 0);
}

}  // namespace
