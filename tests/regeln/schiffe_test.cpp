#include <gtest/gtest.h>

#include "attrappen.h"
#include "regeln/handel.h"
#include "regeln/schiffe.h"
#include "welt/welt.h"
#include "regelwelt.h"
#include "oberflaeche/ortstabelle.h"
#include "weltnummern.h"

namespace {


// Slot 0 is taken from the start, so a ship that a test adds or collects lands in slot 1.
class Werft : public Regeltest {
 protected:
  void SetUp() override {
    Regeltest::SetUp();
    GibSchiff(0, 0, 1);
    Spieler[0].Geld = 1000000;
    // The five goods a ship is built from, in amounts no order uses up, so that a refusal has
    // another cause.
    for (int g : {7, 8, 10, 12, 20}) {
      Stadt[London].Bestand[g] = 100000000;
    }
  }
  // The fleet's totals equal its usable ships.
  void PruefeFlotte(int p) {
    int32_t tonnage = 0;
    int anzahl = 0;
    for (const SchiffsDaten& s : Spieler[p].Schiffe) {
      // Use 3 means the ship lies in dock: it still fills its slot but adds neither tonnage nor to
      // the count.
      if (s.Typ != KeinSchiff && s.Verw != 3) {
        tonnage += s.Tonnage;
        ++anzahl;
      }
    }
    EXPECT_EQ(+Spieler[p].Gkap, tonnage);
    EXPECT_EQ(+Spieler[p].GRaum, tonnage);
    EXPECT_EQ(+Spieler[p].AktiveSchiffe, anzahl);
  }
};

TEST_F(Werft, TonnageGrowsWithTheYear) {
  // Growth is linear from 1558: type 6 has gained 42 sixtieths of 100000 by 1600, 150000 + 70000 =
  // 220000. An empty slot has no tonnage.
  struct Fall {
    int32_t jahr;
    int typ;
    int32_t tonnage;
  } faelle[] = {{1558, 0, 20000}, {1588, 0, 30000}, {1600, 6, 150000 + 42 * 100000 / 60}, {1558, KeinSchiff, 0}};
  for (const Fall& f : faelle) {
    SpielDatum.Jahr = f.jahr;
    EXPECT_EQ(TonnageImJahr(f.typ), f.tonnage);
  }
  EXPECT_EQ(Schiffstypwert(0), 50000);
  EXPECT_EQ(Schiffstypwert(6), 525000);
}

TEST_F(Werft, BuildTimeFromTownSizeAndShip) {
  // London, 80000: 80000 / 15 / (25 x 20000 / 10000) = 106; 365 / 106 x 3 + 75.
  EXPECT_EQ(BerechneBauzeit(London, 0), 84);
  // 100 / 15 is 6, which the ship's size divides down to 0; without the floor the next step would
  // divide by zero.
  Stadt[London].Einwohner = 100;  // too small a town divides by its floor of 1
  EXPECT_EQ(BerechneBauzeit(London, 6), 365 + 75);
}

TEST_F(Werft, YardTakesOrdersByItsTownsSize) {
  // The bounds are met from both sides: 35000 people allow one order, 35001 two, and the third
  // comes somewhere above 60000.
  struct Fall {
    int32_t einwohner;
    int auftraege;
  } faelle[] = {{80000, 3}, {60000, 2}, {35001, 2}, {35000, 1}, {30000, 1}};
  for (const Fall& f : faelle) {
    LeereWelt();
    Stadt[London].Einwohner = f.einwohner;
    // Four different players order, because a yard takes one order from each. At least the fourth
    // is turned away in each case, which is why the refusal is expected every time.
    for (int p = 0; p < 4; ++p) {
      Spieler[p].Geld = 10000000;
      ErteileBauauftrag(p, London, 0);
    }
    int belegt = 0;
    for (const SchiffsbauplatzSatz& platz : Schiffsbauplatz[London]) {
      belegt += platz.Tonnage > 0 ? 1 : 0;
    }
    EXPECT_EQ(belegt, f.auftraege) << f.einwohner;
    EXPECT_TRUE(attrappe::Enthaelt("Werft: WG0008"));
  }
}

TEST_F(Werft, OrderPaysAQuarterNowAndTheRestOnCollection) {
  for (int t : {Hamburg, London}) {
    LeereWelt();
    Spieler[0].Geld = 1000000;
    const int32_t preis = SchiffsbauPreis(t, 2);
    ErteileBauauftrag(0, t, 2);
    const SchiffsbauplatzSatz& platz = Schiffsbauplatz[t][0];
    // Both parts are cut to whole Pfund on their own, so together they may fall one short of the
    // price: 10001 gives 2500 and 7500.
    const int32_t anzahlung = static_cast<int32_t>(preis * 0.25);
    const int32_t rest = static_cast<int32_t>(preis * 0.75);
    EXPECT_EQ(+Spieler[0].Geld, 1000000 - anzahlung);
    EXPECT_EQ(+platz.Restschuld, rest);
    EXPECT_EQ(+platz.Bauzeit, BerechneBauzeit(t, 2));
    EXPECT_EQ(+platz.Abholfrist, +platz.Bauzeit);
    EXPECT_EQ(+Spieler[0].Handel, rest / 500);
    EXPECT_EQ(+Stadt[t].AnsehenStadt[0], rest / 500);
    // The size of the change is the same in both towns, but an order in Hamburg raises these
    // points and one in London lowers them.
    EXPECT_EQ(+Spieler[0].TarqPunkte, (t == Hamburg ? 1 : -1) * (rest / 10000));
  }
}

TEST_F(Werft, CollectingTheNewShipNeedsTheRestOfThePrice) {
  Spieler[0].Geld = 1000000;
  ErteileBauauftrag(0, London, 4);
  SchiffsbauplatzSatz& platz = Schiffsbauplatz[London][0];
  // One Pfund short must be refused without a ship appearing; the exact sum is enough and leaves
  // nothing.
  Spieler[0].Geld = platz.Restschuld - 1;
  UebernehmeNeubau(0, London, 0);
  EXPECT_EQ(attrappe::Protokoll.back(), "Werft: WG0010");
  EXPECT_EQ(+Spieler[0].Schiffe[1].Typ, KeinSchiff);
  Spieler[0].Geld = platz.Restschuld;
  // The build time has not run down here: this call looks at the debt, not at Bauzeit.
  UebernehmeNeubau(0, London, 0);
  const SchiffsDaten& neu = Spieler[0].Schiffe[1];
  EXPECT_EQ(+neu.Typ, 4);
  EXPECT_EQ(+neu.Tonnage, 110000);
  EXPECT_EQ(+neu.SZ, 100);
  EXPECT_EQ(+neu.Flo, 1);
  EXPECT_EQ(+neu.Heimatland, +Stadt[London].Land);
  EXPECT_STRNE(neu.Name, Spieler[0].Schiffe[0].Name);
  EXPECT_EQ(+Spieler[0].Geld, 0);
  // A collected order must free its place, or the yard would go on counting it.
  EXPECT_EQ(+platz.Typ, KeinSchiff);
  EXPECT_EQ(+platz.Tonnage, 0);
  PruefeFlotte(0);
}

TEST_F(Werft, AnOrderCountsWhileItIsBeingBuiltNotWhenItWaitsToBeCollected) {
  // Filled in by the call when an order is found; the return value says whether it may be used.
  int platz = -1;
  EXPECT_EQ(HatBauauftrag(0, London, platz), 0);
  ErteileBauauftrag(0, London, 4);
  EXPECT_EQ(HatBauauftrag(0, London, platz), 1);
  EXPECT_EQ(platz, 0);
  EXPECT_EQ(HatBauauftrag(1, London, platz), 0);  // another player's order
  Schiffsbauplatz[London][0].Bauzeit = 0;          // finished, not collected
  EXPECT_EQ(HatBauauftrag(0, London, platz), 0);
}

TEST_F(Werft, UncollectedShipIsLostWhenItsTimeRunsOutAndPauseFreezesTheYard) {
  SchiffsbauplatzSatz& platz = Schiffsbauplatz[London][0];
  // One day of building left and two for collection, for player 0 and a ship of type 3. Both
  // counters run side by side, so the collection period already shrinks while the ship is being
  // built.
  platz = {1, 2, 0, 3, 5000, 60000, {}};
  Stadt[London].Werftpause = 1;
  ZaehleBauplaetzeHerunter();
  EXPECT_EQ(+platz.Bauzeit, 1);
  Stadt[London].Werftpause = 0;
  ZaehleBauplaetzeHerunter();  // built; a day of the collection period gone
  EXPECT_EQ(+platz.Bauzeit, 0);
  EXPECT_EQ(+platz.Abholfrist, 1);
  EXPECT_EQ(+platz.Typ, 3);
  // The period reaches 0 with the ship finished but not fetched, and the place is cleared.
  ZaehleBauplaetzeHerunter();
  EXPECT_EQ(+platz.Typ, KeinSchiff);
  EXPECT_EQ(+platz.Tonnage, 0);
}

// One obstacle each: lage spoils the good starting position, meldung is how the last logged line
// must begin.
struct Schiffsablehnung {
  const char* name;
  void (*lage)();
  const char* meldung;
};

TEST_F(Werft, OrderCheckReportsTheLastReason) {
  const Schiffsablehnung faelle[] = {
      {"materials", [] { Stadt[London].Bestand[12] = 0; }, "Baumaterial: "},
      {"five ships", [] { for (int k = 1; k < 5; ++k) GibSchiff(0, k, 0); }, "Werft: WG0003"},
      {"ships in docks and on order count", [] {
         // Two ships of his own, one in dock and three on order make 6, although only two slots
         // are filled: what will come back to the fleet counts as well.
         GibSchiff(0, 1, 0);
         Werftdock[Hamburg][0].Besitzer = 0;
         Werftdock[Hamburg][0].Belegung = 0;
         for (int t = 3; t < 6; ++t) {
           Schiffsbauplatz[t][0].Besitzer = 0;
           Schiffsbauplatz[t][0].Typ = 1;
         }
       }, "Werft: WG0003"},
      {"all slots busy", [] { for (auto& p : Schiffsbauplatz[London]) p.Tonnage = 1, p.Besitzer = 3; }, "Werft: WG0003"},
      {"own order", [] { Schiffsbauplatz[London][2].Tonnage = 1; Schiffsbauplatz[London][2].Besitzer = 0; },
       "Werft: Auftrag 0"},
      {"no money", [] { Spieler[0].Geld = 10; }, "Werft: WG0005"},
  };
  for (const Schiffsablehnung& f : faelle) {
    SCOPED_TRACE(f.name);
    // Called again by hand, because one test runs through several cases and each obstacle must
    // stand alone.
    SetUp();
    f.lage();
    EXPECT_EQ(PruefeBaubedingungen(London, 0, 1), 2);
    ASSERT_FALSE(attrappe::Protokoll.empty());
    // rfind from position 0 can only match at the start, so 0 means that the line begins with the
    // expected text.
    EXPECT_EQ(attrappe::Protokoll.back().rfind(f.meldung, 0), 0u) << attrappe::Protokoll.back();
  }
  // The counter-check: with no obstacle the answer is 1 instead of 2 and nothing is reported.
  SetUp();
  EXPECT_EQ(PruefeBaubedingungen(London, 0, 1), 1);
  EXPECT_TRUE(attrappe::Protokoll.empty());
}

TEST_F(Werft, MissingMaterialsAreShownAsShortfalls) {
  for (int g : {7, 8, 10, 12, 20}) {
    Stadt[London].Bestand[g] = 1000;
  }
  PruefeBaubedingungen(London, 0, 0);
  // Type 0: value 50000, 40000 kg of good 7 and 2500 kg of the others; the
  // money shortfall is negative while the cash suffices.
  const int32_t viertel = static_cast<int32_t>(SchiffsbauPreis(London, 0) * 0.25);
  EXPECT_EQ(attrappe::Protokoll.back(),
            "Baumaterial: 39000 1500 1500 1500 1500 " + std::to_string(viertel - 1000000));
}

TEST_F(Werft, RepairCostIsAtLeastOneBelowFullCondition) {
  // Free materials would make a repair cost 0, so what remains is the minimum of 1; at condition
  // 100 even that is not charged.
  for (int g = 0; g < AnzahlWaren; ++g) {
    Stadt[London].Kaufpreis[g] = 0;
  }
  EXPECT_EQ(ReparaturkostenRumpf(London, 99, 0), 1);
  EXPECT_EQ(ReparaturkostenSegel(London, 50, 0), 1);
  EXPECT_EQ(ReparaturkostenRumpf(London, 100, 0), 0);
  Stadt[London].Kaufpreis[10] = 70;
  // 50000 x 50 / 1000 x 5 x 70 x 4 / 10000
  EXPECT_EQ(ReparaturkostenSegel(London, 50, 0), 350);
}

TEST_F(Werft, RepairCycleKeepsTheFleetsCapacity) {
  GibSchiff(0, 1, 3);
  SchiffsDaten& schiff = Spieler[0].Schiffe[1];
  schiff.SZ = 40;
  attrappe::Antworten = {0};  // the crew stays with the ship
  // A copy, because schiff refers to the live slot and its crew may change while the ship is in
  // dock.
  const int32_t matrosen = schiff.Matrosen;
  RepariereSchiff(London, 0, 40, 1, 0);
  // The condition is raised when the job is placed, not when it ends; the days in dock are what
  // the player waits for.
  EXPECT_EQ(+schiff.SZ, 100);
  EXPECT_EQ(+schiff.Verw, 3);
  EXPECT_EQ(+schiff.Flo, 0);
  EXPECT_EQ(+schiff.Liegeort, London);
  const WerftdockSatz& dock = Werftdock[London][0];
  EXPECT_EQ(+dock.Belegung, 3);
  EXPECT_EQ(+dock.Schiff, 1);
  EXPECT_EQ(+dock.Mannschaft, matrosen);
  EXPECT_EQ(+dock.SegelTage, 60 * 60000 / 100 / 1000);
  EXPECT_STREQ(dock.Schiffsname, schiff.Name);
  PruefeFlotte(0);
  // 60 points x 60000 / 100 / 1000 = 36 days for the sails.
  for (int tag = 0; tag < 36; ++tag) {
    ZaehleWerftdocksHerunter();
  }
  HoleSchiffAusDock(0, London, 0);
  EXPECT_EQ(+schiff.Verw, 0);
  EXPECT_EQ(+schiff.Flo, 1);
  EXPECT_EQ(+schiff.Matrosen, matrosen);
  EXPECT_EQ(+dock.Belegung, KeinSchiff);
  EXPECT_EQ(+dock.Schiff, -1);
  EXPECT_EQ(attrappe::Protokoll.back(), "Werft: Dock 2 0");
  // Tonnage and ship count left the totals on docking and must come back exactly once on leaving.
  PruefeFlotte(0);
}

TEST_F(Werft, CrewSentAshoreFreesTheirRoom) {
  GibSchiff(0, 1, 3);
  const int32_t fkap = Spieler[0].FKap;
  attrappe::Antworten = {1};
  RepariereSchiff(London, 0, 90, 1, 1);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Matrosen, 0);
  EXPECT_EQ(+Werftdock[London][0].Mannschaft, 0);
  // The docked ship takes its 60000 out of the free load, while its 24 sailors no longer need 200
  // each: 4800 comes back.
  EXPECT_EQ(+Spieler[0].FKap, fkap - 60000 + 200 * 24);
}

TEST_F(Werft, RepairMaterialsNeverTakeTheMarketBelowZero) {
  GibSchiff(0, 1, 6);
  Spieler[0].Schiffe[1].RZ = 10;
  // Far less than this large hull needs. The repair still goes through in full, taking what there
  // is and stopping at 0.
  Stadt[London].Bestand[7] = 500;
  Stadt[London].Bestand[20] = 0;
  RepariereSchiff(London, 0, 10, 1, 1);
  EXPECT_EQ(+Stadt[London].Bestand[7], 0);
  EXPECT_EQ(+Stadt[London].Bestand[20], 0);
  EXPECT_EQ(+Spieler[0].Schiffe[1].RZ, 100);
}

TEST_F(Werft, RepairWithoutAFreeDockChangesNothing) {
  // With each dock held by another player the repair must be refused before money, condition of
  // use or totals are touched.
  for (WerftdockSatz& dock : Werftdock[London]) {
    dock.Belegung = 2;
    dock.Besitzer = 3;
  }
  GibSchiff(0, 1, 3);
  const int32_t geld = Spieler[0].Geld;
  RepariereSchiff(London, 0, 40, 1, 0);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Verw, 0);
  EXPECT_EQ(+Spieler[0].Geld, geld);
  PruefeFlotte(0);
  EXPECT_EQ(MaxReparatur(London, 0, 1, 0), 0);
  EXPECT_EQ(attrappe::Protokoll.back(), "Werft: WG0008");
}

TEST_F(Werft, ShipLeftInTheDockIsForfeited) {
  GibSchiff(0, 1, 3);
  RepariereSchiff(London, 0, 99, 1, 1);
  WerftdockSatz& dock = Werftdock[London][0];
  // Set by hand to shorten the wait: the ship survives the first day, and on the second the period
  // has run out.
  dock.Abholfrist = 2;
  dock.RumpfTage = 1;
  ZaehleWerftdocksHerunter();
  EXPECT_EQ(+Spieler[0].Schiffe[1].Typ, 3);
  ZaehleWerftdocksHerunter();
  EXPECT_EQ(+Spieler[0].Schiffe[1].Typ, KeinSchiff);
  EXPECT_EQ(+dock.Belegung, KeinSchiff);
  // The ship already left the totals when it went into dock, so losing it must not subtract it a
  // second time.
  PruefeFlotte(0);
  // The countdown has ended the dock's use; this call then clears the remaining link to ship and
  // owner.
  RaeumeWerftdocksAuf();
  EXPECT_EQ(+dock.Schiff, -1);
  EXPECT_EQ(+dock.Besitzer, Niemand);
}

TEST_F(Werft, TakingOutOfAnEmptyDockDoesNothing) {
  HoleSchiffAusDock(0, London, 1);
  EXPECT_TRUE(attrappe::Protokoll.empty());
  PruefeFlotte(0);
}

TEST_F(Werft, MostRepairThePlayerCanPay) {
  GibSchiff(0, 1, 0);
  Spieler[0].Schiffe[1].RZ = 50;
  // Exactly the price of 30 points, from 70 to 100. The hull lacks 50, so it is the cash that sets
  // the limit. A repair kind that does not exist allows 0.
  Spieler[0].Geld = ReparaturkostenRumpf(London, 70, 0);
  EXPECT_EQ(MaxReparatur(London, 0, 1, 1), 30);
  EXPECT_EQ(MaxReparatur(London, 0, 1, 7), 0);
}

TEST_F(Werft, FixedYardJobTakesMaterialsMoneyAndTheShip) {
  GibSchiff(0, 1, 0);
  // 6 % of the tonnage of 20000 is 1200, here as units of 2420 kg.
  Stadt[London].Bestand[7] = 20000 * 6 / 100 * 2420;
  const int32_t geld = Spieler[0].Geld;
  ASSERT_EQ(PruefeDockauftrag(London, 0, 1), 1);
  StarteDockauftrag(London, 0, 1);
  EXPECT_EQ(+Spieler[0].Geld, geld - SchiffsbauPreis(London, 0) * 20 / 100);
  EXPECT_EQ(+Stadt[London].Bestand[7], 20000 * 6 / 100 * 2420 - 1200);
  EXPECT_EQ(+Werftdock[London][0].RumpfTage, 7);
  EXPECT_EQ(+Werftdock[London][0].AlteVerw, 1);
  PruefeFlotte(0);
  // The ship lies in dock now and cannot be given a second job.
  EXPECT_EQ(PruefeDockauftrag(London, 0, 1), 0);
}

// The fleet's room for the ship's load is asked of a ship in the fleet
// only: a docked ship is refused without telling the player his fleet is
// too full.
class Dockauftrag : public Werft {};

TEST_F(Dockauftrag, ADockedShipIsRefusedTheYardJobWithoutTheFleetsNotice) {
  GibSchiff(0, 1, 0);
  Spieler[0].FKap = 0;
  EXPECT_EQ(PruefeDockauftrag(London, 0, 1), 0);
  EXPECT_TRUE(attrappe::Enthaelt("Werft: WG0009"));
  // Places the job although the check has just refused it, to get the ship into dock.
  StarteDockauftrag(London, 0, 1);
  // Docking has changed the free load; it is set to 0 again so that the lack of room would still
  // be reported if the check asked for it.
  Spieler[0].FKap = 0;
  // Otherwise the notice from the first check would still be found.
  attrappe::Protokoll.clear();
  EXPECT_EQ(PruefeDockauftrag(London, 0, 1), 0);
  EXPECT_FALSE(attrappe::Enthaelt("Werft: WG0009"));
}

TEST_F(Werft, SaleValueFromMaterialPricesConditionAndType) {
  GibSchiff(0, 1, 2);
  // The mean of 60 and 81 is cut to 70.
  Spieler[0].Schiffe[1].SZ = 60;
  Spieler[0].Schiffe[1].RZ = 81;
  const StadtSatz& s = Stadt[London];
  // The weights add up to 100: 80 for good 7 and 5 for each of the four others. The product is
  // formed in 64 bits and divided last, so little is lost to rounding.
  const int64_t material = 80 * s.Kaufpreis[7] + 5 * (s.Kaufpreis[12] + s.Kaufpreis[20] + s.Kaufpreis[8] + s.Kaufpreis[10]);
  EXPECT_EQ(SchiffsVerkaufswert(London, 0, 1), material * (70 * 180000 / 1000) / 50000);
}

TEST_F(Werft, WeeklyWagesOnePfundASailorWhenTheCashReaches) {
  GibSchiff(1, 0, 1);
  GibSchiff(1, 1, 0);
  // Crews are 20 and 8, with 5 more in the dock: 33 in all, more than he has.
  Spieler[1].Geld = 25;
  Werftdock[Hamburg][1].Besitzer = 1;
  Werftdock[Hamburg][1].Belegung = 0;
  Werftdock[Hamburg][1].Mannschaft = 5;
  ZahleWochenkosten();
  // The dock's 5 first, then 20 for the first ship; the second's 8 remain.
  EXPECT_EQ(+Spieler[1].Geld, 0);
  Spieler[1].Geld = 30;
  ZahleWochenkosten();
  // The 5 left do not cover the second ship's 8, so nothing is taken: a crew is paid in full or
  // not at all, and cash does not go below zero.
  EXPECT_EQ(+Spieler[1].Geld, 30 - 5 - 20);
}

}  // namespace
