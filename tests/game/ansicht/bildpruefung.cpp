#include "bildpruefung.h"

#include <cstdlib>

#include "host/png_read.h"

namespace bildpruefung {

Bild Lies(const std::filesystem::path& datei) {
  Bild b;
  if (!test_png::read_png(datei.string(), b.frame).empty()) b.frame = host::Frame{};
  return b;
}

int Unterschiede(const Bild& a, const Bild& b, const Rechteck& r) {
  if (!a.enthaelt(r) || !b.enthaelt(r)) return -1;
  int anders = 0;
  for (int y = r.y; y < r.y + r.hoehe; ++y) {
    for (int x = r.x; x < r.x + r.breite; ++x) anders += a.at(x, y) != b.at(x, y);
  }
  return anders;
}

namespace {

bool GleichBei(const Bild& bild, int bx, int by, const Bild& quelle, const Rechteck& stueck) {
  for (int y = 0; y < stueck.hoehe; ++y) {
    for (int x = 0; x < stueck.breite; ++x) {
      if (bild.at(bx + x, by + y) != quelle.at(stueck.x + x, stueck.y + y)) return false;
    }
  }
  return true;
}

}  // namespace

bool FindeAusschnitt(const Bild& bild, const Bild& quelle, const Rechteck& stueck, const Rechteck& suche) {
  if (!quelle.enthaelt(stueck)) return false;
  for (int y = suche.y; y < suche.y + suche.hoehe; ++y) {
    for (int x = suche.x; x < suche.x + suche.breite; ++x) {
      if (bild.enthaelt({x, y, stueck.breite, stueck.hoehe}) && GleichBei(bild, x, y, quelle, stueck)) return true;
    }
  }
  return false;
}

int Farbpunkte(const Bild& b, const Rechteck& r, uint32_t rgb) {
  if (!b.enthaelt(r)) return 0;
  int n = 0;
  for (int y = r.y; y < r.y + r.hoehe; ++y) {
    for (int x = r.x; x < r.x + r.breite; ++x) {
      const uint32_t p = b.at(x, y);
      bool nah = true;
      for (int s = 0; s < 24; s += 8) nah = nah && std::abs(int(p >> s & 0xFF) - int(rgb >> s & 0xFF)) <= 40;
      n += nah;
    }
  }
  return n;
}

}  // namespace bildpruefung
