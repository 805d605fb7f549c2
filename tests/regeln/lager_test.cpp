/*
 * Exercises the rules for warehouses and manufactories on a world that is cleared before each
 * test: purchase, room, aging, collapse, wages, hiring and production. A test writes warehouses,
 * stock and manufactories straight into the global tables, calls a rule and reads the tables
 * again. The thread through it is one balance per player and town: free room is total room less
 * the kg in store. Lege keeps that balance when goods are placed, and PruefeRaum asks for it after
 * the rule has run. Where a rule draws random numbers, the test replays or searches for a seed, so
 * the draws are known beforehand.
 */
#include <gtest/gtest.h>

#include "attrappen.h"
#include "regeln/buchhaltung.h"
#include "regeln/lager.h"
#include "regeln/matrosen.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "host/host.h"
#include "regelwelt.h"
#include "town/lagerhaus.h"
#include "town/taverne.h"
#include "oberflaeche/ortstabelle.h"

namespace {

// Manufactories stand two to a town, so Manufaktur[18] is the first one here: 18 / 2 = 9.
constexpr int Cadiz = 9;

class Lager : public Regeltest {
 protected:
  // Checks the balance a rule must leave behind: no good below zero, and free room equal to total
  // room less the summed stock. A rule that changes only one of the three fails here.
  void PruefeRaum(int p, int t) {
    EXPECT_EQ(+Spieler[p].FreieGesLagerkapazitaet[t], Spieler[p].GesLagerkapazitaet[t] - Lagerkg(p, t));
    for (int g = 0; g < AnzahlWaren; ++g) {
      EXPECT_GE(+Spieler[p].Lagerbestand[t][g], 0) << g;
    }
  }
  // Books stock and free room together but does not ask whether the goods fit, so a test can
  // overfill a store on purpose and drive the free room negative.
  void Lege(int p, int t, int g, int32_t kg) {
    Spieler[p].Lagerbestand[t][g] += kg;
    Spieler[p].FreieGesLagerkapazitaet[t] -= kg;
  }
};

TEST_F(Lager, PriceFromRoomAndConditionWithoutWrapping) {
  // Room x condition x 150 / 10000000, cut to whole hundreds: 237500 x 95 x 150 is 3384375000,
  // which no longer fits 32 bits, and gives 338 hundreds.
  struct Fall {
    int32_t nutzraum;
    int32_t zustand;
    int32_t preis;
  } faelle[] = {{100000, 80, 12000}, {237500, 95, 33800}, {300000, 100, 45000}};
  for (const Fall& f : faelle) {
    Lagerhaus[0].Nutzraum = f.nutzraum;
    Lagerhaus[0].Zustand = f.zustand;
    EXPECT_EQ(Lagerhauspreis(0), f.preis);
  }
  // 5000 x 30 x 150 / 10000000 is 2, so 200 by the formula; so low a price is replaced by a drawn
  // one, hence the range and the fifty repeats.
  Lagerhaus[0].Nutzraum = 5000;
  Lagerhaus[0].Zustand = 30;
  for (int i = 0; i < 50; ++i) {
    const int32_t preis = Lagerhauspreis(0);
    EXPECT_GE(preis, 700);
    EXPECT_LE(preis, 900);
  }
}

TEST_F(Lager, BuyingAWarehouseAddsItsRoom) {
  const int n = ErstesLagerhaus(London) + 3;
  Lagerhaus[n].Nutzraum = 100000;
  Lagerhaus[n].Zustand = 80;
  Lagerhaus[n].Sperre = 1;
  // One Pfund short of 100000 kg at 80 %, which costs 12000: the refusal must leave the owner as
  // he was.
  Spieler[1].Geld = 11999;
  EXPECT_EQ(KaufeLagerhaus(n, 1), 0);
  EXPECT_EQ(+Lagerhaus[n].Besitzer, Niemand);
  Spieler[1].Geld = 12000;
  EXPECT_EQ(KaufeLagerhaus(n, 1), 1);
  EXPECT_EQ(+Lagerhaus[n].Besitzer, 1);
  EXPECT_EQ(+Lagerhaus[n].Sperre, 0);
  EXPECT_EQ(+Spieler[1].Geld, 0);
  EXPECT_EQ(+Spieler[1].GesLagerkapazitaet[London], 100000);
  EXPECT_EQ(+QuestZustand.Investitionen[1][London], 12000);
  PruefeRaum(1, London);
}

TEST_F(Lager, StoreBeyondItsRoomLosesUnitsRoundTheGoods) {
  GibLagerhaus(0, London, 0, 1000);
  Lege(0, London, 0, 640);   // 10 units of 64 kg
  Lege(0, London, 26, 500);  // 500 units of 1 kg
  Lege(0, London, 7, 100);   // less than one unit of 2420 kg
  // The store holds 1240 kg. Taken in the order given below, the stock falls to 1176, 1076, 1075,
  // 1011, 1010 and then 946, where it fits.
  KuerzeLagerbestaende();
  // 240 kg too much: good 0, the rest of good 7, good 26 in turns.
  EXPECT_EQ(+Spieler[0].Lagerbestand[London][7], 0);
  EXPECT_LE(Lagerkg(0, London), 1000);
  // The last unit taken weighs at most 64 kg, so a result of 936 kg or less would mean that goods
  // went after the store already fitted.
  EXPECT_GT(Lagerkg(0, London), 1000 - 64);
  PruefeRaum(0, London);
}

TEST_F(Lager, EmptyStoreTakesTheRoomOfItsWarehousesAgain) {
  GibLagerhaus(0, London, 0, 1000);
  GibLagerhaus(0, London, 1, 2000);
  // Total room may lie below the sum of the warehouses, so the update must not simply add them up
  // again while goods are in store.
  Spieler[0].GesLagerkapazitaet[London] = 2500;  // a manufactory took 500
  Spieler[0].FreieGesLagerkapazitaet[London] = 2500;
  Lege(0, London, 3, 159);
  AktualisiereLagerkapazitaet();
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], 2500);
  // Only the stock is cleared; the free room still stands at 2500 - 159 = 2341. The update has to
  // set both figures anew from the two warehouses, 1000 + 2000.
  Spieler[0].Lagerbestand[London][3] = 0;
  AktualisiereLagerkapazitaet();
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], 3000);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[London], 3000);
}

// With 6400 kg in 10000, the fall to 8000 only shrinks the free room from 3600 to 1600 and is not
// reported. The fall to 5000 is 1400 more than the store can give up as free room, so goods must
// go and message 12 is set.
TEST_F(Lager, ShrinkingRoomFirstTakesFreeRoomThenGoods) {
  const int n = GibLagerhaus(0, London, 0, 10000);
  Lege(0, London, 0, 6400);
  Lagerhaus[n].Zustand = 80;  // 8000 usable: the free room takes the loss
  PasseLagerhausAn(0, London, n);
  EXPECT_EQ(+Lagerhaus[n].Nutzraum, 8000);
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], 8000);
  PruefeRaum(0, London);
  EXPECT_TRUE(attrappe::Protokoll.empty());
  Lagerhaus[n].Zustand = 50;  // 5000 usable: goods go
  PasseLagerhausAn(0, London, n);
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], 5000);
  EXPECT_LE(Lagerkg(0, London), 5000);
  PruefeRaum(0, London);
  EXPECT_EQ(+Spieler[0].Nachrichten[London][0], 12);
  // A better condition gives the room back through the same call, but not the goods that were
  // lost.
  Lagerhaus[n].Zustand = 90;
  PasseLagerhausAn(0, London, n);
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], 9000);
  PruefeRaum(0, London);
}

TEST_F(Lager, AgingSkipsWarehousesUnderRepairUnownedAndThePlayersNestHuts) {
  const int repariert = GibLagerhaus(0, London, 0, 10000);
  Lagerhaus[repariert].Reparaturtage = 3;
  const int nest = GibLagerhaus(1, 12, 0, 10000);
  // Player 5 has his hut in the same town as player 1, yet his ages: the exemption hangs on the
  // player, not on the town alone.
  const int haendler = GibLagerhaus(5, 12, 1, 10000);
  const int frei = ErstesLagerhaus(London) + 5;
  Lagerhaus[frei].Zustand = 60;
  AltereLagerhaeuser();
  EXPECT_EQ(+Lagerhaus[repariert].Zustand, 100);
  EXPECT_EQ(+Lagerhaus[nest].Zustand, 100);
  EXPECT_EQ(+Lagerhaus[frei].Zustand, 60);
  // One aging costs 1 or 3 points. Of 10000 kg each point is worth 100 kg, and both the usable
  // room and the owner's total must follow.
  EXPECT_TRUE(Lagerhaus[haendler].Zustand == 99 || Lagerhaus[haendler].Zustand == 97);
  EXPECT_EQ(+Lagerhaus[haendler].Nutzraum, 100 * Lagerhaus[haendler].Zustand);
  EXPECT_EQ(+Spieler[5].GesLagerkapazitaet[12], +Lagerhaus[haendler].Nutzraum);
}

TEST_F(Lager, CollapseTakesGoodsRoomAndTheManufactory) {
  const int n = GibLagerhaus(2, Cadiz, 0, 20000);
  Lagerhaus[n].Zustand = 20;
  Lagerhaus[n].Nutzraum = 4000;
  // GibLagerhaus booked the full 20000 kg; the totals are brought down to the 4000 kg that 20 %
  // leaves, or the balance would be wrong before the rule runs.
  Spieler[2].GesLagerkapazitaet[Cadiz] = Spieler[2].FreieGesLagerkapazitaet[Cadiz] = 4000;
  Lege(2, Cadiz, 4, 159 * 20);
  Manufaktur[18].Besitzer = 2;
  Manufaktur[18].Knechte = 30;
  Manufaktur[18].Kasse = 900;
  Stadt[Cadiz].AnsehenStadt[2] = 100;
  // A seed whose second draw brings the collapse.
  for (unsigned saat = 1;; ++saat) {
    // Ziehungen seeds the generator again before it returns, so leaving the loop leaves it ready
    // to repeat exactly these draws in AltereLagerhaeuser.
    const auto z = Ziehungen(saat, {100, 100});
    if (z[1] > 50) {
      break;
    }
  }
  AltereLagerhaeuser();
  EXPECT_EQ(+Lagerhaus[n].Besitzer, Niemand);
  // The ruin is not left as it was: the place returns to the market unowned, with a new capacity
  // in steps of 5000 and a usable room that matches its condition.
  EXPECT_GE(+Lagerhaus[n].Zustand, 20);
  EXPECT_EQ(+Lagerhaus[n].Nutzraum, Lagerhaus[n].Kapazitaet * Lagerhaus[n].Zustand / 100);
  EXPECT_EQ(+Lagerhaus[n].Kapazitaet % 5000, 0);
  EXPECT_EQ(+Spieler[2].Nachrichten[Cadiz][0], 11);
  EXPECT_EQ(+Spieler[2].GesLagerkapazitaet[Cadiz], 0);
  PruefeRaum(2, Cadiz);
  // The manufactory of the same town goes with the player's warehouse there, and its box is
  // emptied, not paid out.
  EXPECT_EQ(+Manufaktur[18].Besitzer, Niemand);
  EXPECT_EQ(+Manufaktur[18].Kasse, 0);
  EXPECT_EQ(+Manufaktur[18].Produktivitaet, 100);
  EXPECT_EQ(+Manufaktur[18].Geschlossen, 100);
  EXPECT_EQ(+Stadt[Cadiz].AnsehenStadt[2], 100 - 32);
}

// Wages are 10 x 3 + 20 = 50. A box of exactly 50 pays them and work goes on that day; the next
// day's call finds the box empty and stops it. A box of 49 falls short, is emptied all the same,
// and work stops at once.
TEST_F(Lager, WagesOnTheFirstOfTheMonthAndAnEmptyBoxStopsTheWork) {
  ManufakturSatz& m = Manufaktur[4];
  m.Besitzer = 0;
  m.Knechte = 10;
  m.LohnKnechte = 3;
  m.LohnMfm = 20;
  m.Kasse = 50;
  m.Produktivitaet = 90;
  SpielDatum.Tag = 1;
  ZahleManufakturloehne();
  EXPECT_EQ(+m.Kasse, 0);
  EXPECT_EQ(+m.Produktivitaet, 90);
  SpielDatum.Tag = 2;
  ZahleManufakturloehne();
  EXPECT_EQ(+m.Produktivitaet, 0);
  m.Kasse = 49;
  m.Produktivitaet = 90;
  SpielDatum.Tag = 1;
  ZahleManufakturloehne();
  EXPECT_EQ(+m.Kasse, 0);
  EXPECT_EQ(+m.Produktivitaet, 0);
}

TEST_F(Lager, GivingUpPaysHalfThePriceAndTheBox) {
  ManufakturSatz& m = Manufaktur[4];
  m.Besitzer = 1;
  m.Preis = 15000;
  m.Kasse = 500;
  m.Knechte = 12;
  // The answers given here stand in for the player's choice at the question: 0 declines and must
  // change nothing, 1 agrees.
  attrappe::Antworten = {0};
  EXPECT_EQ(GibManufakturAuf(1, 4), 0);
  EXPECT_EQ(+m.Besitzer, 1);
  attrappe::Antworten = {1};
  EXPECT_EQ(GibManufakturAuf(1, 4), 1);
  // 15000 / 2 + 500 from the box, on top of no cash at all.
  EXPECT_EQ(+Spieler[1].Geld, 8000);
  EXPECT_EQ(+m.Besitzer, Niemand);
  EXPECT_EQ(+m.Kasse, 0);
  EXPECT_EQ(+m.Knechte, 0);
  EXPECT_EQ(+m.Geschlossen, 100);
  EXPECT_TRUE(attrappe::Enthaelt("Meldung: "));
}

// A full store with a manufactory: the tavern's whole allowance of workers
// hired at once (which takes no room), and then dismissed in the
// warehouse book, leaves the store full and a save that loads.
class Knechtsraum : public Lager {};

TEST_F(Knechtsraum, TheTavernsAllowanceHiredIntoAFullStoreLoads) {
  int32_t erlaubt = 0;
  // The changes run inside NachLaden on a freshly cleared world, so everything read after this
  // call comes from the loaded save.
  EXPECT_EQ(NachLaden([&] {
              GibLagerhaus(0, 3, 0, 20000);
              Spieler[0].Lagerbestand[3][2] = 20000;
              Spieler[0].FreieGesLagerkapazitaet[3] = 0;
              Manufaktur[6].Besitzer = 0;
              erlaubt = FreieKnechtsstellen(0, 3, 6);
              // Written to the field directly, as a hire that books no room. If the dismissal
              // below gave room back for these workers, free room would exceed what the full store
              // has.
              Manufaktur[6].Knechte += erlaubt;
              AendereKnechte(0, 6, -erlaubt);
            }),
            "");
  EXPECT_EQ(erlaubt, 20);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[3], 0);
}

// On the day of the purchase the manufactory's 50 have left the capacity
// but not yet the free room: a hire in the book takes its 500 a worker, a
// slider closed at 0 moves nothing, and a dismissal of workers who took no
// room gives nothing back and takes nothing either.
TEST_F(Knechtsraum, OnTheDayOfThePurchaseTheBookMovesOnlyTheWorkersRoom) {
  // Two workers take 2 x 500 from 20000; the other two cases must leave the free room untouched.
  const struct {
    int32_t Aenderung, Frei;
  } faelle[] = {{2, 19000}, {0, 20000}, {-1, 20000}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Aenderung);
    // The cases share one world, so room and ownership changed by the case before are set back by
    // hand.
    Spieler[0].GesLagerkapazitaet[3] = 20000;
    Spieler[0].FreieGesLagerkapazitaet[3] = 20000;
    Manufaktur[6].Besitzer = Niemand;
    Manufaktur[6].Stadt = 3;
    Manufaktur[6].Lagerbedarf = 50;
    UebernehmeManufaktur(0, 3, 6);
    ASSERT_EQ(+Spieler[0].GesLagerkapazitaet[3], 19950);
    AendereKnechte(0, 6, f.Aenderung);
    EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[3], f.Frei);
  }
}

class Produktion : public Lager {
 protected:
  // Gives player 0 a running workshop in Cadiz with room far beyond any batch, so that only raw
  // goods and workers limit the output. Each pause counter is put to 1, at which the next call
  // already produces.
  ManufakturSatz& Werkstatt(int art, int32_t knechte) {
    ManufakturSatz& m = Manufaktur[18];  // Cadiz
    m.Besitzer = 0;
    m.Aktiv = 1;
    m.Zunftart = static_cast<int8_t>(art);
    m.Knechte = knechte;
    m.Produktivitaet = 100;
    m.Kasse = 1000;
    GibLagerhaus(0, Cadiz, 0, 100000000);
    for (int32_t& pause : Zunftpause) {
      pause = 1;
    }
    return m;
  }
  // Whole units only; a rest lighter than one unit is dropped by the division.
  int32_t Einheiten(int g) { return Spieler[0].Lagerbestand[Cadiz][g] / Ware[g].Gewicht; }
};

struct Charge {
  const char* name;
  int art;
  int32_t knechte;
  std::vector<std::pair<int, int32_t>> vorher;   // good, units
  std::vector<std::pair<int, int32_t>> nachher;  // good, units
};

// Ten workers make a batch of kind 0, 1 or 2, and the scarcer of hands and raw goods decides. Kind
// 0 has 5 units but 30 workers, so 3 batches; kind 1 has 100 workers but 4 of good 23, so 4
// batches of 2. At readiness 2, the 140 of good 20 used split into 40 for the batch of good 24 and
// 100 for the good 28.
TEST_F(Produktion, BatchesByRawGoodsAndWorkers) {
  const Charge faelle[] = {
      {"kind 0", 0, 30, {{9, 5}}, {{9, 2}, {10, 3}}},
      {"kind 1 needs good 7 but keeps it", 1, 100, {{23, 4}, {22, 6}, {7, 1}}, {{23, 0}, {22, 2}, {21, 8}, {7, 1}}},
      {"kind 2 at readiness 1", 2, 10, {{20, 80}}, {{20, 40}, {24, 100}}},
      {"kind 2 at readiness 1, two batches", 2, 20, {{20, 80}}, {{20, 0}, {24, 200}}},
      {"kind 2 at readiness 2", 2, 20, {{7, 1}, {20, 250}}, {{7, 0}, {28, 1}, {20, 110}, {24, 100}}},
      {"kind 3", 3, 10, {{10, 4}}, {{10, 3}, {11, 1}}},
      {"kind 4", 4, 50, {{4, 7}}, {{4, 1}, {5, 2}}},
      {"kind 5", 5, 90, {{7, 2}, {20, 150}, {18, 40}}, {{7, 1}, {18, 0}, {29, 1}, {20, 10}, {24, 100}}},
      {"kind 5 without good 7", 5, 90, {{20, 80}}, {{20, 0}, {24, 200}}},
  };
  for (const Charge& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case needs a cleared world, or stock and room of the one before would add up.
    LeereWelt();
    Werkstatt(f.art, f.knechte);
    for (auto [g, einheiten] : f.vorher) {
      Lege(0, Cadiz, g, einheiten * Ware[g].Gewicht);
    }
    ManufakturProduktion();
    for (auto [g, einheiten] : f.nachher) {
      EXPECT_EQ(Einheiten(g), einheiten) << "good " << g;
    }
    PruefeRaum(0, Cadiz);
  }
}

TEST_F(Produktion, NoWarehouseReadyNoProduction) {
  Werkstatt(0, 30);
  Lege(0, Cadiz, 9, 5 * 130);
  Lagerhaus[ErstesLagerhaus(Cadiz)].Reparaturtage = 2;
  ManufakturProduktion();
  EXPECT_EQ(Einheiten(9), 5);
  // Raw goods in London do not help either: the manufactory works from the store of its own town.
  Spieler[0].Lagerbestand[London][9] = 5 * 130;
  Lagerhaus[ErstesLagerhaus(Cadiz)].Besitzer = Niemand;
  ManufakturProduktion();
  EXPECT_EQ(Einheiten(9), 5);
}

TEST_F(Produktion, PauseCountersDelayOnlyTheFirstProductions) {
  Werkstatt(1, 100);
  // Must follow Werkstatt, which has set the counters to 1. Three calls only count down from 4,
  // the fourth produces, and the counter then rests at 1.
  InitZunftpause();  // kind 1 starts at 4
  Lege(0, Cadiz, 23, 100 * 105);
  Lege(0, Cadiz, 22, 100 * 95);
  Lege(0, Cadiz, 7, 2420);
  for (int woche = 0; woche < 3; ++woche) {
    ManufakturProduktion();
    EXPECT_EQ(Einheiten(21), 0);
  }
  ManufakturProduktion();
  // A hundred workers make 10 batches of 2 units.
  EXPECT_EQ(Einheiten(21), 20);
  EXPECT_EQ(+Zunftpause[1], 1);
  ManufakturProduktion();
  EXPECT_EQ(Einheiten(21), 40);
}

TEST(Arbeitswoche, FromHalfOnAlwaysBelowByChance) {
  EXPECT_TRUE(Arbeitswoche(50));
  EXPECT_TRUE(Arbeitswoche(200));  // not wrapped to a negative byte
  for (unsigned saat = 1; saat < 20; ++saat) {
    const auto z = Ziehungen(saat, {100});
    // The generator is seeded again by Ziehungen, so the rule draws the same number as z[0].
    EXPECT_EQ(Arbeitswoche(30), z[0] > 30);
  }
}

// The two bounds of the warehouse rules, each met on both sides.
class Lagergrenzen : public Lager {};

TEST_F(Lagergrenzen, AWarehouseCollapsesOnlyBelowCondition25) {
  // Draws that age by one and then favour the collapse.
  const unsigned saat = SucheSaat([] { return Zufall(100) >= 25 && Zufall(100) > 50; });
  struct Fall {
    int32_t zustand;
    bool einsturz;
  };
  // The bound is tested after aging: 26 falls to 25 and stands, 25 falls to 24 and collapses.
  for (const Fall f : {Fall{26, false}, Fall{25, true}}) {
    LeereWelt();
    const int n = GibLagerhaus(2, Cadiz, 0, 20000);
    Lagerhaus[n].Zustand = f.zustand;
    // Has to come after LeereWelt, which seeds the generator with 1.
    SaeGenerator(saat);
    AltereLagerhaeuser();
    EXPECT_EQ(Lagerhaus[n].Besitzer == Niemand, f.einsturz) << f.zustand;
    if (!f.einsturz) {
      EXPECT_EQ(+Lagerhaus[n].Zustand, 25);
    }
  }
}

TEST_F(Lagergrenzen, APriceOf800IsDrawnAnewAndOneOf900Kept) {
  // Room x condition x 150 over ten million, in hundreds: 5334 at 100 % is
  // 800, 6000 is 900.
  const unsigned saat = SucheSaat([] { const int32_t z = Zufall(200); return z != 100 && z != 200; });
  Lagerhaus[0].Zustand = 100;
  Lagerhaus[0].Nutzraum = 6000;
  EXPECT_EQ(Lagerhauspreis(0), 900);
  Lagerhaus[0].Nutzraum = 5334;
  SaeGenerator(saat);
  const int32_t preis = Lagerhauspreis(0);
  EXPECT_NE(preis, 800);
  EXPECT_GE(preis, 700);
  EXPECT_LE(preis, 900);
}

}  // namespace
