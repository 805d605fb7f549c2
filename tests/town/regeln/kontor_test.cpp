#include "town/kontor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/host.h"
#include "engine/graphics/bildschirm.h"
#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/tastenkuerzel.h"
#include "town/orte.h"
#include "town/welt_fixture.h"
#include "welt/schriften.h"
#include "welt/texte.h"

namespace {

class KontorTasten : public OrtMitTaste {
 protected:
  KontorTasten() : OrtMitTaste(OrtKontorbild, "KONTORMA.PIZ") {}
};

// The office reads its hot keys twice a pass: a key that comes while the
// pass runs still acts in it, even when the right button ends the office
// in the same pass.
TEST_F(KontorTasten, AKeyDuringThePassActsBeforeTheOfficeCloses) {
  ZeigeKontor(2, 0);
  EXPECT_TRUE(TasteImErstenDurchlauf::Gekommen);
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

// The office with the mouse played by a script, its pictures taken as
// shown, its fonts the test font, the tool-tips named and London's first
// venture announced.
class Kontorbesuch : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    schriften_[0] = Grundschrift;
    schriften_[1] = Zweitschrift;
    Grundschrift = Zweitschrift = HoleFont();
    for (int ort : {OrtKontorbild, OrtKontorbuch, OrtKontorkarte}) {
      std::snprintf(Ortstabelle.Bild[ort], sizeof Ortstabelle.Bild[ort], "KONTORMA.PIZ");
    }
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "KONTORMA.PIZ");
    auto& t = Texttabelle.Lauf;
    std::memcpy(tipps_[0], t.Merchant_KL01, sizeof tipps_[0]);
    std::memcpy(tipps_[1], t.Merchant_KL02, sizeof tipps_[1]);
    std::snprintf(t.Merchant_KL01, sizeof t.Merchant_KL01, "JOIN");
    std::snprintf(t.Merchant_KL02, sizeof t.Merchant_KL02, "BOOK");
    std::memcpy(beteiligungen_, Beteiligung, sizeof Beteiligung);
    std::memset(Beteiligung, 0, sizeof Beteiligung);
    for (BeteiligungSatz& b : Beteiligung) b.Zustand = 1;
    Beteiligung[0].Zustand = 4;
  }
  void TearDown() override {
    for (int ort : {OrtKontorbild, OrtKontorbuch, OrtKontorkarte}) Ortstabelle.Bild[ort][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    auto& t = Texttabelle.Lauf;
    std::memcpy(t.Merchant_KL01, tipps_[0], sizeof tipps_[0]);
    std::memcpy(t.Merchant_KL02, tipps_[1], sizeof tipps_[1]);
    std::memcpy(Beteiligung, beteiligungen_, sizeof Beteiligung);
    Grundschrift = schriften_[0];
    Zweitschrift = schriften_[1];
    Skriptflaeche::TearDown();
  }
  char tipps_[2][80] = {};
  Font* schriften_[2] = {};
  BeteiligungSatz beteiligungen_[AnzahlBeteiligungen] = {};
};

// What the probe found of a tip's shadow (colour 0) in its box: the join
// tip at (20, 220), the book's at (420, 360), each in the test font 8 rows
// high.
int KontorTipp = -1;

int Tippschatten(int x, int y) {
  int n = 0;
  for (int j = y - 15; j < y + 5; ++j) {
    for (int i = x - 10; i < x + 90; ++i) n += Bildschirmblock.offscreen[j * 640 + i] == 0;
  }
  return n;
}

// Joining leaves the join tip standing until the pointer leaves the spot.
TEST_F(Kontorbesuch, TheJoinTipStaysWhileThePointerRestsOnTheSpot) {
  KontorTipp = -1;
  Mausskript = {{5, 60, 300, 0}, {3, 60, 300, 1}, {10, 60, 300, 0}};
  Mausprobe = [] {
    if (Mausabfragen == 15) KontorTipp = Tippschatten(20, 220);
  };
  ZeigeKontor(London, 0);
  EXPECT_EQ(+Spieler[0].MaMitglied, 1);
  EXPECT_GT(KontorTipp, 0);
}

// Back from the account book with the pointer still on its spot, the tip
// does not come again: it shows only once the pointer has left and
// re-entered the spot.
TEST_F(Kontorbesuch, AfterTheBookItsTipComesOnlyOnReentering) {
  Spieler[0].MaMitglied = 1;
  KontorTipp = -1;
  Mausskript = {{5, 450, 380, 0}, {3, 450, 380, 1}, {5, 450, 380, 0}, {3, 450, 380, 2}, {20, 450, 380, 0}};
  Mausprobe = [] {
    uint8_t* seite = Bildschirmblock.offscreen;
    if (Mausabfragen == 17) {
      // The book's return: the tip's box is cleared to the picture.
      for (int y = 345; y < 365; ++y) std::memcpy(seite + y * 640 + 410, BildpufferPixel() + y * 640 + 410, 100);
    }
    if (Mausabfragen == 36) KontorTipp = Tippschatten(420, 360);
  };
  ZeigeKontor(London, 0);
  EXPECT_EQ(KontorTipp, 0);
}

// The stake taken with the pointer over its own field: the slider does not
// open again, so a later click elsewhere changes nothing.
TEST_F(Kontorbesuch, TheStakeTakenOverItsFieldDoesNotOpenTheSliderAgain) {
  Spieler[0].MaMitglied = 1;
  Spieler[0].Geld = 1000;
  Mausskript = {{5, 200, 260, 0}, {3, 200, 260, 1}, {5, 50, 300, 0}, {3, 50, 300, 1}, {5, 50, 300, 0},
                {3, 50, 300, 1},  {5, 600, 300, 0}, {3, 600, 300, 1}, {5, 600, 300, 0}};
  ZeigeKontor(London, 0);
  const int32_t einlage = EinlageBeiMaus(1000, 50);
  ASSERT_EQ(einlage, 64);
  EXPECT_EQ(+Beteiligung[0].Einlage[0], einlage);
  EXPECT_EQ(+Spieler[0].Geld, 1000 - einlage);
}

}  // namespace
