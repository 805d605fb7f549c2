// Drawing the demo's pictures and brushes: a canvas of palette indexes
// with rectangles, frames, ramps, roofs and labels in one bitmap font, the
// labelled block of a hot spot, and writing pictures and brush sets into
// the installation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/grafik.h"
#include "tools/mkdemo/mkdemo.h"
#include "welt/klickflaeche.h"

// Loads the labels' font once; false with a message on stderr.
bool LadeLeinwandSchrift();
int LeinwandSchrifthoehe();

class Leinwand {
 public:
  Leinwand(int breite, int hoehe, int farbe = 0) : b_(breite), h_(hoehe), px_(size_t(breite) * hoehe, uint8_t(farbe)) {}

  int Breite() const { return b_; }
  int Hoehe() const { return h_; }
  const std::vector<uint8_t>& Pixel() const { return px_; }

  void Punkt(int x, int y, int farbe) {
    if (x >= 0 && y >= 0 && x < b_ && y < h_) px_[size_t(y) * b_ + x] = uint8_t(farbe);
  }
  void Rechteck(int x, int y, int w, int h, int farbe) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Punkt(i, j, farbe);
  }
  void Rahmen(int x, int y, int w, int h, int farbe) {
    Rechteck(x, y, w, 1, farbe);
    Rechteck(x, y + h - 1, w, 1, farbe);
    Rechteck(x, y, 1, h, farbe);
    Rechteck(x + w - 1, y, 1, h, farbe);
  }
  // Rows from colour erster through a ramp of anzahl entries.
  void Verlauf(int x, int y, int w, int h, int erster, int anzahl);
  void Dreieck(int x, int y, int w, int h, int farbe);  // a roof: apex up
  // A text with its top row at y; x is its left edge.
  void Text(int x, int y, const std::string& text, int farbe);
  int TextBreite(const std::string& text) const;

 private:
  int b_, h_;
  std::vector<uint8_t> px_;
};

// A place: a framed block, without words (the tool-tips name it).
void Ort(Leinwand& l, const Klickflaeche& f, int farbe);
// The canvas as a brush drawn at (x, y) when asked for its stored place.
PlainBrush AlsBrush(const Leinwand& l, int x, int y, bool deckend = false);
// An open book of the given parchment: two pages and the spine.
Leinwand Buchseiten(int pergament);
// The pictograms that mark a book's tabs and the auction hall in place of
// words, drawn in the colour inside the box (x, y, w, h).
enum class Zeichen { Kiste, Haus, Hammer, Schiff, Totenkopf, Muenze, Kreuz };
void Piktogramm(Leinwand& l, Zeichen z, int x, int y, int w, int h, int farbe);
// A gauge of ten fill levels drawn at its place.
std::vector<uint8_t> Fuellanzeige(int16_t x, int16_t y, int farbe);

void SchreibeBild(Demo& demo, const char* name, const Leinwand& l);
void SchreibeBrush(Demo& demo, const char* name, const std::vector<uint8_t>& daten);
