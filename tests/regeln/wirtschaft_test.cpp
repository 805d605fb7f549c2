/*
 * Tests the daily economy: supply and harvest, market prices, the computer traders, population and
 * bargains. Stocks, prices and monthly values live in global tables that the rules change in
 * place, so a test sets up a few entries, runs one rule and compares the entries with a
 * hand-computed result. Loops over cases that need a fresh start call LeereWelt first and fill the
 * world afterwards. Stock and price rules share the same line from top price to floor, so the
 * numbers of good 19 in Hamburg return in several tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "regeln/handel.h"
#include "regeln/kredite.h"
#include "regeln/tageslauf.h"
#include "regeln/wirtschaft.h"
#include "welt/welt.h"
#include "host/host.h"
#include "regelwelt.h"
#include "oberflaeche/ortstabelle.h"
#include "weltnummern.h"

namespace {


class Wirtschaft : public Regeltest {
 protected:
  // Index 0 holds consumption and index 1 production. The values go into the current month, so a
  // test that changes SpielDatum.Monat must do so before calling this.
  void Monatswerte(int t, int g, int32_t verbrauch, int32_t erzeugung) {
    Warenjahr[t][0][g][SpielDatum.Monat] = verbrauch;
    Warenjahr[t][1][g][SpielDatum.Monat] = erzeugung;
  }
  // Makes the first n human seats human (Spielerart 0) and the remaining ones not. Traders beyond
  // those seats are left alone.
  void NurMenschen(int n) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      Spieler[p].Spielerart = p < n ? 0 : 1;
    }
  }
};

struct Versorgung {
  const char* name;
  int ware;
  int menschen;
  int32_t verbrauch;
  int32_t erzeugung;
  int32_t aenderung;
};

// The change comes from the difference of the monthly values, not from the two rounded daily
// figures. For the surplus of good 0, 48 x 21 x 300 / 3000 gives 100, while production 134 less
// consumption 33 would give 101. A result of 0 still moves the stock by 1 kg, up or down. Players'
// goods lose 1.2 times as much with two humans and 1.4 times with four, cut to whole kg: 288
// becomes 345.
TEST_F(Wirtschaft, DailyChangeOfStockByPopulationMonthAndPlayers) {
  // Hamburg: 48000 inhabitants; F = 48 x demand.
  const Versorgung faelle[] = {
      {"balanced gains 1 kg", 0, 1, 50, 50, 1},
      {"too small a deficit loses 1 kg", 0, 1, 51, 50, -1},
      {"surplus", 0, 1, 100, 400, 48 * 21 * 300 / 3000},
      {"deficit", 0, 1, 400, 100, -(48 * 21 * 300 / 3000)},
      {"players' good with one human", 1, 1, 400, 100, -(48 * 23 * 300 / 3000)},
      {"players' good with four humans", 1, 4, 400, 100, static_cast<int32_t>(-(48 * 23 * 300 / 3000) * 1.4)},
      {"players' good with two humans", 9, 2, 400, 100, static_cast<int32_t>(-(48 * 60 * 300 / 3000) * 1.2)},
      {"players' good without humans", 1, 0, 400, 100, -1},
      {"other good with four humans", 0, 4, 400, 100, -(48 * 21 * 300 / 3000)},
  };
  for (const Versorgung& f : faelle) {
    SCOPED_TRACE(f.name);
    LeereWelt();
    NurMenschen(f.menschen);
    Stadt[Hamburg].Bestand[f.ware] = 1000;
    Monatswerte(Hamburg, f.ware, f.verbrauch, f.erzeugung);
    Warenversorgung();
    EXPECT_EQ(+Stadt[Hamburg].Bestand[f.ware], 1000 + f.aenderung);
    EXPECT_EQ(+Stadt[Hamburg].Erzeugung[f.ware], 48 * Warenbedarf[f.ware] * f.erzeugung / 3000);
    EXPECT_EQ(+Stadt[Hamburg].Verbrauch[f.ware], 48 * Warenbedarf[f.ware] * f.verbrauch / 3000);
  }
}

TEST_F(Wirtschaft, StockNeverFallsBelowZeroAndIsCappedNearTwiceTheDemand) {
  Stadt[Hamburg].Bestand[0] = 10;
  // Consumption at 3000 takes the whole daily demand, 48 x 21 = 1008 kg, from a stock of 10, so
  // the result has to stop at 0.
  Monatswerte(Hamburg, 0, 3000, 0);
  Stadt[Hamburg].Bestand[19] = 100000000;
  Warenversorgung();
  EXPECT_EQ(+Stadt[Hamburg].Bestand[0], 0);
  // Good 19: base 200, top 270, floor 100, demand 40 x 48 = 1920.
  EXPECT_EQ(+Stadt[Hamburg].Bestand[19], (100 - 270) * 1920 / (200 - 270));
}

TEST_F(Wirtschaft, BasePriceWithoutRoomBelowItsTopHasNoStockCap) {
  Warengrundpreis[19] = 2;  // top 2: the cap would divide by 0
  Stadt[Hamburg].Bestand[19] = 100000000;
  Warenversorgung();
  // Both monthly values are equal here, so the stock gains the usual 1 kg and nothing cuts it.
  EXPECT_EQ(+Stadt[Hamburg].Bestand[19], 100000001);
}

TEST_F(Wirtschaft, HarvestInCadizAndLissabonOnTheFirstOfSummerMonths) {
  SpielDatum.Monat = 6;
  SpielDatum.Tag = 1;
  const std::pair<int, int32_t> ernten[4] = {{14, 83}, {6, 125}, {14, 83}, {6, 125}};
  const int staedte[4] = {9, 9, 8, 8};
  int32_t erwartet[4];
  // The expected harvests are drawn in advance from the same seed. The second draw happens only
  // when the first exceeds 250, so an additional draw or another order of towns and goods in the
  // rule would shift all that follow.
  host::srand(3);
  for (int i = 0; i < 4; ++i) {
    const auto [ware, hoechstens] = ernten[i];
    erwartet[i] = Zufall(500) > 250 ? Zufall(hoechstens) * Ware[ware].Gewicht : 0;
  }
  // Back to the same seed, so that the rule sees the sequence just used.
  host::srand(3);
  Warenversorgung();
  for (int i = 0; i < 4; ++i) {
    const int ware = ernten[i].first;
    const StadtSatz& stadt = Stadt[staedte[i]];
    // Balanced month values add 1 kg; the stock cap follows the harvest.
    const int32_t bedarf = Warenbedarf[ware] * stadt.Einwohner / 1000;
    const int32_t grund = Warengrundpreis[ware];
    const int32_t kappe = (grund * 50 / 100 - grund * 135 / 100) * bedarf / (grund - grund * 135 / 100);
    EXPECT_EQ(+stadt.Bestand[ware], std::min(erwartet[i] + 1, kappe)) << staedte[i] << " " << ware;
  }
}

// The price runs on a straight line from the top at no supply through the base at supply equal to
// demand, down to the floor. 960 of 1920 is half way, so 270 - 70 / 2 = 235. The line meets the
// floor at 170 x 1920 / 70 = 4662 kg, which is the stock cap in the supply test.
TEST_F(Wirtschaft, PriceFollowsSupplyAgainstDemandWithinLimits) {
  // Good 19 in Hamburg: base 200, top 270, floor 100, demand 1920.
  struct Fall {
    int32_t bestand;
    int32_t alt;
    int32_t preis;
  } faelle[] = {
      {1920, 300, 200},   // supply equals demand: the base price
      {0, 300, 270},      // no supply: the top
      {100000, 300, 100}, // plenty: the floor
      {0, 100, 110},      // a rise is limited to base / 20 a day
      {960, 250, 235},    // a fall is not limited
  };
  for (const Fall& f : faelle) {
    Stadt[Hamburg].Bestand[19] = f.bestand;
    Stadt[Hamburg].Kaufpreis[19] = f.alt;
    BerechneMarktpreise();
    EXPECT_EQ(+Stadt[Hamburg].Kaufpreis[19], f.preis) << f.bestand << " " << f.alt;
    EXPECT_EQ(+Stadt[Hamburg].Verkaufspreis[19], f.preis * 95 / 100);
  }
}

TEST_F(Wirtschaft, SmallPricesRiseByOneAndSellPricesNeverFallBelowOne) {
  // Good 1: base 14, top 18.
  Stadt[Hamburg].Bestand[1] = 0;
  // A twentieth of 14 is 0 in whole numbers, which would freeze the price. At least 1 is allowed,
  // so 15 becomes 16 on its way to 18.
  Stadt[Hamburg].Kaufpreis[1] = 15;
  Warengrundpreis[2] = 3;   // floor 1
  Warengrundpreis[3] = 4;   // floor 2
  Stadt[Hamburg].Bestand[2] = 100000000;
  Stadt[Hamburg].Bestand[3] = 100000000;
  BerechneMarktpreise();
  EXPECT_EQ(+Stadt[Hamburg].Kaufpreis[1], 16);
  EXPECT_EQ(+Stadt[Hamburg].Kaufpreis[2], 1);
  EXPECT_EQ(+Stadt[Hamburg].Verkaufspreis[2], 2);
  EXPECT_EQ(+Stadt[Hamburg].Kaufpreis[3], 2);
  EXPECT_EQ(+Stadt[Hamburg].Verkaufspreis[3], 1);
}

// 960 in a store and 960 arriving tomorrow make 1920, exactly the demand, hence the base price of
// 200. Had the cargo two days away counted too, the price would be at the floor of 100.
TEST_F(Wirtschaft, PlayersStoresAndArrivingCargoCountAsSupply) {
  Stadt[Hamburg].Bestand[19] = 0;
  Stadt[Hamburg].Kaufpreis[19] = 300;
  Spieler[1].Lagerbestand[Hamburg][19] = 960;
  Spieler[2].Ziel = Hamburg;
  Spieler[2].Reisetage = 1;
  Spieler[2].Ladung[19] = 960;
  Spieler[3].Ziel = Hamburg;
  Spieler[3].Reisetage = 2;  // still at sea: not counted
  Spieler[3].Ladung[19] = 100000;
  BerechneMarktpreise();
  EXPECT_EQ(+Stadt[Hamburg].Kaufpreis[19], 200);
}

TEST_F(Wirtschaft, PirateNestPricesAreHalfTheBaseAndADraw) {
  Stadt[12].Bestand[0] = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    // Starting from 1 shows that the daily limit on rises does not hold here: good 19 must jump to
    // at least 100 at once.
    Stadt[12].Kaufpreis[g] = 1;
  }
  BerechneMarktpreise();
  for (int g = 0; g < AnzahlWaren; ++g) {
    EXPECT_GE(+Stadt[12].Kaufpreis[g], Warengrundpreis[g] / 2);
    EXPECT_LE(+Stadt[12].Kaufpreis[g], Warengrundpreis[g] / 2 + 6);
  }
}

TEST_F(Wirtschaft, ATownWithoutDemandGetsTheLimitsNotADivisionByZero) {
  // 10 inhabitants times a demand of about 20 divided by 1000 is 0 in whole numbers. With no
  // demand to divide by, an empty stock gets the top price and any stock the floor.
  Stadt[Hamburg].Einwohner = 10;
  Stadt[Hamburg].Bestand[0] = 0;
  Stadt[Hamburg].Bestand[1] = 500;
  Stadt[Hamburg].Kaufpreis[0] = 100;
  Stadt[Hamburg].Kaufpreis[1] = 100;
  BerechneMarktpreise();
  EXPECT_EQ(+Stadt[Hamburg].Kaufpreis[0], 18 * 135 / 100);
  EXPECT_EQ(+Stadt[Hamburg].Kaufpreis[1], 14 * 50 / 100);
  // Without demand the stock cap is 0.
  Warenversorgung();
  EXPECT_EQ(+Stadt[Hamburg].Bestand[1], 0);
}

TEST_F(Wirtschaft, TraderUnloadsLoadsTheLargestStockAndSailsWhereItIsScarce) {
  SpielerSatz& r = Spieler[4];
  // Keeps the other traders on their way, so only trader 4 changes the stocks checked below.
  for (int k = 5; k < AnzahlSpieler; ++k) {
    Spieler[k].Reisetage = 5;
  }
  r.Ziel = London;
  r.Reisetage = 0;
  r.FKap = 20000;
  r.Ladung[3] = 500;
  r.Ladung[20] = 77;  // not one of the goods it trades
  for (int g = 0; g < 15; ++g) {
    for (int t = 0; t < AnzahlStaedte; ++t) {
      // An even stock everywhere makes the exceptions set below the only largest and scarcest
      // ones.
      Stadt[t].Bestand[g] = 1000;
    }
  }
  Stadt[London].Bestand[3] = 50000;   // unloaded here: excluded
  Stadt[London].Bestand[8] = 30000;   // the largest stock left
  Stadt[5].Bestand[8] = 10;           // the scarcest town 0..10
  HandelComputerhaendler();
  EXPECT_EQ(+Stadt[London].Bestand[3], 50500);
  EXPECT_EQ(+r.Ladung[3], 0);
  EXPECT_EQ(+r.Ladung[20], 77);
  // The hold limits the load: 20000 of the 30000 kg go aboard and 10000 stay in London.
  EXPECT_EQ(+r.Ladung[8], 20000);
  EXPECT_EQ(+Stadt[London].Bestand[8], 10000);
  EXPECT_EQ(+r.Ort, London);
  EXPECT_EQ(+r.Ziel, 5);
  int32_t tage = 0;
  Reisedauer(London, 5, 5, tage);
  EXPECT_EQ(+r.Reisetage, tage + 1);
}

TEST_F(Wirtschaft, TraderDestinationIsSpreadAndWrapped) {
  for (int k = 5; k < AnzahlSpieler; ++k) {
    Spieler[k].Reisetage = 5;
  }
  SpielerSatz& r = Spieler[4];
  r.Ziel = 9;
  r.FKap = 100;
  // Unloading good 2 makes that the excluded good and leaves good 0 open for loading; the next
  // test shows what happens with an empty hold.
  r.Ladung[2] = 190;
  for (int t = 0; t < 10; ++t) {
    Stadt[t].Bestand[0] = 1000;
  }
  Stadt[9].Bestand[0] = 5000;
  Stadt[10].Bestand[0] = 0;   // the scarcest town for good 0
  Spieler[0].Ziel = 10;       // each record bound to the town moves it on
  Spieler[1].Ziel = 11;
  // The records are checked in ascending order, each against the destination as already moved: 10
  // becomes 11, then 12, then 13, which wraps to 1.
  Spieler[2].Ziel = 12;       // past 12: to town 1
  HandelComputerhaendler();
  EXPECT_EQ(+r.Ladung[0], 100);
  EXPECT_EQ(+r.Ziel, 1);
}

TEST_F(Wirtschaft, TraderThatUnloadedNothingSkipsTheGoodThePreviousOneUnloaded) {
  SpielerSatz& r = Spieler[4];
  r.Ziel = 9;
  r.FKap = 100;
  // Good 0 has the larger stock but is passed over: nothing has been unloaded on this day, and the
  // excluded good then stands at 0.
  Stadt[9].Bestand[0] = 5000;
  Stadt[9].Bestand[1] = 1000;
  for (int k = 5; k < AnzahlSpieler; ++k) {
    Spieler[k].Reisetage = 5;
  }
  HandelComputerhaendler();
  EXPECT_EQ(+r.Ladung[0], 0);
  EXPECT_EQ(+r.Ladung[1], 100);
}

TEST_F(Wirtschaft, PopulationMovesWithTheSeasonsAndJumpsBackAtItsBounds) {
  SpielDatum.Monat = 5;
  Stadt[Hamburg].Einwohner = 48000;
  // 62000 is below the lower bound of 80 % (64000) and stays below it even after the largest
  // growth of the month, about 1400. The town jumps back to 80000 plus up to a hundredth.
  Stadt[London].Einwohner = 80000 * 8 / 10 - 2000;
  // 79000 is above the upper bound of 120 % (78000), so the town returns to 65000 less up to a
  // hundredth.
  Stadt[3].Einwohner = 65000 * 12 / 10 + 1000;
  Bevoelkerungswandel();
  EXPECT_GE(+Stadt[Hamburg].Einwohner, 48000 + 48000 / 70);
  EXPECT_LE(+Stadt[Hamburg].Einwohner, 48000 + 48000 / 70 + 48000 / 120);
  EXPECT_GE(+Stadt[London].Einwohner, 80000);
  EXPECT_LE(+Stadt[London].Einwohner, 80800);
  EXPECT_LE(+Stadt[3].Einwohner, 65000);
  EXPECT_GE(+Stadt[3].Einwohner, 65000 - 650);
  // In month 0 the seventieth, 685 for Hamburg, is taken away instead of added, and the draw can
  // only enlarge the loss.
  SpielDatum.Monat = 0;
  Stadt[Hamburg].Einwohner = 48000;
  Bevoelkerungswandel();
  EXPECT_LE(+Stadt[Hamburg].Einwohner, 48000 - 48000 / 70);
}

TEST_F(Wirtschaft, BargainIsTheCheapestGoodBelow55PercentInStock) {
  for (int g = 0; g < AnzahlWaren; ++g) {
    Stadt[London].Kaufpreis[g] = Warengrundpreis[g];
    Stadt[London].Bestand[g] = 100000;
  }
  EXPECT_EQ(BilligsteWare(London), -1);
  Stadt[London].Kaufpreis[4] = 90 * 54 / 100;   // 53 %
  // Good 4 costs 48 and this one 97, yet this one wins: the share of the base price counts, not
  // the price itself.
  Stadt[London].Kaufpreis[9] = 195 * 50 / 100;  // 50 %
  Stadt[London].Kaufpreis[12] = 600 * 40 / 100; // 40 %, but not a whole unit
  Stadt[London].Bestand[12] = 100;
  EXPECT_EQ(BilligsteWare(London), 9);
}

// One case of the older price rule: spieler is what player 0 stores in the town and alt the buying
// price of the day before.
struct AlterPreis {
  const char* name;
  int stadt, ware;
  int32_t bestand, spieler, alt, jahr;
  int32_t preis;
};

// The band around the base is applied last. Good 3 has base 75: without stock the target is 134 %,
// about 100, but a day adds at most 75 / 20 = 3, giving 78. In the pirate nest half the base would
// be 37, which the band lifts to 50.
TEST_F(Wirtschaft, OlderPriceRuleFromShareAndStockWithinItsBand) {
  // Hamburg: 48000 inhabitants; a month's consumption of good 3 at 100 is
  // 48 x 70 = 3360 kg.
  const AlterPreis faelle[] = {
      {"no stock: 134 %, the rise limited to a twentieth", Hamburg, 3, 0, 0, 75, 1560, 78},
      {"four months' stock: the floor, held at base - 25", Hamburg, 3, 4 * 3360, 0, 75, 1560, 50},
      {"players hold more: share 90, 131 %", Hamburg, 3, 100, 300, 98, 1560, 98},
      {"the year factor for good 7 in 1588, held at base + 25", Hamburg, 7, 0, 0, 187, 1588, 95},
      {"no year factor after 1588: base - 25", Hamburg, 7, 0, 0, 70, 1589, 45},
      {"goods 17-20 within 5 of the base", Hamburg, 18, 0, 0, 110, 1560, 105},
      {"the pirate nest: half the base, held at base - 25", Piratennest, 3, 0, 0, 75, 1560, 50},
  };
  for (const AlterPreis& f : faelle) {
    SCOPED_TRACE(f.name);
    LeereWelt();
    SpielDatum.Jahr = f.jahr;
    Monatswerte(f.stadt, f.ware, 100, 100);
    Stadt[f.stadt].Bestand[f.ware] = f.bestand;
    Spieler[0].Lagerbestand[f.stadt][f.ware] = f.spieler;
    Stadt[f.stadt].Kaufpreis[f.ware] = f.alt;
    BerechneMarktpreiseAlt();
    EXPECT_EQ(+Stadt[f.stadt].Kaufpreis[f.ware], f.preis);
    EXPECT_EQ(+Stadt[f.stadt].Verkaufspreis[f.ware], f.preis * 95 / 100);
  }
}

TEST_F(Wirtschaft, TheTownsOfLand5AreMarkedAndTheMeanPriceDiscountsDearTowns) {
  MarkiereStaedteLand5();
  for (int t = 0; t < AnzahlStaedte; ++t) EXPECT_EQ(+Stadt[t].Reserve681, Stadt[t].Land == 5 ? 1 : 0) << t;
  // Base 75: twelve towns at 60, one at 160 which counts as 100.
  for (StadtSatz& stadt : Stadt) stadt.Kaufpreis[3] = 60;
  Stadt[London].Kaufpreis[3] = 160;
  // 820 / 13 = 63; with London at its full 160 the mean would be 67.
  EXPECT_EQ(DurchschnittsKaufpreis(3), (12 * 60 + 100) / 13);
  EXPECT_EQ(DurchschnittsKaufpreis(30), 0);
}

// The goods whose stocks fall faster with more human players: every good
// with four humans against one, the list met exactly.
class Spielerwaren : public Wirtschaft {
 protected:
  // Returns what one day takes from the stock. LeereWelt has to run first, since the stock is
  // derived from the town's population. For good 0 the stock is 2016 and a day takes 1008, or 1411
  // at 1.4 times, so the floor at zero never hides a difference.
  int32_t Verlust(int g, int menschen) {
    LeereWelt();
    NurMenschen(menschen);
    // A deficit of the whole scale, on a stock twice the demand: below the
    // cap and above what a day takes.
    const int32_t bestand = Warenbedarf[g] * Stadt[Hamburg].Einwohner / 1000 * 2;
    Stadt[Hamburg].Bestand[g] = bestand;
    Monatswerte(Hamburg, g, 3000, 0);
    Warenversorgung();
    return bestand - Stadt[Hamburg].Bestand[g];
  }
};

TEST_F(Spielerwaren, FallFasterWithMorePlayersExactlyForTheirEightGoods) {
  const std::vector<int> liste = {1, 2, 8, 9, 12, 13, 21, 26};
  for (int g = 0; g < AnzahlWaren; ++g) {
    const int32_t einer = Verlust(g, 1);
    const int32_t vier = Verlust(g, 4);
    const bool spielerware = std::find(liste.begin(), liste.end(), g) != liste.end();
    EXPECT_EQ(vier, spielerware ? static_cast<int32_t>(einer * 1.4) : einer) << g;
  }
}

// The economy at the ends of the ranges the installation files are read
// in (a population of a million, demands, base prices and monthly values of
// a million, stocks at the end of 32 bits): a week of days keeps stocks
// and prices within their bounds, without an overflow on the way.
class Wirtschaftsgrenzen : public Wirtschaft {};

TEST_F(Wirtschaftsgrenzen, AWeekAtTheFilesBoundsKeepsStocksAndPrices) {
  Warengrundpreis.fill(1000000);
  Warenbedarf.fill(1000000);
  for (int t = 0; t < AnzahlStaedte; ++t) {
    Stadt[t].Einwohner = 1000000;
    for (int g = 0; g < AnzahlWaren; ++g) {
      Stadt[t].Bestand[g] = INT32_MAX;
      for (int m = 0; m < 12; ++m) {
        // Even goods get the largest deficit and odd ones the largest surplus. A difference of 2
        // million times a demand of 1000 x 1000000 is 2 x 10^15, far beyond 32 bits before the
        // division by 3000.
        Warenjahr[t][0][g][m] = (g % 2 == 0) ? 1000000 : -1000000;
        Warenjahr[t][1][g][m] = -Warenjahr[t][0][g][m];
      }
    }
  }
  for (int tag = 0; tag < 8; ++tag) NaechsterTag();
  // The delivery order derives quantity and price from the same extreme values; an overflow could
  // show as a negative number in the checks below.
  ErzeugeLieferauftrag(0, Hamburg);
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int g = 0; g < AnzahlWaren; ++g) {
      EXPECT_GE(+Stadt[t].Bestand[g], 0) << t << " " << g;
      EXPECT_GE(+Stadt[t].Kaufpreis[g], 1) << t << " " << g;  // rising from the old price by a twentieth a day
      EXPECT_LE(+Stadt[t].Kaufpreis[g], 1000000 * 135 / 100) << t << " " << g;
    }
  }
  EXPECT_GT(+Stadt[Hamburg].Lieferauftrag[0].Menge, 0);
  EXPECT_GT(+Stadt[Hamburg].Lieferauftrag[0].Preis, 0);
  // These tables are global and would carry the extreme values into later tests. The checks above
  // are EXPECT and not ASSERT, so a failure does not leave the test before this reset.
  Warengrundpreis = std::to_array(WarengrundpreisVorgabe);
  Warenbedarf = std::to_array(WarenbedarfVorgabe);
}

}  // namespace
