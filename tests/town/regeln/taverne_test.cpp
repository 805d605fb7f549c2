#include <gtest/gtest.h>

#include <algorithm>

#include "host/host.h"
#include "oberflaeche/mausskript.h"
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
  Spieler[0].FreieGesLagerkapazitaet[3] = 0;  // a full store: the allowance counts the whole capacity
  EXPECT_EQ(FreieKnechtsstellen(0, 3, 4), 7);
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

// Hiring on the drawing surface: Esc chooses hiring, the pointer at the
// slider's right end takes every free berth, and the right button then
// closes the message of the new crew.
class Heuer : public Skriptflaeche {};

// 50 hires or more set the motivation to 100 and draw no random number;
// fewer draw one, whose 0-4 a sailor the motivation grows by.
TEST_F(Heuer, FiftyHiresOrMoreTakeNoDraw) {
  const struct {
    int32_t Matrosen, Anheuer;
    int Zuege;
  } faelle[] = {{10, 50, 0}, {11, 49, 1}};
  for (const auto& f : faelle) {
    Flotte(f.Matrosen, 60);
    Spieler[0].Mannschaftsfrist = 20;
    Mausabfragen = 0;
    Mausskript = {{3, 639, 240, 0}, {3, 639, 240, 1}, {3, 639, 240, 0}};
    host::srand(5);
    const int erster = host::rand(), zweiter = host::rand();
    host::srand(5);
    DrueckeTaste("Esc");
    HeuereMatrosen(3, 0);
    EXPECT_EQ(+Spieler[0].Schiffe[0].Matrosen, f.Matrosen + f.Anheuer) << f.Anheuer;
    EXPECT_EQ(host::rand(), f.Zuege == 0 ? erster : zweiter) << f.Anheuer;
    const int32_t motivation = f.Zuege == 0 ? 100 : std::min(20 + erster * 4 / 32767 * f.Anheuer, 100);
    EXPECT_EQ(+Spieler[0].Mannschaftsfrist, motivation) << f.Anheuer;
  }
}

// Workers hired at the slider's right end in a town whose store of 20000
// holds the goods given: the allowance is a worker per 1000 of the
// capacity however full the store, and the hires take none of its room.
class Knechtsheuer : public Heuer {};

TEST_F(Knechtsheuer, WorkersUpToTheAllowanceHoweverFullTheStore) {
  const struct {
    int32_t Gelagert, Frei;
  } faelle[] = {{20000, 0}, {18000, 2000}, {0, 20000}};
  for (const auto& f : faelle) {
    LeereWelt(0, 3);
    Manufaktur[4].Besitzer = 0;
    Manufaktur[4].Stadt = 3;
    Manufaktur[4].Knechte = 3;
    Spieler[0].GesLagerkapazitaet[3] = 20000;
    Spieler[0].Lagerbestand[3][2] = f.Gelagert;
    Spieler[0].FreieGesLagerkapazitaet[3] = 20000 - f.Gelagert;
    Mausabfragen = 0;
    Mausskript = {{3, 639, 240, 0}, {3, 639, 240, 1}, {3, 639, 240, 0}};
    DrueckeTaste("Esc");
    HeuereKnechte(3, 0);
    EXPECT_EQ(+Manufaktur[4].Knechte, 20) << f.Gelagert;
    EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[3], f.Frei) << f.Gelagert;
  }
}

}  // namespace
