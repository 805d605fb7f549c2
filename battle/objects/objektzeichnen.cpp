// The battle objects' drawing: sprite parts scaled by the zoom, placed on
// one another by the sprite-anchor tables and recoloured in the side's flag
// colours; the overview dot; the screen queries of the controller and the
// player input (edge direction, visibility, screen point, selection frame,
// course lines); and the clipped line drawing with its two clippers.
#include <algorithm>
#include <cstdlib>

#include "battle/module/schlachtmodul.h"
#include "battle/objects/schlachtobjekt.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"

namespace {

constexpr int kGrossBreite = 320, kGrossHoehe = 200;  // parts this large are not drawn
constexpr int kKartenpunkt = 5, kUebersichtRand = 18;

// Departs: a frame beyond the table reads as anchor (0, 0), as an exploding wreck's frame would read past its hull's 60 anchors.
Ankereintrag AnkerVon(std::span<const Ankereintrag> tabelle, int bild) {
  if (bild < 0 || static_cast<size_t>(bild) >= tabelle.size()) return {};
  return tabelle[static_cast<size_t>(bild)];
}

// The side colour decides the flag colours of fleets 0, 1 and 4.
void Flaggenfarben(int seitenfarbe, int& a, int& b, int& c) {
  const Seitenfarbe* s = SeitenfarbeMitFarbe(seitenfarbe);
  if (!s) return;
  // Must read c before it is overwritten two lines below: c = 150 and a flag value of 3 give b =
  // 153.
  b = c + s->flagge;
  a = 11;
  c = 1;
}

// Single bits, so that a corner region is a sum: above and to the left is 3.
enum Aussencode : int { Links = 1, Oben = 2, Rechts = 4, Unten = 8 };

// 0 means inside. The upper bounds are exclusive, so x = breite is already outside.
int Aussencode(int x, int y, int breite, int hoehe) {
  return (x < 0 ? Links : 0) | (y < 0 ? Oben : 0) | (x >= breite ? Rechts : 0) | (y >= hoehe ? Unten : 0);
}

// Cohen-Sutherland clipping in place. Returns 1 when a piece of the line is left, 0 when it lies
// outside; the end points may have been changed in either case, and may come back in swapped
// order.
int KlippeLinie(int& x0, int& y0, int& x1, int& y1, int breite, int hoehe) {
  int c0 = Aussencode(x0, y0, breite, hoehe), c1 = Aussencode(x1, y1, breite, hoehe);
  // Ends when both ends are inside, or when they share an outside bit and the line therefore
  // cannot touch the area.
  while ((c0 | c1) != 0 && (c0 & c1) == 0) {
    // Swapping makes the first point the outside one, so only that end needs cutting code.
    if (c0 == 0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      std::swap(c0, c1);
    }
    // 64 bits keep the products below from overflowing. The divisor is never 0: the other end
    // lacks the bit being handled, so the two differ on that axis.
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (c0 & Links) {
      // From (-10, 0) to (30, 20) the cut is at y = 0 + 20 * 10 / 40 = 5, giving (0, 5).
      y0 += static_cast<int>(dy * (0 - x0) / dx);
      x0 = 0;
    } else if (c0 & Oben) {
      x0 += static_cast<int>(dx * (0 - y0) / dy);
      y0 = 0;
    } else if (c0 & Rechts) {
      // The right and bottom cuts land on the last pixel inside, not on the bound itself, which
      // would still count as outside and keep the loop going.
      y0 += static_cast<int>(dy * (breite - 1 - x0) / dx);
      x0 = breite - 1;
    } else {
      x0 += static_cast<int>(dx * (hoehe - 1 - y0) / dy);
      y0 = hoehe - 1;
    }
    c0 = Aussencode(x0, y0, breite, hoehe);
  }
  return (c0 | c1) == 0 ? 1 : 0;
}

}  // namespace

// The object's position is the centre of its picture; the drawing methods subtract half the size
// from this point.
void SchlachtObjekt::Bildschirmpunkt(int& sx, int& sy) const {
  sx = KarteZuBildschirm(x_, sichtX_, zoom_);
  sy = KarteZuBildschirm(y_, sichtY_, zoom_);
}

void SchlachtObjekt::GetTeilGroesseRoh(int slot, int& w, int& h) const {
  // Set first, so that a bad slot or a missing frame yields size 0.
  w = h = 0;
  if (slot < 0 || slot >= kSpriteSlots) return;
  int32_t info[4] = {0, 0, 0, 0};
  if (GetBrushInfo(slots_[slot], bild_ & 0xFFFF, info) == nullptr) return;
  w = info[0] & 0x7FFF;  // a plain set's opaque flag
  h = info[1];
}

void SchlachtObjekt::GetTeilGroesse(int slot, int& w, int& h) const {
  GetTeilGroesseRoh(slot, w, h);
  // The limit applies to the unscaled size, so whether a part is dropped does not depend on the
  // zoom.
  if (w >= kGrossBreite || h >= kGrossHoehe) {
    w = h = 0;
    return;
  }
  // Rounded down: at 50 percent a part 65 wide becomes 32, and one 1 wide vanishes.
  w = w * Skala() / 100;
  h = h * Skala() / 100;
}

int SchlachtObjekt::DrawTeil(int slot, int seite) {
  int w = 0, h = 0, sx = 0, sy = 0;
  GetTeilGroesse(slot, w, h);
  Bildschirmpunkt(sx, sy);
  // Skips parts well past the right or bottom edge; the margin is a whole part, although half
  // would cover the centred picture.
  if (sx >= w + 640 || sy >= h + 480) return 0;
  DrawBrushRect(Slot(slot), bild_ & 0xFFFF, sx - w / 2, sy - h / 2, seite, w, h, 0);
  return 1;
}

int SchlachtObjekt::DrawTeilBild(int slot, int bild, int seite) {
  // The new frame stays in the object after the call, unlike in DrawTeilAnPunkt, which puts the
  // old one back.
  bild_ = bild;
  int w = 0, h = 0;
  GetTeilGroesse(slot, w, h);
  if (w <= 0 || h <= 0) return 0;
  return DrawTeil(slot, seite);
}

int SchlachtObjekt::DrawTeilAnPunkt(int slot, int bild, int ursprungX, int ursprungY, int px, int py, int seite) {
  const int alt = bild_;
  // GetTeilGroesse reads the frame from bild_, so it is swapped in for the measurement only and
  // restored before any return.
  bild_ = bild;
  int w = 0, h = 0;
  GetTeilGroesse(slot, w, h);
  bild_ = alt;
  // Uses the map point and view origin passed in, not the object's own, but the object's zoom.
  const int sx = KarteZuBildschirm(px, ursprungX, zoom_), sy = KarteZuBildschirm(py, ursprungY, zoom_);
  if (w <= 0 || h <= 0 || sx >= w + 640 || sy >= h + 480) return 0;
  DrawBrushRect(Slot(slot), bild & 0xFFFF, sx - w / 2, sy - h / 2, seite, w, h, 0);
  return 1;
}

// The part goes where its anchor lies relative to the base part's anchor
// at the object's frame; the object keeps its frame.
int SchlachtObjekt::DrawTeilAnker(int slot, int bild, int basisSlot, std::span<const Ankereintrag> basis,
                                  std::span<const Ankereintrag> teil, int a, int b, int c, int seite) {
  return DrawTeilSkaliert(slot, bild, basisSlot, basis, teil, a, b, c, 1, seite);
}

// Measures the base part at the object's own frame and the attached part at the given one, then
// shifts the latter by the difference of their anchors. The factor enlarges the part and that
// shift, not the base.
int SchlachtObjekt::DrawTeilSkaliert(int slot, int bild, int basisSlot, std::span<const Ankereintrag> basis,
                                     std::span<const Ankereintrag> teil, int a, int b, int c, int faktor,
                                     int seite) {
  const int f0 = bild_;
  int wb = 0, hb = 0, w = 0, h = 0, sx = 0, sy = 0;
  GetTeilGroesse(basisSlot, wb, hb);
  bild_ = bild;
  GetTeilGroesse(slot, w, h);
  bild_ = f0;
  Bildschirmpunkt(sx, sy);
  // Without a visible base there is nothing to attach to, so a base of size 0 suppresses the part
  // as well.
  if (wb <= 0 || hb <= 0 || w <= 0 || h <= 0 || sx >= wb + 640 || sy >= hb + 480) return 0;
  const Ankereintrag t = AnkerVon(teil, bild), u = AnkerVon(basis, f0);
  Flaggenfarben(seitenfarbe_, a, b, c);
  // Starts at the base's left edge: for sx = 320, base width 40, anchors 10 and 4, factor 1 and 50
  // percent, x is 320 - 20 + 3 = 303.
  DrawBrushClip(Slot(slot), bild & 0xFFFF, sx - wb / 2 + (t.X - u.X) * faktor * Skala() / 100,
                sy - hb / 2 + (t.Y - u.Y) * faktor * Skala() / 100, seite, w * faktor, h * faktor, 0, a, b, c);
  return 1;
}

int SchlachtObjekt::DrawTeilAnkerFest(int slot, int basisSlot, std::span<const Ankereintrag> basis,
                                      std::span<const Ankereintrag> teil, int a, int b, int c, int seite) {
  int wb = 0, hb = 0, w = 0, h = 0, sx = 0, sy = 0;
  GetTeilGroesse(basisSlot, wb, hb);
  GetTeilGroesse(slot, w, h);
  Bildschirmpunkt(sx, sy);
  if (sx >= wb + 640 || sy >= hb + 480) return 0;
  // Both parts share the object's frame here, so bild_ needs no swapping.
  const Ankereintrag t = AnkerVon(teil, bild_), u = AnkerVon(basis, bild_);
  Flaggenfarben(seitenfarbe_, a, b, c);
  DrawBrushClip(Slot(slot), bild_ & 0xFFFF, sx - wb / 2 + (t.X - u.X) * Skala() / 100,
                sy - hb / 2 + (t.Y - u.Y) * Skala() / 100, seite, w, h, 0, a, b, c);
  return 1;
}

void SchlachtObjekt::DrawKartenpunkt() {
  // The overview shows a tenth of the map units in a field of 256 by 192 pixels: an object 1000
  // units right of the view origin gets tx = 100 and is drawn at 118. Division truncates toward
  // zero, so one up to 9 units left of it still appears on the edge.
  const int tx = (x_ - sichtX_) * 10 / 100, ty = (y_ - sichtY_) * 10 / 100;
  if (tx < 0 || tx > 255 || ty < 0 || ty > 191) return;
  FuelleRechteck(tx + kUebersichtRand, ty + kUebersichtRand, kKartenpunkt, kKartenpunkt, seitenfarbe_);
}

// The direction in which the flagship would leave the middle of the screen
// with its next step: 1 top, 2 bottom, 3 left, 4 right, 5..8 the corners.
int SchlachtObjekt::GetRandRichtung(int rand) {
  // The margin is given in map units and scaled to the zoom before it is compared with screen
  // pixels.
  const int m = rand * Skala() / 100;
  int sx = 0, sy = 0;
  Bildschirmpunkt(sx, sy);
  // A step on an axis happens only when the carried remainder, heading and wind together exceed
  // kKursEins; otherwise the point stays where it is on that axis.
  if (const int32_t s = kurs_.ax + kurs_.hx + windX_; std::abs(s) > kKursEins) sx += s > 0 ? schrittlaenge_ : -schrittlaenge_;
  if (const int32_t s = kurs_.ay + kurs_.hy + windY_; std::abs(s) > kKursEins) sy += s > 0 ? schrittlaenge_ : -schrittlaenge_;
  sy += hoehenversatz_;
  // Row 0 is the top margin, 1 the middle, 2 the bottom one. Combined with the column it gives 5
  // top left, 6 top right, 7 bottom left, 8 bottom right; 0 means no margin is reached.
  const int zeile = sy < m ? 0 : (sy > 480 - m ? 2 : 1);
  if (sx < m) return zeile == 0 ? 5 : (zeile == 2 ? 7 : 3);
  if (sx > 640 - m) return zeile == 0 ? 6 : (zeile == 2 ? 8 : 4);
  return zeile == 0 ? 1 : (zeile == 2 ? 2 : 0);
}

int SchlachtObjekt::IsWaehlbarSichtbar() {
  int w = 0, h = 0, sx = 0, sy = 0;
  GetTeilGroesse(0, w, h);
  Bildschirmpunkt(sx, sy);
  const int hw = w >> 1, hh = h >> 1;
  // True when the picture, centred on the point, reaches at least one pixel into the screen. Even
  // then the result is waehlbar_, so an object that cannot be selected stays 0.
  const bool sichtbar = 1 - hw <= sx && sx <= hw + 639 && 1 - hh <= sy && sy <= hh + 479;
  return sichtbar ? waehlbar_ : 0;
}

void SchlachtObjekt::GetBildschirmPunkt(int& sx, int& sy) {
  Bildschirmpunkt(sx, sy);
  // An object off the screen yields the nearest edge point, so the result is always a valid pixel.
  sx = std::clamp(sx, 0, 639);
  sy = std::clamp(sy, 0, 479);
}

void SchlachtObjekt::DrawAuswahlrahmen(int farbe) {
  int w = 0, h = 0, sx = 0, sy = 0;
  // Slot 0 alone sets the size of the frame; attached parts may stick out of it.
  GetTeilGroesse(0, w, h);
  Bildschirmpunkt(sx, sy);
  if (sx >= w + 640 || sy >= h + 480) return;
  ZeichneRahmen(sx - w / 2, sy - h / 2, w, h, 1, farbe);
}

// The heading in colour 5 and the course being steered in colour 1.
void SchlachtObjekt::DrawKurslinien(int px, int py) {
  // A waiting course takes precedence over the target course while it is set.
  const Kursdaten& ziel = warteKurs_ ? *warteKurs_ : zielkurs_;
  // Headings are scaled by their longer axis, so that axis gets 16 pixels and a slanted line is
  // longer than a straight one.
  DrawLinieGeklippt(px, py, px + kurs_.hx * 16 / kKursEins, py + kurs_.hy * 16 / kKursEins, 5);
  DrawLinieGeklippt(px, py, px + ziel.hx * 16 / kKursEins, py + ziel.hy * 16 / kKursEins, 1);
}

int SchlachtObjekt::DrawLinieGeklippt(int x0, int y0, int x1, int y1, int farbe) {
  // The coordinates are copies, so clipping does not change the caller's values.
  if (!KlippeLinieBildschirm(x0, y0, x1, y1)) return 0;
  ZeichneLinie(x0, y0, x1, y1, farbe);
  return 1;
}

int SchlachtObjekt::KlippeLinieBildschirm(int& x0, int& y0, int& x1, int& y1) {
  return KlippeLinie(x0, y0, x1, y1, 640, 480);
}

int SchlachtObjekt::KlippeLinieKarte(int& x0, int& y0, int& x1, int& y1) {
  return KlippeLinie(x0, y0, x1, y1, kKarteBreite, kKarteHoehe);
}

// This method and the two below pass x_ and y_ on unconverted, with neither view origin nor zoom
// applied.
int SchlachtObjekt::DrawLinieZu(int x, int y, int farbe) const { return DrawLinieGeklippt(x_, y_, x, y, farbe); }

void SchlachtObjekt::DrawRahmenAn(int w, int h, int dicke, int farbe) const {
  ZeichneRahmen(x_, y_, w, h, dicke, farbe);
}

void SchlachtObjekt::FuelleRechteckAn(int w, int h, int farbe) const { FuelleRechteck(x_, y_, w, h, farbe); }

// The root's own drawing: the overview dot with the short name, or the
// hull with the rigging on it.
int SchlachtObjekt::DrawObjekt(int seite) {
  if (zoom_ >= kUebersichtZoom) {
    DrawKartenpunkt();
    SetzeFarbe(1);
    SchreibeZeile((y_ - sichtY_) * 10 / 100, (x_ - sichtX_) * 10 / 100, 20, name_.c_str(), 0, 0);
    return 1;
  }
  DrawTeil(0, seite);
  // A ball has no rigging, so it is done after slot 0.
  if (IsKugel()) return 1;
  int w0 = 0, h0 = 0, w1 = 0, h1 = 0, sx = 0, sy = 0;
  GetTeilGroesse(0, w0, h0);
  GetTeilGroesse(1, w1, h1);
  Bildschirmpunkt(sx, sy);
  if (sx >= w0 + 640 || sy >= h0 + 480) return 1;
  const Ankereintrag a = AnkerVon(Anker.t2, bild_), b = AnkerVon(Anker.r3, bild_);
  // The same anchor shift as in DrawTeilSkaliert, but with fixed colours that do not go through
  // Flaggenfarben.
  DrawBrushClip(Slot(1), bild_ & 0xFFFF, sx - w0 / 2 + (a.X - b.X) * Skala() / 100,
                sy - h0 / 2 + (a.Y - b.Y) * Skala() / 100, seite, w1, h1, 0, 0, 151, 1);
  return 1;
}
