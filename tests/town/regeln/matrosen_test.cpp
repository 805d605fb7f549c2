#include "regeln/matrosen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "engine/graphics/bildschirm.h"
#include "oberflaeche/ortsflaeche.h"
#include "town/liegetage.h"
#include "town/welt_fixture.h"

namespace {

int32_t Crew(int slot) { return Spieler[0].Schiffe[slot].Matrosen; }

TEST(VerteileMatrosen, MinimumFirstThenOneEachPassUpToTheLimit) {
  struct Fall {
    int32_t Pool;
    int Verw;
    int32_t Erwartet0, Erwartet1;
  } faelle[] = {
      {100, 0, 50, 50},  // 20 + 20, then 30 passes of one each
      {150, 0, 60, 60},  // idle limit 60: 30 sailors are lost
      {150, 1, 75, 75},  // in use the limit is 90
      {25, 0, 20, 5},    // the minimum runs out on the second ship
      {0, 0, 0, 0},
  };
  for (const Fall& f : faelle) {
    LeereWelt();
    GibSchiff(0, 0, 1, f.Pool, f.Verw);
    GibSchiff(0, 2, 1, 0, f.Verw);
    VerteileMatrosen(0);
    EXPECT_EQ(Crew(0), f.Erwartet0) << f.Pool;
    EXPECT_EQ(Crew(2), f.Erwartet1) << f.Pool;
  }
}

TEST(VerteileMatrosen, ShipInRepairDockKeepsItsCrewAndTakesNoPart) {
  LeereWelt();
  GibSchiff(0, 0, 1, 100);
  GibSchiff(0, 1, 1, 33, 3);
  VerteileMatrosen(0);
  EXPECT_EQ(Crew(0), 60);
  EXPECT_EQ(Crew(1), 33);
}

TEST(VerteileMatrosen, WithoutUsableShipsThePoolIsLost) {
  LeereWelt();
  GibSchiff(0, 0, 1, 40, 3);
  Spieler[0].Schiffe[3].Matrosen = 12;  // an empty slot keeps what it holds
  VerteileMatrosen(0);
  EXPECT_EQ(Crew(0), 40);
  EXPECT_EQ(SummeMatrosen(0), 0);
}

TEST(Matrosen, SumsOverUsableShipsAndShortageCountsDockedShips) {
  LeereWelt();
  GibSchiff(0, 0, 1, 25);      // minimum 20
  GibSchiff(0, 1, 6, 10, 3);   // minimum 60, docked
  EXPECT_EQ(SummeMatrosen(0), 25);
  EXPECT_EQ(SummeMatrosenKapazitaet(0), 20);
  EXPECT_EQ(MatrosenMangel(0), 1);  // 35 < 80
  Spieler[0].Schiffe[1].Matrosen = 60;
  EXPECT_EQ(MatrosenMangel(0), 0);
}

TEST(Liegegebuehr, FactorByLandAndTownAtLeastTwenty) {
  struct Fall {
    int Stadt;
    int32_t Land;
    int8_t Schiffe;
    int32_t Ansehen;
    int32_t Erwartet;
  } faelle[] = {
      {3, 4, 2, 100, 20},      // 200 - 50 x 8 = -200
      {3, 6, 3, -200, 1300},   // 300 + 100 x 10
      {3, 1, 2, 400, 200},     // England charges no standing
      {3, 3, 2, 100, 20},      // 200 - 50 x 4 = 0
      {3, 0, 2, 100, 150},     // factor 1
      {11, 6, 4, 100, 100},    // town 11 overrides land 6: 400 - 50 x 6
      {11, 5, 4, 100, 20},     // land 5 overrides town 11: 400 - 50 x 8
      {2, 6, 4, -500, 0},      // London is free
      {12, 0, 4, -500, 0},     // so is the pirate nest
      {3, 0, 2, -3, 201},      // -3 / 2 rounds toward zero
      {3, 6, 2, INT32_MIN, INT32_MAX},  // a fee past 32 bits stays the highest
      {3, 6, 2, INT32_MAX, 20},
  };
  for (const Fall& f : faelle) {
    LeereWelt();
    Stadt[f.Stadt].Land = f.Land;
    Stadt[f.Stadt].AnsehenStadt[0] = f.Ansehen;
    Spieler[0].AktiveSchiffe = f.Schiffe;
    EXPECT_EQ(Liegegebuehr(f.Stadt, 0), f.Erwartet) << f.Stadt << " land " << f.Land;
  }
}

TEST(Liegegebuehr, TitleHolderOfTheTownPaysNothing) {
  LeereWelt();
  Spieler[1].AktiveSchiffe = 3;
  Stadt[5].Titelmarke = 1;
  Stadt[5].Titelspieler = 1;
  EXPECT_EQ(Liegegebuehr(5, 1), 0);
  Stadt[5].Titelspieler = 0;
  EXPECT_EQ(Liegegebuehr(5, 1), 300);
}

TEST(Liegetage, MostDaysNeverNegativeAndTheMouseReachesThem) {
  EXPECT_EQ(BezahlbareLiegetage(1000, 20), 50);
  EXPECT_EQ(BezahlbareLiegetage(-100, 20), 0);  // debt pays for no days
  EXPECT_EQ(BezahlbareLiegetage(-100, 0), 100);
  EXPECT_EQ(BezahlbareLiegetage(5000, -3), 0);
  EXPECT_EQ(LiegetageBeiMaus(50, 10), 0);
  EXPECT_EQ(LiegetageBeiMaus(50, 320), 25);
  EXPECT_EQ(LiegetageBeiMaus(50, 630), 50);
  EXPECT_EQ(LiegetageBeiMaus(1, 639), 1);
  EXPECT_EQ(LiegetageBeiMaus(500, 639), 100);
  EXPECT_EQ(LiegetageBeiMaus(0, 639), 0);
  EXPECT_EQ(WartetageBeiMaus(0), 0);
  EXPECT_EQ(WartetageBeiMaus(639), 13);
}

TEST(ZustandsStufe, Bands) {
  const std::pair<int32_t, int> faelle[] = {{0, 0},  {25, 0}, {26, 1},  {40, 1},  {41, 2},
                                            {55, 2}, {56, 3}, {75, 3},  {76, 4},  {90, 4},
                                            {91, 5}, {100, 5}, {101, 0}, {-1, 0}};
  for (auto [prozent, stufe] : faelle) EXPECT_EQ(ZustandsStufe(prozent), stufe) << prozent;
}

TEST(Manufaktur, LookupAndTakeOverTruncateTheStandingTowardZero) {
  const std::pair<int32_t, int32_t> faelle[] = {{-30, -2}, {10, 37}, {-27, 0}, {-28, 0}, {-29, -1}};
  for (auto [alt, neu] : faelle) {
    LeereWelt();
    Manufaktur[5].Stadt = 3;
    Manufaktur[5].Preis = 4000;
    Manufaktur[5].Lagerbedarf = 700;
    Spieler[0].Geld = 10000;
    Spieler[0].GesLagerkapazitaet[3] = 1000;
    Stadt[3].AnsehenStadt[0] = alt;
    EXPECT_EQ(SucheManufaktur(0, 3), -1);
    UebernehmeManufaktur(0, 3, 5);
    EXPECT_EQ(SucheManufaktur(0, 3), 5);
    EXPECT_EQ(+Stadt[3].AnsehenStadt[0], neu) << alt;
    EXPECT_EQ(+Spieler[0].Geld, 6000);
    EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[3], 300);
    EXPECT_EQ(+Manufaktur[5].Knechte, 10);
    EXPECT_EQ(+Manufaktur[5].Aktiv, 1);
  }
  UebernehmeManufaktur(0, 3, 24);  // out of range changes nothing
  EXPECT_EQ(+Spieler[0].Geld, 6000);
}

// The roads dialog on the drawing surface: the mouse stands in the middle
// of the screen, the left button goes down at the fifth poll and is held
// for five polls; while it is still held after the click, the polls count
// what is drawn inside the dialog's box.
int LiegeAbfragen = 0;
int LiegeGehalten = -1;

void LiegeMaus() {
  const int n = ++LiegeAbfragen;
  if (n > 1000) throw std::runtime_error("the dialog never ends");
  Mauszustand.x = 320;
  Mauszustand.y = 240;
  Mauszustand.knoepfe = n >= 5 && n < 10 ? 1 : 0;
  if (n != 8) return;
  LiegeGehalten = 0;
  for (int y = 118; y < 362; ++y) {
    for (int x = 158; x < 482; ++x) LiegeGehalten += Bildschirmblock.offscreen[y * 640 + x] != 0;
  }
}

int LiegeOhneSkript(int, int) { return 0; }

class Liegedialog : public Ortsflaeche<LiegeMaus, LiegeOhneSkript> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    LiegeAbfragen = 0;
    LiegeGehalten = -1;
  }
};

// The box goes as soon as the days are taken, before the button is let go.
TEST_F(Liegedialog, TheBoxIsGoneWhileTheClickingButtonIsStillHeld) {
  Spieler[0].Geld = 1000;  // the fee is 20: at most 50 days
  WaehleLiegetage(3, 0);
  EXPECT_EQ(+Spieler[0].Reedezeit[3], 25);
  EXPECT_EQ(+Spieler[0].Geld, 500);
  EXPECT_EQ(LiegeGehalten, 0);
  EXPECT_GE(LiegeAbfragen, 10);
}

TEST_F(Liegedialog, TheSeaDaysBoxIsGoneWhileTheClickingButtonIsStillHeld) {
  Spieler[0].Reisetage = 3;
  WaehleWartetage(3, 0);
  EXPECT_EQ(+Spieler[0].Reisetage, 3 + 320 * 14 / 640);
  EXPECT_EQ(LiegeGehalten, 0);
}

}  // namespace
