/*
 * Exercises the rules for buying, selling, cargo, travel and ship's equipment by setting up a
 * small world, calling one rule and comparing money, stock, cargo and standing afterwards. Tests
 * built on Handel start with a player who owns one ship and 100000 in cash; those that loop over a
 * table of cases clear the world and build it again for each case. Goods move in kg but are paid
 * per whole unit of the good's weight, so the expected sums divide in integers before they
 * multiply. The unary plus before a field hands the check a promoted value and not a reference to
 * the field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "attrappen.h"
#include "regeln/handel.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "regelwelt.h"
#include "oberflaeche/ortstabelle.h"
#include "weltnummern.h"

namespace {


class Handel : public Regeltest {
 protected:
  // The base set-up runs first, so the ship and the cash are put into the world it leaves behind.
  void SetUp() override {
    Regeltest::SetUp();
    GibSchiff(0, 0, 1);  // 50000 kg, 20 sailors
    Spieler[0].Geld = 100000;
  }
};

// One unit of good 0 weighs 64 kg and fills 80 litres. 100 kg hold one whole unit, so 18 is paid
// once, while stock and free weight fall by the full 100 kg and free volume by 100 * 80 / 64 = 125
// litres.
TEST_F(Handel, BuyingPaysWholeUnitsAndMovesTheKgAsked) {
  Stadt[London].Bestand[0] = 10000;
  Stadt[London].Kaufpreis[0] = 18;
  const int32_t fkap = Spieler[0].FKap;
  const int32_t fraum = Spieler[0].FRaum;
  EXPECT_EQ(KaufeWareSchiff(0, London, 0, 100, 0), HandelOk);
  EXPECT_EQ(+Spieler[0].Geld, 100000 - 18);
  EXPECT_EQ(+Spieler[0].Ladung[0], 100);
  EXPECT_EQ(+Stadt[London].Bestand[0], 9900);
  EXPECT_EQ(+Spieler[0].FKap, fkap - 100);
  EXPECT_EQ(+Spieler[0].Qkap, fkap - 100);
  EXPECT_EQ(+Spieler[0].FRaum, fraum - 100 * 80 / 64);
  EXPECT_FLOAT_EQ(Einkaufspreise[0][0], 18.0f);
}

// 1590 kg are 10 units at 60 and 3180 kg are 20 units at 90, which gives (10 * 60 + 20 * 90) / 30
// = 80. A plain mean of the two prices would give 75.
TEST_F(Handel, AveragePurchasePriceIsWeightedByKg) {
  Stadt[London].Bestand[3] = 100000;
  Stadt[London].Kaufpreis[3] = 60;
  KaufeWareSchiff(0, London, 0, 1590, 3);
  Stadt[London].Kaufpreis[3] = 90;
  KaufeWareSchiff(0, London, 0, 3180, 3);
  EXPECT_FLOAT_EQ(Einkaufspreise[0][3], 80.0f);
}

// A trade cut down by the market's stock, the fleet's room or the cargo
// held moves money only for the goods that moved.
struct Kuerzung {
  const char* name;
  int32_t bestand;
  int32_t fkap;
  int32_t gefragtKg;
  int32_t bewegtKg;
};

TEST_F(Handel, PurchaseCutByStockOrRoomPaysForWhatMoved) {
  const Kuerzung faelle[] = {
      {"stock", 640, 50000, 1280, 640},
      {"room", 100000, 320, 1280, 320},
  };
  for (const Kuerzung& f : faelle) {
    SCOPED_TRACE(f.name);
    // The cases share one world, so cargo and cash of the case before must be gone before the ship
    // is set up again.
    LeereWelt();
    GibSchiff(0, 0, 1);
    Spieler[0].Geld = 100000;
    Spieler[0].FKap = f.fkap;
    Stadt[London].Bestand[0] = f.bestand;
    Stadt[London].Kaufpreis[0] = 20;
    EXPECT_EQ(KaufeWareSchiff(0, London, 0, f.gefragtKg, 0), HandelOk);
    EXPECT_EQ(+Spieler[0].Ladung[0], f.bewegtKg);
    EXPECT_EQ(+Stadt[London].Bestand[0], f.bestand - f.bewegtKg);
    // The division comes first: 640 kg are 10 units and cost 200, 320 kg are 5 units and cost 100.
    // The 1280 kg asked for would have cost 400.
    EXPECT_EQ(+Spieler[0].Geld, 100000 - f.bewegtKg / 64 * 20);
  }
}

// Both sales ask for ten times what is there and are paid for 640 / 64 = 10 units, 170 each. The
// second one draws on the warehouse.
TEST_F(Handel, SaleOfMoreThanHeldPaysForWhatWasHeld) {
  Spieler[0].Ladung[0] = 640;
  Stadt[London].Verkaufspreis[0] = 17;
  EXPECT_EQ(VerkaufeWareSchiff(0, London, 0, 6400, 0), HandelOk);
  EXPECT_EQ(+Spieler[0].Ladung[0], 0);
  EXPECT_EQ(+Spieler[0].Geld, 100000 + 10 * 17);
  GibLagerhaus(0, London, 0, 10000);
  Spieler[0].Lagerbestand[London][0] = 640;
  // The stock is written by hand, so the free room has to be lowered with it; the sale then has to
  // bring it back to exactly 10000.
  Spieler[0].FreieGesLagerkapazitaet[London] -= 640;
  EXPECT_EQ(VerkaufeWareLager(0, London, 0, 6400, 0), HandelOk);
  EXPECT_EQ(+Spieler[0].Lagerbestand[London][0], 0);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[London], 10000);
  EXPECT_EQ(+Spieler[0].Geld, 100000 + 20 * 17);
}

// 3000 kg are asked for and 1000 kg fit. These hold 1000 / 150 = 6 whole units, so 210 is paid.
// The average purchase price stays at 0, since goods bought into a warehouse do not enter it.
TEST_F(Handel, WarehousePurchaseIsCutToTheFreeRoom) {
  GibLagerhaus(0, London, 0, 1000);
  Stadt[London].Bestand[8] = 100000;
  Stadt[London].Kaufpreis[8] = 35;
  EXPECT_EQ(KaufeWareLager(0, London, 0, 3000, 8), HandelOk);
  EXPECT_EQ(+Spieler[0].Lagerbestand[London][8], 1000);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[London], 0);
  EXPECT_EQ(+Spieler[0].Geld, 100000 - 1000 / 150 * 35);
  EXPECT_FLOAT_EQ(Einkaufspreise[0][8], 0.0f);
}

// Refusals: the status, the message shown and nothing else changed.
struct Ablehnung {
  const char* name;
  // The four trades share this signature, so one loop can run them all.
  int (*handel)(int, int, int8_t, int32_t, int);
  int32_t geld;
  int32_t bestand;
  int32_t fkap;
  int32_t ladung;
  int32_t lagerraum;
  int status;
  int meldung;  // -1 none
};

// The status alone does not tell whether goods moved: a purchase that finds no room returns
// HandelOk with nothing bought. On a ship message 5 goes with it, while the warehouse trades here
// show no message at all.
TEST_F(Handel, RefusedTradesChangeNothing) {
  const Ablehnung faelle[] = {
      {"buy without cash", KaufeWareSchiff, 10, 100000, 50000, 0, 0, HandelKeinGeld, 3},
      {"buy without stock", KaufeWareSchiff, 100000, 0, 50000, 0, 0, HandelKeineWare, 6},
      {"buy with the fleet full", KaufeWareSchiff, 100000, 100000, 0, 0, 0, HandelOk, 5},
      {"buy into a full warehouse", KaufeWareLager, 100000, 100000, 50000, 0, 0, HandelOk, -1},
      {"store buy without stock", KaufeWareLager, 100000, 0, 50000, 0, 1000, HandelKeineWare, -1},
      {"sell without cargo", VerkaufeWareSchiff, 100000, 100000, 50000, 0, 0, HandelKeineWare, 6},
      {"sell from an empty store", VerkaufeWareLager, 100000, 100000, 50000, 0, 1000, HandelKeineWare, -1},
      {"sell into debt", VerkaufeWareSchiff, -100000, 100000, 50000, 640, 0, HandelKeinGeld, 3},
  };
  for (const Ablehnung& f : faelle) {
    SCOPED_TRACE(f.name);
    LeereWelt();
    GibSchiff(0, 0, 1);
    Spieler[0].Geld = f.geld;
    Spieler[0].FKap = f.fkap;
    Spieler[0].Ladung[0] = f.ladung;
    // With 0 no warehouse is set up, which is how the case of the full warehouse comes to have no
    // room.
    if (f.lagerraum > 0) {
      GibLagerhaus(0, London, 0, f.lagerraum);
    }
    Stadt[London].Bestand[0] = f.bestand;
    const SpielerSatz vorher = Spieler[0];
    const int32_t bestand = Stadt[London].Bestand[0];
    EXPECT_EQ(f.handel(0, London, 0, 640, 0), f.status);
    EXPECT_EQ(+Spieler[0].Geld, +vorher.Geld);
    EXPECT_EQ(+Spieler[0].Ladung[0], +vorher.Ladung[0]);
    EXPECT_EQ(+Spieler[0].Lagerbestand[London][0], 0);
    EXPECT_EQ(+Stadt[London].Bestand[0], bestand);
    if (f.meldung < 0) {
      EXPECT_TRUE(attrappe::Protokoll.empty());
    } else {
      // The whole log is compared, so a second message or any other logged call would fail the
      // case too.
      EXPECT_EQ(attrappe::Protokoll, std::vector<std::string>{"MeldungNr: " + std::to_string(f.meldung)});
    }
  }
}

// Trades of no goods: refused, reported as such, and nothing changed, the
// standing neither.
class Nullhandel : public Handel {};

TEST_F(Nullhandel, ATradeOfNoKgIsRefusedAndSaysSo) {
  const std::pair<const char*, int (*)(int, int, int8_t, int32_t, int)> handel[] = {
      {"KaufeWareSchiff", KaufeWareSchiff},
      {"KaufeWareLager", KaufeWareLager},
      {"VerkaufeWareSchiff", VerkaufeWareSchiff},
      {"VerkaufeWareLager", VerkaufeWareLager}};
  for (const auto& [name, h] : handel) {
    for (const int32_t kg : {0, -640}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(kg));
      LeereWelt();
      GibSchiff(0, 0, 1);
      GibLagerhaus(0, London, 0, 1000);
      Spieler[0].Geld = 100000;
      // Cargo, store, stock and cash are there for all four trades, so that the amount is the only
      // reason left to refuse.
      Spieler[0].Ladung[0] = 640;
      Spieler[0].Lagerbestand[London][0] = 640;
      Stadt[London].Bestand[0] = 100000;
      const SpielerSatz vorher = Spieler[0];
      const StadtSatz stadt = Stadt[London];
      EXPECT_EQ(h(0, London, 0, kg, 0), HandelKeineWare);
      // Comparing the bytes of the whole records also covers the fields that no check here names.
      EXPECT_EQ(std::memcmp(&Spieler[0], &vorher, sizeof vorher), 0);
      EXPECT_EQ(std::memcmp(&Stadt[London], &stadt, sizeof stadt), 0);
      EXPECT_TRUE(attrappe::Protokoll.empty());
    }
  }
}

// Standing effects of one trade by the class of the good and the town.
struct Effekt {
  const char* name;
  bool kauf;
  int ware;
  int stadt;
};

// The expected values come from draws with the same seed. The ranges given to Ziehungen must
// follow the number and order of the draws in the effect, or the values no longer match.
TEST_F(Handel, StandingEffectsByClassAndTown) {
  const Effekt faelle[] = {
      {"class 1 bought", true, 0, Hamburg},   {"class 2 sold", false, 6, Hamburg},
      {"class 3 bought in London", true, 7, London}, {"class 3 bought elsewhere", true, 7, Hamburg},
      {"class 3 sold in London", false, 11, London},
  };
  for (const Effekt& f : faelle) {
    SCOPED_TRACE(f.name);
    LeereWelt();
    const int v = f.kauf ? 1 : -1;
    int32_t ansehen = 0;
    int32_t handel = 0;
    int32_t england = 0;
    if (Warenklasse[f.ware] == 3) {
      const auto z = Ziehungen(7, {5, 2, 3});
      // A purchase of class 3 lowers the standing in the town and raises the trade points; a sale
      // does the reverse. The points of land 1 go against the trade's sign in London and with it
      // elsewhere, so a sale in London raises them by z[2] + 5.
      ansehen = -v * (z[0] + 5);
      handel = v * (z[1] + 5);
      england = (f.stadt == London ? -v : v) * (z[2] + 5);
    } else {
      const auto z = Ziehungen(7, {2, 3});
      ansehen = v * (z[0] + 2);
      handel = v * (z[1] + 3);
    }
    if (f.kauf) {
      KaufEffekt(0, f.stadt, f.ware);
    } else {
      VerkaufEffekt(0, f.stadt, f.ware);
    }
    EXPECT_EQ(+Stadt[f.stadt].AnsehenStadt[0], ansehen);
    EXPECT_EQ(+Spieler[0].Handel, handel);
    EXPECT_EQ(+Spieler[0].Landespunkte[1], england);
  }
}

// Good 20 is counted in the first index 1 of the statistics and good 3 in index 0, both in kg and
// not in units. Only the sale of good 3 moves the trade points.
TEST_F(Handel, SalesOfTheLaterGoodsChangeNoStandingAndCountApart) {
  Spieler[0].Ladung[20] = 310;
  Spieler[0].Ladung[3] = 159;
  VerkaufeWareSchiff(0, London, 0, 310, 20);
  EXPECT_EQ(+Stadt[London].AnsehenStadt[0], 0);
  EXPECT_EQ(+Spieler[0].Handel, 0);
  EXPECT_EQ(+Handelsstatistik[1][0][London], 310);
  VerkaufeWareSchiff(0, London, 0, 159, 3);
  EXPECT_EQ(+Handelsstatistik[0][0][London], 159);
  EXPECT_NE(+Spieler[0].Handel, 0);
}

// 640 kg are 10 units, and each gains 20 - 10.5 = 9.5, so 95 in all. Player and town are not
// passed in but read from AktuellerSpieler and AktuelleStadt, which must be set first. A good that
// is not held shows 0.
TEST_F(Handel, GainOfTheWholeCargoAtTodaysPrice) {
  AktuellerSpieler = 0;
  AktuelleStadt = London;
  Spieler[0].Ladung[0] = 640;
  Einkaufspreise[0][0] = 10.5f;
  Stadt[London].Verkaufspreis[0] = 20;
  BerechneGewinnspannen();
  EXPECT_EQ(+Gewinnspannen[0], 95);
  EXPECT_EQ(+Gewinnspannen[1], 0);
}

struct Reise {
  int von;
  int nach;
  int typ;
  int32_t tage;
};

// The days are the distance divided by the ship type's speed, cut to a whole number: 800 / 172
// gives 4 and 5000 / 216 gives 23. Two days are the least for a real voyage; only the same town
// gives 0.
TEST(Reisedauer, DistanceOverTheDaysRun) {
  const Reise faelle[] = {
      {2, 2, 0, 0},            // the same town
      {0, OffeneSee, 3, 2},    // the open sea
      {0, 12, 0, 2},           // 375 / 259 = 1, raised to 2
      {0, 1, 1, 4},            // 800 / 172
      {11, 1, 6, 23},          // 5000 / 216
      {0, 1, KeinSchiff, 3},   // no sailing ship: type 0's speed, 800 / 259
  };
  for (const Reise& r : faelle) {
    int32_t tage = -1;
    Reisedauer(r.von, r.nach, r.typ, tage);
    EXPECT_EQ(tage, +r.tage) << r.von << " -> " << r.nach << " type " << r.typ;
  }
}

// The result is the ship's type, not its slot. Type 1 is slower than types 0 and 3; once the ship
// in slot 0 leaves the fleet by Flo = 0, type 3 is the slowest left.
TEST_F(Handel, SlowestShipOfTheSailingFleet) {
  EXPECT_EQ(LangsamstesSchiff(0), 1);
  GibSchiff(0, 1, 0);
  GibSchiff(0, 2, 3);
  EXPECT_EQ(LangsamstesSchiff(0), 1);
  Spieler[0].Schiffe[0].Flo = 0;
  EXPECT_EQ(LangsamstesSchiff(0), 3);
  LeereWelt();
  EXPECT_EQ(LangsamstesSchiff(0), KeinSchiff);
}

TEST_F(Handel, LoadLeavesRoomForCrewAndEquipment) {
  SpielerSatz& s = Spieler[0];
  s.Ladung[0] = 6400;
  s.Schiffe[0].Ausruestung[0] = 2;  // two units of good 28
  s.Schiffe[0].Ausruestung[2] = 5;  // five units of good 24
  BerechneLadung(0);
  // 20 sailors take 200 kg and 500 litres each. With the equipment this leaves 37140 kg, and 30790
  // litres by the line below, where the 6400 kg of cargo count as 100 units of 80 litres.
  EXPECT_EQ(+s.FKap, 50000 - 6400 - 200 * 20 - 2 * 1200 - 5 * 12);
  EXPECT_EQ(+s.FRaum, 50000 - 8000 - 500 * 20 - 2 * 600 - 5 * 2);
  EXPECT_EQ(+s.Qkap, +s.FKap);
  EXPECT_EQ(+s.QRaum, +s.FRaum);
}

// The volume decides here: four passes still leave 1695 - 4 * 162 = 1047 litres. Only the cargo is
// weighed against the limits, since the 20 sailors alone would be above 1000 kg and no cargo could
// stay.
TEST_F(Handel, OverloadedFleetLosesOneUnitOfEveryGoodPerPass) {
  SpielerSatz& s = Spieler[0];
  s.Gkap = s.GRaum = 1000;
  s.Ladung[3] = 159 * 5;    // 795 kg, 795 l
  s.Ladung[26] = 1 * 300;   // 300 kg, 900 l
  BerechneLadung(0);
  // 1095 kg and 1695 l; each pass takes 159 kg and 162 l, the fifth
  // brings the volume to 885 l.
  EXPECT_EQ(+s.Ladung[3], 0);
  EXPECT_EQ(+s.Ladung[26], 295);
}

// 2000 / 2420 is no whole unit. Taking a full unit would leave a negative cargo, and taking none
// would never bring the load down to a room of 0, so the rest is cleared.
TEST_F(Handel, CargoBelowAUnitOnAFleetWithoutRoomIsClearedNotKeptForever) {
  SpielerSatz& s = Spieler[0];
  s.Gkap = s.GRaum = 0;
  s.Ladung[7] = 2000;  // less than one unit of 2420 kg
  BerechneLadung(0);
  EXPECT_EQ(+s.Ladung[7], 0);
}

// 1210000000 kg times 2200 litres per unit is far beyond 32 bits if multiplied before dividing by
// 2420, although the result of 1.1e9 litres fits.
TEST_F(Handel, LargeCargoVolumesDoNotWrap) {
  SpielerSatz& s = Spieler[0];
  s.Gkap = s.GRaum = 2000000000;
  s.Ladung[7] = 1210000000;  // 500000 units, 1.1e9 litres
  BerechneLadung(0);
  EXPECT_EQ(+s.Ladung[7], 1210000000);
  EXPECT_EQ(+s.FRaum, 2000000000 - 1100000000 - 500 * 20);
}

TEST_F(Handel, WhileAQuestScriptOfThePlayerRunsTheFreeRoomIsKept) {
  SpielerSatz& s = Spieler[0];
  s.FKap = 123;
  s.FRaum = 456;
  s.Qkap = 7;
  s.QRaum = 8;
  QuestZustand.Questspieler = 0;
  QuestZustand.Status = 1;
  BerechneLadung(0);
  EXPECT_EQ(+s.FKap, 123);
  EXPECT_EQ(+s.Qkap, 7);
  // A stopped script: a gain in both weight and volume since the script
  // stopped is not granted.
  QuestZustand.Status = 0;
  QuestZustand.Fortsetzen = 1;
  // The ship without cargo would have 50000 - 20 * 200 = 46000 kg free, but the values kept in
  // Qkap and QRaum win.
  BerechneLadung(0);
  EXPECT_EQ(+s.FKap, 7);
  EXPECT_EQ(+s.FRaum, 8);
  EXPECT_EQ(+s.Qkap, 7);
}

// Town 3 has the slots 6 and 7. The found slot is left in FreieManufaktur, and a failed search
// sets it to -1, so no index of an earlier search remains.
TEST_F(Handel, FreeManufactoryOnlyWhereThePlayerHasNone) {
  EXPECT_EQ(SucheFreieManufaktur(3, 0), 1);
  EXPECT_EQ(FreieManufaktur, 6);
  Manufaktur[6].Besitzer = 1;
  EXPECT_EQ(SucheFreieManufaktur(3, 0), 1);
  EXPECT_EQ(FreieManufaktur, 7);
  Manufaktur[7].Besitzer = 0;
  EXPECT_EQ(SucheFreieManufaktur(3, 0), 0);
  EXPECT_EQ(FreieManufaktur, -1);
}

// Goods 28 and 29 are summed from Ausruestung[0] and [1] over the ship slots; slot 3 counts
// although only slot 0 was given a ship. Good 24 gives 0 in spite of the 99 in Ausruestung[2], and
// so does player index 12.
TEST_F(Handel, EquipmentSumsCountGunsAndAmmunitionOnly) {
  Spieler[0].Schiffe[0].Ausruestung[0] = 12;
  Spieler[0].Schiffe[3].Ausruestung[0] = 4;
  Spieler[0].Schiffe[3].Ausruestung[1] = 30;
  Spieler[0].Schiffe[3].Ausruestung[2] = 99;
  EXPECT_EQ(SummeAusruestung(0, 28), 16);
  EXPECT_EQ(SummeAusruestung(0, 29), 30);
  EXPECT_EQ(SummeAusruestung(0, 24), 0);
  EXPECT_EQ(SummeAusruestung(12, 28), 0);
}

TEST_F(Handel, CargoLossTakesATenthOfEachGoodInSomeDrawsAndFreesItsWeight) {
  int verluste = 0;
  for (int versuch = 0; versuch < 60; ++versuch) {
    SpielerSatz& s = Spieler[0];
    // The load is filled again in each attempt, since a loss would otherwise shrink the base of
    // the next one.
    s.Ladung[0] = 1000;
    s.Ladung[5] = 35;
    s.Ladung[9] = 0;
    s.FKap = 100;
    int32_t verloren = -1;
    Ladungsverlust(0, 0, verloren);
    if (verloren == 0) {
      EXPECT_EQ(+s.Ladung[0], 1000);
      continue;
    }
    ++verluste;
    EXPECT_EQ(+s.Ladung[0], 900);
    // The cargo is cut to a whole number on its own, so good 5 falls by 4 kg while the total
    // counts 3.5 for it. The free weight grows by the reported 103, not by the 104 that left the
    // hold.
    EXPECT_EQ(+s.Ladung[5], 31);  // 31.5 kept whole
    EXPECT_EQ(+s.Ladung[9], 0);
    EXPECT_EQ(verloren, 103);     // 100, then 3.5 + 100 truncated
    EXPECT_EQ(+s.FKap, 203);
  }
  EXPECT_GT(verluste, 5);   // 30 in 100
  EXPECT_LT(verluste, 40);
}

}  // namespace
