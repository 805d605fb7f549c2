#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "regeln/handel.h"
#include "oberflaeche/tastenkuerzel.h"
#include "town/umladen.h"
#include "town/welt_fixture.h"
#include "welt/rechnen.h"

namespace {

// A fleet of one ship of 150 t carrying three goods.
void Flotte() {
  LeereWelt();
  GibSchiff(0, 0, 6, 60);
  Spieler[0].Schiffe[0].Tonnage = 150000;
  Spieler[0].Gkap = Spieler[0].GRaum = 150000;
  Spieler[0].AktiveSchiffe = 1;
  Spieler[0].Ladung[1] = 50 * Ware[1].Gewicht;
  Spieler[0].Ladung[16] = 40 * Ware[16].Gewicht + 7;
  Spieler[0].Ladung[29] = 3 * Ware[29].Gewicht;
}

TEST(Umladen, PuttingEveryGoodBackAtItsMaximumRestoresTheCargo) {
  Flotte();
  int32_t vorher[AnzahlWaren];
  for (int g = 0; g < AnzahlWaren; ++g) vorher[g] = Spieler[0].Ladung[g];
  Umladepuffer lager = {};
  for (int g = 0; g < AnzahlWaren; ++g) {
    lager[g] = Spieler[0].Ladung[g];
    Spieler[0].Ladung[g] = 0;
  }
  BerechneLadung(0);
  for (int g = 0; g < AnzahlWaren; ++g) LadeUm(0, g, lager, 0, UmladeMenge(0, g, lager, 0));
  for (int g = 0; g < AnzahlWaren; ++g) {
    // Less than a unit stays in the store and is lost.
    EXPECT_EQ(+Spieler[0].Ladung[g], vorher[g] / Ware[g].Gewicht * Ware[g].Gewicht) << g;
  }
  EXPECT_EQ(lager[16], 7);
  EXPECT_EQ(UmladeMenge(0, 16, lager, 0), 0);
  EXPECT_EQ(UmladeMenge(0, 1, lager, 1), 50);
  LadeUm(0, 1, lager, 1, 20);
  EXPECT_EQ(lager[1], 20 * Ware[1].Gewicht);
  EXPECT_EQ(UmladeMenge(0, 1, lager, 1), 30);
}

TEST(Umladen, NothingGoesAboardAFullFleet) {
  Flotte();
  Umladepuffer lager = {};
  lager[1] = 1000 * Ware[1].Gewicht;
  Spieler[0].FKap = 0;
  Spieler[0].FRaum = 5000;
  EXPECT_EQ(UmladeMenge(0, 1, lager, 0), 0);
  Spieler[0].FKap = 176 * 3;
  EXPECT_EQ(UmladeMenge(0, 1, lager, 0), 3);
  Spieler[0].FRaum = -1;
  EXPECT_EQ(UmladeMenge(0, 1, lager, 0), 0);
}

TEST(Umladen, ArrowKeysStepFasterWhileTheSameKeyComes) {
  const int rechts = Tastentabelle.Rechts, links = Tastentabelle.Links;
  Tastenschritt s;
  EXPECT_EQ(SchritteMenge(s, rechts, 8, 10, rechts, links), 10);  // max - 2 straight to the max
  s = {};
  int32_t m = 0;
  m = SchritteMenge(s, rechts, m, 100, rechts, links);
  m = SchritteMenge(s, rechts, m, 100, rechts, links);
  m = SchritteMenge(s, rechts, m, 100, rechts, links);
  EXPECT_EQ(m, 6);  // 1 + 2 + 3
  EXPECT_EQ(+s.Schritt, 3);
  m = SchritteMenge(s, links, m, 100, rechts, links);
  EXPECT_EQ(+s.Schritt, 1);
  EXPECT_EQ(m, 5);
  // With step 1 the left key reaches every value down to 0.
  s = {};
  m = 3;
  for (int32_t erwartet : {2, 1, 0}) {
    s.LetzteTaste = 0;
    m = SchritteMenge(s, links, m, 100, rechts, links);
    EXPECT_EQ(m, erwartet);
  }
}

TEST(Umladen, MouseAndGauges) {
  EXPECT_EQ(UmlademengeBeiMaus(62, 10), 0);
  EXPECT_EQ(UmlademengeBeiMaus(62, 0), 0);
  EXPECT_EQ(UmlademengeBeiMaus(62, 320), 31);
  EXPECT_EQ(UmlademengeBeiMaus(62, 630), 62);
  EXPECT_EQ(UmlademengeBeiMaus(62, 639), 62);
  EXPECT_EQ(Umladestufe(0, 100), 0);     // the crew outweighs the fleet
  EXPECT_EQ(Umladestufe(-50, 100), 0);
  EXPECT_EQ(Umladestufe(1000, 0), 9);    // full: 10 shown as 9
  EXPECT_EQ(Umladestufe(1000, 1000), 0);
  EXPECT_EQ(Umladestufe(1000, 450), 5);
}

// A tenth or more free beyond the total gives a level below 0: no brush
// is drawn; less rounds to level 0.
TEST(Umladeanzeige, MoreFreeThanTheTotalDrawsNoBrush) {
  EXPECT_EQ(Umladestufe(1000, 2000), -1);
  EXPECT_EQ(Umladestufe(1000, 1100), -1);
  EXPECT_EQ(Umladestufe(1000, 1099), 0);
}

// The screen on the drawing surface, the book picture taken as shown,
// played by keys: whenever none waits at a poll the next one comes.
std::vector<std::string> UmladeTasten;
size_t UmladeTaste = 0;
int UmladeAbfragen = 0;

void UmladeMaus() {
  if (++UmladeAbfragen > 5000) throw std::runtime_error("the reloading never ends");
  if (WartendeTaste() != 0 || UmladeTaste >= UmladeTasten.size()) return;
  DrueckeTaste(UmladeTasten[UmladeTaste++].c_str());
}

int UmladeOhneSkript(int, int) { return 0; }

class Umladeschirm : public Ortsflaeche<UmladeMaus, UmladeOhneSkript> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    UmladeTaste = 0;
    UmladeAbfragen = 0;
    std::snprintf(Ortstabelle.Bild[OrtHandelsbuchbild], sizeof Ortstabelle.Bild[OrtHandelsbuchbild], "H_BUCH.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "H_BUCH.PIZ");
  }
  void TearDown() override {
    Ortstabelle.Bild[OrtHandelsbuchbild][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Ortsflaeche::TearDown();
  }
};

// Only Enter starts and confirms an amount: keypad Enter does nothing, Esc
// then asks whether to leave, and Enter answers yes; the cargo is lost.
TEST_F(Umladeschirm, KeypadEnterNeitherStartsNorConfirmsAnAmount) {
  Flotte();
  Spieler[0].Ladung[0] = 10 * Ware[0].Gewicht;
  UmladeTasten = {"KpEnter", "KpEnter", "Esc", "Enter"};
  VerteileLadungNeu(0);
  for (int g = 0; g < AnzahlWaren; ++g) EXPECT_EQ(+Spieler[0].Ladung[g], 0) << g;
  // With Enter half of what of the first good fits goes back aboard.
  Flotte();
  Spieler[0].Ladung[0] = 10 * Ware[0].Gewicht;
  UmladeTaste = 0;
  UmladeTasten = {"Enter", "Enter", "Esc", "Enter"};
  VerteileLadungNeu(0);
  EXPECT_GT(+Spieler[0].Ladung[0], 0);
  EXPECT_EQ(+Spieler[0].Ladung[1], 0);
}

// A confirmed amount stays while the maximum shrinks: confirming it again
// and again moves no more than the store holds.
TEST_F(Umladeschirm, ARepeatedConfirmMovesNoMoreThanTheStoreHolds) {
  Flotte();
  Spieler[0].Ladung[0] = 10 * Ware[0].Gewicht;
  UmladeTasten = {"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Esc", "Enter"};
  VerteileLadungNeu(0);
  EXPECT_EQ(+Spieler[0].Ladung[0], 10 * Ware[0].Gewicht);
}

}  // namespace
