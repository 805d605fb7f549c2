#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "oberflaeche/werftmeldungen.h"
#include "regeln/schiffe.h"
#include "town/orte.h"
#include "town/panels/schiffshandel.h"
#include "town/panels/werftarbeit.h"
#include "town/panels/werftneubau.h"
#include "town/panels/werftpanel.h"
#include "town/werft.h"
#include "town/welt_fixture.h"

namespace {

constexpr int Hamburg = 0;

TEST(Werftmeldungen, MissingMaterialsInWholeUnitsPlusOne) {
  LeereWelt();
  const int32_t kg = Ware[8].Gewicht;  // 150 kg a unit
  // Whole units plus one; less than a unit counts as one before adding.
  const std::pair<int32_t, int32_t> faelle[] = {{1, 2}, {kg - 1, 2}, {kg, 2}, {kg + 1, 2}, {2 * kg + kg / 2, 3}, {0, 0}, {-5, 0}};
  for (auto [fehlt, einheiten] : faelle) EXPECT_EQ(FehlendeEinheiten(8, fehlt), einheiten) << fehlt;
}

TEST(Werftneubau, TypesInTheOrderOneToSixThenZeroAsTheYearsAllow) {
  EXPECT_EQ(NaechsterBautyp(Hamburg, -1, 1558), 1);
  EXPECT_EQ(NaechsterBautyp(Hamburg, 1, 1558), 3);
  EXPECT_EQ(NaechsterBautyp(Hamburg, 3, 1558), 0);  // type 0 comes last
  EXPECT_EQ(NaechsterBautyp(Hamburg, 0, 1558), 1);
  EXPECT_EQ(NaechsterBautyp(Hamburg, 3, 1568), 4);  // from its first year on
  EXPECT_EQ(NaechsterBautyp(Piratennest, -1, 1558), 0);
  EXPECT_EQ(NaechsterBautyp(Piratennest, 0, 1580), 0);  // a single type: no change
  for (int t = 0; t < AnzahlStaedte; ++t) EXPECT_GE(NaechsterBautyp(t, -1, 1558), 0) << t;
  EXPECT_FALSE(BautTyp(Hamburg, 5, 1590));
  EXPECT_FALSE(BautTyp(99, 0, 1590));
}

TEST(Werftneubau, APlayerWithoutShipsWaitsForHisLongestOrder) {
  LeereWelt(0, Hamburg);
  for (auto& platz : Schiffsbauplatz[Hamburg]) platz.Besitzer = Niemand;
  for (auto& dock : Werftdock[Hamburg]) dock = {0, 0, 0, Niemand, -1, KeinSchiff, 0, 0, -1, {}, 0, 0};
  Schiffsbauplatz[Hamburg][0].Besitzer = 0;
  Schiffsbauplatz[Hamburg][0].Bauzeit = 40;
  Schiffsbauplatz[Hamburg][3].Besitzer = 0;
  Schiffsbauplatz[Hamburg][3].Bauzeit = 60;
  Schiffsbauplatz[Hamburg][4].Besitzer = 1;
  Schiffsbauplatz[Hamburg][4].Bauzeit = 90;
  Spieler[0].AktiveSchiffe = 1;
  WarteAufNeubau(0, Hamburg);
  EXPECT_EQ(+Spieler[0].Reedezeit[Hamburg], 0);
  Spieler[0].AktiveSchiffe = 0;
  WarteAufNeubau(0, Hamburg);
  EXPECT_EQ(+Spieler[0].Reedezeit[Hamburg], 60);
  // A ship of his in one of the town's repair docks: no waiting for the order.
  Spieler[0].Reedezeit[Hamburg] = 0;
  Werftdock[Hamburg][1].Besitzer = 0;
  Werftdock[Hamburg][1].Belegung = 1;
  Werftdock[Hamburg][1].RumpfTage = 5;
  WarteAufNeubau(0, Hamburg);
  EXPECT_EQ(+Spieler[0].Reedezeit[Hamburg], 0);
}

TEST(Werftarbeit, SliderPercentAndDays) {
  const std::tuple<int32_t, int, int32_t> faelle[] = {
      {40, 10, 0}, {40, 23, 0}, {40, 24, 0}, {40, 320, 20}, {40, 616, 40}, {40, 639, 40}, {-3, 639, 0}, {-3, 10, 0}};
  for (auto [maximum, x, p] : faelle) EXPECT_EQ(ReparaturProzentBeiMaus(maximum, x), p) << maximum << " " << x;
  EXPECT_EQ(Reparaturtage(200000, 10), 20);
  EXPECT_EQ(Reparaturtage(5000, 10), 1);
  EXPECT_EQ(Reparaturtage(5000, 0), 0);
}

TEST(Werftarbeit, RemainingDockDaysOfThePlayersShipsInTheTown) {
  LeereWelt(0, Hamburg);
  for (auto& dock : Werftdock[Hamburg]) dock = {0, 0, 0, Niemand, -1, KeinSchiff, 0, 0, -1, {}, 0, 0};
  EXPECT_EQ(RestlicheDocktage(0, Hamburg), 0);
  GibSchiff(0, 1, 1, 0, 3);
  GibSchiff(0, 2, 1, 0, 3);
  Werftdock[Hamburg][0] = {12, 0, 100, 0, 1, 1, 0, 0, 0, {}, 0, 0};
  Werftdock[Hamburg][2] = {30, 8, 100, 0, 2, 1, 0, 0, 0, {}, 0, 0};
  // The smallest hull days (12) and sails days (0), the larger of them.
  EXPECT_EQ(RestlicheDocktage(0, Hamburg), 12);
  Werftdock[Hamburg][0].Abholfrist = 0;  // no longer waiting in the dock
  EXPECT_EQ(RestlicheDocktage(0, Hamburg), 30);
  Werftdock[Hamburg][2].RumpfTage = 250;
  EXPECT_EQ(RestlicheDocktage(0, Hamburg), 100);
}

TEST(Werftarbeit, AStoppedScriptBlocksTheYardForAPlayerWithOneShip) {
  LeereWelt();
  Spieler[0].AktiveSchiffe = 1;
  EXPECT_FALSE(WerftGesperrt(0));
  QuestZustand.Fortsetzen = 1;
  QuestZustand.Questspieler = 0;
  EXPECT_TRUE(WerftGesperrt(0));
  Spieler[0].AktiveSchiffe = 2;
  EXPECT_FALSE(WerftGesperrt(0));
  Spieler[0].AktiveSchiffe = 1;
  QuestZustand.Questspieler = 1;
  EXPECT_FALSE(WerftGesperrt(0));
}

// A town where a ship of type 0 costs 30000 to build, with a player of two
// ships of type 0 (20 t each) in it.
void Werftstadt() {
  LeereWelt(0, Hamburg);
  SpielDatum.Jahr = 1558;
  Stadt[Hamburg].Kaufpreis[5] = 500;
  Stadt[Hamburg].Land = 2;
  for (auto& a : Stadt[Hamburg].Schiffsverkauf) a = {0, 0, 0, KeinSchiff, 0, Niemand, 0, 0};
  SpielerSatz& s = Spieler[0];
  for (int k = 0; k < 2; ++k) {
    GibSchiff(0, k, 0, 8);
    s.Schiffe[k].Tonnage = 20000;
    s.Schiffe[k].SZ = 80;
    s.Schiffe[k].RZ = 50;
  }
  s.AktiveSchiffe = 2;
  s.Gkap = s.GRaum = s.FKap = s.FRaum = 40000;
  s.Geld = 50000;
}

TEST(Schiffshandel, TheAskingPriceFollowsTheHull) {
  Werftstadt();
  ASSERT_EQ(SchiffsbauPreis(Hamburg, 0), 30000);
  EXPECT_EQ(Angebotspreis(Hamburg, 0, 0), 12000);
  Spieler[0].Schiffe[0].RZ = 100;
  EXPECT_EQ(Angebotspreis(Hamburg, 0, 0), 24000);
}

TEST(Schiffshandel, TheFleetMustCarryItsLoadWithoutTheShip) {
  Werftstadt();
  SpielerSatz& s = Spieler[0];
  s.FKap = 20000 - 8 * 200;  // the crew's weight comes back with the ship
  EXPECT_TRUE(FlotteTraegtOhne(0, 0));
  s.FKap = s.FKap - 1;
  EXPECT_FALSE(FlotteTraegtOhne(0, 0));
  s.FKap = 40000;
  s.FRaum = 20000 - 8 * 500 - 1;
  EXPECT_FALSE(FlotteTraegtOhne(0, 0));
}

TEST(Schiffshandel, OfferingAShipTakesItOutOfTheFleet) {
  Werftstadt();
  SpielerSatz& s = Spieler[0];
  s.Schiffe[1].Kampfmarke = 2;  // taken in battle, from this town's land
  s.Schiffe[1].Heimatland = 2;
  ASSERT_EQ(BieteSchiffAn(Hamburg, 0, 1), 0);
  const SchiffsverkaufSatz& a = Stadt[Hamburg].Schiffsverkauf[0];
  EXPECT_EQ(+a.Typ, 0);
  EXPECT_EQ(+a.Preis, 12000);
  EXPECT_EQ(+a.Besitzer, 0);
  EXPECT_GE(+a.Tage, 21);
  EXPECT_LE(+a.Tage, 30);
  EXPECT_EQ(+Stadt[Hamburg].Bekanntheit[0], 101);
  EXPECT_EQ(+s.Schiffe[1].Typ, KeinSchiff);
  EXPECT_EQ(+s.AktiveSchiffe, 1);
  EXPECT_EQ(+s.Gkap, 20000);
  // Four offers fill the yard.
  for (int i = 1; i < 4; ++i) Stadt[Hamburg].Schiffsverkauf[i].Typ = 3;
  EXPECT_EQ(BieteSchiffAn(Hamburg, 0, 0), -1);
  EXPECT_EQ(+s.Schiffe[0].Typ, 0);
}

TEST(Schiffshandel, BuyingBackOnesOwnOfferAndFullFleets) {
  Werftstadt();
  SpielerSatz& s = Spieler[0];
  s.Schiffe[1].Kampfmarke = 2;
  s.Schiffe[1].Liegeort = 7;
  BieteSchiffAn(Hamburg, 0, 1);
  const int32_t geld = s.Geld;
  ASSERT_TRUE(KaufeAngebot(Hamburg, 0, 0));
  EXPECT_EQ(+s.Geld, geld);  // paid to himself
  EXPECT_EQ(+s.AktiveSchiffe, 2);
  EXPECT_EQ(+s.Schiffe[1].Typ, 0);
  EXPECT_EQ(+s.Schiffe[1].RZ, 50);
  EXPECT_EQ(+s.Schiffe[1].Liegeort, Hamburg);
  EXPECT_EQ(+s.Schiffe[1].Kampfmarke, 0);
  EXPECT_EQ(+s.Schiffe[1].Flo, 1);
  EXPECT_EQ(+Stadt[Hamburg].Schiffsverkauf[0].Typ, KeinSchiff);
  // Without an empty slot, or without the money, nothing changes.
  Stadt[Hamburg].Schiffsverkauf[2] = {60000, 90, 90, 2, 10000, 1, 20, 0};
  for (int k = 2; k < 5; ++k) GibSchiff(0, k, 0, 0, 3);
  EXPECT_FALSE(KaufeAngebot(Hamburg, 0, 2));
  s.Schiffe[4].Typ = KeinSchiff;
  s.Geld = 9999;
  EXPECT_FALSE(KaufeAngebot(Hamburg, 0, 2));
  s.Geld = 10000;
  Spieler[1].Geld = 5;
  EXPECT_TRUE(KaufeAngebot(Hamburg, 0, 2));
  EXPECT_EQ(+Spieler[1].Geld, 10005);
  EXPECT_EQ(+s.Geld, 0);
}

// A purchase writes what the offer holds (and where the ship lies, that it
// sails in the fleet and was not taken in battle); the slot's other fields
// stay as they were.
TEST(Schiffskauf, TheSlotKeepsWhatTheOfferDoesNotHold) {
  Werftstadt();
  SpielerSatz& s = Spieler[0];
  Stadt[Hamburg].Schiffsverkauf[0] = {60000, 90, 80, 2, 10000, 1, 20, 0};
  SchiffsDaten& leer = s.Schiffe[2];  // the first empty slot
  leer.Seemeilen = 700;
  leer.Matrosen = 7;
  leer.Fla = 1;
  leer.Ausruestung[2] = 4;
  std::snprintf(leer.Name, sizeof leer.Name, "Alte Liese");
  ASSERT_TRUE(KaufeAngebot(Hamburg, 0, 0));
  EXPECT_EQ(+leer.Typ, 2);
  EXPECT_EQ(+leer.Tonnage, 60000);
  EXPECT_EQ(+leer.SZ, 90);
  EXPECT_EQ(+leer.RZ, 80);
  EXPECT_EQ(+leer.Seemeilen, 700);
  EXPECT_EQ(+leer.Matrosen, 7);
  EXPECT_EQ(+leer.Fla, 1);
  EXPECT_EQ(+leer.Ausruestung[2], 4);
  EXPECT_STREQ(leer.Name, "Alte Liese");
}

TEST(Schiffshandel, SettlingPaysEverySeller) {
  Werftstadt();
  Stadt[Hamburg].Schiffsverkauf[1] = {60000, 90, 90, 2, 7000, 1, 20, 0};
  Stadt[Hamburg].Schiffsverkauf[3] = {60000, 90, 90, 2, 3000, 2, 20, 0};
  Spieler[1].Geld = 0;
  Spieler[2].Geld = 10;
  RechneAngeboteAb(Hamburg);
  EXPECT_EQ(+Spieler[1].Geld, 7000);
  EXPECT_EQ(+Spieler[2].Geld, 3010);
  for (const auto& a : Stadt[Hamburg].Schiffsverkauf) {
    EXPECT_EQ(+a.Typ, KeinSchiff);
    EXPECT_EQ(+a.Besitzer, Niemand);
  }
}

TEST(Werft, TheFinishedShipOfThePlayerIsFoundInSlotOrder) {
  LeereWelt(0, Hamburg);
  for (auto& platz : Schiffsbauplatz[Hamburg]) platz = {};
  Schiffsbauplatz[Hamburg][1] = {0, 30, 1, 2, 100, 60000, {}};
  Schiffsbauplatz[Hamburg][2] = {5, 30, 0, 2, 100, 60000, {}};
  Schiffsbauplatz[Hamburg][3] = {0, 30, 0, 2, 100, 60000, {}};
  Schiffsbauplatz[Hamburg][4] = {0, 30, 0, 2, 100, 60000, {}};
  EXPECT_EQ(FertigerNeubau(0, Hamburg), 3);
  EXPECT_EQ(FertigerNeubau(1, Hamburg), 1);
  EXPECT_EQ(FertigerNeubau(2, Hamburg), -1);
}

// The shipyard of London on the drawing surface, its pictures taken as
// shown, with the mouse played by a script; the player's only ship lies
// there with its sails at 50 %, all docks and building slots free.
class Werftbesuch : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    LeereWelt(0, London);
    werften_.Leere();
    GibSchiff(0, 0, 1, 20);
    SchiffsDaten& s = Spieler[0].Schiffe[0];
    s.Tonnage = Spieler[0].Gkap = Spieler[0].GRaum = Spieler[0].FKap = Spieler[0].FRaum = 10000;
    s.SZ = 50;
    s.RZ = 100;
    s.Liegeort = London;
    Spieler[0].AktiveSchiffe = 2;
    Spieler[0].Geld = 100000;
    for (int ort : {28, OrtWerftpanel}) std::snprintf(Ortstabelle.Bild[ort], sizeof Ortstabelle.Bild[ort], "WERFT.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "WERFT.PIZ");
  }
  void TearDown() override {
    for (int ort : {28, OrtWerftpanel}) Ortstabelle.Bild[ort][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    werften_.Zurueck();
    Skriptflaeche::TearDown();
  }
  FreieWerften werften_;
};

// The sails' spot lies partly over the panel's order button: the click on
// it is let go before the panel opens, so the panel does not take it for
// an order, and a later click beside the buttons orders nothing.
TEST_F(Werftbesuch, TheClickThatOpensAPanelIsNotAnOrderInIt) {
  Mausskript = {{3, 350, 100, 0}, {4, 350, 100, 1}, {5, 620, 100, 0}, {3, 620, 100, 1}, {5, 620, 100, 0}};
  ZeigeWerft(London);
  EXPECT_NE(+Spieler[0].Schiffe[0].Verw, 3);
  EXPECT_EQ(+Spieler[0].Schiffe[0].SZ, 50);
  for (const WerftdockSatz& d : Werftdock[London]) EXPECT_EQ(+d.Belegung, KeinSchiff);
}

// Two sails orders on the one ship in a visit: the panel stays drawn for
// the ship found again, and the second order's slider at its right end
// takes what is left to 100 %, at what that costs.
TEST_F(Werftbesuch, ASecondOrderOnTheSameShipRepairsNoFurtherThanItsWhole) {
  Mausskript = {{3, 350, 100, 0}, {4, 350, 100, 1}, {5, 620, 100, 0},  // the sails' panel
                {2, 355, 167, 1}, {6, 320, 167, 0}, {2, 320, 167, 1}, {5, 320, 167, 0},   // 25 %
                {2, 355, 167, 1}, {6, 630, 167, 0}, {2, 630, 167, 1}, {5, 630, 167, 0}};  // the rest
  ZeigeWerft(London);
  const SchiffsDaten& s = Spieler[0].Schiffe[0];
  EXPECT_EQ(+s.SZ, 100);
  EXPECT_EQ(+Spieler[0].Geld, 100000 - 2 * ReparaturkostenSegel(London, 75, s.Typ));
}

// The order button's tool-tip, outlined in colour 0, leaves no outline
// below its line on the yard picture when it goes.
TEST_F(Werftbesuch, TheOrderButtonsTipLeavesNoOutlineBehind) {
  Werfttipp tipp;
  Mauszustand.x = 350;
  Mauszustand.y = 100;
  PruefeWerfttipp(tipp, "FASS");
  ASSERT_TRUE(tipp.Gezeigt);
  SetzeFarbe(3);
  Mauszustand.x = 10;
  PruefeWerfttipp(tipp, "FASS");
  int umriss = 0;
  for (int x = 315 - tipp.Breite - 2; x < 318; ++x) umriss += Px(x, 266) == Farbe(0);
  EXPECT_EQ(umriss, 0);
}

}  // namespace
