#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/graphics/bildschirm.h"
#include "host/host.h"
#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "town/kirche.h"
#include "town/orte.h"
#include "town/panels/spende.h"
#include "town/welt_fixture.h"
#include "welt/texte.h"

namespace {

void Konfessionen() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int i = 0; i < 3; ++i) Stadt[t].Konfession[i] = StartKonfession[t][i];
  }
}

TEST(Kirche, TheKindOfChurchFollowsTheShares) {
  LeereWelt();
  Konfessionen();
  EXPECT_EQ(HoleAnteilsindex(0), 1);  // 45, 50, 5
  EXPECT_EQ(HoleAnteilsindex(2), 2);  // 10, 20, 70
  EXPECT_EQ(HoleAnteilsindex(1), 0);  // 40, 30, 30
  EXPECT_EQ(HoleAnteilsindex(12), 0);
  EXPECT_EQ(Kirchenvariante("kirchea.piz"), 0);
  EXPECT_EQ(Kirchenvariante("KIRCHEK.PIZ"), 1);
  EXPECT_EQ(Kirchenvariante("KIRCHE.PIZ"), 2);
  EXPECT_EQ(Kirchenvariante("RATHAUS.PIZ"), -1);
}

TEST(Kirche, AGiftRaisesTheStandingInEveryTownOfTheKind) {
  LeereWelt();
  Konfessionen();
  Spieler[0].Geld = 2000000;
  Spende(0, 0, 1000000);
  EXPECT_EQ(+Spieler[0].Geld, 1000000);
  for (int t = 0; t < AnzahlStaedte; ++t) {
    EXPECT_EQ(+Stadt[t].AnsehenStadt[0], HoleAnteilsindex(t) == 1 ? 1000 : 0) << t;
  }
  Spende(0, 0, 500);  // less than a thousand counts as one
  EXPECT_EQ(+Stadt[0].AnsehenStadt[0], 1002);
  Spende(0, 0, 0);
  EXPECT_EQ(+Stadt[0].AnsehenStadt[0], 1002);
}

TEST(Kirche, TheGiftSlider) {
  EXPECT_EQ(SpendeBeiMaus(500, 0), 0);
  EXPECT_EQ(SpendeBeiMaus(500, 638), 0);
  // The pointer's last column gives the whole cash: it never gets to 640.
  EXPECT_EQ(SpendeBeiMaus(500, 639), 500);
  EXPECT_EQ(SpendeBeiMaus(64000, 638), 63800);
  EXPECT_EQ(SpendeBeiMaus(64000, 639), 64000);
  EXPECT_EQ(SpendeBeiMaus(500, 640), 500);
  EXPECT_EQ(SpendeBeiMaus(64000, 320), 32000);
  EXPECT_EQ(SpendeBeiMaus(64050, 321), 32100);  // in steps of 100
  EXPECT_EQ(SpendeBeiMaus(-5000, 640), 0);      // a debt gives nothing
  EXPECT_EQ(SpendeBeiMaus(-5000, 320), 0);
}

// The church of London on the drawing surface, the picture of land 3 to 6
// taken as shown. The mouse rests on the alms box; from the poll
// `KirchenRechtsAb` on the right button is down for four polls; F2 comes
// with the first poll when `KirchenF2` is set. `KirchenAntwort` answers the
// quest triggers, which count their questions.
int KirchenAbfragen = 0;
int KirchenRechtsAb = 0;
bool KirchenF2 = false;
int KirchenFragen = 0;
int KirchenAntwort = 0;

int KirchenFrage(int, int) {
  ++KirchenFragen;
  return KirchenAntwort;
}

void KirchenMaus() {
  if (++KirchenAbfragen > 2000) throw std::runtime_error("the church never ends");
  Mauszustand.x = 500;
  Mauszustand.y = 220;
  const bool rechts = KirchenAbfragen >= KirchenRechtsAb && KirchenAbfragen < KirchenRechtsAb + 4;
  Mauszustand.knoepfe = rechts ? 2 : 0;
  if (KirchenAbfragen == 1 && KirchenF2) {
    DrueckeTaste("F2");
  }
}

class KirchenSchirm : public Ortsflaeche<KirchenMaus, KirchenFrage> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    KirchenAbfragen = 0;
    KirchenRechtsAb = 8;
    KirchenF2 = false;
    KirchenFragen = 0;
    KirchenAntwort = 0;
    std::memcpy(tipp_, Texttabelle.Lauf.Kirche_KL[1], sizeof tipp_);
    Stadt[London].Land = 3;
    std::snprintf(Ortstabelle.Bild[36], sizeof Ortstabelle.Bild[36], "KIRCHEK.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "KIRCHEK.PIZ");
  }
  void TearDown() override {
    std::memcpy(Texttabelle.Lauf.Kirche_KL[1], tipp_, sizeof tipp_);
    Ortstabelle.Bild[36][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Ortsflaeche::TearDown();
  }
  char tipp_[sizeof Texttabelle.Lauf.Kirche_KL[1]] = {};
};

// The alms box of this church (475 185 55 85) with a tip of 39 letters:
// it runs past x 640 but not past 1088, so it stands at the spot's x.
TEST_F(KirchenSchirm, ATipIsPulledBackOnlyWhereItWouldPass1088) {
  std::snprintf(Texttabelle.Lauf.Kirche_KL[1], sizeof Texttabelle.Lauf.Kirche_KL[1], "%s",
                std::string(39, 'W').c_str());
  ZeigeKirche(London);
  EXPECT_EQ(Px(475, 185), Farbe(5));
  EXPECT_NE(Px(280, 185), Farbe(5));  // where a bound of 640 would have put it
}

// A town whose land has no church shows none, but its screen runs as any
// other until the player leaves with the right button, asking the
// triggers on every pass.
TEST_F(KirchenSchirm, ATownWithoutAChurchLandStillRunsTheScreen) {
  Stadt[London].Land = 0;
  std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "LONDON.PIZ");
  ZeigeKirche(London);
  EXPECT_GE(KirchenFragen, 3);
  EXPECT_GE(KirchenAbfragen, KirchenRechtsAb);
  EXPECT_EQ(QuestZustand.Ortscode, OrtKirche);
}

// A script that takes over on entry leaves the picture unloaded, but the
// loop still runs its first pass: the triggers are asked again and a hot
// key waiting acts.
TEST_F(KirchenSchirm, AnEntryThatEndsTheScreenStillRunsOnePass) {
  KirchenAntwort = 1;
  KirchenF2 = true;
  ZeigeKirche(London);
  EXPECT_EQ(KirchenFragen, 2);
  EXPECT_EQ(QuestZustand.Ortswechsel, 1);
  EXPECT_EQ(QuestZustand.Ortscode, OrtHandelsbuch);
}

// The gift page of a town without a church picture, its blackboard taken
// as shown, with the mouse played by a script.
class Spendenseite : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    std::snprintf(Ortstabelle.Bild[OrtTafel], sizeof Ortstabelle.Bild[OrtTafel], "TAFEL.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "TAFEL.PIZ");
  }
  void TearDown() override {
    Ortstabelle.Bild[OrtTafel][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Skriptflaeche::TearDown();
  }
};

// London's church with its gift page, both on the picture taken as shown.
class KircheMitSpende : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    Stadt[London].Land = 3;
    for (int ort : {36, OrtTafel}) std::snprintf(Ortstabelle.Bild[ort], sizeof Ortstabelle.Bild[ort], "KIRCHEK.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "KIRCHEK.PIZ");
  }
  void TearDown() override {
    for (int ort : {36, OrtTafel}) Ortstabelle.Bild[ort][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Skriptflaeche::TearDown();
  }
};

// Once the gift page has waited for its leaving click to be let go, the
// church has the mouse again: a right press right after leaves the church
// at once, not only a later one.
TEST_F(KircheMitSpende, APressRightAfterTheGiftPageReachesTheChurch) {
  // The alms box (475 185 55 85) clicked; on the page the decline area
  // (370 280 60 60) clicked; the button let go, then the right one held.
  Mausskript = {{3, 500, 225, 0}, {3, 500, 225, 1}, {3, 400, 310, 0}, {3, 400, 310, 1},
                {1, 400, 310, 0}, {8, 400, 310, 2}, {200, 100, 100, 0}};
  ZeigeKirche(London);
  EXPECT_LT(Mausabfragen, 40) << "the church went on after the right press";
}

// The right click that leaves the page is over when the church gets the
// mouse back, so that it does not leave the church as well.
TEST_F(Spendenseite, ThePageReturnsOnceTheLeavingClickIsUp) {
  Mausskript = {{2, 320, 240, 0}, {5, 320, 240, 2}, {10, 320, 240, 0}};
  ZeigeSpendenDialog(3, 0);
  EXPECT_EQ(Mauszustand.knoepfe, 0);
  EXPECT_GE(Mausabfragen, 8);
}

}  // namespace
