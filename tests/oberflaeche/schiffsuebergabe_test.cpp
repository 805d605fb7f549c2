#include "oberflaeche/schiffsuebergabe.h"

#include <gtest/gtest.h>

#include "regeln/handel.h"
#include "regeln/matrosen.h"
#include "town/welt_fixture.h"

namespace {

// A player with ships of type 1 (50 t) in the first slots and room to spare.
void Flotte(int schiffe, int32_t geld = 5000) {
  LeereWelt(0, 2);
  LeereWartendeSchiffe();
  SpielerSatz& s = Spieler[0];
  for (int k = 0; k < schiffe; ++k) {
    GibSchiff(0, k, 1, 20);
    s.Schiffe[k].Tonnage = 50000;
    s.Schiffe[k].SZ = s.Schiffe[k].RZ = 100;
    s.Gkap = s.Gkap + 50000;
    s.GRaum = s.GRaum + 50000;
  }
  s.AktiveSchiffe = static_cast<int8_t>(schiffe);
  s.Kapitaene = schiffe - 1;
  s.Geld = geld;
}

TEST(Schiffsuebergabe, AShipGoesOnlyWhenTheRestOfTheFleetCarriesItsShare) {
  Flotte(2);
  BerechneLadung(0);
  EXPECT_TRUE(KannSchiffAbgeben(0, 1));
  Spieler[0].Ladung[0] = 64 * 700;  // 44800 kg: the other ship could not take it
  BerechneLadung(0);
  EXPECT_FALSE(KannSchiffAbgeben(0, 1));
  Spieler[0].Ladung[0] = 0;
  Spieler[0].Schiffe[1].Verw = 3;
  BerechneLadung(0);
  EXPECT_FALSE(KannSchiffAbgeben(0, 1));  // in a repair dock
  EXPECT_FALSE(KannSchiffAbgeben(0, 4));  // empty slot
}

TEST(Schiffsuebergabe, HandingOverMovesTheShipIntoTheWaitingRecord) {
  Flotte(3);
  BerechneLadung(0);
  Spieler[0].Schiffe[1].Name[0] = 'X';
  GibSchiffAb(0, 1);
  EXPECT_EQ(+WartendesSchiff[0].Typ, 1);
  EXPECT_EQ(+WartendesSchiff[0].Name[0], 'X');
  EXPECT_EQ(+Spieler[0].Schiffe[1].Typ, KeinSchiff);
  EXPECT_EQ(+Spieler[0].Schiffe[1].SZ, 100);
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 2);
  EXPECT_EQ(+Spieler[0].Kapitaene, 1);
  EXPECT_EQ(+Spieler[0].Gkap, 100000);
  EXPECT_EQ(Wartefrist[0], 10);
  EXPECT_EQ(QuestZustand.KAPERABGABE, 1);
  // A second ship would overwrite the first: refused while one waits.
  EXPECT_FALSE(KannSchiffAbgeben(0, 2));
}

// Days of a voyage to London with one day left, until something happens.
int TageBisErgebnis(int& ergebnis) {
  Spieler[0].Ziel = 2;
  Spieler[0].Reisetage = 1;
  for (int tag = 1; tag <= 30; ++tag) {
    ergebnis = SchiffUebernahmeTag(0);
    if (ergebnis != 0) return tag;
  }
  return -1;
}

TEST(Schiffsuebergabe, AnIntactShipComesBackOnTheTenthDayWornByAtMostHalf) {
  Flotte(3);
  BerechneLadung(0);
  GibSchiffAb(0, 2);
  int ergebnis = 0;
  EXPECT_EQ(TageBisErgebnis(ergebnis), 10);
  EXPECT_EQ(ergebnis, 1);
  const SchiffsDaten& s = Spieler[0].Schiffe[2];
  EXPECT_EQ(+s.Typ, 1);
  EXPECT_GE(+s.SZ, 50);
  EXPECT_GE(+s.RZ, 50);
  EXPECT_EQ(+s.Fla, 0);
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 3);
  EXPECT_EQ(+Spieler[0].Gkap, 150000);
  EXPECT_EQ(+WartendesSchiff[0].Typ, KeinSchiff);
  EXPECT_EQ(+Stadt[2].AnsehenStadt[0], 20);
}

TEST(Schiffsuebergabe, NotBoundForLondonNothingHappensButTheCountdown) {
  Flotte(3);
  BerechneLadung(0);
  GibSchiffAb(0, 2);
  Spieler[0].Ziel = 3;
  for (int tag = 0; tag < 20; ++tag) EXPECT_EQ(SchiffUebernahmeTag(0), 0);
  EXPECT_EQ(Wartefrist[0], 0);
  EXPECT_EQ(+WartendesSchiff[0].SZ, 100);
}

TEST(Schiffsuebergabe, WithoutAFreeSlotTheShipKeepsWaitingAndWearing) {
  Flotte(5);
  BerechneLadung(0);
  GibSchiffAb(0, 4);
  // Its slot now holds a docked ship: no active ship more, but no room.
  GibSchiff(0, 4, 0, 0, 3);
  int ergebnis = 0;
  Spieler[0].Ziel = 2;
  Spieler[0].Reisetage = 1;
  for (int tag = 0; tag < 10; ++tag) ergebnis = SchiffUebernahmeTag(0);
  EXPECT_EQ(ergebnis, 0);
  EXPECT_EQ(+Spieler[0].Schiffe[4].Verw, 3);
  EXPECT_EQ(+WartendesSchiff[0].Typ, 1);
  EXPECT_LE(+WartendesSchiff[0].SZ, 100);
}

TEST(Schiffsuebergabe, AShipWithAConditionWornToNothingIsLost) {
  for (int32_t sz : {0, -5}) {
    Flotte(3);
    BerechneLadung(0);
    GibSchiffAb(0, 2);
    WartendesSchiff[0].SZ = sz;  // the hull may still hold
    int ergebnis = 0;
    EXPECT_EQ(TageBisErgebnis(ergebnis), 10) << sz;
    EXPECT_EQ(ergebnis, 2) << sz;
    EXPECT_EQ(+WartendesSchiff[0].Typ, KeinSchiff);
    EXPECT_EQ(+Stadt[2].AnsehenStadt[0], 40);
    EXPECT_EQ(+Spieler[0].AktiveSchiffe, 2);
  }
}

TEST(FuelleMannschaftAuf, CaptainsForAllButOneShipAndMissingCrewsOnTheFirstShip) {
  Flotte(3);
  Spieler[0].Kapitaene = 1;
  for (int k = 0; k < 3; ++k) Spieler[0].Schiffe[k].Matrosen = 5;
  EXPECT_TRUE(FuelleMannschaftAufRegel(0));
  EXPECT_EQ(+Spieler[0].Kapitaene, 2);
  EXPECT_EQ(SummeMatrosenKapazitaet(0), 60);
  int32_t summe = 0;
  for (int k = 0; k < 3; ++k) summe += Spieler[0].Schiffe[k].Matrosen;
  EXPECT_EQ(summe, 60);
  // Full crews and enough captains: nothing to tell.
  EXPECT_FALSE(FuelleMannschaftAufRegel(0));
}

}  // namespace
