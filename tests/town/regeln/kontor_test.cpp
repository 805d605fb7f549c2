#include "town/kontor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "host/host.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/tastenkuerzel.h"
#include "town/orte.h"
#include "town/welt_fixture.h"

namespace {

// The office on the drawing surface, its picture taken as shown: in the
// first pass of its loop a key comes and the right button goes down.
int KontorAbfragen = 0;
bool KontorTasteGekommen = false;

int KeinSkript(int, int) { return 0; }

void KontorMaus() {
  if (++KontorAbfragen > 2000) throw std::runtime_error("the office never ends");
  Mauszustand.knoepfe = 0;
  if (LaufenderOrt == nullptr || LaufenderOrt->Flaechen == nullptr || KontorTasteGekommen) return;
  KontorTasteGekommen = true;
  host::ScanKey f2;
  ASSERT_TRUE(host::key_by_name("F2", f2));
  host::key_down(f2);
  host::key_up(f2);
  host::poll();
  Mauszustand.knoepfe = 2;
}

class KontorTasten : public Ortsflaeche<KontorMaus, KeinSkript> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    KontorAbfragen = 0;
    KontorTasteGekommen = false;
    std::snprintf(Ortstabelle.Bild[OrtKontorbild], sizeof Ortstabelle.Bild[OrtKontorbild], "KONTORMA.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "KONTORMA.PIZ");
  }
  void TearDown() override {
    Ortstabelle.Bild[OrtKontorbild][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Ortsflaeche::TearDown();
  }
};

// The office reads its hot keys twice a pass: a key that comes while the
// pass runs still acts in it, even when the right button ends the office
// in the same pass.
TEST_F(KontorTasten, AKeyDuringThePassActsBeforeTheOfficeCloses) {
  ZeigeKontor(2, 0);
  EXPECT_TRUE(KontorTasteGekommen);
  EXPECT_EQ(QuestZustand.Ortswechsel, 1);
  EXPECT_EQ(QuestZustand.Ortscode, OrtHandelsbuch);
  EXPECT_EQ(WartendeTaste(), 0);
}

TEST(Kontor, DueDatesRollOverMonthAndYear) {
  struct Fall {
    int32_t Tag, Monat, Jahr, Tage;
    int32_t ErwTag, ErwMonat, ErwJahr;
  } faelle[] = {
      {24, 11, 1560, 20, 13, 0, 1561},  // 44 December is 13 January
      {10, 1, 1560, 18, 28, 1, 1560},   // the last day of February stays
      {10, 1, 1560, 19, 1, 2, 1560},
      {31, 0, 1560, 1, 1, 1, 1560},
  };
  for (const Fall& f : faelle) {
    int32_t tag = f.Tag, monat = f.Monat, jahr = f.Jahr;
    DatumNach(f.Tage, tag, monat, jahr);
    EXPECT_EQ(tag, f.ErwTag) << f.Tag << "." << f.Monat << " + " << f.Tage;
    EXPECT_EQ(monat, f.ErwMonat);
    EXPECT_EQ(jahr, f.ErwJahr);
  }
}

TEST(Kontor, TheStakeSliderReachesTheLimitAndNeverGoesNegative) {
  EXPECT_EQ(Einlagegrenze(300), 300);
  EXPECT_EQ(Einlagegrenze(5000), 1000);
  EXPECT_EQ(Einlagegrenze(-200), 0);  // a debt pays nothing out
  EXPECT_EQ(EinlageBeiMaus(300, 10), 0);
  EXPECT_EQ(EinlageBeiMaus(300, 0), 0);
  EXPECT_EQ(EinlageBeiMaus(300, 320), 150);
  EXPECT_EQ(EinlageBeiMaus(300, 630), 300);
  EXPECT_EQ(EinlageBeiMaus(1000, 639), 1000);
  EXPECT_EQ(EinlageBeiMaus(0, 639), 0);
}

TEST(Kontor, LineColoursByState) {
  EXPECT_EQ(Beteiligungsfarbe(1, 5), 3);   // sailing
  EXPECT_EQ(Beteiligungsfarbe(4, 30), 0);  // announced
  EXPECT_EQ(Beteiligungsfarbe(3, 5), 2);   // lost
  EXPECT_EQ(Beteiligungsfarbe(3, 0), 2);
  EXPECT_EQ(Beteiligungsfarbe(1, 0), 4);   // home
}

TEST(Kontor, NewGameVenturesSailWithTheirStakesCleared) {
  LeereWelt();
  SpielDatum = {1558, 0, 11, 20, 0};
  for (BeteiligungSatz& b : Beteiligung) b.Einlage[2] = 500;
  Beteiligungsguthaben[1] = 7;
  for (int runde = 0; runde < 50; ++runde) {
    ErzeugeAngebote();
    for (const BeteiligungSatz& b : Beteiligung) {
      EXPECT_EQ(+b.Zustand, 1);
      EXPECT_GE(+b.Art, 0);
      EXPECT_LE(+b.Art, 6);
      EXPECT_GE(+b.Dauerklasse, 0);
      EXPECT_LE(+b.Dauerklasse, 9);
      EXPECT_GE(+b.Risiko, 0);
      EXPECT_LE(+b.Risiko, 4);
      EXPECT_GE(+b.Laufzeit, 0);
      EXPECT_LE(+b.Laufzeit, 10);
      EXPECT_GE(+b.Restlaufzeit, +b.Laufzeit);
      for (int p = 0; p < 4; ++p) EXPECT_EQ(+b.Einlage[p], 0);
      // 20 December + 1..20 days.
      const bool dezember = b.Beginn[1] == 11 && b.Beginn[0] >= 21 && b.Beginn[2] == 1558;
      const bool januar = b.Beginn[1] == 0 && b.Beginn[0] <= 9 && b.Beginn[2] == 1559;
      EXPECT_TRUE(dezember || januar) << b.Beginn[0] << "." << b.Beginn[1] << "." << b.Beginn[2];
    }
  }
  EXPECT_EQ(Beteiligungsguthaben[1], 0);
}

}  // namespace
