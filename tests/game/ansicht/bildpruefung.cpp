/*
 * Checks that read screenshots pixel by pixel and return counts, yes or no, or a ratio for tests
 * to compare with their limits. Lies turns a file into the Bild that the other checks take, and
 * GemaltesWort renders a word into the mask that ZeigtWort then slides over a picture. Kontrast
 * supplies the measure by which PruefeTinte judges ink against its neighbours. No state is kept
 * between calls.
 */
#include "bildpruefung.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "host/png_read.h"
#include "tools/formats/grafik.h"

namespace bildpruefung {

Bild Lies(const std::filesystem::path& datei) {
  Bild b;
  // A failed read leaves an error text; the frame is then reset, so that leer() holds and nothing
  // half read is compared.
  if (!test_png::read_png(datei.string(), b.frame).empty()) b.frame = host::Frame{};
  return b;
}

int Unterschiede(const Bild& a, const Bild& b, const Rechteck& r) {
  if (!a.enthaelt(r) || !b.enthaelt(r)) return -1;
  int anders = 0;
  for (int y = r.y; y < r.y + r.hoehe; ++y) {
    // Compares whole 32-bit pixels, whereas PruefeTinte and Hauptfarbe look at the low 24 bits
    // alone.
    for (int x = r.x; x < r.x + r.breite; ++x) anders += a.at(x, y) != b.at(x, y);
  }
  return anders;
}

namespace {

// Both areas must lie inside their pictures, which FindeAusschnitt checks beforehand; at() has no
// bounds check.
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
      // The search area may reach past the picture's edge: places where the piece would not fit
      // are skipped.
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
      // Against a channel of 255, 215 still counts and 214 does not.
      for (int s = 0; s < 24; s += 8) nah = nah && std::abs(int(p >> s & 0xFF) - int(rgb >> s & 0xFF)) <= 40;
      n += nah;
    }
  }
  return n;
}

Wortmaske GemaltesWort(const std::string& wort) {
  FontQuelle f;
  std::string fehler;
  if (!LiesPcfFont("/usr/share/fonts/X11/75dpi/helvB12-ISO8859-1.pcf.gz", false, f, fehler)) return {};
  // Pens as the demo's canvas sets them, two columns in so that no glyph
  // reaches left of the mask.
  std::vector<std::pair<int, const Glyphe*>> stifte;
  int x = 2;
  for (unsigned char c : wort) {
    // A character the font lacks is left out and takes up no width.
    if (c < f.erstes || c > f.letztes) continue;
    const Glyphe& g = f.glyphen[c - f.erstes];
    stifte.push_back({x + g.versatz, &g});
    x += f.festerVorschub ? f.vorschub : g.vorschub;
  }
  Wortmaske w;
  // Four columns beyond the last pen position leave room for a glyph reaching right of its
  // advance; ink past the mask is dropped below.
  w.breite = x + 4;
  w.hoehe = f.hoehe;
  w.tinte.assign(size_t(w.breite) * size_t(w.hoehe), 0);
  for (const auto& [links, g] : stifte) {
    for (int j = 0; j < f.hoehe; ++j) {
      for (int i = 0; i < g->breite; ++i) {
        if (g->pixel[size_t(j) * size_t(g->breite) + size_t(i)] && links + i >= 0 && links + i < w.breite) {
          w.tinte[size_t(j) * size_t(w.breite) + size_t(links + i)] = 1;
        }
      }
    }
  }
  return w;
}

bool ZeigtWort(const Bild& b, const Wortmaske& w) {
  if (w.tinte.empty() || b.leer()) return false;
  std::vector<int> tinte, luecken;
  for (int j = 0; j < w.hoehe; ++j) {
    // Each pixel is packed as row * 1000 + column, so row 3, column 17 becomes 3017 and o + 1 is
    // its right neighbour. This holds for masks narrower than 1000 columns.
    for (int i = 0; i < w.breite; ++i) (w.tinte[size_t(j) * size_t(w.breite) + size_t(i)] ? tinte : luecken).push_back(j * 1000 + i);
  }
  if (tinte.empty()) return false;
  // Gaps right of an ink pixel rule most places out at once: on a plain
  // ground they share the ink's colour.
  std::vector<int> kanten;
  for (int o : tinte) {
    if (kanten.size() < 6 && std::find(luecken.begin(), luecken.end(), o + 1) != luecken.end()) kanten.push_back(o + 1);
  }
  const auto at = [&](int x, int y, int o) { return b.at(x + o % 1000, y + o / 1000); };
  for (int y = 0; y + w.hoehe <= b.frame.height; ++y) {
    for (int x = 0; x + w.breite <= b.frame.width; ++x) {
      // The first ink pixel sets the colour the rest must match, so the word is found in any
      // colour.
      const uint32_t c = at(x, y, tinte[0]);
      int gleicheKanten = 0;
      for (int o : kanten) gleicheKanten += at(x, y, o) == c;
      // One edge gap may share the ink's colour by chance; two rule the place out.
      if (gleicheKanten > 1) continue;
      bool alle = true;
      for (int o : tinte) {
        if (at(x, y, o) != c) {
          alle = false;
          break;
        }
      }
      if (!alle) continue;
      int gleich = 0;
      for (int o : luecken) gleich += at(x, y, o) == c;
      // At most a tenth of the gaps may have the ink's colour: 30 of 300 pass, 31 do not.
      if (gleich * 10 <= int(luecken.size())) return true;
    }
  }
  return false;
}

double Kontrast(uint32_t a, uint32_t b) {
  const auto hell = [](uint32_t rgb) {
    const auto kanal = [](uint32_t v) {
      const double c = double(v & 0xFF) / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(rgb >> 16) + 0.7152 * kanal(rgb >> 8) + 0.0722 * kanal(rgb);
  };
  const double ha = hell(a), hb = hell(b);
  // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; the order of the arguments does not matter.
  return (std::max(ha, hb) + 0.05) / (std::min(ha, hb) + 0.05);
}

Tintenrand PruefeTinte(const Bild& b, uint32_t farbe) {
  Tintenrand t;
  // The outermost pixels are left out, so that all eight neighbours lie in the picture.
  for (int y = 1; y + 1 < b.frame.height; ++y) {
    for (int x = 1; x + 1 < b.frame.width; ++x) {
      if ((b.at(x, y) & 0xFFFFFF) != farbe) continue;
      bool rand = false;
      double besterKontrast = 1.0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const uint32_t n = b.at(x + dx, y + dy) & 0xFFFFFF;
          if (n == farbe) continue;
          rand = true;
          // The strongest neighbour decides: a dark shadow on one side is enough to keep light ink
          // from counting as pale.
          besterKontrast = std::max(besterKontrast, Kontrast(farbe, n));
        }
      }
      t.Rand += rand;
      t.Blass += rand && besterKontrast < 3.0;
    }
  }
  return t;
}

// The rectangle must lie in the picture; an empty one yields 0.
uint32_t Hauptfarbe(const Bild& b, const Rechteck& r) {
  std::map<uint32_t, int> anzahl;
  for (int y = r.y; y < r.y + r.hoehe; ++y) {
    for (int x = r.x; x < r.x + r.breite; ++x) ++anzahl[b.at(x, y) & 0xFFFFFF];
  }
  uint32_t beste = 0;
  int meiste = -1;
  for (const auto& [farbe, n] : anzahl) {
    // The map runs in ascending order, so on a tie the smallest colour value wins.
    if (n > meiste) {
      beste = farbe;
      meiste = n;
    }
  }
  return beste;
}

}  // namespace bildpruefung
