#include <gtest/gtest.h>

#include "town/taverne.h"
#include "town/welt_fixture.h"

namespace {

// Two idle ships of type 1 (minimum 20, limit 60) with crews.
void Flotte(int32_t a, int32_t b) {
  LeereWelt();
  GibSchiff(0, 0, 1, a);
  GibSchiff(0, 1, 1, b);
  Spieler[0].FKap = 100000;
  Spieler[0].FRaum = 100000;
}

TEST(Taverne, FreeBerthsByTheLimitAndTheFleetsRoom) {
  Flotte(25, 25);
  const Mannschaftslage m = ZaehleMannschaft(0);
  EXPECT_EQ(m.Besatzung, 50);
  EXPECT_EQ(m.Minimum, 40);
  EXPECT_EQ(m.Grenze, 120);
  EXPECT_EQ(FreieKojen(0), 70);
  Spieler[0].FKap = 1000;  // 10 berths but room for 5 sailors' weight
  EXPECT_EQ(FreieKojen(0), 5);
  Spieler[0].FKap = 100000;
  Spieler[0].FRaum = 1499;
  EXPECT_EQ(FreieKojen(0), 2);
  Spieler[0].FRaum = -1;
  EXPECT_EQ(FreieKojen(0), 0);
}

TEST(Taverne, DockedShipsKeepTheirSailors) {
  Flotte(25, 25);
  GibSchiff(0, 2, 1, 50, 3);
  EXPECT_EQ(ZaehleMannschaft(0).Besatzung, 50);
  EXPECT_EQ(Ueberzaehlige(0), 10);
  EXPECT_EQ(Entlasse(0, 30), 10);  // never below the minimum, docked ship untouched
  EXPECT_EQ(+Spieler[0].Schiffe[0].Matrosen, 20);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Matrosen, 20);
  EXPECT_EQ(+Spieler[0].Schiffe[2].Matrosen, 50);
  EXPECT_EQ(+Spieler[0].FKap, 102000);
  EXPECT_EQ(+Spieler[0].FRaum, 105000);
}

TEST(Taverne, HiringFillsTheShipsInTurnsUpToTheirLimits) {
  Flotte(50, 20);
  EXPECT_EQ(HeuereAn(0, 30), 30);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Matrosen, 60);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Matrosen, 40);
  EXPECT_EQ(+Spieler[0].FKap, 100000 - 30 * 200);
  EXPECT_EQ(HeuereAn(0, 100), 20);  // the limits end it
  EXPECT_EQ(+Spieler[0].Schiffe[1].Matrosen, 60);
}

TEST(Taverne, MotivationAfterHiring) {
  EXPECT_EQ(MotivationNachHeuer(10, 50, 0), 100);
  EXPECT_EQ(MotivationNachHeuer(10, 49, 1), 59);
  EXPECT_EQ(MotivationNachHeuer(90, 10, 4), 100);
  EXPECT_EQ(MotivationNachHeuer(30, 5, 0), 30);
}

TEST(Taverne, WorkersByWarehouseRoomAndTheSlider) {
  LeereWelt(0, 3);
  Manufaktur[4].Besitzer = 0;
  Manufaktur[4].Stadt = 3;
  Manufaktur[4].Knechte = 3;
  Spieler[0].GesLagerkapazitaet[3] = 10000;
  Spieler[0].FreieGesLagerkapazitaet[3] = 10000;
  EXPECT_EQ(FreieKnechtsstellen(0, 3, 4), 7);
  Spieler[0].FreieGesLagerkapazitaet[3] = 2000;  // room for four more
  EXPECT_EQ(FreieKnechtsstellen(0, 3, 4), 4);
  Manufaktur[4].Knechte = 15;  // more than the allowance: nobody to hire
  EXPECT_EQ(FreieKnechtsstellen(0, 3, 4), 0);
  // Both sliders reach their maximum and give 0 left of the screen.
  EXPECT_EQ(ReglerAnzahl(1, 630), 1);
  EXPECT_EQ(ReglerAnzahl(1, 639), 1);
  EXPECT_EQ(ReglerAnzahl(1, 320), 0);
  EXPECT_EQ(ReglerAnzahl(62, 320), 31);
  EXPECT_EQ(ReglerAnzahl(62, -5), 0);
  EXPECT_EQ(ReglerAnzahl(62, 10), 0);
}

}  // namespace
