// What the fuzz target of a loaded and played save found: values a save
// may hold that the rules then used.
#include <gtest/gtest.h>

#include "game/welt.h"
#include "game/wirtschaft.h"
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

}  // namespace
