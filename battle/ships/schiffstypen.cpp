/*
 * Gives the seven ship types their figures, sprites and anchors, and runs each ship's frame.
 * Drawing also drives the ship: ZeichneTyp moves it, tests for land, advances the wreck, explosion
 * and sinking animations and lets a fire burn on through UpdateSchiffZustand, so these advance
 * with each call. Table rows are chosen by typ_, which RichteTypEin sets and GibTypSpritesZurueck
 * needs unchanged to return the same sprites. The info window saves the screen under it on opening
 * and puts it back on closing.
 */
#include "battle/ships/schiffstypen.h"

#include <algorithm>
#include <cstdio>

#include "battle/module/schlachtmodul.h"
#include "battle/objects/schlachttabellen.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"

const SchiffInfo SchiffInfoTabelle[kSchiffstypen][2] = {
    {{40, 25, 6.0, 6}, {35, 30, 6.0, 9}},       {{65, 40, 4.0, 8}, {60, 45, 4.0, 12}},
    {{75, 60, 5.5, 16}, {65, 70, 5.5, 24}},     {{90, 60, 4.5, 16}, {80, 70, 4.5, 24}},
    {{140, 90, 4.5, 16}, {110, 100, 4.5, 24}},  {{160, 100, 5.5, 20}, {125, 120, 5.5, 30}},
    {{200, 130, 5.0, 30}, {160, 150, 5.0, 45}},
};

namespace {

struct Typdaten {
  const char* kurzname;
  int drehschritt;
  int rumpf, takelage;  // size classes of hull and rigging
};
constexpr Typdaten kTypen[kSchiffstypen] = {{"P", 525, 2, 1}, {"H", 575, 2, 2}, {"F", 925, 3, 2}, {"L", 625, 2, 3},
                                            {"K", 750, 3, 2}, {"A", 825, 2, 3}, {"G", 950, 3, 3}};

constexpr int kTypTexte = 40;

// Sprite slots of a ship.
enum Slot : int {
  SlotRumpf = 0,
  SlotTakelage = 1,
  SlotTakelageKaputt = 2,
  SlotWrackRumpf = 3,
  SlotWrackTakelage = 4,
  SlotExplosion = 5,
  SlotSinkRumpf = 6,
  SlotSinkTakelage = 7,
  SlotFeuer = 9,
};
// The sprite file of each slot 0..7 as its place among the type's eight
// files (hull, rigging, damaged rigging, sinking hull and rigging, wreck
// hull and rigging, explosion).
constexpr int kSlotDatei[8] = {0, 1, 2, 5, 6, 7, 3, 4};

constexpr int kFeuerBild = 6, kRauchBild = 9, kFeuerHoehe = 17;

struct Ankersatz {
  std::span<const Ankereintrag> rumpf, takelage, kaputt, wrackRumpf, wrackTakelage, sinkRumpf, sinkTakelage;
};

// A rigging class of 1..3 picks row t - 1; a hull class other than 3 counts as 2. The spans hold
// 60 entries afloat and 120 for the animations, which is eight directions of 15 frames.
Ankersatz AnkerDesTyps(int typ) {
  const bool gross = kTypen[typ].rumpf == 3;
  const int t = kTypen[typ].takelage;
  const Ankereintrag* takelage[3] = {Anker.t1, Anker.t2, Anker.t3};
  const Ankereintrag* kaputt[3] = {Anker.t1kk, Anker.t2kk, Anker.t3kk};
  const Ankereintrag* wrack[3] = {Anker.tk1, Anker.tk2, Anker.tk3};
  const Ankereintrag* sink[3] = {Anker.ts1, Anker.ts2, Anker.ts3};
  return {{gross ? Anker.r3 : Anker.r2, 60},
          {takelage[t - 1], 60},
          {kaputt[t - 1], 60},
          {gross ? Anker.rk3 : Anker.rk2, 120},
          {wrack[t - 1], 120},
          {gross ? Anker.rs3 : Anker.rs2, 120},
          {sink[t - 1], 120}};
}

}  // namespace

const char* Schiff::TypName(int typ) { return SchlachtTexte[kTypTexte + typ]; }

void Schiff::RichteTypEin(int typ) {
  typ_ = static_cast<uint8_t>(typ);
  SetTempo(SchiffTempoTabelle[typ][2], 1);
  SetDrehrate(kTypen[typ].drehschritt);
  for (int slot = 0; slot < 8; ++slot) InitBrush(8 * typ + kSlotDatei[slot], slot);
  InitBrush(kSpriteSchlacht, SlotFeuer);
  SetName(kTypen[typ].kurzname);
}

void Schiff::GibTypSpritesZurueck() {
  for (int slot = 0; slot < 8; ++slot) RemoveBrush(8 * typ_ + kSlotDatei[slot], slot);
  RemoveBrush(kSpriteSchlacht, SlotFeuer);
}

namespace {

// A ship's stranding square from its hull sprite.
int Strandgroesse(int w, int h) {
  // A hull more than twice as long one way counts by that side alone, others by the mean: 100 x 40
  // gives 50, 40 x 90 gives 63, 60 x 50 gives 55 * 7 / 10 = 38.
  if (2 * h < w) return w * 5 / 10;
  if (2 * w < h) return h * 7 / 10;
  return (w + h) / 2 * 7 / 10;
}

}  // namespace

int Schiff::ZeichneTyp(int seite) {
  const Ankersatz a = AnkerDesTyps(typ_);
  const int farbe = Flaggenfarbe();
  // Hull and rigging (the damaged rigging from 50 % down), or the dot of
  // the overview.
  const auto normal = [&] {
    MoveSchiff();
    if (zoom_ >= kUebersichtZoom) {
      DrawKartenpunkt();
      return;
    }
    DrawTeil(SlotRumpf, seite);
    if (takelage_ >= 501) {
      DrawTeilAnker(SlotTakelage, bild_, SlotRumpf, a.rumpf, a.takelage, 0, 0, farbe, seite);
    } else {
      DrawTeilAnker(SlotTakelageKaputt, bild_, SlotRumpf, a.rumpf, a.kaputt, 0, 0, farbe, seite);
    }
  };
  // A terminal animation runs once the ship is on its final straight
  // course: 15 frames at half the frame rate.
  const auto animation = [&](const auto& zeichne) {
    SetTempo(SchiffTempoTabelle[typ_][1], 1);
    // Until the ship is on course it sails and looks as before. Then animation_ latches, normal()
    // is no longer called here and the ship stays in place.
    if (!IsAufKurs() && !animation_) {
      normal();
      return false;
    }
    animation_ = 1;
    if (zoom_ < kUebersichtZoom) {
      // Each direction owns 15 frames: direction 3 gives (45 + 90) % 120 = 15, so frames 15 to 29.
      // The modulo comes before the counter is added, which keeps the frame in its block.
      zeichne((GetRichtung() * 15 + 90) % 120 + animZaehler_[0]);
    } else {
      DrawKartenpunkt();
    }
    // The frame counter steps on every odd call: from 0 it reaches 14 on call 27, and call 29
    // makes the ship a wreck without a fleet.
    if (++animZaehler_[1] % 2 == 1) {
      if (animZaehler_[0] > 13) {
        wrack_ = 1;
        animZaehler_[0] = 14;
        flotte_ = -1;
      } else {
        ++animZaehler_[0];
      }
    }
    rumpf_ = 0;
    return true;
  };
  if (!wrack_ && !explodiert_ && !sinkt_) {
    if (takelage_ < 100) {
      SetTempo(SchiffTempoTabelle[typ_][0], 1);
    } else if (takelage_ < 500) {
      SetTempo(SchiffTempoTabelle[typ_][2], 1);
    }
    int w = 0, h = 0;
    GetTeilGroesseRoh(SlotRumpf, w, h);
    if (IsLandNahe(Strandgroesse(w, h))) {
      animZaehler_[0] = animZaehler_[1] = 0;
      wrack_ = 1;
      SteuereGeradeaus();
    } else {
      normal();
    }
  }
  if (wrack_) {
    animation([&](int f) {
      DrawTeilBild(SlotWrackRumpf, f, seite);
      DrawTeilAnker(SlotWrackTakelage, f, SlotWrackRumpf, a.wrackRumpf, a.wrackTakelage, 0, 0, farbe, seite);
    });
  }
  // The test of explodiert_ must stay first, since animation() has side effects: it draws, counts
  // and clears the hull. The rigging is kept until it returns true, as the approach still draws
  // it.
  if (explodiert_ && animation([&](int f) {
        DrawTeilAnker(SlotExplosion, f, SlotRumpf, a.rumpf, {Anker.expl, 120}, 0, 0, 0, seite);
      })) {
    takelage_ = 0;
  }
  if (sinkt_ && animation([&](int f) {
        DrawTeilBild(SlotSinkRumpf, f, seite);
        DrawTeilAnker(SlotSinkTakelage, f, SlotSinkRumpf, a.sinkRumpf, a.sinkTakelage, 0, 0, farbe, seite);
      })) {
    takelage_ = 0;
  }
  // Comes after the animations, so a sinking or explosion started by UpdateSchiffZustand is first
  // shown in the next frame. A scuttled ship burns on through its animation; for others the fire
  // stops there.
  if ((brennt_ && !animation_) || versenkt_) {
    if (zoom_ < kUebersichtZoom) {
      DrawTeilAnPunkt(SlotFeuer, feuerBild_ + kFeuerBild, sichtX_, sichtY_, x_, y_ - kFeuerHoehe, seite);
      if (++feuerTakt_ % 2 == 0) feuerBild_ = (feuerBild_ + 1) % 4;
    }
    UpdateSchiffZustand(0);
  }
  if (raucht_ && !animation_ && zoom_ < kUebersichtZoom) {
    DrawTeilAnPunkt(SlotFeuer, feuerBild_ + kRauchBild, sichtX_, sichtY_, x_, y_ - kFeuerHoehe, seite);
    if (++feuerTakt_ % 2 == 0) {
      if (feuerBild_ > 5) {
        raucht_ = 0;
      } else {
        ++feuerBild_;
      }
    }
  }
  return 1;
}

// The type's nominal figures, framed in the fleet's colour.
void Schiff::ShowSchiffInfo(int x, int y) {
  infoSicht_ = HoleSichtSeite();
  infoZeichen_ = HoleZeichenSeite();
  SetzeZeichenSeite(infoSicht_);
  // The limits keep the window of 235 by 80 inside 640 by 480: 405 + 235 and 400 + 80.
  infoX_ = std::clamp(x, 0, 405);
  infoY_ = std::clamp(y, 0, 400);
  infoHintergrund_ = GrabBrush(infoX_, infoY_, 235, 80);
  MausAus();
  const int rahmen = flotte_ == 4 ? 6 : (flotte_ == 0 ? 2 : (flotte_ == 1 ? 3 : -1));
  if (rahmen >= 0) ZeichneRahmen(infoX_, infoY_, 234, 79, 2, rahmen);
  SetzeFarbe(1);
  const SchiffInfo& info = SchiffInfoTabelle[typ_][kriegsausruestung_ ? 1 : 0];
  char zeilen[5][80];
  // The formats come from the text table, so texts 96 to 100 must keep their placeholders: a
  // string first, then whole numbers, with a floating-point one in text 99.
  std::snprintf(zeilen[0], sizeof zeilen[0], SchlachtTexte[96], GetTypName());
  std::snprintf(zeilen[1], sizeof zeilen[1], SchlachtTexte[97], info.tonnen);
  std::snprintf(zeilen[2], sizeof zeilen[2], SchlachtTexte[98], info.mannschaft);
  std::snprintf(zeilen[3], sizeof zeilen[3], SchlachtTexte[99], info.knoten);
  std::snprintf(zeilen[4], sizeof zeilen[4], SchlachtTexte[100], info.kanonen);
  for (int i = 0; i < 5; ++i) SchreibeZeile(infoY_ + 17 + 15 * i, infoX_ + 8, 300, zeilen[i], 0, 0);
}

// Needs a ShowSchiffInfo before it. The fields hold a single background, so only one window per
// ship can be open.
void Schiff::CloseSchiffInfo() {
  DrawBrush(infoHintergrund_, 0, infoX_, infoY_);
  SetzeZeichenSeite(infoZeichen_);
  FreeBrush(infoHintergrund_);
  infoHintergrund_ = nullptr;
}
