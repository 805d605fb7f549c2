// What the fuzz target of a loaded and played save found: values a save
// may hold that the rules then used.
#include <gtest/gtest.h>

#include "regeln/handel.h"
#include "regeln/lager.h"
#include "welt/welt.h"
#include "regeln/wirtschaft.h"
#include "neues_spiel.h"

namespace {

// A price of a loaded save near the int32 limit overflowed the quote to
// the base price and made the dearest good the town's bargain.
TEST(BilligsteWare, AHugePriceIsNoBargain) {
  RichteNeuesSpielEin(1);
  for (int g = 0; g < AnzahlWaren; ++g) {
    Ware[g].Gewicht = 1;
    Warengrundpreis[g] = 10;
    Stadt[2].Kaufpreis[g] = 100;
    Stadt[2].Bestand[g] = 50;
  }
  Stadt[2].Kaufpreis[5] = 814546989;
  EXPECT_EQ(BilligsteWare(2), -1);
  Stadt[2].Kaufpreis[7] = 5;
  EXPECT_EQ(BilligsteWare(2), 7);
}

class Lagerkuerzung : public testing::Test {
 protected:
  void SetUp() override {
    RichteNeuesSpielEin(1);
    for (int g = 0; g < AnzahlWaren; ++g) Ware[g].Gewicht = 1;
  }
  SpielerSatz& s = Spieler[0];
};

// The stores over their room lose a unit of each good in turn, as ever.
TEST_F(Lagerkuerzung, TakesUnitsInTurn) {
  Ware[0].Gewicht = 3;
  Ware[1].Gewicht = 7;
  Ware[2].Gewicht = 50;
  s.Lagerbestand[2][0] = 1000;
  s.Lagerbestand[2][1] = 703;
  s.Lagerbestand[2][2] = 5000;
  s.GesLagerkapazitaet[2] = 2000;
  KuerzeLagerbestaende();
  EXPECT_EQ(+s.Lagerbestand[2][0], 763);
  EXPECT_EQ(+s.Lagerbestand[2][1], 150);
  EXPECT_EQ(+s.Lagerbestand[2][2], 1050);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[2], 37);
}

// A loaded store of two billion kg in a room of a thousand took two billion
// single units in one daily tick.
TEST_F(Lagerkuerzung, AStoreFarOverItsRoom) {
  s.Lagerbestand[2][0] = 2000000000;
  s.Lagerbestand[2][1] = 5;
  s.GesLagerkapazitaet[2] = 1000;
  KuerzeLagerbestaende();
  EXPECT_EQ(+s.Lagerbestand[2][0] + s.Lagerbestand[2][1], 1000);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[2], 0);
}

class Ueberladung : public testing::Test {
 protected:
  void SetUp() override {
    RichteNeuesSpielEin(1);
    for (int g = 0; g < AnzahlWaren; ++g) {
      Ware[g].Gewicht = 1;
      Ware[g].Volumen = 1;
    }
    Ware[0].Gewicht = 2;
    Ware[0].Volumen = 3;
    Ware[1].Gewicht = 5;
    Ware[1].Volumen = 1;
    s.Gkap = s.GRaum = 10000;
  }
  SpielerSatz& s = Spieler[0];
};

// Units go overboard one per good and pass until the cargo fits, as ever.
TEST_F(Ueberladung, UnitsGoInPasses) {
  s.Ladung[0] = 9001;
  s.Ladung[1] = 4000;
  BerechneLadung(0);
  EXPECT_EQ(+s.Ladung[0], 5259);
  EXPECT_EQ(+s.Ladung[1], 0);
}

// A loaded cargo of two billion kg took a billion passes in one day.
TEST_F(Ueberladung, ACargoFarOverTheHolds) {
  s.Ladung[2] = 2000000000;
  s.Ladung[3] = 7;
  BerechneLadung(0);
  EXPECT_LE(int64_t{s.Ladung[2]} + s.Ladung[3], 10000);
  EXPECT_GT(+s.Ladung[2], 0);
}

}  // namespace
