// The prison on the drawing surface, its corridor taken as shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "host/host.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "town/gefaengnis.h"
#include "town/orte.h"
#include "town/welt_fixture.h"

namespace {

// The left button of the click that opened the prison is held for the
// first `KerkerLinksBis` polls; F2 comes with the second when `KerkerF2` is
// set; from the poll `KerkerRechtsAb` the right button is down for four
// polls. The quest triggers count their questions and answer no.
int KerkerAbfragen = 0;
int KerkerFragen = 0;
int KerkerLinksBis = 0;
bool KerkerF2 = false;
int KerkerRechtsAb = 0;

int KerkerFrage(int, int) {
  ++KerkerFragen;
  return 0;
}

void KerkerMaus() {
  if (++KerkerAbfragen > 2000) throw std::runtime_error("the prison never ends");
  const bool rechts = KerkerAbfragen >= KerkerRechtsAb && KerkerAbfragen < KerkerRechtsAb + 4;
  Mauszustand.knoepfe = KerkerAbfragen <= KerkerLinksBis ? 1 : (rechts ? 2 : 0);
  if (KerkerAbfragen != 2 || !KerkerF2) return;
  DrueckeTaste("F2");
}

class KerkerHalten : public Ortsflaeche<KerkerMaus, KerkerFrage> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    KerkerAbfragen = KerkerFragen = 0;
    KerkerLinksBis = 3;
    KerkerF2 = true;
    KerkerRechtsAb = 1000;
    std::snprintf(Ortstabelle.Bild[OrtKerkergang], sizeof Ortstabelle.Bild[OrtKerkergang], "KNASTGAN.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "KNASTGAN.PIZ");
  }
  void TearDown() override {
    Ortstabelle.Bild[OrtKerkergang][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Ortsflaeche::TearDown();
  }
};

// While the button is still held the prison asks the triggers at every
// poll and takes the hot keys: F2 ends it there, before its loop begins.
TEST_F(KerkerHalten, WhileTheOpeningClickIsHeldTriggersAndHotKeysAreAsked) {
  ZeigeKerker(London);
  EXPECT_EQ(KerkerFragen, 3);  // on entry, and at the first two polls
  EXPECT_EQ(QuestZustand.Ortswechsel, 1);
  EXPECT_EQ(QuestZustand.Ortscode, OrtHandelsbuch);
}

// The right click that leaves the prison is over when the prison returns,
// so that the town view does not take it for a click of its own.
TEST_F(KerkerHalten, ThePrisonReturnsOnceTheButtonsAreUp) {
  KerkerLinksBis = 0;
  KerkerF2 = false;
  KerkerRechtsAb = 3;
  ZeigeKerker(London);
  EXPECT_EQ(Mauszustand.knoepfe, 0);
  EXPECT_GE(KerkerAbfragen, KerkerRechtsAb + 4);
}

// The guard's tip at the spot's x and half its height: as a text field
// (the scene's ornaments running) there, drawn by hand one pixel right of
// and below its shadow there.
TEST(KerkerTipp, TheTextFieldStandsWhereTheHandDrawnTipsShadowDoes) {
  const Klickflaeche wache{300, 200, 40, 61, 1};
  const struct {
    int32_t Schmuck;
    int X, Y;
  } faelle[] = {{1, 300, 230}, {0, 301, 231}};
  for (const auto& f : faelle) {
    SzenenSchmuGeladen = f.Schmuck;
    int x = 0, y = 0;
    KerkerTippOrt(wache, 50, &x, &y);
    EXPECT_EQ(x, f.X) << f.Schmuck;
    EXPECT_EQ(y, f.Y) << f.Schmuck;
  }
  SzenenSchmuGeladen = 0;
}

}  // namespace
