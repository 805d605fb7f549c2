/*
 * Checks the rules behind the town hall: wealth texts, town picture names, handing warehouses
 * back, and deposits in the quarterly town loans. Each test that touches the world starts from
 * LeereWelt, because the rules read and write global tables such as Stadt, Spieler, Lagerhaus and
 * Manufaktur. Within a test the state carries on from one call to the next, so the order of the
 * calls matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "town/panels/einlage.h"
#include "town/rathaus.h"
#include "town/welt_fixture.h"

namespace {

TEST(Rathaus, WealthBandsTheLastThatAppliesWins) {
  const std::pair<int32_t, int> faelle[] = {{0, 212}, {20, 212}, {21, 211}, {40, 211}, {41, 210},
                                           {60, 210}, {61, 209}, {80, 209}, {81, 208}, {200, 208}, {201, 0}};
  for (auto [w, text] : faelle) EXPECT_EQ(WohlstandsText(w), text) << w;
}

TEST(Rathaus, TownPicturesOfTheNewsPage) {
  char name[20];
  StadtBildDatei(0, name, sizeof name);
  EXPECT_STREQ(name, "hamburbr.bru");
  StadtBildDatei(11, name, sizeof name);
  EXPECT_STREQ(name, "algierbr.bru");
  StadtBildDatei(12, name, sizeof name);
  // The buffer still holds the name for town 11, so the empty string shows that an index out of
  // range clears it.
  EXPECT_STREQ(name, "");
  StadtBildDatei(-1, name, sizeof name);
  EXPECT_STREQ(name, "");
}

void ZweiLagerhaeuser() {
  LeereWelt(0, 3);
  Lagerhaus[10] = {0, Niemand, 20000, 40000, 50, 1, 0, 0, 3};
  Lagerhaus[11] = {0, Niemand, 30000, 30000, 100, 0, 0, 0, 3};
  // The third value of the two warehouses adds up to this total, 20000 + 30000; with 45000 free,
  // goods take up 5000.
  Spieler[0].GesLagerkapazitaet[3] = 50000;
  Spieler[0].FreieGesLagerkapazitaet[3] = 45000;
  Manufaktur[6].Besitzer = 0;
  Manufaktur[6].Stadt = 3;
  Manufaktur[6].Knechte = 12;
  Manufaktur[6].Kasse = 900;
}

TEST(Rathaus, HandingWarehousesBackForTheAuction) {
  ZweiLagerhaeuser();
  ASSERT_TRUE(GibLagerhausZurueck(0, 11));
  // The unary + hands the macro a temporary value instead of a reference to the field.
  EXPECT_EQ(+Lagerhaus[11].Besitzer, Niemand);
  EXPECT_EQ(+Lagerhaus[11].Vorbesitzer, 0);
  EXPECT_EQ(+Lagerhaus[11].Sperre, 0);
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[3], 20000);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[3], 15000);
  EXPECT_EQ(+Manufaktur[6].Besitzer, 0);
  // The goods would not fit any more: refused, nothing changes.
  EXPECT_FALSE(GibLagerhausZurueck(0, 10));
  // Only 15000 is free here, less than the 20000 this warehouse would take away.
  EXPECT_EQ(+Lagerhaus[10].Besitzer, 0);
  // The last warehouse of the town takes the manufactory with it.
  Spieler[0].FreieGesLagerkapazitaet[3] = 20000;
  ASSERT_TRUE(GibLagerhausZurueck(0, 10));
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[3], 0);
  EXPECT_EQ(+Manufaktur[6].Besitzer, Niemand);
  EXPECT_EQ(+Manufaktur[6].Knechte, 0);
  EXPECT_EQ(+Manufaktur[6].Kasse, 0);
}

TEST(Anleihen, TheOfferIsTheFreeRoomOrTheCashNeverNegative) {
  LeereWelt(0, 3);
  StadtSatz& s = Stadt[3];
  s.AnleiheBedarf[1] = 100000;
  s.AnleiheEinlage[1][2] = 30000;
  Spieler[0].Geld = 50000;
  EXPECT_EQ(Quartal(4), 1);
  EXPECT_EQ(Quartal(11), 3);
  EXPECT_EQ(FreieAnleihe(3, 1), 70000);
  EXPECT_EQ(Anleiheangebot(3, 0, 1), 50000);  // the cash ends the slider
  Spieler[0].Geld = 90000;
  EXPECT_EQ(Anleiheangebot(3, 0, 1), 70000);
  s.AnleiheEinlage[1][1] = 80000;  // the limit passed by other players
  // 100000 - 30000 - 80000: the room itself may go negative, and only the offer stops at 0.
  EXPECT_EQ(FreieAnleihe(3, 1), -10000);
  EXPECT_EQ(Anleiheangebot(3, 0, 1), 0);
  Spieler[0].Geld = -500;
  s.AnleiheEinlage[1][1] = 0;
  EXPECT_EQ(Anleiheangebot(3, 0, 1), 0);
  EXPECT_EQ(EinlageBeiMausX(0, 639), 0);
  EXPECT_EQ(EinlageBeiMausX(0, 640), 0);
  EXPECT_EQ(EinlageBeiMausX(70000, 320), 35000);
  // 70000 * 330 / 640 is 36093.
  EXPECT_EQ(EinlageBeiMausX(70000, 330), 36000);  // down to whole thousands
  EXPECT_EQ(EinlageBeiMausX(70500, 640), 70500);
  // The pointer's last column gives the whole offer: it never gets to 640.
  EXPECT_EQ(EinlageBeiMausX(70500, 639), 70500);
  EXPECT_EQ(EinlageBeiMausX(70500, 638), 70000);
  // The product 2000000000 * 638 does not fit in 32 bits.
  EXPECT_EQ(EinlageBeiMausX(2000000000, 638), 1993750000);  // no overflow
}

TEST(Anleihen, DepositsRaiseTheStandingUpToWhatTheQuarterAllows) {
  LeereWelt(0, 3);
  StadtSatz& s = Stadt[3];
  Spieler[0].Geld = 2000000;
  ZahleEin(3, 0, 2, 500);
  EXPECT_EQ(+s.AnsehenStadt[0], 2);
  EXPECT_EQ(+s.AnleiheEinlage[2][0], 500);
  EXPECT_EQ(+Spieler[0].Geld, 1999500);
  // Standing is reset before a deposit so that the next check sees the gain of that deposit alone.
  s.AnsehenStadt[0] = 0;
  s.AnleiheEinlage[2][0] = 400000;
  ZahleEin(3, 0, 2, 300000);
  EXPECT_EQ(+s.AnsehenStadt[0], 200);
  s.AnsehenStadt[0] = 0;
  ZahleEin(3, 0, 2, 100000);  // beyond 500000 the standing does not fall
  EXPECT_EQ(+s.AnsehenStadt[0], 0);
  ZahleEin(3, 0, 2, 0);
  // 400000 + 300000 + 100000: deposits are booked in full even where they bring no standing, and
  // the deposit of 0 adds nothing.
  EXPECT_EQ(+s.AnleiheEinlage[2][0], 800000);
}

TEST(Anleihen, WithdrawingCostsStanding) {
  LeereWelt(0, 3);
  StadtSatz& s = Stadt[3];
  s.AnleiheGuthaben[0] = 100000;
  s.AnsehenStadt[0] = 500;
  Spieler[0].Geld = 10;
  HebeAb(3, 0);
  // The loss may lie anywhere from 180 to 200, so the test checks a range.
  EXPECT_GE(+s.AnsehenStadt[0], 300);
  EXPECT_LE(+s.AnsehenStadt[0], 320);
  EXPECT_EQ(+Spieler[0].Geld, 100010);
  EXPECT_EQ(+s.AnleiheGuthaben[0], 0);
}

}  // namespace
