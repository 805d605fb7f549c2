// Checks on the screenshots of a run: pixels that differ between two frames
// in a rectangle, where a piece of one frame shows in another, words painted
// in the demo's label font, and the contrast of two colours.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"

namespace bildpruefung {

struct Rechteck {
  int x, y, breite, hoehe;
};

struct Bild {
  host::Frame frame;
  bool leer() const { return frame.width == 0; }
  uint32_t at(int x, int y) const { return frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)]; }
  bool enthaelt(const Rechteck& r) const {
    return r.x >= 0 && r.y >= 0 && r.x + r.breite <= frame.width && r.y + r.hoehe <= frame.height;
  }
};

// An empty picture when the file cannot be read.
Bild Lies(const std::filesystem::path& datei);

// Pixels that differ inside the rectangle; -1 when it does not lie in both.
int Unterschiede(const Bild& a, const Bild& b, const Rechteck& r);

// Whether the piece `stueck` of `quelle` shows exactly somewhere in `bild`
// with its top-left corner inside `suche`.
bool FindeAusschnitt(const Bild& bild, const Bild& quelle, const Rechteck& stueck, const Rechteck& suche);

// Pixels inside the rectangle whose colour is near the RGB colour (each
// channel within 40).
int Farbpunkte(const Bild& b, const Rechteck& r, uint32_t rgb);

// A word in the bold 12-pixel font in which the demo's pictures carried
// their labels: its ink as a mask (empty when the font cannot be read).
struct Wortmaske {
  int breite = 0, hoehe = 0;
  std::vector<uint8_t> tinte;  // 1 = ink, row by row
};
Wortmaske GemaltesWort(const std::string& wort);

// Whether the word shows anywhere in the picture in one colour that its
// gaps do not share.
bool ZeigtWort(const Bild& b, const Wortmaske& w);

// The contrast ratio (1..21) of two RGB colours by their relative luminance.
double Kontrast(uint32_t a, uint32_t b);

// Ink pixels of the colour at the edge of their stroke (a neighbour of
// another colour), and of these the pale ones: no neighbour stands out from
// them by a contrast of 3 or more.
struct Tintenrand {
  int Rand = 0, Blass = 0;
};
Tintenrand PruefeTinte(const Bild& b, uint32_t farbe);

// The colour most pixels of the rectangle have.
uint32_t Hauptfarbe(const Bild& b, const Rechteck& r);

}  // namespace bildpruefung
