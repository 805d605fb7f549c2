// The developer's market views: the console table's lines and the base
// prices on the drawing surface.
#include "game/marktanzeige.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/graphics/zeichenflaeche.h"
#include "engine/platform/maus.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

void Warennamen() {
  FuelleWarentabelle();
  for (int g = 0; g < AnzahlWaren; ++g) std::snprintf(Warenname[g], sizeof Warenname[g], "W%d", g);
}

TEST(Markttabelle, HeadingOnceThenTheDayWithEachGoodsUnitsAndPrice) {
  Warennamen();
  AktuelleStadt = 2;
  for (int g = 0; g < AnzahlWaren; ++g) {
    Stadt[2].Bestand[g] = 0;
    Stadt[2].Kaufpreis[g] = 0;
  }
  Stadt[2].Bestand[0] = 10 * Ware[0].Gewicht + 1;
  Stadt[2].Kaufpreis[0] = 18;
  Stadt[2].Kaufpreis[15] = 99;  // beyond the fifteen goods of the table
  SpielDatum.Tag = 5;
  SpielDatum.Monat = 0;
  std::string kopf = "      ";
  std::string zeile = " 5. 1 ";
  for (int g = 0; g < 15; ++g) {
    kopf += std::string(10 - std::to_string(g).size() - 1, ' ') + "W" + std::to_string(g) + "|";
    zeile += g == 0 ? "   10/  18|" : "    0/   0|";
  }
  EXPECT_EQ(Markttabelle(true), kopf + "\n" + zeile + "\n");
  EXPECT_EQ(Markttabelle(false), zeile + "\n");
}

using Grundpreise = Zeichenflaeche;

TEST_F(Grundpreise, EachGoodOnALineOfItsOwnUntilAButton) {
  Warennamen();
  Hauptschrift = Testfont();
  SetzeFarbe(5);
  Mauszustand = MausDaten{};
  Mauszustand.gestartet = 1;
  Mauszustand.knoepfe = 1;
  ZeigeWarengrundpreise();
  // Lines of 9 pixels from the bottom row 10: the name at x 10, the price
  // at x 70.
  EXPECT_EQ(Code(10, 10 - 7, 5), 'W');
  EXPECT_EQ(Code(70, 10 - 7, 5), '1');  // 18 Pfund
  EXPECT_EQ(Code(70, 10 + 29 * 9 - 7, 5), '7');  // good 29: 78 Pfund
  Mauszustand = MausDaten{};
  Hauptschrift = nullptr;
}

}  // namespace
