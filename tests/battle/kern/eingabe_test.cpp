// Player input: the mouse of player 1 and the keyboard of player 2, frame
// by frame; the lower deck's controls; the fleet statistics.
#include <gtest/gtest.h>

#include <string>

#include "battle/objects/kugel.h"
#include "engine/graphics/zeichnen.h"
#include "schiffzugriff.h"
#include "schlachtfeld.h"

namespace {

// The fixture places three ships: the player's flagship and a second ship on side 0, an enemy on
// side 4. Zoom and scroll are 0, so a screen point is also a battlefield point. One call of Maus
// or Taste followed by one call of the handler makes a frame.
class Eingabe : public Schlachtfeld {
 protected:
  void SetUp() override {
    Schlachtfeld::SetUp();
    Seeschlacht& s = Schlacht(15, 0);
    s.SetSpieler1(0, "Drake");
    s.SetComputer(4, "Medina");
    flagge_ = Bringe(1, 0, 0, 300, 300, 1600, 300, true);
    // Beside the flagship, so that the order menu opening over it does not
    // lie on the flagship, which the pointer would pick by its hull box.
    zweites_ = Bringe(1, 1, 0, 100, 420, 1600, 420);
    feind_ = Bringe(6, 5, 4, 900, 300, 100, 300, true);
    s.SetAnsicht(0, 0, 0);
    s.ScrollX = s.ScrollY = 0;
    // Each object is given its zoom and window here, after the ships exist; ships added later need
    // it too.
    for (SchlachtObjekt* o : s.Objekte) {
      o->SetZoom(0);
      o->SetSichtfenster(0, 0);
    }
    MausAn();
  }
  // The mouse at a screen point with buttons held, as the next poll sees it.
  static void Maus(int x, int y, unsigned knoepfe) {
    // The host takes mouse units, so screen pixels are multiplied first. Buttons are bits: 1 left,
    // 2 right, 3 both.
    host::mouse_move_to(x * MausMulX, y * MausMulY);
    host::mouse_buttons(knoepfe);
    host::advance_us(2000);
  }
  static void Taste(const char* name) {
    host::ScanKey k;
    ASSERT_TRUE(host::key_by_name(name, k));
    // Down and up both happen before the handler is called, so it has to find the press recorded,
    // not the key held.
    host::key_down(k);
    host::key_up(k);
    host::advance_us(2000);
  }
  Schiff* flagge_ = nullptr;
  Schiff* zweites_ = nullptr;
  Schiff* feind_ = nullptr;
};

TEST_F(Eingabe, ALeftPressOnWaterOnlySteers) {
  Maus(500, 200, 1);
  EXPECT_EQ(schlacht_->UpdateMausSteuerung(), 0);
  EXPECT_TRUE(flagge_->Dreht());
  // The course is the pointer less the ship: 500 - 300 = 200 and 200 - 300 = -100.
  EXPECT_EQ(flagge_->Zielkurs().dx, 200);
  EXPECT_EQ(flagge_->Zielkurs().dy, -100);
  EXPECT_EQ(flagge_->GetSegel(), 2);
  Maus(60, 455, 1);
  schlacht_->UpdateMausSteuerung();
  EXPECT_EQ(flagge_->GetSegel(), 3) << "the sail box";
}

TEST_F(Eingabe, HoldingOnTheFlagshipChargesFromTheSixthFrameAndReleaseFires) {
  // Ten ticks before the left guns are ready, holding the button must not charge. The release
  // further down starts the count of held frames anew, so these eight do not shorten the next
  // wait.
  Uhrzaehler = flagge_->GetBereitLinks() - 10;
  for (int i = 0; i < 8; ++i) {
    Maus(300, 300, 1);
    schlacht_->UpdateMausSteuerung();
  }
  EXPECT_FALSE(schlacht_->Steuer1.links.laedt) << "reloading ('L'): no charge";
  Uhrzaehler = flagge_->GetBereitLinks();
  Maus(0, 0, 0);
  schlacht_->UpdateMausSteuerung();
  host::advance_us(400000);  // no double click
  for (int i = 1; i <= 6; ++i) {
    Maus(300, 300, 1);
    schlacht_->UpdateMausSteuerung();
    EXPECT_EQ(schlacht_->Steuer1.links.laedt != 0, i == 6) << i;
  }
  for (int i = 0; i < 3; ++i) {
    Maus(300, 300, 1);
    schlacht_->UpdateMausSteuerung();
  }
  // The charge starts at 2 in the sixth frame and grows by 2 a frame, so three frames more make 8.
  EXPECT_EQ(schlacht_->Steuer1.links.ladung, 8);
  const size_t vorher = schlacht_->Objekte.size();
  Maus(300, 300, 0);
  schlacht_->UpdateMausSteuerung();
  EXPECT_FALSE(schlacht_->Steuer1.links.laedt);
  ASSERT_EQ(schlacht_->Objekte.size(), vorher + 1) << "released: fired at the charge";
  const Kugel* k = nullptr;
  for (SchlachtObjekt* o : schlacht_->Objekte) {
    if (o->IsKugel()) k = static_cast<Kugel*>(o);
  }
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Kraft(), 8);
  EXPECT_EQ(k->Marke(), 1) << "the side's fire mode";
}

TEST_F(Eingabe, AFullChargeFiresByItself) {
  Uhrzaehler = flagge_->GetBereitRechts();
  int bilder = 0;
  // Three objects are the ships of SetUp; a fourth is the ball. The limit of 40 ends the loop if
  // no shot comes. At 2 a frame the 17th frame reaches 2 + 11 * 2 = 24, the full charge.
  while (bilder < 40 && schlacht_->Objekte.size() == 3) {
    Maus(300, 300, 2);
    schlacht_->UpdateMausSteuerung();
    ++bilder;
  }
  EXPECT_EQ(bilder, 18) << "the sixth frame starts at 2, the 17th is full, the 18th fires";
}

TEST_F(Eingabe, TheOrderMenuGivesTheRowReleasedOn) {
  Maus(100, 420, 2);
  schlacht_->UpdateMausSteuerung();
  ASSERT_TRUE(schlacht_->Steuer1.menueOffen);
  EXPECT_EQ(schlacht_->Steuer1.menueSchiff, zweites_);
  EXPECT_EQ(schlacht_->Steuer1.zeile, BefehlAngriff);
  const int mx = schlacht_->Steuer1.menueX, my = schlacht_->Steuer1.menueY;
  Maus(mx + 300, my + 60, 2);
  schlacht_->UpdateMausSteuerung();
  Maus(mx + 300, my + 60, 0);
  schlacht_->UpdateMausSteuerung();
  EXPECT_FALSE(schlacht_->Steuer1.menueOffen);
  EXPECT_EQ(zweites_->GetBefehl(), BefehlAngriff) << "released outside every row: no order";
  // Row 2 (stay) on the second try.
  Maus(100, 420, 2);
  schlacht_->UpdateMausSteuerung();
  // Rows start 31 pixels below the menu's top and are 17 high; 5 more lands inside one, so row 2
  // is hit at my + 70. The old mx and my still hold, as the same click opens the menu at the same
  // place.
  Maus(mx + 50, my + 31 + 17 * 2 + 5, 2);
  schlacht_->UpdateMausSteuerung();
  Maus(mx + 50, my + 31 + 17 * 2 + 5, 0);
  schlacht_->UpdateMausSteuerung();
  EXPECT_EQ(zweites_->GetBefehl(), BefehlBleiben);
  int x = 0, y = 0;
  EXPECT_TRUE(zweites_->GetFahrtziel(x, y));
  EXPECT_EQ(x, zweites_->X());
}

// Row 3, then a right click on an own ship: the new menu drops the pending
// go-to, closes on release, and the panel works again.
TEST_F(Eingabe, AMenuOpenedWhileAGoToIsPendingStillCloses) {
  const auto waehle = [this](int zeile) {
    Maus(100, 420, 2);
    schlacht_->UpdateMausSteuerung();
    // Read only after the menu is open, since opening it sets its position.
    const int mx = schlacht_->Steuer1.menueX, my = schlacht_->Steuer1.menueY;
    Maus(mx + 50, my + 31 + 17 * zeile + 5, 2);
    schlacht_->UpdateMausSteuerung();
    Maus(mx + 50, my + 31 + 17 * zeile + 5, 0);
    schlacht_->UpdateMausSteuerung();
  };
  waehle(BefehlFahrtziel);
  ASSERT_TRUE(schlacht_->Steuer1.fahrtziel);
  waehle(BefehlBleiben);
  EXPECT_FALSE(schlacht_->Steuer1.menueOffen);
  EXPECT_FALSE(schlacht_->Steuer1.fahrtziel);
  EXPECT_EQ(zweites_->GetBefehl(), BefehlBleiben);
  Maus(60, 400, 2);
  EXPECT_EQ(schlacht_->UpdateMausSteuerung(), 2) << "the lower-deck button";
}

TEST_F(Eingabe, AnAttackOrderPicksItsTargetWithTheNextRightClick) {
  Maus(100, 420, 2);
  schlacht_->UpdateMausSteuerung();
  const int mx = schlacht_->Steuer1.menueX, my = schlacht_->Steuer1.menueY;
  Maus(mx + 50, my + 31 + 17 * 6 + 5, 2);
  schlacht_->UpdateMausSteuerung();
  Maus(mx + 50, my + 31 + 17 * 6 + 5, 0);
  schlacht_->UpdateMausSteuerung();
  EXPECT_TRUE(schlacht_->Steuer1.zielwahl);
  Maus(600, 300, 0);
  schlacht_->UpdateMausSteuerung();
  Maus(600, 300, 2);
  schlacht_->UpdateMausSteuerung();
  EXPECT_EQ(zweites_->GetZiel(), nullptr) << "no ship under the pointer";
  // The click on water left the choice open. Scrolled by 400, screen x 500 is battlefield x 900,
  // where the enemy lies.
  schlacht_->ScrollX = 400;
  Maus(500, 300, 2);
  schlacht_->UpdateMausSteuerung();
  EXPECT_EQ(zweites_->GetZiel(), feind_);
  EXPECT_FALSE(schlacht_->Steuer1.zielwahl);
  EXPECT_EQ(zweites_->GetBefehl(), BefehlAngriffNah);
}

TEST_F(Eingabe, ZoomButtonsStopAtTheirEndsAndNotDuringAFade) {
  Maus(110, 420, 2);
  schlacht_->UpdateMausSteuerung();
  EXPECT_EQ(schlacht_->Ansicht, 0) << "zoom in at mode 0";
  Maus(35, 420, 2);
  schlacht_->UpdateMausSteuerung();
  EXPECT_EQ(schlacht_->Ansicht, 1);
  EXPECT_EQ(schlacht_->Blende, 2);
  // Nothing moved the mouse since, so the button is still held on the zoom-out box; the mode must
  // stay at 1 while Blende is set.
  schlacht_->UpdateMausSteuerung();
  EXPECT_EQ(schlacht_->Ansicht, 1) << "no zoom while a fade is pending";
  Maus(60, 400, 2);
  EXPECT_EQ(schlacht_->UpdateMausSteuerung(), 2) << "the lower-deck button";
}

TEST_F(Eingabe, WithoutPlayerTwoOnlyTheGlobalKeysAct) {
  flagge_->SetTempo(10, 1);
  Taste("y");
  schlacht_->UpdateTastaturSteuerung();
  Taste("y");
  schlacht_->UpdateTastaturSteuerung();
  // The tempo is 10 times a factor of 2; a second 'y' sets 2 again, where multiplying would give
  // 40.
  EXPECT_EQ(flagge_->GetTempo(), 20) << "the factor is set, not multiplied";
  Taste("x");
  schlacht_->UpdateTastaturSteuerung();
  EXPECT_EQ(flagge_->GetTempo(), 10);
  Taste("KpStar");
  schlacht_->UpdateTastaturSteuerung();
  EXPECT_EQ(schlacht_->Ansicht, 0) << "'*' in mode 0";
  Taste("0");
  EXPECT_EQ(schlacht_->UpdateTastaturSteuerung(), -1) << "'0' without a player 2";
  Taste("KpSlash");
  schlacht_->UpdateTastaturSteuerung();
  EXPECT_EQ(schlacht_->Ansicht, 1);
}

// While the pause holds the frames, half a second of the battle clock goes
// by; then 'p' again.
int Pausenabfragen = 0;

void HalbeSekundeUndP() {
  // Acts on the first poll only. The 'p' sent below is what ends the pause; without it the waiting
  // call would not return.
  if (++Pausenabfragen != 1) return;
  for (int i = 0; i < 21; ++i) SchlachtUhr::UhrTick();
  host::ScanKey k;
  if (!host::key_by_name("p", k)) return;
  host::key_down(k);
  host::key_up(k);
  host::advance_us(2000);
}

TEST_F(Eingabe, ThePauseHoldsTheFramesWhileTheClockRunsOn) {
  const int32_t vorher = uhr_->GetZeit();
  // The counter is a global, so it starts from 0 again before the hook goes in. The hook comes out
  // right after the pause, or later polls would still call it.
  Pausenabfragen = 0;
  NeuerMausHook(HalbeSekundeUndP);
  Taste("p");
  schlacht_->UpdateTastaturSteuerung();
  LoescheMausHook(HalbeSekundeUndP);
  ASSERT_GE(Pausenabfragen, 1) << "the pause polls the mouse";
  EXPECT_GE(uhr_->GetZeit(), vorher + 21) << "the paused span counts";
}

class Tastatur : public Eingabe {
 protected:
  void SetUp() override {
    Eingabe::SetUp();
    schlacht_->SetSpieler2(1, "Raleigh");
    zwei_ = Bringe(1, 2, 1, 500, 150, 1600, 150, true);
    zwei2_ = Bringe(2, 3, 1, 520, 250, 1600, 250);
    // The two ships were added after Eingabe::SetUp had set the zoom, so it is set again for all.
    for (SchlachtObjekt* o : schlacht_->Objekte) o->SetZoom(0);
  }
  Schiff* zwei_ = nullptr;
  Schiff* zwei2_ = nullptr;
};

TEST_F(Tastatur, PlayerTwoOrdersAShipToAPointWithTheCursor) {
  Taste("5");
  schlacht_->UpdateTastaturSteuerung();
  ASSERT_TRUE(schlacht_->Steuer2.menueOffen);
  EXPECT_EQ(schlacht_->Steuer2.menueSchiff, zwei2_);
  Taste("8");
  schlacht_->UpdateTastaturSteuerung();
  Taste("8");
  schlacht_->UpdateTastaturSteuerung();
  EXPECT_EQ(schlacht_->Steuer2.zeile, 3);
  Taste("Enter");
  schlacht_->UpdateTastaturSteuerung();
  ASSERT_TRUE(schlacht_->Steuer2.fahrtziel);
  EXPECT_EQ(schlacht_->Steuer2.menueX, 320) << "the ship had no go-to point";
  Taste("6");
  schlacht_->UpdateTastaturSteuerung();
  Taste("3");
  schlacht_->UpdateTastaturSteuerung();
  // Both keys move the cursor 12 to the right, 320 + 12 + 12, and '3' moves it down as well. The
  // point given to the ship lies 2 further in both directions: 346 and 254.
  EXPECT_EQ(schlacht_->Steuer2.menueX, 344);
  EXPECT_EQ(schlacht_->Steuer2.menueY, 252);
  Taste("Enter");
  schlacht_->UpdateTastaturSteuerung();
  int x = 0, y = 0;
  EXPECT_TRUE(zwei2_->GetFahrtziel(x, y));
  EXPECT_EQ(x, 346);
  EXPECT_EQ(y, 254);
  EXPECT_FALSE(schlacht_->Steuer2.fahrtziel);
}

TEST_F(Tastatur, TheLowerDeckSetsAimAndFireModeAndBrowsesTheFleet) {
  schlacht_->Unterdeckschiff = zwei_;
  // A step is 3 and 45 is the top, so the second plus changes nothing. Twenty steps down would be
  // 60, and the value stops at 0.
  const std::pair<const char*, int> schritte[] = {{"KpMinus", 42}, {"KpPlus", 45}, {"KpPlus", 45}};
  for (auto [taste, ziel] : schritte) {
    Taste(taste);
    EXPECT_EQ(schlacht_->UnterdeckTastatur(), -1);
    EXPECT_EQ(schlacht_->Steuer2.zielwert, ziel);
  }
  for (int i = 0; i < 20; ++i) {
    Taste("KpMinus");
    schlacht_->UnterdeckTastatur();
  }
  EXPECT_EQ(schlacht_->Steuer2.zielwert, 0);
  Taste("8");
  schlacht_->UnterdeckTastatur();
  EXPECT_EQ(schlacht_->Steuer2.feuermodus, 0);
  Taste("6");
  schlacht_->UnterdeckTastatur();
  EXPECT_EQ(schlacht_->Unterdeckschiff, zwei2_);
  Taste("6");
  schlacht_->UnterdeckTastatur();
  EXPECT_EQ(schlacht_->Unterdeckschiff, zwei_) << "wrapping";
  Taste("Enter");
  EXPECT_EQ(schlacht_->UnterdeckTastatur(), 0);
}

TEST_F(Eingabe, TheLowerDeckMouseActsOncePerPress) {
  schlacht_->Unterdeckschiff = flagge_;
  Maus(500, 400, 1);
  schlacht_->UnterdeckMaus();
  // Still held, so there is no second step; the next one needs the release below.
  Maus(500, 400, 1);
  schlacht_->UnterdeckMaus();
  EXPECT_EQ(schlacht_->Unterdeckschiff, zweites_) << "one ship per press";
  Maus(500, 400, 0);
  schlacht_->UnterdeckMaus();
  Maus(500, 400, 1);
  schlacht_->UnterdeckMaus();
  EXPECT_EQ(schlacht_->Unterdeckschiff, flagge_);
  Maus(20, 355, 1);
  schlacht_->UnterdeckMaus();
  EXPECT_EQ(schlacht_->Steuer1.feuermodus, 2);
  Maus(100, 100, 1);
  EXPECT_EQ(schlacht_->UnterdeckMaus(), -1) << "a left click elsewhere does nothing";
  Maus(100, 100, 2);
  EXPECT_EQ(schlacht_->UnterdeckMaus(), 1) << "a right click elsewhere leaves";
  Maus(300, 300, 1);
  EXPECT_EQ(schlacht_->UnterdeckMaus(), 1) << "the upper-deck button";
}

TEST_F(Eingabe, FleetConditionCountsReleasedShipsOnlyInTheDivisor) {
  SchiffZugriff::SetzeZustand(*flagge_, 800, 600);
  zweites_->SetSchicksal(Freigelassen);
  // The flagship's 800 and 600 average 700, or 70 of 100. The released ship adds nothing but still
  // counts as a ship: 70 / 2 = 35.
  EXPECT_EQ(schlacht_->Flottenzustand(0), 35);
  EXPECT_EQ(schlacht_->Flottenkugeln(0), 40);
  // With no ships there is nothing to divide by, so such a side counts as whole.
  EXPECT_EQ(schlacht_->Flottenzustand(2), 100) << "an empty fleet";
  EXPECT_EQ(schlacht_->Flottenkugeln(2), 0);
  EXPECT_EQ(schlacht_->GetKampfkraftFlotte(2), 0.0);
}

// The lower deck reads a held left button as the left button's press, and
// a held right one as the right's, whatever the other button does.
class Unterdeckknoepfe : public Eingabe {};

TEST_F(Unterdeckknoepfe, BothButtonsHeldActAsTheLeftOne) {
  schlacht_->Unterdeckschiff = flagge_;
  Maus(20, 355, 3);
  schlacht_->UnterdeckMaus();
  EXPECT_EQ(schlacht_->Steuer1.feuermodus, 2) << "the fire-mode row";
  // No release lies between the two calls: this button answers while held, unlike the paging
  // through the ships.
  Maus(300, 300, 3);
  EXPECT_EQ(schlacht_->UnterdeckMaus(), 1) << "the upper-deck button";
}

// Player 2's target candidate is framed while a pick is pending, also when
// player 2 has no flagship (left).
class Kandidatenrahmen : public Eingabe {};

TEST_F(Kandidatenrahmen, TheCandidateIsFramedWithoutAFlagshipToo) {
  Seeschlacht& s = *schlacht_;
  // Side 1 gets a player but no ship, so player 2 is present without a flagship.
  s.SetSpieler2(1, "Raleigh");
  feind_->SetzePosition(500, 300);
  s.Steuer2.zielwahl = 1;
  s.Steuer2.kandidat = feind_;
  // The drawing goes to the page that is not shown, blanked to 0 first, so that another value at
  // the edge must have been drawn by the call.
  const int seite = HoleSichtSeite() == 0 ? 1 : 0;
  SetzeZeichenSeite(seite);
  FuelleRechteck(0, 0, 640, 480, 0);
  s.UpdateTastaturSteuerung();
  int w = 0, h = 0;
  // The frame is centred on the ship, so its left edge lies half the width left of X; with no
  // scroll, row 300 runs through the ship's middle.
  feind_->GetTeilGroesse(0, w, h);
  // The frame's left edge, one pixel thick, down the middle of its height.
  EXPECT_NE(Bildschirmblock.offscreen[300 * 640 + feind_->X() - w / 2], 0);
}

}  // namespace
