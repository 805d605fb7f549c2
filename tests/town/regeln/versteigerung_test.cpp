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

}  // namespace
