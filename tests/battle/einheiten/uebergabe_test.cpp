/*
 * Follows a fleet into the battle and back. UebertrageFlotte copies the player's ships, captains,
 * money and cargo into Schlachttabelle and SpielerSeite; UebernehmeSchiffErgebnis puts a ship's
 * result from SchiffErgebnis into its table entry, and SchreibeFlotteZurueck carries the table
 * back into Spieler and closes the gaps in the fleet. All of this goes through shared globals, so
 * the calls must come in that order, with ErgebnisZaehler set before results are taken. Some tests
 * skip the results and edit table entries between the two copies. The last ones check randomly
 * made enemy ships and the emptying of an entry.
 */
#include "battle/uebergabe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "schlachtwelt.h"

namespace {

// The battle took a ship back: its result as the battle module hands it.
void SchiffZurueck(int i, int32_t rumpf, int32_t takelage, int32_t kanonenA, int32_t kugeln, int32_t flotte = 0,
                   int8_t typ = 1) {
  // Cleared first, so that no field from an earlier result stays behind. The three hand weapons
  // get different numbers so that a swap shows.
  SchiffErgebnis = {};
  SchiffErgebnis.Nummer = i;
  SchiffErgebnis.Flotte = flotte;
  SchiffErgebnis.Typ = typ;
  SchiffErgebnis.Rumpf = rumpf;
  SchiffErgebnis.Takelage = takelage;
  SchiffErgebnis.KanonenA = kanonenA;
  SchiffErgebnis.KanonenB = 1;
  SchiffErgebnis.Kugeln = kugeln;
  SchiffErgebnis.Handwaffen1 = 7;
  SchiffErgebnis.Handwaffen2 = 8;
  SchiffErgebnis.Handwaffen3 = 9;
  SchiffErgebnis.Ersatzkapitaene = 2;
}

TEST(Uebergabe, ShipRoundTripThroughTableRecordAndResult) {
  LeereSchlachtwelt();
  SchiffsDaten& s = GibSchiff(0, 0, 2, 40, 6, 4, 30);
  s.Fla = 1;
  s.RZ = 57;
  s.Seemeilen = 321;
  s.Heimatland = 4;
  // The hand weapons change places on the way: slot 5 goes to Handwaffen1, slot 3 to Handwaffen2
  // and slot 4 to Handwaffen3. Three different amounts make a wrong pairing visible, and the
  // results 7, 8 and 9 must return to slots 5, 3 and 4.
  s.Ausruestung[3] = 11;  // goods 26
  s.Ausruestung[4] = 12;  // goods 25
  s.Ausruestung[5] = 13;  // goods 27
  UebertrageFlotte(0);
  const SchlachtEintrag& e = Schlachttabelle[0];
  EXPECT_EQ(e.Typ, 2);
  EXPECT_EQ(e.Rumpf, 57);
  EXPECT_EQ(e.Takelage, 90);
  EXPECT_EQ(e.KanonenA, 6);
  EXPECT_EQ(e.KanonenB, 4);
  EXPECT_EQ(e.Kugeln, 30);
  EXPECT_EQ(e.Handwaffen1, 13);
  EXPECT_EQ(e.Handwaffen2, 11);
  EXPECT_EQ(e.Handwaffen3, 12);
  EXPECT_EQ(e.Moral, 70);
  EXPECT_STREQ(e.Name, "Schiff0");

  FuelleSpielerSchiffDaten(0);
  const SchlachtSchiffDatenSatz& d = SchlachtSchiffDaten;
  EXPECT_EQ(d.Nummer, 0);
  EXPECT_EQ(d.Flotte, FlotteSpieler1);
  EXPECT_EQ(d.Kriegsausruestung, 1);
  EXPECT_EQ(d.Mannschaftsfaktor, 1);  // voyage state 2
  EXPECT_EQ(d.Rumpf, 57);
  EXPECT_EQ(d.Mannschaft, 40);
  EXPECT_EQ(d.Tonnage, 60000);
  EXPECT_EQ(d.ZustandA, 0);
  EXPECT_EQ(d.ZustandB, 0);
  EXPECT_STREQ(d.Besitzer, "Drake");

  // The number of results that may still be taken; at 0 UebernehmeSchiffErgebnis ignores the
  // result, so it has to be set first.
  ErgebnisZaehler = AnzahlSchlachtEintraege;
  SchiffZurueck(0, 31, 44, 5, 12);
  SchiffErgebnis.KanonenB = -1;  // a negative count is not taken back
  UebernehmeSchiffErgebnis(0, 0);
  SchreibeFlotteZurueck(0);
  const SchiffsDaten& nachher = Spieler[0].Schiffe[0];
  EXPECT_EQ(+nachher.RZ, 31);
  EXPECT_EQ(+nachher.SZ, 44);
  EXPECT_EQ(+nachher.Ausruestung[1], 5);
  EXPECT_EQ(+nachher.Ausruestung[0], 4);
  EXPECT_EQ(+nachher.Ausruestung[2], 12);
  EXPECT_EQ(+nachher.Ausruestung[5], 7);
  EXPECT_EQ(+nachher.Ausruestung[3], 8);
  EXPECT_EQ(+nachher.Ausruestung[4], 9);
  EXPECT_EQ(+nachher.Matrosen, 40) << "crew losses are not taken back";
  EXPECT_EQ(+nachher.Seemeilen, 321);
  EXPECT_EQ(+nachher.Heimatland, 4);
  EXPECT_EQ(+nachher.Fla, 1);
  EXPECT_EQ(+nachher.Gefechtswert, 60000);
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 1);
  EXPECT_EQ(+Spieler[0].Gkap, 60000);
}

TEST(Uebergabe, DockedShipKeepsItsSlotAndNeverEntersTheTable) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 0, 10);
  GibSchiff(0, 1, 1, 25);
  GibSchiff(0, 2, 2, 30).Fla = 1;
  GibSchiff(0, 3, 3, 30, 0, 0, 0, 3);
  GibSchiff(0, 4, 4, 50);
  UebertrageFlotte(0);
  for (int i : {0, 1, 2, 4}) EXPECT_TRUE(Kampfbereit(Schlachttabelle[i])) << i;
  // The entry shows no ship but has Zustand 3, unlike one emptied by the battle, and the
  // write-back leaves its slot alone.
  EXPECT_EQ(Schlachttabelle[3].Typ, KeinSchiff);
  EXPECT_EQ(Schlachttabelle[3].Zustand, 3);
  for (int i = 5; i < 10; ++i) EXPECT_EQ(Schlachttabelle[i].Typ, KeinSchiff);
  SchreibeFlotteZurueck(0);
  const int8_t typen[5] = {0, 1, 2, 3, 4};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(+Spieler[0].Schiffe[k].Typ, typen[k]) << k;
  EXPECT_EQ(+Spieler[0].Schiffe[3].Verw, 3);
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 4);
}

TEST(Uebergabe, SunkShipLeavesItsSlotAndTheFleetCloses) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 0, 10).Fla = 1;
  GibSchiff(0, 1, 1, 25);
  GibSchiff(0, 2, 3, 30, 0, 0, 0, 3);
  GibSchiff(0, 3, 2, 30);
  UebertrageFlotte(0);
  // Slot 1 falls free and slot 2 is docked and may not move, so the ship of slot 3 jumps over it
  // into slot 1 and leaves slot 3 empty. An emptied slot gets RZ 100, not 0.
  Schlachttabelle[1].Typ = KeinSchiff;  // the battle did not find it
  SchreibeFlotteZurueck(0);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Typ, 0);
  EXPECT_EQ(+Spieler[0].Schiffe[1].Typ, 2) << "slot 3's ship moves up";
  EXPECT_STREQ(Spieler[0].Schiffe[1].Name, "Schiff3");
  EXPECT_EQ(+Spieler[0].Schiffe[2].Verw, 3) << "the docked ship stays";
  EXPECT_EQ(+Spieler[0].Schiffe[3].Typ, KeinSchiff);
  EXPECT_EQ(+Spieler[0].Schiffe[3].RZ, 100);
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 2);
}

// Two docked ships in a row behind a ship lost in the battle: the ships
// behind them move up past both, and both keep their slots.
TEST(Dockreihe, TwoDockedShipsInARowKeepTheirSlotsWhenTheFleetCloses) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 1, 25).Fla = 1;
  GibSchiff(0, 1, 2, 30, 0, 0, 0, 3);
  GibSchiff(0, 2, 3, 30, 0, 0, 0, 3);
  GibSchiff(0, 3, 0, 10);
  GibSchiff(0, 4, 4, 50);
  UebertrageFlotte(0);
  Schlachttabelle[0].Typ = KeinSchiff;  // the battle did not find it
  SchreibeFlotteZurueck(0);
  // Slot 0 is free: Schiff3 moves there past slots 1 and 2, Schiff4 then takes slot 3, and slot 4
  // ends empty. The sailing ships keep their order among themselves.
  const char* const namen[4] = {"Schiff3", "Schiff1", "Schiff2", "Schiff4"};
  const int8_t typen[5] = {0, 2, 3, 4, KeinSchiff};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(+Spieler[0].Schiffe[k].Typ, typen[k]) << k;
  for (int k = 0; k < 4; ++k) EXPECT_STREQ(Spieler[0].Schiffe[k].Name, namen[k]) << k;
  for (int k : {1, 2}) EXPECT_EQ(+Spieler[0].Schiffe[k].Verw, 3) << k;
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 2);
}

TEST(Uebergabe, CaptainsCommandShipsAndComeBack) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 1, 25).Fla = 1;
  GibSchiff(0, 1, 1, 25);
  GibSchiff(0, 2, 1, 25);
  Spieler[0].Kapitaene = 3;
  UebertrageFlotte(0);
  // Two of the 3 captains command the ships beside the flagship and one is left, which the
  // flagship's entry carries as a spare. After the write-back they are together again: 1 + 2 = 3.
  EXPECT_EQ(+Spieler[0].Kapitaene, 1);
  EXPECT_EQ(Schlachttabelle[0].Ersatzkapitaene, 1);
  EXPECT_EQ(Schlachttabelle[1].Ersatzkapitaene, 0);
  SchreibeFlotteZurueck(0);
  EXPECT_EQ(+Spieler[0].Kapitaene, 3);
}

TEST(Uebergabe, CaptainCountIsClampedAfterTheBattle) {
  struct Fall {
    int32_t kapitaene;
    int schiffe;
    int32_t erwartet;
  };
  // At most 4, then at least one for every ship but the flagship.
  const Fall faelle[] = {{6, 1, 4}, {0, 3, 2}, {0, 1, 0}, {2, 2, 2}};
  // 6 captains are cut to 4, none with three ships become 2, and none with a single ship stay
  // none, as the flagship needs no captain.
  for (const Fall& f : faelle) {
    LeereSchlachtwelt();
    for (int k = 0; k < f.schiffe; ++k) GibSchiff(0, k, 0, 10).Fla = k == 0 ? 1 : 0;
    Spieler[0].Kapitaene = f.kapitaene;
    UebertrageFlotte(0);
    SchreibeFlotteZurueck(0);
    EXPECT_EQ(+Spieler[0].Kapitaene, f.erwartet) << f.kapitaene << " " << f.schiffe;
  }
}

TEST(Uebergabe, FreeCaptainsLessDocksAndShipsBeingBuilt) {
  LeereSchlachtwelt();
  Spieler[0].Kapitaene = 4;
  GibSchiff(0, 0, 0, 10, 0, 0, 0, 3);
  Schiffsbauplatz[5][2] = {};
  Schiffsbauplatz[5][2].Besitzer = 0;
  Schiffsbauplatz[5][2].Typ = 2;
  Schiffsbauplatz[5][2].Bauzeit = 9;
  Schiffsbauplatz[6][0].Besitzer = 0;
  Schiffsbauplatz[6][0].Typ = 2;  // finished: no captain bound
  EXPECT_EQ(FreieKapitaene(0), 2);
  Spieler[0].Kapitaene = 1;
  // The docked ship and the one being built bind a captain each, so 4 leave 2. With one captain
  // the difference would be -1, and 0 is returned.
  EXPECT_EQ(FreieKapitaene(0), 0);
}

TEST(Uebergabe, BattleModeFollowsTheOptionsSwitch) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 0, 10);
  const std::pair<int32_t, int32_t> faelle[] = {{0, SchlachtBerechnet}, {1, SchlachtEchtzeit}, {7, SchlachtEchtzeit}};
  for (auto [schalter, modus] : faelle) {
    QuestZustand.Schlachtschalter = schalter;
    UebertrageFlotte(0);
    EXPECT_EQ(Schlachtmodus, modus) << schalter;
  }
}

TEST(Uebergabe, SideDataRenownOnlyUnderWayAndCargoInWholeUnits) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 4, 50);
  Stadt[3].Bekanntheit[0] = 140;
  Spieler[0].Geld = 5000;
  Spieler[0].Ladung[1] = 3 * Ware[1].Gewicht + 5;
  UebertrageFlotte(0);
  EXPECT_EQ(SpielerSeite.Bekanntheit, 140);
  EXPECT_EQ(SpielerSeite.Geld, 5000);
  // Spieler keeps the hold by weight, SpielerSeite by whole units. The division drops the extra 5,
  // and the way back multiplies 3 by the unit weight, so the remainder is gone.
  EXPECT_EQ(SpielerSeite.Ladung[1], 3);
  SchreibeFlotteZurueck(0);
  EXPECT_EQ(+Spieler[0].Ladung[1], 3 * Ware[1].Gewicht) << "the odd kilograms are lost";
  Spieler[0].Zustand = 0;
  UebertrageFlotte(0);
  EXPECT_EQ(SpielerSeite.Bekanntheit, 0);
}

TEST(Uebergabe, SeizedEnemyShipJoinsTheFleetWithPrizeMarkAndCargo) {
  for (unsigned saat = 1; saat <= 20; ++saat) {
    LeereSchlachtwelt(saat);
    GibSchiff(0, 0, 2, 40).Fla = 1;
    SchlachtVorgaben.Feindland = 6;
    UebertrageFlotte(0);
    LeereFreieSchlachtEintraege();
    // Named only after the free entries were emptied, since emptying an entry also clears its
    // name.
    std::snprintf(Schlachttabelle[6].Name, sizeof Schlachttabelle[6].Name, "Seeteufel");
    ErgebnisZaehler = AnzahlSchlachtEintraege;
    SchiffZurueck(6, 55, 66, 3, 9, 0, 4);
    UebernehmeSchiffErgebnis(6, 1);
    const SchlachtEintrag& e = Schlachttabelle[6];
    ASSERT_EQ(e.Typ, 4);
    EXPECT_EQ(e.Rumpf, 55);
    EXPECT_EQ(e.Kampfmarke, 2);
    EXPECT_EQ(e.Ersatzkapitaene, 1);
    EXPECT_EQ(e.Mannschaft, 44);
    EXPECT_EQ(e.Heimatland, 6);
    EXPECT_GE(e.Tonnage, 110000);
    EXPECT_LE(e.Tonnage, 120000);
    // The result brought 3 guns, yet at most 2 may be left: the hull is taken from the result, the
    // armament is not. Tonnage varies within its limits, hence the 20 seeds.
    EXPECT_LE(e.KanonenA, 2);
    EXPECT_LE(e.Kugeln, 10);
    SchreibeFlotteZurueck(0);
    const SchiffsDaten& neu = Spieler[0].Schiffe[1];
    EXPECT_EQ(+neu.Typ, 4);
    EXPECT_STREQ(neu.Name, "Seeteufel");
    EXPECT_EQ(+neu.Kampfmarke, 2);
    EXPECT_EQ(+Spieler[0].AktiveSchiffe, 2);
    int32_t einheiten = 0;
    for (int g = 0; g < AnzahlWaren; ++g) einheiten += SpielerSeite.Beute[g];
    // The cargo is random and may be nothing, so only the link is checked: the booty value is
    // above 0 exactly when some goods were found.
    EXPECT_EQ(Spieler[0].Beutewert > 0, einheiten > 0) << saat;
  }
}

TEST(Uebergabe, SeizedShipWithoutNameIsTheBootyShip) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 2, 40).Fla = 1;
  UebertrageFlotte(0);
  LeereFreieSchlachtEintraege();
  ErgebnisZaehler = 1;
  SchiffZurueck(7, 50, 50, 0, 0, 0, 0);
  UebernehmeSchiffErgebnis(7, 1);
  EXPECT_STREQ(Schlachttabelle[7].Name, "Prise");
  EXPECT_EQ(ErgebnisZaehler, 0);
  SchiffZurueck(8, 50, 50, 0, 0, 0, 0);
  UebernehmeSchiffErgebnis(8, 1);
  EXPECT_EQ(Schlachttabelle[8].Typ, KeinSchiff) << "no more than ten results are taken back";
}

TEST(Uebergabe, ResultTypeOutsideTheTypesLeavesTheEntryEmpty) {
  LeereSchlachtwelt();
  UebertrageFlotte(0);
  LeereFreieSchlachtEintraege();
  ErgebnisZaehler = 10;
  SchiffZurueck(5, 50, 50, 0, 0, 0, 9);
  UebernehmeSchiffErgebnis(5, 1);
  EXPECT_EQ(Schlachttabelle[5].Typ, KeinSchiff);
  EXPECT_EQ(SpielerSeite.Beute[0] + SpielerSeite.Beute[29], 0);
}

// A taken ship of no type still makes its ten cargo draws, a good and an
// amount each; with no tonnage they find nothing. The draw after it is
// then the one after its eight figures and those twenty.
TEST(Beutezuege, AResultOfNoTypeStillMakesTheTenCargoDraws) {
  LeereSchlachtwelt();
  UebertrageFlotte(0);
  LeereFreieSchlachtEintraege();
  ErgebnisZaehler = 10;
  SchiffZurueck(5, 50, 50, 0, 0, 0, 9);
  // Seeded right before the call, so that draws made during set-up do not count. The same seed
  // followed by 28 draws must then stand at the same place; one draw more or fewer would shift
  // every later random event.
  host::srand(77);
  UebernehmeSchiffErgebnis(5, 1);
  const int danach = host::rand();
  host::srand(77);
  for (int zug = 0; zug < 8 + 2 * 10; ++zug) host::rand();
  EXPECT_EQ(danach, host::rand());
  for (int g = 0; g < AnzahlWaren; ++g) EXPECT_EQ(SpielerSeite.Beute[g], 0) << g;
}

TEST(Uebergabe, TakenShipsBeyondTheFreeSlotsAreNotCounted) {
  LeereSchlachtwelt();
  for (int k = 0; k < 4; ++k) GibSchiff(0, k, 0, 10).Fla = k == 0 ? 1 : 0;
  UebertrageFlotte(0);
  for (int i = 5; i < 8; ++i) {
    Schlachttabelle[i].Typ = 1;
    Schlachttabelle[i].Zustand = 0;
    Schlachttabelle[i].Tonnage = 50000;
    std::snprintf(Schlachttabelle[i].Name, sizeof Schlachttabelle[i].Name, "Prise%d", i);
  }
  SchreibeFlotteZurueck(0);
  // The fleet has five slots and four are taken, so of the three prizes only entry 5 finds room.
  // Entries 6 and 7 must add neither to the ship count nor to the capacity: 4 * 20000 + 50000 =
  // 130000.
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 5);
  EXPECT_EQ(+Spieler[0].Gkap, 4 * 20000 + 50000);
  EXPECT_STREQ(Spieler[0].Schiffe[4].Name, "Prise5");
}

TEST(Uebergabe, BootyCountsOnlyUnderThePirateFlag) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 4, 44).Fla = 1;
  Spieler[0].Beutewert = 100;
  UebertrageFlotte(0);
  SpielerSeite.Beute[3] = 2;
  SchreibeFlotteZurueck(0);
  EXPECT_EQ(+Spieler[0].Beutewert, 100 + 2 * Warengrundpreis[3]);
  EXPECT_EQ(+Spieler[0].Ladung[3], 2 * Ware[3].Gewicht);
  // In this voyage state the value is not merely left alone but set back to 0, here from 100 + 2 *
  // Warengrundpreis[3].
  Spieler[0].Zustand = 1;
  UebertrageFlotte(0);
  SchreibeFlotteZurueck(0);
  EXPECT_EQ(+Spieler[0].Beutewert, 0);
}

// The write-back returns true only when there is cargo, a ship was lost or won, and a ship is left
// to carry it. The last row, with -2 for both ships sunk, covers the missing carrier.
TEST(Uebergabe, CargoIsReloadedOnlyWhenTheFleetChanged) {
  struct Fall {
    const char* wie;
    bool ladung;
    int versenkt;      // entry emptied by the battle, -1 none
    bool umbenannt;    // a taken ship in entry 5
    bool erwartet;
  };
  const Fall faelle[] = {
      {"unchanged", true, -1, false, false},   {"a ship sunk", true, 1, false, true},
      {"a ship taken", true, -1, true, true},   {"no cargo", false, 1, false, false},
      {"every ship sunk", true, -2, false, false},
  };
  for (const Fall& f : faelle) {
    LeereSchlachtwelt();
    GibSchiff(0, 0, 1, 20).Fla = 1;
    GibSchiff(0, 1, 1, 20);
    if (f.ladung) Spieler[0].Ladung[0] = 5 * Ware[0].Gewicht;
    UebertrageFlotte(0);
    if (f.versenkt >= 0) Schlachttabelle[f.versenkt].Typ = KeinSchiff;
    if (f.versenkt == -2) Schlachttabelle[0].Typ = Schlachttabelle[1].Typ = KeinSchiff;
    if (f.umbenannt) {
      Schlachttabelle[5].Typ = 2;
      Schlachttabelle[5].Zustand = 0;
    }
    EXPECT_EQ(SchreibeFlotteZurueck(0), f.erwartet) << f.wie;
  }
}

TEST(Uebergabe, TheLoadIsRecomputedAfterTheWriteBack) {
  LeereSchlachtwelt();
  GibSchiff(0, 0, 1, 20).Fla = 1;
  // Set to 0 so that the expected figure must come from a new computation: 50000 capacity less 20
  // sailors at 200 each, which is 46000.
  Spieler[0].FKap = 0;
  UebertrageFlotte(0);
  UebernehmeSchlachtErgebnis(0);
  EXPECT_EQ(+Spieler[0].FKap, 50000 - 20 * 200);
}

TEST(Feindschiff, TemplateAndRecordOfARandomEnemy) {
  for (unsigned saat = 1; saat <= 30; ++saat) {
    LeereSchlachtwelt(saat);
    FuelleFeindSchiffDaten(7);
    const SchlachtSchiffDatenSatz& d = SchlachtSchiffDaten;
    const SchlachtEintrag& e = FeindVorlage.Schiff;
    ASSERT_GE(e.Typ, 0);
    ASSERT_LE(e.Typ, 6);
    EXPECT_EQ(d.Nummer, 7);
    EXPECT_EQ(d.Flotte, FlotteComputer);
    EXPECT_STREQ(d.Besitzer, "Feind");
    EXPECT_EQ(d.Geld, 10000);
    EXPECT_EQ(d.Tonnage, Schiffstyp[e.Typ].Tonnage1558);
    EXPECT_EQ(d.Mannschaft, 30);
    EXPECT_EQ(d.Moral, 90);
    EXPECT_EQ(d.KanonenA + d.KanonenB, 4);
    EXPECT_EQ(d.Kugeln, 20);
    EXPECT_EQ(d.Kriegsausruestung, 0);
    EXPECT_EQ(d.Konstante, 2);
    // With position 0, rfind matches only at the start, so this tests the prefix and lets the rest
    // of the name vary.
    EXPECT_EQ(std::string(d.Name).rfind("Piratenschiff", 0), 0u);
    EXPECT_EQ(std::string(SchlachtVorgaben.Feindkapitaen).rfind("Kapitaen", 0), 0u);
  }
}

// The type is the game's Zufall (6) drawn after the two captain names: the
// Galeone only for the highest draw.
TEST(Feindschiff, TheTypeIsTheThirdDrawOfZufallSix) {
  int galeonen = 0;
  for (unsigned saat = 1; saat <= 200; ++saat) {
    LeereSchlachtwelt(saat);
    host::srand(saat);
    host::rand();
    host::rand();
    // A draw of 32766 still gives 5 after the division, so 6 comes only from 32767, which none of
    // the 200 seeds yields here. The seed is then set again so that ErzeugeFeindSchiff starts from
    // the same sequence.
    const int erwartet = static_cast<int>(static_cast<int64_t>(host::rand()) * 6 / 32767);
    host::srand(saat);
    ErzeugeFeindSchiff();
    ASSERT_EQ(FeindVorlage.Schiff.Typ, erwartet) << saat;
    galeonen += FeindVorlage.Schiff.Typ == 6 ? 1 : 0;
  }
  EXPECT_EQ(galeonen, 0);
}

TEST(Feindschiff, LongNamesAreCutToTheirFields) {
  LeereSchlachtwelt();
  // Any of the 20 names may be drawn, so all are made too long.
  for (int k = 0; k < 20; ++k) std::memset(Texttabelle.Lauf.Piratenschiffsname[k], 'x', 39);
  FuelleFeindSchiffDaten(5);
  EXPECT_EQ(std::strlen(SchlachtSchiffDaten.Name), sizeof SchlachtSchiffDaten.Name - 1);
}

TEST(Schlachttabelle, EmptyingKeepsHomeLandAndPrizeMark) {
  SchlachtEintrag e{};
  e.Typ = 3;
  e.Mannschaft = 40;
  e.Heimatland = 5;
  e.Kampfmarke = 2;
  std::snprintf(e.Name, sizeof e.Name, "Alte");
  // Home land and prize mark outlive the ship, so whoever fills the entry again has to set both.
  LeereSchlachtEintrag(e, 0);
  EXPECT_EQ(e.Typ, KeinSchiff);
  EXPECT_EQ(e.Mannschaft, 0);
  EXPECT_STREQ(e.Name, "");
  EXPECT_EQ(e.Heimatland, 5);
  EXPECT_EQ(e.Kampfmarke, 2);
}

}  // namespace
