// The sea battle's map data and the sea events' pictures for the demo
// installation: the battle directories in tarq.ini, a map set for each of
// the twelve towns and the open sea (sea map with its line index, land mask
// and whole-map picture), the sea texture and the two fleet overview
// layouts, and the spyglass picture with its ship brushes. Every ship's
// start position lies in open water. The sprite-anchor tables go with the
// ship brushes (schlacht.cpp).
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "battle/kartenansicht.h"
#include "battle/startpositionen.h"
#include "tools/formats/grafik.h"
#include "tools/formats/seekarte.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

constexpr const char* kSchlachtKarten = "SBAT\\KARTEN\\";
constexpr const char* kSchlachtScan = "SBAT\\SCAN\\";
constexpr const char* kSchlachtSound = "SBAT\\SOUND\\";
constexpr int W = Seekartenbreite;
constexpr int H = Seekartenhoehe;

const char* const Kartennamen[13] = {"HAM", "EDI", "LON", "ANT", "LEH", "LAR", "BAY",
                                     "LAC", "LIS", "CAD", "BAR", "ALG", "OPN"};

struct Flaeche {
  int b, h;
  std::vector<uint8_t> px;
  Flaeche(int breite, int hoehe, int farbe) : b(breite), h(hoehe), px(size_t(breite) * hoehe, uint8_t(farbe)) {}
  void Punkt(int x, int y, int farbe) {
    if (x >= 0 && y >= 0 && x < b && y < h) px[size_t(y) * b + x] = uint8_t(farbe);
  }
  uint8_t An(int x, int y) const { return px[size_t(y) * b + x]; }
  void Rechteck(int x, int y, int w, int hh, int farbe) {
    for (int j = y; j < y + hh; ++j)
      for (int i = x; i < x + w; ++i) Punkt(i, j, farbe);
  }
  void Ellipse(int cx, int cy, int rx, int ry, int farbe) {
    for (int j = -ry; j <= ry; ++j)
      for (int i = -rx; i <= rx; ++i)
        if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) Punkt(cx + i, cy + j, farbe);
  }
};

// Sea-map pixel of start position i of map k.
int StartX(int k, int i) { return Startpositionen[Startpositionszeile(k)][i][0] * 2; }
int StartY(int k, int i) { return Startpositionen[Startpositionszeile(k)][i][1] * 2; }

int Randabstand(int seite, int x, int y) {
  return seite == 0 ? x : seite == 1 ? y : seite == 2 ? W - 1 - x : H - 1 - y;
}

// The side of the map farthest from every start position: the coast lies there.
int Kuestenseite(int k) {
  int beste = 0, weiteste = -1;
  for (int seite = 0; seite < 4; ++seite) {
    int naechste = W;
    for (int i = 0; i < 10; ++i) naechste = std::min(naechste, Randabstand(seite, StartX(k, i), StartY(k, i)));
    if (naechste > weiteste) {
      weiteste = naechste;
      beste = seite;
    }
  }
  return beste;
}

// The island's centre: the point of a coarse grid farthest from the starts.
std::pair<int, int> Inselmitte(int k) {
  std::pair<int, int> beste{W / 2, H / 2};
  long weiteste = -1;
  for (int y = 200; y < H - 200; y += 40) {
    for (int x = 200; x < W - 200; x += 40) {
      long naechste = 1L << 40;
      for (int i = 0; i < 10; ++i) {
        const long dx = x - StartX(k, i), dy = y - StartY(k, i);
        naechste = std::min(naechste, dx * dx + dy * dy);
      }
      if (naechste > weiteste) {
        weiteste = naechste;
        beste = {x, y};
      }
    }
  }
  return beste;
}

// Land of map k at a sea-map pixel: a coast along the side away from the
// start positions (none on the open sea) and an island between them, both
// with wavy edges.
bool Land(int k, int x, int y, int seite, std::pair<int, int> insel) {
  const double phase = k * 1.7;
  if (k < 12) {
    const int entlang = seite % 2 == 0 ? y : x;
    const double tiefe = 100 + 50 * std::sin(entlang * 0.011 + phase) + 25 * std::sin(entlang * 0.041 + 2 * phase);
    if (Randabstand(seite, x, y) < tiefe) return true;
  }
  const double dx = x - insel.first;
  const double dy = y - insel.second;
  const double r = 60 + 18 * std::sin(std::atan2(dy, dx) * 3 + phase);
  return dx * dx + dy * dy < r * r;
}

// Water around every start position of the map's row.
bool FreieStart(int k, int x, int y) {
  for (int i = 0; i < 10; ++i) {
    const int dx = x - StartX(k, i);
    const int dy = y - StartY(k, i);
    if (dx * dx + dy * dy < 70 * 70) return true;
  }
  return false;
}

// The sea map: 0 water, land in bands of sand, grass and forest.
Flaeche Seekarte(int k) {
  Flaeche land(W, H, 0);
  const int seite = Kuestenseite(k);
  const std::pair<int, int> insel = Inselmitte(k);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (Land(k, x, y, seite, insel) && !FreieStart(k, x, y)) land.Punkt(x, y, 1);
  Flaeche karte(W, H, 0);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      if (land.An(x, y) == 0) continue;
      int ufer = 99;
      for (int r = 4; r <= 24 && ufer == 99; r += 4) {
        const int nachbarn[4][2] = {{x - r, y}, {x + r, y}, {x, y - r}, {x, y + r}};
        for (const auto& n : nachbarn) {
          if (n[0] >= 0 && n[1] >= 0 && n[0] < W && n[1] < H && land.An(n[0], n[1]) == 0) ufer = r;
        }
      }
      karte.Punkt(x, y, ufer <= 4 ? kSand + 20 : ufer <= 12 ? kGruen + 14 : kGruen + 6);
    }
  }
  return karte;
}

// One point of the mask or the whole-map picture covers 2 x 2 sea-map pixels.
std::vector<uint8_t> Maskenland(const Flaeche& karte) {
  std::vector<uint8_t> land(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) land[size_t(y) * 640 + x] = karte.An(2 * x, 2 * y) != 0 ? 1 : 0;
  return land;
}

int Welle(int x, int y) { return kWasser + 3 + (x / 5 + y / 3 + (x / 23) * (y / 17)) % 6; }

Flaeche Uebersicht(const Flaeche& karte) {
  Flaeche bild(640, 480, 0);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t c = karte.An(2 * x, 2 * y);
      bild.Punkt(x, y, c != 0 ? c : kWasser + 4 + (x / 9 + y / 7) % 3);
    }
  }
  return bild;
}

Flaeche Meertextur() {
  Flaeche bild(640, 480, 0);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) bild.Punkt(x, y, Welle(x, y));
  return bild;
}

// The fleet overview: a wooden board, the map's frame at (20, 20), the
// statistics panel beside it.
Flaeche Layout(int farbe) {
  Flaeche bild(640, 480, kHolz + 6);
  bild.Rechteck(16, 16, 264, 200, farbe);
  bild.Rechteck(20, 20, 256, 192, 0);
  bild.Rechteck(300, 16, 324, 448, kSand + 26);
  bild.Rechteck(16, 232, 264, 232, kSand + 26);
  return bild;
}

// The spyglass: the round view of sky and sea in the black.
Flaeche Fernrohrbild() {
  Flaeche bild(640, 480, 0);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int dx = x - 320, dy = y - 240;
      if (dx * dx + dy * dy > 225 * 225) continue;
      bild.Punkt(x, y, y < 200 ? kBlau + 24 - y / 20 : Welle(x, y));
    }
  }
  return bild;
}

// A ship seen through the spyglass: hull and sails, s pixels a unit.
void Schiff(Flaeche& f, int x, int y, int s) {
  f.Rechteck(x, y + 6 * s, 12 * s, 2 * s, kHolz + 8);
  f.Rechteck(x + 2 * s, y + 8 * s, 8 * s, s, kHolz + 4);
  f.Rechteck(x + 2 * s, y, 3 * s, 5 * s, kWeiss);
  f.Rechteck(x + 7 * s, y + s, 3 * s, 4 * s, kWeiss);
  f.Rechteck(x + 5 * s, y - s, s / 2 + 1, 7 * s, kHolz + 2);
}

// An opaque brush of n ships at the horizon (far) or close (near): a piece
// of the spyglass picture with the ships on it, drawn at its stored place.
std::vector<uint8_t> Fernrohrschiffe(int anzahl, int s, int16_t px, int16_t py) {
  const Flaeche hintergrund = Fernrohrbild();
  const int breite = anzahl * 16 * s;
  const int hoehe = 11 * s;
  Flaeche f(breite, hoehe, 0);
  for (int y = 0; y < hoehe; ++y)
    for (int x = 0; x < breite; ++x) f.Punkt(x, y, hintergrund.An(px + x, py + y));
  for (int i = 0; i < anzahl; ++i) Schiff(f, i * 16 * s + 2 * s, s, s);
  PlainBrush b;
  b.x = px;
  b.y = py;
  b.breite = breite;
  b.hoehe = hoehe;
  b.deckend = true;
  b.pixel = f.px;
  return PlainBrushsatzBytes({b});
}

void SchreibePiz(Demo& demo, const std::string& name, const Flaeche& f) {
  Bild bild;
  bild.breite = f.b;
  bild.hoehe = f.h;
  bild.palette = DemoPalette();
  bild.pixel = f.px;
  demo.Schreibe(std::string(kDemoBilder) + "\\" + name, KomprimierteBilddateiBytes(bild));
}

void SchreibeKartensatz(Demo& demo, int k) {
  const std::string t = Kartennamen[k];
  const Flaeche karte = Seekarte(k);
  const Seekartendateien dateien = KodiereSeekarte(karte.px, W, H);
  demo.Schreibe(kSchlachtKarten + ("schla" + t + ".dat"), dateien.daten);
  demo.Schreibe(kSchlachtKarten + ("schla" + t + ".idx"), dateien.index);
  demo.Schreibe(kSchlachtKarten + ("maske" + t + ".bmp"), MaskendateiBytes(Maskenland(karte)));
  SchreibePiz(demo, "klein" + t + ".piz", Uebersicht(karte));
}

}  // namespace

void ErzeugeSeekarten(Demo& demo) {
  demo.IniSektion("[SBAT_SOUND_PATH]", {kSchlachtSound});
  demo.IniSektion("[SBAT_SCAN_PATH]", {kSchlachtScan});
  demo.IniSektion("[SBAT_MAP_PATH]", {kSchlachtKarten});
  for (int k = 0; k < 13; ++k) SchreibeKartensatz(demo, k);
  SchreibePiz(demo, "meer.piz", Meertextur());
  SchreibePiz(demo, "layout35.piz", Layout(kGold + 10));
  SchreibePiz(demo, "flottegr.piz", Layout(kHolz + 20));
  SchreibePiz(demo, "sicht1.piz", Fernrohrbild());
  const std::string brush = std::string(kDemoBrush) + "\\";
  demo.Schreibe(brush + "guck1fer.bru", Fernrohrschiffe(1, 2, 300, 190));
  demo.Schreibe(brush + "guck2fer.bru", Fernrohrschiffe(2, 2, 285, 190));
  demo.Schreibe(brush + "guck3fer.bru", Fernrohrschiffe(3, 2, 270, 190));
  demo.Schreibe(brush + "guck1nah.bru", Fernrohrschiffe(1, 8, 260, 150));
  demo.Schreibe(brush + "guck2nah.bru", Fernrohrschiffe(2, 6, 220, 160));
}
