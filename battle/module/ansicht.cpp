// Views and status display: the five view modes with their scales, how a
// view is set, recentred and zoomed (by hand, or automatically when two
// human flagships drift apart), the status display drawn over every frame,
// and the palette colour cycling that animates the water.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/kartenansicht.h"
#include "battle/module/seeschlacht.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"

namespace {

struct Halbgroesse {
  int x, y;
};
constexpr Halbgroesse kHalbgroessen[4] = {{320, 240}, {427, 320}, {640, 480}, {2560, 1920}};

Halbgroesse Halb(int ansicht) { return kHalbgroessen[ansicht >= 0 && ansicht < 4 ? ansicht : 3]; }

// The two human flagships fit the view of a mode.
bool Passen(const Schiff& a, const Schiff& b, int ansicht) {
  const Halbgroesse h = Halb(ansicht);
  return std::abs(a.X() - b.X()) < 2 * h.x - kZweiFlaggschiffe && std::abs(a.Y() - b.Y()) < 2 * h.y - kZweiFlaggschiffe;
}

struct Zyklusbereich {
  int erste, anzahl, verzoegerung;
};
constexpr Zyklusbereich kZyklen[3] = {{224, 6, 2}, {230, 3, 4}, {233, 3, 8}};

void Text(int y, int x, int breite, const char* text) { SchreibeZeile(y, x, breite, text, 0, 0); }

}  // namespace

void Seeschlacht::SetzeAnsichtZentrum(int x, int y) {
  const Halbgroesse h = Halb(Ansicht);
  if (x > h.x) ScrollX = x - h.x;
  if (y > h.y) ScrollY = y - h.y;
}

void Seeschlacht::SetAnsicht(int scrollX, int scrollY, int ansicht) {
  Ansicht = ansicht >= 0 && ansicht <= 4 ? ansicht : 0;
  ScrollX = scrollX;
  ScrollY = scrollY;
  Nahansicht = NeuZeichnen = Ansicht < 3 ? 1 : 0;
  Blende = 0;
  FensterX = FensterY = 0;
  if (Ansicht == 3) {
    SetzeScrollPosition(*this, 0, 0);
    return;
  }
  if (Ansicht == 4) return;
  Schiff* a = FlaggschiffVon(Spieler1);
  Schiff* b = FlaggschiffVon(Spieler2);
  if (a && b) {
    // Departs: mode 0 is not lowered, as mode -1 is no view and would read the half-sizes out of their table.
    if (Passen(*a, *b, Ansicht)) {
      SetzeAnsichtZentrum((a->X() + b->X()) >> 1, (a->Y() + b->Y()) >> 1);
    } else if (Ansicht > 0) {
      --Ansicht;
    }
  } else if (a || b) {
    Schiff* f = a ? a : b;
    SetzeAnsichtZentrum(f->X(), f->Y());
  }
  PruefeAutoZoom();
}

// After a zoom by key or button: centre on the human flagships, or undo the
// zoom when two of them no longer fit.
int Seeschlacht::Zoomwechsel(int rueckgaengig) {
  if (Ansicht == 3) {
    SetzeScrollPosition(*this, 0, 0);
    Blende = 2;
    return 0;
  }
  if (Ansicht == 4) return 0;
  Schiff* a = FlaggschiffVon(Spieler1);
  Schiff* b = FlaggschiffVon(Spieler2);
  if (!a && !b) return 0;
  if (a && b) {
    if (!Passen(*a, *b, Ansicht)) {
      Ansicht += rueckgaengig;
      return 0;
    }
    SetzeAnsichtZentrum((a->X() + b->X()) >> 1, (a->Y() + b->Y()) >> 1);
  } else {
    Schiff* f = a ? a : b;
    SetzeAnsichtZentrum(f->X(), f->Y());
  }
  SetzeScrollPosition(*this, ScrollX, ScrollY);
  Blende = 2;
  return 0;
}

void Seeschlacht::ZoomeAus() { Zoomwechsel(-1); }
void Seeschlacht::ZoomeEin() { Zoomwechsel(1); }

// Two human flagships drifting out of the view zoom it out, with a fade
// around the next flip.
void Seeschlacht::PruefeAutoZoom() {
  Schiff* a = FlaggschiffVon(Spieler1);
  Schiff* b = FlaggschiffVon(Spieler2);
  if (Ansicht >= 4 || !a || !b) return;
  const Halbgroesse h = Halb(Ansicht);
  if (std::abs(a->X() - b->X()) <= 2 * h.x - kZweiFlaggschiffe &&
      std::abs(a->Y() - b->Y()) <= 2 * h.y - kZweiFlaggschiffe) {
    return;
  }
  ++Ansicht;
  if (Ansicht == 3) {
    ScrollX = ScrollY = 0;
  } else {
    SetzeAnsichtZentrum((a->X() + b->X()) >> 1, (a->Y() + b->Y()) >> 1);
  }
  SetzeScrollPosition(*this, ScrollX, ScrollY);
  DrawHintergrund(*this);
  Blende = 1;
}

// The first range moves every third call, the second every fifth, the
// third every ninth.
void Seeschlacht::AnimiereFarben() {
  for (int k = 0; k < 3; ++k) {
    Farbzyklus& z = Zyklus[k];
    const Zyklusbereich& b = kZyklen[k];
    if (z.verzoegerung > 0) {
      --z.verzoegerung;
      continue;
    }
    z.position = z.position <= 0 ? b.anzahl - 1 : z.position - 1;
    RotierePalette(b.erste, b.anzahl, z.position + 1, 1);
    RotierePalette(b.erste, b.anzahl, z.position + 1, 0);
    RotierePalette(b.erste, b.anzahl, z.position + 1, 0);
    z.verzoegerung = b.verzoegerung;
  }
}

// A sprite of a set centred on a point.
static void ZeichneMittig(Brushsatz* satz, int n, int x, int y) {
  int32_t info[4] = {0, 0, 0, 0};
  if (GetBrushInfo(satz, n, info) == nullptr) return;
  DrawBrush(satz, n, x - (info[0] & 0x7FFF) / 2, y - info[1] / 2);
}

// Loading letters and cannon balls, the course lines and the sails.
void Seeschlacht::ZeichneSteuerung(int spieler) {
  Schiff* f = FlaggschiffVon(spieler == 1 ? Spieler1 : Spieler2);
  if (!f) return;
  char zeile[80];
  std::snprintf(zeile, sizeof zeile, "%c %d %c", f->GetLadestatusLinks(), f->GetKugeln(), f->GetLadestatusRechts());
  Text(400, spieler == 1 ? 10 : 500, 60, zeile);
  DrawBrush(Game, 12, spieler == 1 ? 31 : 540, 380);
  f->DrawKurslinien(spieler == 1 ? 78 : 587, 426);
  std::snprintf(zeile, sizeof zeile, "%s (%c)", f->GetSegelText().c_str(), f->GetSegelstatus());
  Text(470, spieler == 1 ? 30 : 510, 140, zeile);
}

// The charge of a broadside, while the flagship has cannon balls left.
void Seeschlacht::ZeichneLadung(const Steuerung& s, int spieler) {
  Schiff* f = FlaggschiffVon(spieler == 1 ? Spieler1 : Spieler2);
  if (!f || f->GetKugeln() <= 0) return;
  const int lx = spieler == 1 ? 50 : 550, rx = spieler == 1 ? 70 : 590;
  if (s.links.laedt) ZeichneMittig(Laden, s.links.ladung, lx, 50);
  if (s.rechts.laedt) ZeichneMittig(Laden, s.rechts.ladung, rx, 50);
}

// The order menu with its selected row, the go-to mark of row 3 and the
// prompt of a pending pick.
void Seeschlacht::ZeichneMenue(const Steuerung& s, int promptX, bool tastatur) {
  if (s.menueOffen) {
    DrawBrush(Game, 16, s.menueX, s.menueY);
    ZeichneRahmen(s.menueX + 5, s.menueY + 31 + 17 * s.zeile, 215, 17, 1, 5);
    int fx = 0, fy = 0;
    if (s.zeile == 3 && s.menueSchiff && s.menueSchiff->GetFahrtziel(fx, fy)) {
      const int px = KarteZuBildschirm(fx, ScrollX, Ansicht), py = KarteZuBildschirm(fy, ScrollY, Ansicht);
      if (px >= 6 && px <= 629 && py >= 16 && py <= 474) {
        SetzeFarbe(3);
        Text(py, px, 50, "#");
      }
    }
  }
  if (s.zielwahl) {
    SetzeFarbe(5);
    Text(350, promptX, 200, SchlachtTexte[19]);
  } else if (s.fahrtziel) {
    SetzeFarbe(3);
    Text(350, promptX, 200, SchlachtTexte[19]);
    if (tastatur) Text(s.menueY, s.menueX, 50, "#");
  }
}

// Font 14 stays the current font.
void Seeschlacht::DrawAnzeige() {
  SetzeFont(Font14);
  DrawBrush(Game, 4 + Windrichtung, 295, 5);
  SetzeFarbe(1);
  Text(52, 307, 15, std::to_string(Windstaerke).c_str());
  if (Spieler1.flotte >= 0) ZeichneSteuerung(1);
  SetzeFarbe(1);
  if (Spieler2.flotte >= 0) ZeichneSteuerung(2);
  if (Spieler1.flotte >= 0) ZeichneLadung(Steuer1, 1);
  if (Spieler2.flotte >= 0) ZeichneLadung(Steuer2, 2);
  if (Spieler1.flotte >= 0) ZeichneMenue(Steuer1, 10, false);
  if (Spieler2.flotte >= 0) ZeichneMenue(Steuer2, 480, true);
}
