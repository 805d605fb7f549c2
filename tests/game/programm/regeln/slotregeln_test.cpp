#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

#include "game/menues.h"
#include "game/spielstand.h"
#include "game/texte.h"

namespace {

class Slots : public testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(Texttabelle.Lauf.Leer, sizeof Texttabelle.Lauf.Leer, "- leer -");
    for (auto& s : Slotbeschreibung) std::snprintf(s, sizeof s, "%s", Texttabelle.Lauf.Leer);
  }
  static void Belege(std::initializer_list<int> slots) {
    for (int s : slots) std::snprintf(Slotbeschreibung[s], sizeof Slotbeschreibung[s], "1. Mai 1560; A London");
  }
};

TEST_F(Slots, AnEmptySlotSavesBehindTheUsedRun) {
  Belege({0, 1, 2, 3});
  EXPECT_EQ(Speicherslot(9), 4);
  EXPECT_EQ(Speicherslot(4), 4);
  Belege({7});
  EXPECT_EQ(Speicherslot(9), 8);
}

TEST_F(Slots, TheWalkStopsAtTheAutosaveSlot) {
  EXPECT_EQ(Speicherslot(5), 1);
  EXPECT_EQ(Speicherslot(0), 1);
}

TEST_F(Slots, ForwardArrowNeedsAFullPageAndAnotherPage) {
  Belege({0, 1, 2});
  EXPECT_FALSE(WeiterBlaetternErlaubt(0));
  Belege({14});
  EXPECT_TRUE(WeiterBlaetternErlaubt(0));
  Belege({29, 44, 59});
  EXPECT_TRUE(WeiterBlaetternErlaubt(2));
  EXPECT_FALSE(WeiterBlaetternErlaubt(3));
}

TEST(Optionen, ActiveEntries) {
  const unsigned schalter = 1u << 4 | 1u << 5;
  EXPECT_EQ(AktiveOptionen(1, 0, false, 4), schalter);
  EXPECT_EQ(AktiveOptionen(0, 1, false, 4), schalter | 0xF);
  EXPECT_EQ(AktiveOptionen(1, 0, true, 1), schalter | 1u << 6 | 1u << 7 | 1u << 10);
  EXPECT_EQ(AktiveOptionen(1, 0, true, 2) & 1u << 8, 1u << 8);
  EXPECT_EQ(AktiveOptionen(0, 1, true, 2) & 1u << 9, 0u);
}

TEST(Beschreibung, SplitAtTheFirstSemicolon) {
  std::string datum, rest;
  TeileBeschreibung("3. Mai 1560; Anna London", datum, rest);
  EXPECT_EQ(datum, "3. Mai 1560");
  EXPECT_EQ(rest, " Anna London");
  TeileBeschreibung("ohne", datum, rest);
  EXPECT_EQ(datum, "ohne");
  EXPECT_EQ(rest, "   ");
  TeileBeschreibung("a;b;c", datum, rest);
  EXPECT_EQ(rest, "b;c");
}

}  // namespace
