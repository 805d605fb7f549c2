// The town view of London on the drawing surface, its picture taken as
// shown at scroll 0; the player has no ship, so the right button leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/maus.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/szenenbuehne.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "town/stadtansicht.h"
#include "town/welt_fixture.h"
#include "welt/schriften.h"
#include "welt/texte.h"

namespace {

// The mouse rests at (600, 148); the right button is down from the third
// poll to the sixth.
int AnsichtAbfragen = 0;

int AnsichtOhneSkript(int, int) { return 0; }

void AnsichtMaus() {
  if (++AnsichtAbfragen > 2000) throw std::runtime_error("the town view never ends");
  Mauszustand.x = 600;
  Mauszustand.y = 148;
  Mauszustand.knoepfe = AnsichtAbfragen >= 3 && AnsichtAbfragen <= 6 ? 2 : 0;
}

class StadtTipps : public Ortsflaeche<AnsichtMaus, AnsichtOhneSkript> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    AnsichtAbfragen = 0;
    grundschriftVorher_ = Grundschrift;
    Grundschrift = HoleFont();
    std::memcpy(londonVorher_, Stadtklickflaechen[London], sizeof londonVorher_);
    std::memcpy(gesandtschaftVorher_, GesandtschaftKlickflaechen, sizeof gesandtschaftVorher_);
    std::memcpy(rathausVorher_, M_Rathaus, sizeof rathausVorher_);
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "%s", Ortsbild(London));
  }
  void TearDown() override {
    std::memcpy(Stadtklickflaechen[London], londonVorher_, sizeof londonVorher_);
    std::memcpy(GesandtschaftKlickflaechen, gesandtschaftVorher_, sizeof gesandtschaftVorher_);
    std::memcpy(M_Rathaus, rathausVorher_, sizeof rathausVorher_);
    AktuellerBildschirm.Bildname[0] = '\0';
    Grundschrift = grundschriftVorher_;
    Ortsflaeche::TearDown();
  }
  Klickflaeche londonVorher_[StadtKlickflaechenJeStadt] = {};
  Klickflaeche gesandtschaftVorher_[sizeof GesandtschaftKlickflaechen / sizeof(Klickflaeche)] = {};
  char rathausVorher_[sizeof M_Rathaus] = {};
  Font* grundschriftVorher_ = nullptr;
};

// The town hall moved to (560 100 80 96): its tip starts at the spot's
// middle, x 600, and runs past the visible window; the pictures' bound is
// 1920, so it is not pulled back onto the screen.
TEST_F(StadtTipps, ATipStartsAtTheSpotsMiddleUpTo1920WhereverTheViewStands) {
  Stadtklickflaechen[London][KlickRathaus] = {560, 100, 80, 96, 1};
  std::snprintf(M_Rathaus, sizeof M_Rathaus, "WWWWW");
  EXPECT_EQ(Stadtansicht(London), 1);
  EXPECT_EQ(Px(601, 149), Farbe(5));
  EXPECT_NE(Px(586, 149), Farbe(5));  // where a bound of the view would have put it
}

// London's view on a started engine, opened while the trader's room (640
// wide) is shown, with the anteroom forced; a script takes over the
// anteroom at once. Back in the town, the right button leaves (the player
// has no ship).
int RueckkehrAbfragen = 0;

int RueckkehrSkript(int, int) { return 1; }

void RueckkehrMaus() {
  if (++RueckkehrAbfragen > 2000) throw std::runtime_error("the town view never ends");
  const bool stadt = std::strcmp(AktuellerBildschirm.Bildname, "LONDON.PIZ") == 0;
  Mauszustand.knoepfe = stadt && RueckkehrAbfragen % 8 < 4 ? 2 : 0;
}

class StadtRueckkehr : public Szenenbuehne {
 protected:
  void SetUp() override {
    Szenenbuehne::SetUp();
    LeereWelt(0, London);
    RueckkehrAbfragen = 0;
    NeuerMausHook(RueckkehrMaus);
    Ortsereignisse = RueckkehrSkript;
  }
  void TearDown() override {
    Ortsereignisse = PruefeOrtsereignisse;
    LoescheMausHook(RueckkehrMaus);
    Szenenbuehne::TearDown();
  }
};

// The town comes back at the scroll that stood when the place opened: the
// room's 0, not where the town's view stood before the room.
TEST_F(StadtRueckkehr, AForcedPlaceReturnsToTheScrollThatStoodWhenItOpened) {
  LegeBild("HAENDLE1.PIZ", 640, 10);
  LegeBild("LONDON.PIZ", 1920, 20);
  LadeHaendlerSzene(London);
  QuestZustand.Ortswechsel = 1;
  QuestZustand.Ortscode = OrtVorraum;
  EXPECT_EQ(Stadtansicht(London), 1);
  EXPECT_STREQ(AktuellerBildschirm.Bildname, "LONDON.PIZ");
  EXPECT_EQ(HoleScrollX(), 0);
}

}  // namespace
