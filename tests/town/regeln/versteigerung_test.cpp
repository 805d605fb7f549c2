#include <gtest/gtest.h>

#include <vector>

#include "regeln/lager.h"
#include "host/host.h"
#include "town/versteigerung.h"
#include "town/welt_fixture.h"

namespace {

TEST(Versteigerung, PriceSteps) {
  // The first computer bid: the price before it plus its step.
  EXPECT_EQ(Vorgebot(12000) + Computerschritt(12000), 12000);
  EXPECT_EQ(Vorgebot(30000) + Computerschritt(30000), 31250);
  EXPECT_EQ(Computerschritt(12500), 125);
  EXPECT_EQ(Computerschritt(12501), 1375);  // from 12500 on the two add up
  EXPECT_EQ(Computerschritt(60000), 1750);
  EXPECT_EQ(Computerschritt(200000), 1250);
  EXPECT_EQ(Vorgebot(200000), 198750);
  EXPECT_EQ(Menschenschritt(15000), 500);
  EXPECT_EQ(Menschenschritt(15001), 1000);
  EXPECT_EQ(Menschenschritt(50001), 2000);
  EXPECT_EQ(Startpreis(10000, 63), 6250);
  EXPECT_EQ(Startpreis(1000, 45), 250);
  EXPECT_EQ(Startpreis(900, 45), 250);
  EXPECT_EQ(Startpreis(500, 45), 0);
}

// Seeded games follow one random path: every record's draw comes first,
// then the traders' own.
TEST(Versteigerung, TheTradersBidsFollowTwelveDrawsOfEveryRecord) {
  for (unsigned seed : {1u, 7u, 1234u, 99999u}) {
    host::srand(seed);
    std::vector<int32_t> zuege;
    for (int i = 0; i < 21; ++i) zuege.push_back(host::rand());
    host::srand(seed);
    const std::array<int, AnzahlSpieler> gebote = Anfangsgebote();
    for (int z = AnzahlMenschensitze; z < AnzahlSpieler; ++z) {
      EXPECT_EQ(gebote[size_t(z)], 1 + zuege[size_t(8 + z)] * 2 / 32767) << seed << " " << z;
    }
    EXPECT_EQ(host::rand(), zuege[20]) << seed;  // twenty draws in all
  }
}

TEST(Versteigerung, TheTownOfTheDayIsTheLastWithAHumanInPort) {
  LeereWelt();
  for (int t = 0; t < AnzahlStaedte; ++t) Stadt[t].Versteigerungsfrist = -1;
  Stadt[2].Versteigerungsfrist = 0;
  Stadt[5].Versteigerungsfrist = 0;
  Spieler[0].Ort = Spieler[0].Ziel = 2;
  EXPECT_EQ(Auktionsstadt(), 2);
  Spieler[1].Ort = Spieler[1].Ziel = 5;
  EXPECT_EQ(Auktionsstadt(), 5);
  Spieler[1].Reisetage = 3;
  EXPECT_EQ(Auktionsstadt(), 2);
  Spieler[0].Kerker[2] = 1;
  EXPECT_EQ(Auktionsstadt(), -1);
  Spieler[0].Kerker[2] = 0;
  EXPECT_TRUE(BietetMit(0, 2));
  Spieler[0].Spielerart = 1;  // out of the game
  EXPECT_FALSE(BietetMit(0, 2));
  EXPECT_FALSE(BietetMit(0, 3));
}

TEST(Versteigerung, WithoutHumansTheTownTakesHandedBackWarehouses) {
  LeereWelt();
  for (LagerhausSatz& l : Lagerhaus) l = {0, Niemand, 0, 0, 0, 0, 0, 0, 0};  // none on the market but these two
  for (int t = 0; t < AnzahlStaedte; ++t) Stadt[t].Versteigerungsfrist = -1;
  Stadt[4].Versteigerungsfrist = 0;
  Lagerhaus[20] = {Niemand, 1, 50000, 100000, 50, 0, 0, 0, 4};
  Lagerhaus[21] = {Niemand, Niemand, 40000, 40000, 100, 0, 0, 0, 4};  // the town's own
  const int32_t preis = Lagerhauspreis(20);
  ASSERT_GT(preis, 800);
  Spieler[1].Geld = 100;
  EXPECT_TRUE(UebernehmeRueckgaben());
  EXPECT_GE(+Spieler[1].Geld, 100 + preis);
  EXPECT_LE(+Spieler[1].Geld, 100 + preis * 120 / 100);
  const LagerhausSatz& l = Lagerhaus[20];
  EXPECT_EQ(+l.Besitzer, Niemand);
  EXPECT_EQ(+l.Vorbesitzer, Niemand);
  EXPECT_EQ(+l.Sperre, 1);  // on offer in the town hall now
  EXPECT_EQ(+l.Kapazitaet % 5000, 0);
  EXPECT_GE(+l.Zustand, 40);
  EXPECT_LE(+l.Zustand, 98);
  EXPECT_EQ(+l.Nutzraum, l.Kapazitaet * l.Zustand / 100);
  EXPECT_EQ(+Lagerhaus[21].Sperre, 0);
  EXPECT_EQ(+Lagerhaus[21].Kapazitaet, 40000);
  EXPECT_EQ(+Stadt[4].Versteigerungsfrist, -1);
  EXPECT_FALSE(UebernehmeRueckgaben());
}

// The day's auction with the bidding on screen replaced: every item goes
// to trader 5 for 1000, and the items offered are noted in order.
std::vector<int> Angeboten;

Zuschlag AnTrader(int lagerhaus, bool) {
  Angeboten.push_back(lagerhaus);
  return {5, 1000};
}

// A day's passes; more than twenty stands for a loop without end.
int Tagespaesse() {
  Auktionstag tag;
  int paesse = 0;
  while (paesse <= 20 && Auktionsdurchgang(tag, AnTrader)) ++paesse;
  return paesse;
}

// No auction anywhere, no warehouse on the market; a human player in port
// in each town given.
void Auktionswelt(std::initializer_list<int> staedte) {
  LeereWelt();
  for (int t = 0; t < AnzahlStaedte; ++t) Stadt[t].Versteigerungsfrist = -1;
  for (LagerhausSatz& l : Lagerhaus) l = {0, Niemand, 0, 0, 0, 0, 0, 0, 0};
  int spieler = 0;
  for (int t : staedte) {
    Stadt[t].Versteigerungsfrist = 0;
    Spieler[spieler].Ort = Spieler[spieler].Ziel = static_cast<int8_t>(t);
    ++spieler;
  }
  Angeboten.clear();
}

void Los(int n, int stadt, int vorbesitzer, int32_t nutzraum = 50000) {
  Lagerhaus[n] = {Niemand, static_cast<int8_t>(vorbesitzer), nutzraum, nutzraum, 100, 0, 0, 0,
                  static_cast<int8_t>(stadt)};
}

// The last item offered is kept over the towns of a day: Cadiz's auction
// comes first (the last town with a player in port), and London's item,
// which lies below Cadiz's, waits for the next day.
TEST(Auktionsfolge, ASecondTownsItemsBelowTheLastOfferedWaitForTheNextDay) {
  Auktionswelt({2, 9});
  Los(40, 9, Niemand);
  Los(10, 2, Niemand);
  Tagespaesse();
  EXPECT_EQ(Angeboten, std::vector<int>{40});
  EXPECT_EQ(+Stadt[9].Versteigerungsfrist, -1);
  EXPECT_EQ(+Stadt[2].Versteigerungsfrist, 0);
  Tagespaesse();
  EXPECT_EQ(Angeboten, (std::vector<int>{40, 10}));
  EXPECT_EQ(+Stadt[2].Versteigerungsfrist, -1);
}

// Every item handed back goes in one day, in record order, and the town's
// own item waits; its previous owner gets the price, the trader's
// warehouse moves to the town hall.
TEST(Auktionstag, AllHandedBackItemsSellAndTheTownsOwnWaits) {
  Auktionswelt({4});
  Los(30, 4, 1);
  Los(31, 4, 2);
  Los(32, 4, Niemand);
  Spieler[1].Geld = Spieler[2].Geld = 0;
  EXPECT_LE(Tagespaesse(), 20);
  EXPECT_EQ(Angeboten, (std::vector<int>{30, 31}));
  EXPECT_EQ(+Spieler[1].Geld, 1000);
  EXPECT_EQ(+Spieler[2].Geld, 1000);
  EXPECT_EQ(+Lagerhaus[30].Sperre, 1);
  EXPECT_EQ(+Lagerhaus[31].Vorbesitzer, Niemand);
  EXPECT_EQ(+Lagerhaus[32].Sperre, 0);
  EXPECT_EQ(+Stadt[4].Versteigerungsfrist, -1);
}

// A town takes over as the auction town before its first item: after a
// single item handed back its own item waits too.
TEST(Auktionsfolge, AfterASingleHandedBackItemTheTownsOwnWaits) {
  Auktionswelt({4});
  Los(30, 4, 1);
  Los(32, 4, Niemand);
  EXPECT_LE(Tagespaesse(), 20);
  EXPECT_EQ(Angeboten, std::vector<int>{30});
  EXPECT_EQ(+Stadt[4].Versteigerungsfrist, -1);
}

// Without an item handed back the town sells one of its own; the trader's
// warehouse stays on the market for the next auction.
TEST(Auktionstag, WithoutHandedBackItemsOneOfTheTownsOwnSells) {
  Auktionswelt({4});
  Los(32, 4, Niemand);
  Los(33, 4, Niemand);
  EXPECT_LE(Tagespaesse(), 20);
  EXPECT_EQ(Angeboten, std::vector<int>{32});
  EXPECT_EQ(+Lagerhaus[32].Besitzer, Niemand);
  EXPECT_EQ(+Lagerhaus[32].Sperre, 0);
  EXPECT_EQ(+Stadt[4].Versteigerungsfrist, -1);
}

// A town on its auction day with nothing on the market ends its auction;
// left at 0 it would be the auction town again every day, before the
// towns below it.
TEST(Auktionstag, ATownWithNoItemEndsItsAuction) {
  Auktionswelt({2, 9});
  Los(10, 2, Niemand);
  Tagespaesse();
  EXPECT_EQ(+Stadt[9].Versteigerungsfrist, -1);
  Tagespaesse();
  EXPECT_EQ(Angeboten, std::vector<int>{10});
}

// Items too small to be offered end the day's passes and the town's
// auction.
TEST(Auktionstag, OnlyItemsTooSmallToOfferEndTheAuction) {
  for (int vorbesitzer : {int(Niemand), 1}) {
    Auktionswelt({4});
    Los(32, 4, vorbesitzer, 1000);
    EXPECT_LE(Tagespaesse(), 20) << vorbesitzer;
    EXPECT_TRUE(Angeboten.empty()) << vorbesitzer;
    EXPECT_EQ(+Stadt[4].Versteigerungsfrist, -1) << vorbesitzer;
  }
}

// Without a human in port the town takes over what was handed back, and
// nothing goes under the hammer: not even an item of Hamburg, the town the
// auction would look in.
TEST(Auktionstag, WithoutAHumanInPortNothingIsOffered) {
  Auktionswelt({});
  Stadt[4].Versteigerungsfrist = 0;
  Los(30, 4, 1);
  Los(5, 0, Niemand);
  Spieler[1].Geld = 0;
  EXPECT_LE(Tagespaesse(), 20);
  EXPECT_TRUE(Angeboten.empty());
  EXPECT_GT(+Spieler[1].Geld, 0);
  EXPECT_EQ(+Lagerhaus[30].Sperre, 1);
  EXPECT_EQ(+Stadt[4].Versteigerungsfrist, -1);
}

}  // namespace
