// The game goal and the ranking apart from their screens: the two sliders,
// when each kind of goal counts as reached, the scores and the order of
// the ranking and its rows.
#include <gtest/gtest.h>

#include <cstring>

#include "welt/einstellungen.h"
#include "game/spielende.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"

namespace {

// Clears the players, the goal and the quest state, which are globals shared between tests.
// Players 0 to 3 get names and keep Spielerart 0, which takes part in the ranking; the records
// behind them get 1, which counts as out of the game.
class Spielziele : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(Spieler, 0, sizeof Spieler);
    std::memset(&Spielziel, 0, sizeof Spielziel);
    std::memset(&QuestZustand, 0, sizeof QuestZustand);
    const char* namen[4] = {"Anna", "Bert", "Clara", "Dora"};
    for (int k = 0; k < 4; ++k) std::strcpy(Spieler[k].Name, namen[k]);
    for (int k = 4; k < AnzahlSpieler; ++k) Spieler[k].Spielerart = 1;
    std::strcpy(WG(250), "Rang");
    SpielDatum = {1570, 0, 2, 1, 0};
  }
};

TEST_F(Spielziele, SliderEndsOfAmountAndDate) {
  struct Fall {
    int x, betrag, monat, jahr;
  };
  // Both ends are held: x 0 and 20 give the same lowest amount and date. At the right the amount
  // has reached its maximum by 637, while the date still moves on a month by 639. Months count
  // from 0.
  const Fall faelle[] = {{0, 50000, 0, 1559}, {20, 50000, 0, 1559}, {320, 270000, 3, 1573},
                         {637, 500000, 5, 1588}, {639, 500000, 6, 1588}};
  for (const Fall& f : faelle) {
    EXPECT_EQ(ZielbetragBeiMaus(f.x), f.betrag) << f.x;
    // Starting from -1 shows up an output that the call fails to write.
    int32_t monat = -1, jahr = -1;
    ZieldatumBeiMaus(f.x, monat, jahr);
    EXPECT_EQ(monat, f.monat) << f.x;
    EXPECT_EQ(jahr, f.jahr) << f.x;
  }
}

TEST_F(Spielziele, ADateGoalCountsOnItsDayAndLater) {
  Spielziel.Zieltyp = 4;
  Spielziel.Zieltag = 1;
  Spielziel.Zielmonat = 2;
  Spielziel.Zieljahr = 1570;
  struct Fall {
    int8_t tag, monat;
    int32_t jahr;
    bool erreicht;
  };
  // The year weighs before the month and the month before the day: 31.12.1569 is too early despite
  // its higher day and month, and 1.1.1571 is late enough despite its lower month.
  const Fall faelle[] = {{28, 1, 1570, false}, {1, 2, 1570, true}, {15, 2, 1570, true},
                         {1, 0, 1571, true},   {31, 11, 1569, false}};
  for (const Fall& f : faelle) {
    SpielDatum.Tag = f.tag;
    SpielDatum.Monat = f.monat;
    SpielDatum.Jahr = f.jahr;
    // The plus turns the int8_t day into an int, which would otherwise print as a character.
    EXPECT_EQ(SpielzielErreicht(), f.erreicht) << +f.tag << "." << f.monat + 1 << "." << f.jahr;
  }
}

TEST_F(Spielziele, QuestTitleAndMoneyGoals) {
  EXPECT_FALSE(SpielzielErreicht());  // no goal
  Spielziel.Zieltyp = 1;
  EXPECT_FALSE(SpielzielErreicht());
  // One player is enough to reach a goal, and each step here uses a different one: player 3 for
  // the quest, 2 for the title, 1 for the money.
  QuestZustand.Questsperren[3][8] = 1;
  EXPECT_TRUE(SpielzielErreicht());

  Spielziel.Zieltyp = 2;
  // The quest mark from above is still set, so this also shows that a title goal ignores it.
  EXPECT_FALSE(SpielzielErreicht());
  Spieler[2].Titel = 1;
  EXPECT_TRUE(SpielzielErreicht());

  Spielziel.Zieltyp = 3;
  Spielziel.Zielbetrag = 50000;
  Spieler[1].Geld = 49999;
  EXPECT_FALSE(SpielzielErreicht());
  // Holding exactly the target amount already reaches the goal.
  Spieler[1].Geld = 50000;
  EXPECT_TRUE(SpielzielErreicht());
}

TEST_F(Spielziele, RankingByEnglandsStandingEqualOnesKeepTheirOrder) {
  Spielziel.Zieltyp = 4;
  const int32_t ansehen[4] = {10, 30, 10, 30};
  for (int k = 0; k < 4; ++k) Spieler[k].Landespunkte[1] = ansehen[k];
  // The two with 30 come first, 1 before 3, then the two with 10, 0 before 2. Equal standings
  // therefore need a stable order by seat.
  EXPECT_EQ(Ranglistenfolge(), (std::array<int, 4>{1, 3, 0, 2}));
}

TEST_F(Spielziele, TheQuestGoalRanksTheThirdTitleWithTheStoryEndFirst) {
  Spielziel.Zieltyp = 1;
  Spieler[0].Landespunkte[1] = 900;
  Spieler[2].Landespunkte[1] = 0;
  Spieler[2].Titel = 3;
  QuestZustand.Questsperren[2][8] = 1;
  Spieler[1].Titel = 3;  // the title without the story's end counts nothing
  // The title together with the story's end is worth a fixed 1000, which puts player 2 ahead of
  // player 0's standing of 900 despite a standing of 0.
  EXPECT_EQ(Ranglistenwert(2), 1000);
  EXPECT_EQ(Ranglistenwert(1), 0);
  EXPECT_EQ(Ranglistenfolge()[0], 2);
}

TEST_F(Spielziele, TheMoneyGoalRanksByCash) {
  Spielziel.Zieltyp = 3;
  const int32_t geld[4] = {100, 400, 300, 200};
  for (int k = 0; k < 4; ++k) Spieler[k].Geld = geld[k];
  // The entries are player indices, not amounts: 400, 300, 200 and 100 belong to players 1, 2, 3
  // and 0.
  EXPECT_EQ(Ranglistenfolge(), (std::array<int, 4>{1, 2, 3, 0}));
}

TEST_F(Spielziele, APlayerOutOfTheGameLeavesAGapAndTakesNoNumber) {
  Spielziel.Zieltyp = 3;
  const int32_t geld[4] = {100, 400, 300, 200};
  for (int k = 0; k < 4; ++k) Spieler[k].Geld = geld[k];
  // Clara's 300 would be second. Her row stays in that place but empty, and Dora behind her takes
  // number 2, so a row's index and its printed number can differ.
  Spieler[2].Spielerart = 1;
  const std::array<std::string, 4> zeilen = Ranglistenzeilen();
  EXPECT_EQ(zeilen[0], "Rang 1 : Bert");
  EXPECT_EQ(zeilen[1], "");
  EXPECT_EQ(zeilen[2], "Rang 2 : Dora");
  EXPECT_EQ(zeilen[3], "Rang 3 : Anna");
}

}  // namespace
