// The quest balance page: changed values in red, each row with its own
// field, and the two pages.
#include "quest/bilanz.h"

#include <gtest/gtest.h>

#include "engine/graphics/zeichnen.h"
#include "skriptlauf.h"

namespace {

class Bilanz : public Skriptlauf {
 protected:
  void SetUp() override {
    Skriptlauf::SetUp();
    Bildchen("BUCH.PIZ", 60);
    std::memset(&QuestBilanz, 0, sizeof QuestBilanz);
  }
  // Pixels of colour 2 in the value box of row r.
  int Rot(int r) const {
    int n = 0;
    const int y = 96 + r * 9;
    for (int x = 476; x < 556; ++x) n += LiesPixel(x, y) == 2;
    return n;
  }
};

TEST_F(Bilanz, ChangedValuesAreRedInTheirOwnRows) {
  QuestBilanz.Stadt[11] = 5;   // Algier's field, shown in row 10
  QuestBilanz.Stadt[6] = -3;   // Cadiz's field, row 6
  QuestBilanz.Land[3] = 7;     // Spanien's field, row 1 of the land page
  Maus(200, 0, 0, MausRechts);
  Maus(5, 0, 0, 0);
  ZeigeQuestBilanz();
  EXPECT_GT(Rot(10), 0);
  EXPECT_EQ(Rot(11), 0);
  EXPECT_GT(Rot(6), 0);
  EXPECT_EQ(Rot(1), 0);
  Maus(50, 580, 80, MausLinks);  // the right corner: the land page
  Maus(5, 580, 80, 0);
  Maus(200, 0, 0, MausRechts);
  Maus(5, 0, 0, 0);
  ZeigeQuestBilanz();
  EXPECT_GT(Rot(1), 0);
  EXPECT_EQ(Rot(10), 0);
}

TEST_F(Bilanz, AParagraphWithItsShadowDownToTheLastLine) {
  std::memset(Bildschirmblock.offscreen, 50, kSeitenBytes);
  std::string lang;
  for (int i = 0; i < 400; ++i) lang += "Wort ";
  SchreibeAbsatz(10, 51, 100, lang.c_str(), 3, 1);
  auto farbe = [&](int y, uint8_t f) {
    int n = 0;
    for (int x = 0; x < 640; ++x) n += Px(x, y) == f;
    return n;
  };
  EXPECT_GT(farbe(51, 3), 0);
  EXPECT_GT(farbe(52, 6), 0);         // the shadow a row lower
  EXPECT_GT(farbe(51 + 47 * 9, 3), 0);  // line 47: 51 + 47 x 9 = 474
}

}  // namespace
