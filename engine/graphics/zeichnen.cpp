/*
 * Turns drawing calls in program coordinates into raw fills and copies on Zeichenziel.basis. The
 * public functions remap the colour, apply scaling and the scroll offset, and pass the result to
 * the raw routines; the rectangle, frame and pixel functions also hide the mouse around the
 * access. The functions on the text-line grid share one conversion from line numbers to pixel
 * rows. Scaling, page size and line height come from the global Bildschirmmasse at each call.
 */
#include "engine/graphics/zeichnen.h"

#include <algorithm>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/zielwechsel.h"

namespace {

BildschirmmasseDaten& M() { return Bildschirmmasse; }

// Keeps the low 16 bits with their sign, so 40000 becomes -25536.
int S16(int v) { return int16_t(v); }

void SkaliereRechteck(int& x, int& y, int& w, int& h) {
  if (!M().skalierung) return;
  x = SkaliereX(x);
  w = SkaliereX(w);
  y = SkaliereY(y);
  h = SkaliereY(h);
}

// The page as the clip rectangle for one point: points are not held to the
// clip rectangle, only to the page.
struct SeiteAlsClip : ClipWechsel {
  SeiteAlsClip() : ClipWechsel(M().zeilenBreite, M().virtHoehe) {}
};

// Scaling and the scroll offset of a point; false when it is off the page.
bool Punkt(int& x, int& y) {
  if (M().skalierung) {
    x = SkaliereX(x);
    y = SkaliereY(y);
  }
  x = S16(FensterX(x));
  return x >= 0 && y >= 0 && x < M().zeilenBreite && y < M().virtHoehe;
}

}  // namespace

void FuelleRechteck(int x, int y, int breite, int hoehe, int farbe) {
  x = S16(x), y = S16(y), breite = S16(breite), hoehe = S16(hoehe);
  // The mouse test needs the position before the scroll offset is taken off, so it comes ahead of
  // FensterX.
  bool versteckt = VersteckeMaus(x, y, breite, hoehe);
  x = S16(FensterX(x));
  SkaliereRechteck(x, y, breite, hoehe);
  FuelleRechteckRoh(Zeichenziel.basis, x, y, breite, hoehe, Farbe(farbe));
  ZeigeMausWieder(versteckt);
}

void ZeichneRahmen(int x, int y, int breite, int hoehe, int dicke, int farbe) {
  x = S16(x), y = S16(y), breite = S16(breite), hoehe = S16(hoehe);
  uint8_t f = Farbe(farbe);
  SkaliereRechteck(x, y, breite, hoehe);
  // The rings grow outwards, so the area to keep the mouse off grows too: thickness 3 adds 2
  // pixels on each side. Thickness 0 draws no ring.
  int rand = std::max(dicke - 1, 0);
  bool versteckt = VersteckeMaus(x - rand, y - rand, breite + 2 * rand, hoehe + 2 * rand);
  ZeichneRahmenRoh(Zeichenziel.basis, S16(FensterX(x)), y, breite, hoehe, dicke, f);
  ZeigeMausWieder(versteckt);
}

// Expects final page coordinates and a remapped colour. Ring i starts i pixels further out and is
// 2 * i longer: for x = 10 and width 20, ring 1 runs from 9 to 30.
void ZeichneRahmenRoh(uint8_t* ziel, int x, int y, int breite, int hoehe, int dicke, uint8_t farbe) {
  for (int i = 0; i < dicke; ++i) {
    FuelleRechteckRoh(ziel, x - i, y - i, breite + 2 * i, 1, farbe);
    FuelleRechteckRoh(ziel, x - i, y + hoehe - 1 + i, breite + 2 * i, 1, farbe);
    FuelleRechteckRoh(ziel, x - i, y - i, 1, hoehe + 2 * i, farbe);
    FuelleRechteckRoh(ziel, x + breite - 1 + i, y - i, 1, hoehe + 2 * i, farbe);
  }
}

namespace {

void Linie(int x1, int y1, int x2, int y2, int farbe, bool xorLinie) {
  x1 = S16(FensterX(S16(x1)));
  x2 = S16(FensterX(S16(x2)));
  uint8_t f = Farbe(farbe);
  if (M().skalierung) {
    x1 = SkaliereX(x1), x2 = SkaliereX(x2), y1 = SkaliereY(y1), y2 = SkaliereY(y2);
  }
  // Both end points belong to the line, hence the + 1: x from 5 to 9 fills 5 pixels. A line of one
  // point takes the horizontal case.
  if (xorLinie)
    XorLinie(Zeichenziel.basis, x1, y1, x2, y2, f);
  else if (y1 == y2)
    FuelleRechteckRoh(Zeichenziel.basis, std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, f);
  else if (x1 == x2)
    FuelleRechteckRoh(Zeichenziel.basis, x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, f);
  else
    ZeichneLinieRoh(Zeichenziel.basis, x1, y1, x2, y2, f);
}

}  // namespace

void ZeichneLinie(int x1, int y1, int x2, int y2, int farbe) { Linie(x1, y1, x2, y2, farbe, false); }

void ZeichneXorLinie(int x1, int y1, int x2, int y2, int farbe) { Linie(x1, y1, x2, y2, farbe, true); }

void SetzePixel(int x, int y, int farbe) {
  uint8_t f = Farbe(farbe);
  // Computed separately because Punkt overwrites x and y and also takes off the scroll offset,
  // which the mouse test must not see.
  int vx = M().skalierung ? SkaliereX(x) : x, vy = M().skalierung ? SkaliereY(y) : y;
  bool versteckt = VersteckeMaus(vx, vy, 1, 1);
  if (Punkt(x, y)) {
    SeiteAlsClip clip;
    FuelleRechteckRoh(Zeichenziel.basis, x, y, 1, 1, f);
  }
  ZeigeMausWieder(versteckt);
}

uint8_t LiesPixel(int x, int y) {
  // Stays 0 when the point is off the page, as the copy is then skipped.
  uint8_t wert = 0;
  int vx = M().skalierung ? SkaliereX(x) : x, vy = M().skalierung ? SkaliereY(y) : y;
  bool versteckt = VersteckeMaus(vx, vy, 1, 1);
  if (Punkt(x, y)) {
    SeiteAlsClip clip;
    KopiereSeiteInPuffer(Zeichenziel.basis, &wert, x, y, 1, 1);
  }
  ZeigeMausWieder(versteckt);
  return wert;
}

namespace {

// x and width scaled, the scroll offset taken off; the lines' rows.
void Zeilen(int& x, int& breite, int ersteZeile, int letzteZeile, int& y, int& hoehe) {
  if (M().skalierung) {
    x = SkaliereX(x);
    breite = SkaliereX(breite);
  }
  x = S16(FensterX(x));
  y = ersteZeile * M().zeilenHoehe;
  hoehe = (letzteZeile - ersteZeile + 1) * M().zeilenHoehe;
}

}  // namespace

void ZeichneZeilenRahmen(int x, int ersteZeile, int breite, int letzteZeile, int dicke, int farbe) {
  int y, hoehe;
  Zeilen(x, breite, ersteZeile, letzteZeile, y, hoehe);
  ZeichneRahmenRoh(Zeichenziel.basis, x, y, breite, hoehe, dicke, Farbe(farbe));
}

void FuelleZeilen(int x, int ersteZeile, int breite, int letzteZeile, int farbe) {
  int y, hoehe;
  Zeilen(x, breite, ersteZeile, letzteZeile, y, hoehe);
  FuelleRechteckRoh(Zeichenziel.basis, x, y, breite, hoehe, Farbe(farbe));
}

namespace {

// Both functions below end here, so their calls have the same effect.
void ZeilenLeer(int x, int ersteZeile, int breite, int letzteZeile, int farbe) {
  int y, hoehe;
  Zeilen(x, breite, ersteZeile, letzteZeile, y, hoehe);
  LeerBlit(Zeichenziel.basis, x, y, breite, hoehe, Farbe(farbe));
}

}  // namespace

void ZeichneZeilenLinie(int x, int ersteZeile, int breite, int letzteZeile, int farbe) {
  ZeilenLeer(x, ersteZeile, breite, letzteZeile, farbe);
}

void XorZeilenLinie(int x, int ersteZeile, int breite, int letzteZeile, int farbe) {
  ZeilenLeer(x, ersteZeile, breite, letzteZeile, farbe);
}
