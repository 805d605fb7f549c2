#include "town/panels/handelsbuch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/tastenkuerzel.h"
#include "regeln/skriptvariablen.h"
#include "town/speicherpunkt.h"
#include "town/welt_fixture.h"
#include "welt/schriften.h"
#include "welt/texte.h"

namespace {

// Player 0 in town 3 with one type 1 ship (minimum crew 20); good 0 weighs
// 64 kg and fills 80 l a unit.
class Maximum : public ::testing::Test {
 protected:
  void SetUp() override {
    LeereWelt(0, 3);
    GibSchiff(0, 0, 1, 20);
    p().FKap = 10000;
    p().FRaum = 10000;
    p().Geld = 100000;
    Stadt[3].Bestand[0] = 20000;
    Stadt[3].Kaufpreis[0] = 10;
  }
  static SpielerSatz& p() { return Spieler[0]; }
  static int32_t Schiff(int modus, int ware = 0) {
    int32_t m = -99;
    BerechneMaxMengeSchiff(&m, ware, modus);
    return m;
  }
  static int32_t Lager(int modus, int ware = 0) {
    int32_t m = -99;
    BerechneMaxMengeLager(&m, ware, modus);
    return m;
  }
};

TEST_F(Maximum, BuyForTheHoldIsTheSmallestOfRoomStockAndMoney) {
  EXPECT_EQ(Schiff(ModusKauf), 125);  // 10000 l / 80
  p().FRaum = 100000;
  EXPECT_EQ(Schiff(ModusKauf), 156);  // 10000 kg / 64
  Stadt[3].Bestand[0] = 6400;
  EXPECT_EQ(Schiff(ModusKauf), 100);
  p().Geld = 555;
  EXPECT_EQ(Schiff(ModusKauf), 55);
}

TEST_F(Maximum, MissingSailorsKeepRoomFree) {
  p().Schiffe[0].Matrosen = 17;  // three missing: 600 kg and 1500 l
  EXPECT_EQ(Schiff(ModusKauf), 106);  // 8500 l / 80
  p().FKap = 500;                     // less than the reserve: weight counts 0
  EXPECT_EQ(Schiff(ModusKauf), 0);
  p().FKap = 10000;
  p().FRaum = 1500 - 80;              // one unit's volume short
  EXPECT_EQ(Schiff(ModusKauf), -1);
}

TEST_F(Maximum, PriceZeroNoRoomAndDebt) {
  Stadt[3].Kaufpreis[0] = 0;
  EXPECT_EQ(Schiff(ModusKauf), 0);
  Stadt[3].Kaufpreis[0] = 10;
  p().Geld = -100;
  EXPECT_EQ(Schiff(ModusKauf), -10);
  p().Geld = 100000;
  p().FKap = 0;
  EXPECT_EQ(Schiff(ModusKauf), 0);
}

TEST_F(Maximum, SellGivesWholeUnitsAndOneForARest) {
  const std::pair<int32_t, int32_t> faelle[] = {{0, 0}, {30, 1}, {64, 1}, {130, 2}};
  for (auto [kg, einheiten] : faelle) {
    p().Ladung[0] = kg;
    p().Lagerbestand[3][0] = kg;
    EXPECT_EQ(Schiff(ModusVerkauf), einheiten) << kg;
    EXPECT_EQ(Lager(ModusVerkauf), einheiten) << kg;
  }
}

TEST_F(Maximum, BuyForTheWarehouseByFreeCapacityOrStock) {
  p().FreieGesLagerkapazitaet[3] = 1000;
  EXPECT_EQ(Lager(ModusKauf), 15);  // 1000 / 64
  Stadt[3].Bestand[0] = 500;
  EXPECT_EQ(Lager(ModusKauf), 7);   // 500 / 64
  p().Geld = 30;
  EXPECT_EQ(Lager(ModusKauf), 3);
}

TEST_F(Maximum, OutsideAPortOrTheGoodsNothing) {
  AktuelleStadt = 15;
  EXPECT_EQ(Schiff(ModusKauf), 0);
  AktuelleStadt = 3;
  EXPECT_EQ(Schiff(ModusKauf, 30), 0);
  EXPECT_EQ(BerechneWarenmenge(-1, 1000), 0);
  EXPECT_EQ(BerechneWarenmenge(0, 1000), 15);
  EXPECT_EQ(BerechneMaxKaufmenge(0, -64, 800), 0);
  EXPECT_EQ(BerechneMaxKaufmenge(0, 6400, -80), -1);
}

TEST(Handelsbuch, ArrowStepsGrowAndJumpToTheBound) {
  Handelsbuchzustand z;
  z.Maximum = 100;
  z.Menge = 50;
  std::vector<int32_t> mengen;
  for (int i = 0; i < 9; ++i) {
    PfeilSchritt(z, Tastentabelle.Rechts);
    mengen.push_back(z.Menge);
  }
  EXPECT_EQ(mengen, (std::vector<int32_t>{51, 53, 56, 60, 65, 71, 78, 86, 100}));
  PfeilSchritt(z, Tastentabelle.Rechts);  // at the maximum: nothing
  EXPECT_EQ(z.Pfeil.Schritt, 9);
  PfeilSchritt(z, Tastentabelle.Links);
  EXPECT_EQ(z.Menge, 99);
  EXPECT_EQ(z.Pfeil.Schritt, 1);
  z.Menge = 2;
  PfeilSchritt(z, Tastentabelle.Links);   // step 2 would reach 0
  EXPECT_EQ(z.Menge, 0);
}

TEST(Handelsbuch, PagesTurnBetweenShipAndWarehouseSides) {
  Handelsbuchzustand z;
  EXPECT_EQ(BlaettereZurueck(z), Blaettern::Nichts);
  z.Seite = 2;
  EXPECT_EQ(BlaettereVor(z), Blaettern::Nichts);  // no warehouse room
  z.LagerAngeboten = true;
  z.Zeile = 7;
  EXPECT_EQ(BlaettereVor(z), Blaettern::Lagerseite);
  EXPECT_TRUE(z.Lagerseite);
  EXPECT_EQ(z.Seite, 0);
  EXPECT_EQ(z.Zeile, 7);
  EXPECT_EQ(BlaettereZurueck(z), Blaettern::Schiffsseite);
  EXPECT_FALSE(z.Lagerseite);
  EXPECT_EQ(z.Seite, 2);
  z.Lagerseite = true;
  EXPECT_EQ(BlaettereVor(z), Blaettern::Nichts);  // warehouse page 2 is the last
  z.Seite = 1;
  EXPECT_EQ(BlaettereZurueck(z), Blaettern::Seite);
  EXPECT_EQ(GewaehlteWare(z), 7);
}

TEST(Handelsbuch, MouseSetsTheAmountOverTheWholeRange) {
  EXPECT_EQ(MengeBeiMaus(100, 0), 0);
  EXPECT_EQ(MengeBeiMaus(100, 10), 0);
  EXPECT_EQ(MengeBeiMaus(100, 320), 50);
  EXPECT_EQ(MengeBeiMaus(100, 630), 100);
  EXPECT_EQ(MengeBeiMaus(100, 639), 100);
  EXPECT_EQ(MengeBeiMaus(2000000000, 630), 2000000000);
  EXPECT_EQ(MengeBeiMaus(-40, 630), -40);
}

TEST(Handelsbuch, ModeAtEntryAndToggle) {
  LeereWelt();
  EXPECT_EQ(StartModus(0, false), ModusKauf);
  Spieler[0].Ladung[29] = 1;
  EXPECT_EQ(StartModus(0, false), ModusVerkauf);
  EXPECT_EQ(StartModus(0, true), ModusKauf);
  EXPECT_EQ(UmgeschalteterModus(ModusKauf, false), ModusVerkauf);
  EXPECT_EQ(UmgeschalteterModus(ModusKauf, true), ModusKauf);
  EXPECT_EQ(UmgeschalteterModus(ModusVerkauf, true), ModusKauf);
}

TEST(Handelsbuch, GaugeLevel) {
  EXPECT_EQ(Fuellstufe(0, 0), 0);  // no usable room: the empty gauge
  EXPECT_EQ(Fuellstufe(1000, 1000), 0);
  EXPECT_EQ(Fuellstufe(1000, 550), 4);
  EXPECT_EQ(Fuellstufe(1000, 0), 9);  // full is drawn as 9
  EXPECT_EQ(Fuellstufe(1000, 2000), -1);
}

// The book on the drawing surface, its picture taken as shown, with the
// test font for both of its fonts and the mouse played by a script. Player
// 0 in town 3 with room and money; the town sells good 1.
class Handelsbuchschirm : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    LeereWelt(0, 3);
    GibSchiff(0, 0, 1, 20);
    SpielerSatz& p = Spieler[0];
    p.Schiffe[0].Tonnage = p.Gkap = p.GRaum = p.FKap = p.FRaum = 100000;
    p.Geld = 100000;
    Stadt[3].Bestand[1] = 100 * Ware[1].Gewicht;
    Stadt[3].Kaufpreis[1] = 10;
    schriften_[0] = Hauptschrift;
    schriften_[1] = Zweitschrift;
    Hauptschrift = Zweitschrift = HoleFont();
    std::memcpy(pfund_, Texttabelle.Lauf.Pfund, sizeof pfund_);
    std::snprintf(Texttabelle.Lauf.Pfund, sizeof Texttabelle.Lauf.Pfund, "PFUND");
    std::snprintf(Ortstabelle.Bild[OrtHandelsbuchbild], sizeof Ortstabelle.Bild[OrtHandelsbuchbild], "H_BUCH.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "H_BUCH.PIZ");
  }
  void TearDown() override {
    Ortstabelle.Bild[OrtHandelsbuchbild][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    std::memcpy(Texttabelle.Lauf.Pfund, pfund_, sizeof pfund_);
    Hauptschrift = schriften_[0];
    Zweitschrift = schriften_[1];
    Skriptflaeche::TearDown();
  }
  Font* schriften_[2] = {};
  char pfund_[sizeof Texttabelle.Lauf.Pfund] = {};
};

// The click that opened the book, still held over a row, neither picks the
// row nor starts an amount: the Enter that follows starts one and buys
// nothing.
TEST_F(Handelsbuchschirm, TheOpeningClickHeldOverARowStartsNoAmount) {
  Mausskript = {{4, 100, 130, 1}, {5, 100, 300, 0}, {3, 100, 300, 0, "Enter"}, {5, 100, 300, 0}};
  ZeigeHandelsbuchSeite();
  EXPECT_EQ(+Spieler[0].Ladung[1], 0);
  EXPECT_EQ(+Spieler[0].Geld, 100000);
}

// The currency word under the money is written in the money's colour.
TEST_F(Handelsbuchschirm, TheCurrencyWordStandsInTheMoneysColour) {
  ZeigeSchiffsWaren(ModusKauf, 0);
  int geld = 0, anders = 0;
  for (int y = 27; y < 35; ++y) {
    for (int x = 440; x < 590; ++x) {
      if (Px(x, y) == BildpufferPixel()[y * 640 + x]) continue;
      (Px(x, y) == Farbe(5) ? geld : anders) += 1;
    }
  }
  EXPECT_GT(geld, 0);
  EXPECT_EQ(anders, 0);
}

// A trade confirmed in the book is a finished transaction, told while the
// book stays open with the goods already aboard; with a goods credit in the
// book it is not, as the money then holds the credit the trader's screen
// reckons only when the book closes.
int Geschaeftsenden = 0;
int32_t LadungBeimEnde = 0;

void ZaehleGeschaeftsende() {
  ++Geschaeftsenden;
  LadungBeimEnde = Spieler[0].Ladung[1];
}

TEST_F(Handelsbuchschirm, EachTradeIsAFinishedTransactionUnlessAGoodsCreditIsSpent) {
  struct Fall {
    int32_t Kredit;
    int Enden;
  };
  for (const Fall f : {Fall{0, 1}, Fall{1, 0}}) {
    Spieler[0].Ladung[1] = 0;
    Stadt[3].Bestand[1] = 100 * Ware[1].Gewicht;
    Geschaeftsenden = 0;
    LadungBeimEnde = 0;
    Mausabfragen = 0;
    WARENKREDIT_OK = f.Kredit;
    Geschaeftsende = ZaehleGeschaeftsende;
    // Row 1 (the good sold here), an amount of half the maximum, confirmed.
    Mausskript = {{3, 100, 450, 0, "Down"}, {3, 100, 450, 0, "Enter"}, {3, 100, 450, 0, "Enter"}, {3, 100, 450, 0}};
    ZeigeHandelsbuchSeite();
    Geschaeftsende.ziel = nullptr;
    WARENKREDIT_OK = 0;
    EXPECT_EQ(+Spieler[0].Ladung[1], 50 * Ware[1].Gewicht) << f.Kredit;
    EXPECT_EQ(Geschaeftsenden, f.Enden) << f.Kredit;
    EXPECT_EQ(LadungBeimEnde, f.Enden * 50 * Ware[1].Gewicht) << f.Kredit;
  }
}

}  // namespace
