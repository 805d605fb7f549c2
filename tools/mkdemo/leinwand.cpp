/*
 * Draws the shapes, labels, pictograms and gauges of the demo's pictures into a canvas of palette
 * indexes and hands the results on as brushes or as packed picture files. The shapes come down to
 * the canvas's rectangle and point calls, so whatever reaches past its edge is clipped there.
 * Labels share one font held for the whole program, which has to be loaded before a text is drawn
 * or measured.
 */
#include "tools/mkdemo/leinwand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

FontQuelle Schrift;
bool Geladen = false;

}  // namespace

bool LadeLeinwandSchrift() {
  // A failed load leaves the flag unset, so a later call tries the file again.
  if (Geladen) return true;
  std::string fehler;
  if (!LiesPcfFont("/usr/share/fonts/X11/75dpi/helvB12-ISO8859-1.pcf.gz", false, Schrift, fehler)) {
    std::fprintf(stderr, "mkdemo: %s\n", fehler.c_str());
    return false;
  }
  Geladen = true;
  return true;
}

int LeinwandSchrifthoehe() { return Schrift.hoehe; }

void Leinwand::Verlauf(int x, int y, int w, int h, int erster, int anzahl) {
  // The offset stays below anzahl because j stays below h: with 480 rows and 32 entries each
  // colour fills 15 rows, and the last row gets erster + 31.
  for (int j = 0; j < h; ++j) Rechteck(x, y + j, w, 1, erster + j * anzahl / std::max(h, 1));
}

void Leinwand::Dreieck(int x, int y, int w, int h, int farbe) {
  for (int j = 0; j < h; ++j) {
    // Using j + 1 gives the apex some width and lets the last row reach the full one: w = 20, h =
    // 10 runs from 2 to 20 pixels. An odd w ends one pixel short.
    const int halb = w * (j + 1) / (2 * h);
    Rechteck(x + w / 2 - halb, y + j, 2 * halb, 1, farbe);
  }
}

void Leinwand::Text(int x, int y, const std::string& text, int farbe) {
  // Read as unsigned so that Latin-1 letters above 127 index the glyphs correctly; a character
  // outside the font's range is skipped and takes no space.
  for (unsigned char c : text) {
    if (c < Schrift.erstes || c > Schrift.letztes) continue;
    const Glyphe& g = Schrift.glyphen[c - Schrift.erstes];
    for (int j = 0; j < Schrift.hoehe; ++j)
      for (int i = 0; i < g.breite; ++i)
        if (g.pixel[size_t(j) * g.breite + i]) Punkt(x + g.versatz + i, y + j, farbe);
    x += Schrift.festerVorschub ? Schrift.vorschub : g.vorschub;
  }
}

// Adds up the same advances as Text, skipping the same characters; change both together or labels
// placed by this width will shift.
int Leinwand::TextBreite(const std::string& text) const {
  int w = 0;
  for (unsigned char c : text) {
    if (c >= Schrift.erstes && c <= Schrift.letztes) {
      w += Schrift.festerVorschub ? Schrift.vorschub : Schrift.glyphen[c - Schrift.erstes].vorschub;
    }
  }
  return w;
}

void Ort(Leinwand& l, const Klickflaeche& f, int farbe) {
  l.Rechteck(f.X, f.Y, f.Breite, f.Hoehe, farbe);
  l.Rahmen(f.X, f.Y, f.Breite, f.Hoehe, kGrau + 4);
  l.Rahmen(f.X + 3, f.Y + 3, f.Breite - 6, f.Hoehe - 6, farbe + 4);
}

PlainBrush AlsBrush(const Leinwand& l, int x, int y, bool deckend) {
  PlainBrush b;
  b.x = int16_t(x);
  b.y = int16_t(y);
  b.breite = l.Breite();
  b.hoehe = l.Hoehe();
  b.deckend = deckend;
  b.pixel = l.Pixel();
  return b;
}

Leinwand Buchseiten(int pergament) {
  Leinwand l(640, 480, kHolz + 4);
  l.Rechteck(40, 0, 560, 480, pergament);
  l.Rechteck(318, 0, 4, 480, kSand + 12);
  l.Rahmen(40, 0, 560, 480, kHolz + 10);
  return l;
}

void Piktogramm(Leinwand& l, Zeichen z, int x, int y, int w, int h, int farbe) {
  // The signs are built around the box's centre from half its shorter side, so an oblong box
  // doesn't stretch them.
  const int mx = x + w / 2, my = y + h / 2, r = std::min(w, h) / 2;
  switch (z) {
    case Zeichen::Kiste:
      l.Rahmen(mx - r, my - r * 2 / 3, 2 * r, r * 4 / 3, farbe);
      l.Rahmen(mx - r + 1, my - r * 2 / 3 + 1, 2 * r - 2, r * 4 / 3 - 2, farbe);
      // The diagonal falls two rows for every three columns, matching the chest's 2r by 4r/3
      // outline.
      for (int i = 0; i < 2 * r; ++i) l.Punkt(mx - r + i, my - r * 2 / 3 + i * 2 / 3, farbe);
      break;
    case Zeichen::Haus:
      l.Dreieck(mx - r, my - r, 2 * r, r, farbe);
      l.Rechteck(mx - r * 3 / 4, my, r * 3 / 2, r, farbe);
      break;
    case Zeichen::Hammer:
      l.Rechteck(mx - r, my - r, r * 2 / 3 + 2, r * 2 / 3, farbe);
      for (int i = 0; i < r * 2; ++i) l.Rechteck(mx - r / 2 + i * 3 / 4, my - r / 2 + i * 3 / 4, 3, 3, farbe);
      break;
    case Zeichen::Schiff:
      l.Rechteck(mx - r, my + r / 3, 2 * r, r / 2, farbe);
      l.Rechteck(mx - 1, my - r, 2, r * 4 / 3, farbe);
      l.Dreieck(mx - r / 2 - 1, my - r + 2, r - 2, r, farbe);
      break;
    case Zeichen::Totenkopf:
      l.Rechteck(mx - r / 2, my - r, r, r * 2 / 3 + 1, farbe);
      l.Rechteck(mx - r / 4 - 1, my - r / 2, 2, 2, 0);
      l.Rechteck(mx + r / 4 - 1, my - r / 2, 2, 2, 0);
      for (int i = 0; i <= r; ++i) {
        l.Rechteck(mx - r / 2 + i, my + i / 2, 2, 2, farbe);
        l.Rechteck(mx + r / 2 - i, my + i / 2, 2, 2, farbe);
      }
      break;
    case Zeichen::Muenze:
      for (int j = -r; j <= r; ++j) {
        // Half the chord of a circle at row j: r = 5, j = 3 gives 4, a row of 9 pixels.
        const int halb = int(std::sqrt(double(r * r - j * j)));
        l.Rechteck(mx - halb, my + j, 2 * halb + 1, 1, farbe);
      }
      break;
    case Zeichen::Kreuz:
      for (int i = -r; i < r; ++i) {
        l.Rechteck(mx + i, my + i, 3, 3, farbe);
        l.Rechteck(mx - i, my + i, 3, 3, farbe);
      }
      break;
  }
}

std::vector<uint8_t> Fuellanzeige(int16_t x, int16_t y, int farbe) {
  std::vector<PlainBrush> stufen;
  for (int stufe = 0; stufe < 10; ++stufe) {
    Leinwand l(14, 60, kSand + 24);
    l.Rahmen(0, 0, 14, 60, kHolz + 2);
    // Each level adds 6 rows above the bottom frame row, so the first already shows 6. The tenth
    // is 60 high and starts at row -1, which is clipped.
    l.Rechteck(1, 60 - 1 - (stufe + 1) * 6, 12, (stufe + 1) * 6, farbe);
    // Drawn again because the tenth level's fill covers the top edge of the frame.
    l.Rahmen(0, 0, 14, 60, kHolz + 2);
    stufen.push_back(AlsBrush(l, x, y, true));
  }
  return PlainBrushsatzBytes(stufen);
}

void SchreibeBild(Demo& demo, const char* name, const Leinwand& l) {
  Bild bild;
  bild.breite = l.Breite();
  bild.hoehe = 480;
  // The canvas holds bare indexes; this is the palette that colours such as kHolz and kSand count
  // in.
  bild.palette = DemoPalette();
  bild.pixel = l.Pixel();
  demo.Schreibe(std::string(kDemoBilder) + "\\" + name, KomprimierteBilddateiBytes(bild));
}

void SchreibeBrush(Demo& demo, const char* name, const std::vector<uint8_t>& daten) {
  demo.Schreibe(std::string(kDemoBrush) + "\\" + name, daten);
}
