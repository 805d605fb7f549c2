#include <gtest/gtest.h>

#include "engine/graphics/zeichenflaeche.h"
#include "engine/platform/maus.h"
#include "oberflaeche/mausskript.h"
#include "town/lagerhaus.h"
#include "town/welt_fixture.h"

namespace {

constexpr int Stadt3 = 3;

// A player with room in the fleet and a warehouse of 10000 kg in town 3.
void Lagerwelt() {
  LeereWelt(0, Stadt3);
  SpielerSatz& s = Spieler[0];
  s.FKap = s.Qkap = 5000;
  s.FRaum = s.QRaum = 5000;
  s.GesLagerkapazitaet[Stadt3] = 10000;
  s.FreieGesLagerkapazitaet[Stadt3] = 10000;
  Stadt[Stadt3].Kaufpreis[1] = 40;
}

TEST(Lagerhaus, IntoTheShipsByRoomAndStock) {
  Lagerwelt();
  SpielerSatz& s = Spieler[0];
  const int32_t kg = Ware[1].Gewicht;  // 176 kg, 80 l a unit
  s.Lagerbestand[Stadt3][1] = 100 * kg;
  EXPECT_EQ(LagerMenge(0, Stadt3, 1), 5000 / kg);
  s.FRaum = 80 * 10;
  EXPECT_EQ(LagerMenge(0, Stadt3, 1), 10);
  s.FKap = 0;  // a full fleet takes nothing
  EXPECT_EQ(LagerMenge(0, Stadt3, 1), 0);
  s.FKap = 5000;
  s.FRaum = -5;
  EXPECT_EQ(LagerMenge(0, Stadt3, 1), 0);
}

TEST(Lagerhaus, IntoTheWarehouseWholeUnitsAndTheRestStaysAboard) {
  Lagerwelt();
  SpielerSatz& s = Spieler[0];
  const int32_t kg = Ware[1].Gewicht;
  s.Ladung[1] = 7 * kg + 50;
  const int32_t n = LagerMenge(1, Stadt3, 1);
  EXPECT_EQ(n, 7);
  BewegeWare(1, Stadt3, 1, n);
  EXPECT_EQ(+s.Ladung[1], 50);
  EXPECT_EQ(+s.Lagerbestand[Stadt3][1], 7 * kg);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[Stadt3], 10000 - 7 * kg);
  // More than the warehouse holds: what its free room allows.
  s.Ladung[1] = 100 * kg;
  EXPECT_EQ(LagerMenge(1, Stadt3, 1), (10000 - 7 * kg) / kg);
  s.FreieGesLagerkapazitaet[Stadt3] = -300;
  EXPECT_EQ(LagerMenge(1, Stadt3, 1), 0);
}

TEST(Lagerhaus, MovesKeepTheCapacitiesAndTheAveragePrice) {
  Lagerwelt();
  SpielerSatz& s = Spieler[0];
  const int32_t kg = Ware[1].Gewicht, l = Ware[1].Volumen;
  s.Ladung[1] = 10 * kg;
  Einkaufspreise[0][1] = 20.0f;
  s.Lagerbestand[Stadt3][1] = 10 * kg;
  s.FreieGesLagerkapazitaet[Stadt3] = 10000 - 10 * kg;
  BewegeWare(0, Stadt3, 1, 10);
  // Weighted by kg on both sides: half at 20, half at the town's 40.
  EXPECT_FLOAT_EQ(Einkaufspreise[0][1], 30.0f);
  EXPECT_EQ(+s.Ladung[1], 20 * kg);
  EXPECT_EQ(+s.Lagerbestand[Stadt3][1], 0);
  EXPECT_EQ(+s.FKap, 5000 - 10 * kg);
  EXPECT_EQ(+s.Qkap, 5000 - 10 * kg);
  EXPECT_EQ(+s.FRaum, 5000 - 10 * l);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[Stadt3], 10000);
  // Taking goods off leaves the average of the rest alone.
  BewegeWare(1, Stadt3, 1, 15);
  EXPECT_FLOAT_EQ(Einkaufspreise[0][1], 30.0f);
  EXPECT_EQ(+s.Qkap, 5000 - 10 * kg);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[Stadt3], 10000 - 15 * kg);
  BewegeWare(1, Stadt3, 1, 5);
  EXPECT_FLOAT_EQ(Einkaufspreise[0][1], 0.0f);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[Stadt3] + s.Lagerbestand[Stadt3][1], +s.GesLagerkapazitaet[Stadt3]);
}

TEST(Lagerhaus, RepairPriceAndTheLargestRepairTheCashPays) {
  LeereWelt();
  Lagerhaus[5] = {0, Niemand, 40000, 80000, 50, 0, 0, 0, 3};
  Stadt[3].Wohlstand = 100;
  // r K + (W + 100) (c + r) (r K / 100) / 100 with K = 40.
  EXPECT_EQ(LagerReparaturpreis(5, 3, 10), 10 * 40 + 200 * 60 * 4 / 100);
  EXPECT_EQ(LagerReparaturpreis(5, 3, 1), 40 + 0);
  EXPECT_EQ(LagerReparaturpreis(5, 3, 0), 0);
  const int64_t voll = LagerReparaturpreis(5, 3, 50);
  EXPECT_EQ(GroessteLagerreparatur(5, 3, static_cast<int32_t>(voll)), 50);
  EXPECT_EQ(GroessteLagerreparatur(5, 3, static_cast<int32_t>(voll) - 1), 49);
  EXPECT_EQ(GroessteLagerreparatur(5, 3, 0), 0);
  Lagerhaus[5].Zustand = 100;
  EXPECT_EQ(GroessteLagerreparatur(5, 3, 1000000), 0);
  EXPECT_EQ(LagerReparaturtage(0, 0), 0);
  EXPECT_EQ(LagerReparaturtage(1, 40), 1);
  EXPECT_EQ(LagerReparaturtage(50, 1), 41);
}

TEST(Lagerhaus, WorkersTakeRoomAndAQuarterPointOfStanding) {
  Lagerwelt();
  Manufaktur[2] = {};
  Manufaktur[2].Besitzer = 0;
  Manufaktur[2].Stadt = Stadt3;
  Manufaktur[2].Knechte = 10;
  SpielerSatz& s = Spieler[0];
  s.FreieGesLagerkapazitaet[Stadt3] = 5000;
  Stadt[Stadt3].AnsehenStadt[0] = 100;
  AendereKnechte(0, 2, -3);
  EXPECT_EQ(+Manufaktur[2].Knechte, 7);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[Stadt3], 6500);
  EXPECT_EQ(+Stadt[Stadt3].AnsehenStadt[0], 99);  // 99.25 rounded toward zero
  Stadt[Stadt3].AnsehenStadt[0] = -100;
  AendereKnechte(0, 2, -3);
  EXPECT_EQ(+Stadt[Stadt3].AnsehenStadt[0], -100);  // -100.75 rounded toward zero
  // Dismissing never frees more than the warehouses hold beside the goods.
  s.Lagerbestand[Stadt3][0] = 2000;
  AendereKnechte(0, 2, -4);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[Stadt3], 8000);
  AendereKnechte(0, 2, 2);
  EXPECT_EQ(+s.FreieGesLagerkapazitaet[Stadt3], 7000);
}

TEST(Lagerhaus, TheBookShowsTheLastManufactoryOfThePlayerInTheTown) {
  LeereWelt();
  EXPECT_EQ(BuchManufaktur(0, 3), -1);
  EXPECT_EQ(HatManufaktur(0, 3), 0);
  Manufaktur[6].Besitzer = 0;
  Manufaktur[6].Stadt = 3;
  Manufaktur[7].Besitzer = 0;
  Manufaktur[7].Stadt = 3;
  Manufaktur[9].Besitzer = 0;
  Manufaktur[9].Stadt = 4;
  EXPECT_EQ(BuchManufaktur(0, 3), 7);
  EXPECT_EQ(HatManufaktur(0, 3), 1);
  EXPECT_EQ(BuchManufaktur(1, 3), -1);
}

// The goods rows of the book with the test font (8 rows high): row k from
// y 120 + 9k, one font height, a pixel apart.
using Warenzeilen = Zeichenflaeche;

TEST_F(Warenzeilen, AClickPicksTheRowUnderItAndNothingBetweenRows) {
  Testfont();
  Mauszustand = MausDaten{};
  const struct {
    int X, Y, Zeile;
  } faelle[] = {{68, 120, 0},  {307, 127, 0}, {100, 128, -1}, {100, 129, 1}, {100, 200, -1},
                {100, 201, 9}, {100, 208, 9}, {100, 209, -1}, {67, 125, -1}, {308, 125, -1}};
  for (const auto& f : faelle) {
    Mauszustand.x = f.X;
    Mauszustand.y = f.Y;
    EXPECT_EQ(WarenzeileBeiMaus(), f.Zeile) << f.X << "," << f.Y;
  }
  Mauszustand = MausDaten{};
}

// The manufactory page of London's book on the drawing surface (the test
// font, 8 rows high), drawn already: the cash box on the right line 9
// (y 185-192), the ship's cash on line 10 (y 193-200).
class Kassenuebertrag : public Skriptflaeche {};

// A transfer slider runs from 0 to what its source holds, so a cash box in
// debt offers a negative amount, which takes the ship's cash to pay the
// debt; a ship's cash in debt offers nothing, as its debt would go into the
// box, which the first of the month clears.
TEST_F(Kassenuebertrag, TheSliderRunsToWhatTheSourceHoldsAndTheShipsDebtStaysAboard) {
  const struct {
    const char* Name;
    int Zeile;
    int32_t Kasse, Geld, KasseDanach, GeldDanach;
  } faelle[] = {
      {"the box's debt paid from the ship's cash", 190, -5000, 10000, 0, 5000},
      {"the box's cash to the ship", 190, 5000, 10000, 0, 15000},
      {"the ship's cash to the box", 198, 0, 5000, 5000, 0},
      {"the ship's debt stays aboard", 198, 0, -5000, 0, -5000},
  };
  for (const auto& f : faelle) {
    Manufaktur[6].Besitzer = 0;
    Manufaktur[6].Stadt = London;
    Manufaktur[6].Kasse = f.Kasse;
    Spieler[0].Geld = f.Geld;
    Lagerbuch b;
    b.Stadt = London;
    b.Gezeichnet[4] = true;
    // The line clicked and let go; on the slider the pointer at the band's
    // right end, x 616, and a click.
    Mausabfragen = 0;
    Mausskript = {{1, 400, f.Zeile, 1}, {2, 400, f.Zeile, 0}, {3, 616, 240, 0}, {1, 616, 240, 1}, {3, 616, 240, 0}};
    Mauszustand.x = 400;
    Mauszustand.y = f.Zeile;
    ManufakturSeite(b, 1);
    EXPECT_EQ(+Manufaktur[6].Kasse, f.KasseDanach) << f.Name;
    EXPECT_EQ(+Spieler[0].Geld, f.GeldDanach) << f.Name;
  }
}

}  // namespace
