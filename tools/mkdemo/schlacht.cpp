// The real-time sea battle's part of the demo installation: the sprite
// parts of the seven ship types (hull, rigging, damaged rigging, wreck,
// sinking parts, explosion; one frame per 6 degrees or per direction and
// animation step), the cannon balls, the splashes, impacts, fire and
// smoke, the battle's own sprite sets (charge indicator, aim picture,
// status panels and order menu, ship pictures of the lower deck), its
// pictures (start, end and lower deck) and its sounds.
//
// Every part of a ship is drawn in a 128 x 128 box around the ship's
// centre. The hull and rigging brushes, one per 6 degrees of heading, are
// cut to the box around that centre that holds their drawing, so that a
// ship's brush (and with it its click area, its collision box and its
// selection frame) is the ship the player sees; the other parts keep the
// whole box. The sprite-anchor tables, written here with the brushes, give
// each brush's top-left corner from the ship's centre, so that the parts
// lie on one another.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "battle/ankertabellen.h"
#include "tools/formats/grafik.h"
#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kBox = 128;
constexpr const char* kSound = "SBAT\\SOUND\\";
constexpr const char* kScan = "SBAT\\SCAN\\";

// Colours of the battle sprites (the demo palette's ramps; 0 is
// transparent in the run-length sprites).
constexpr int kSchwarz = kGrau + 1;
constexpr int kFlagge = 11;  // the flag colour the battle recolours by side

void Kreis(Leinwand& f, double cx, double cy, double r, int farbe) {
  for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
    for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
      if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) f.Punkt(x, y, farbe);
}

void Ring(Leinwand& f, double cx, double cy, double r, double dicke, int farbe) {
  for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
    for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r && d >= r - dicke) f.Punkt(x, y, farbe);
    }
}

// A filled polygon (even-odd rule at the pixel centres).
void Vieleck(Leinwand& f, const std::vector<std::pair<double, double>>& p, int farbe) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (auto [x, y] : p) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  for (int y = int(y0) - 1; y <= int(y1) + 1; ++y)
    for (int x = int(x0) - 1; x <= int(x1) + 1; ++x) {
      bool drin = false;
      const double px0 = x + 0.5, py0 = y + 0.5;
      for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].second > py0) != (p[j].second > py0) &&
            px0 < (p[j].first - p[i].first) * (py0 - p[i].second) / (p[j].second - p[i].second) + p[i].first)
          drin = !drin;
      }
      if (drin) f.Punkt(x, y, farbe);
    }
}

void Linie(Leinwand& f, double xa, double ya, double xb, double yb, double dicke, int farbe) {
  const int n = int(std::max(std::abs(xb - xa), std::abs(yb - ya))) + 1;
  for (int i = 0; i <= n; ++i) Kreis(f, xa + (xb - xa) * i / n, ya + (yb - ya) * i / n, dicke / 2, farbe);
}

// A ship's frame: the centre of the box, the heading angle and a scale.
struct Lage {
  double cx = kBox / 2.0, cy = kBox / 2.0, winkel = 0, mass = 1.0;
  // Local u along the heading (bow +), v to starboard.
  std::pair<double, double> operator()(double u, double v) const {
    const double c = std::cos(winkel), s = std::sin(winkel);
    return {cx + mass * (u * c - v * s), cy + mass * (u * s + v * c)};
  }
};

// Hull lengths of the two size classes: a quarter of them is still a
// ship on the whole-map view the battle starts in.
double Laenge(int klasse) { return klasse == 3 ? 116.0 : 96.0; }

// A rectangle along the hull, from u0 to u1 and v0 to v1.
void Feld(Leinwand& f, const Lage& l, double u0, double u1, double v0, double v1, int farbe) {
  Vieleck(f, {l(u0, v0), l(u1, v0), l(u1, v1), l(u0, v1)}, farbe);
}

void Rumpf(Leinwand& f, const Lage& l, int klasse, int holz, int rand) {
  const double L = Laenge(klasse), W = L * 0.3;
  std::vector<std::pair<double, double>> p = {l(L / 2, 0),           l(L / 5, W / 2),  l(-L / 2, W * 0.42),
                                              l(-L / 2, -W * 0.42), l(L / 5, -W / 2)};
  Vieleck(f, p, rand);
  for (auto& q : p) q = {l.cx + (q.first - l.cx) * 0.8, l.cy + (q.second - l.cy) * 0.8};
  Vieleck(f, p, holz);
  const auto [ax, ay] = l(-L / 2 + 6, 0);
  const auto [bx, by] = l(L / 3, 0);
  Linie(f, ax, ay, bx, by, 2, holz - 4);
  Feld(f, l, -L / 2 + 3, -L / 2 + 12, -W * 0.3, W * 0.3, rand);  // the stern castle
}

// Sails across the hull at each mast, each with the side's emblem in its
// middle and a pennant at the mast head: the flag colour the battle
// recolours by side, large enough to tell the fleets apart at a quarter.
void Takelage(Leinwand& f, const Lage& l, int masten, bool zerrissen) {
  const double abstand = 64.0 / (masten + 1);
  for (int m = 1; m <= masten; ++m) {
    const double u = -32 + abstand * m;
    const double breite = masten == 1 ? 24 : 25 - 2 * m;
    if (zerrissen) {
      Feld(f, l, u - 4, u + 4, -breite, -breite * 0.4, kGrau + 14);
      Feld(f, l, u - 3, u + 5, breite * 0.2, breite * 0.7, kGrau + 10);
      Feld(f, l, u - 4, u + 2, -breite * 0.3, breite * 0.1, kFlagge);
    } else {
      Feld(f, l, u - 6, u + 6, -breite, breite, kSand + 30);
      Feld(f, l, u - 6, u + 6, -breite * 0.5, breite * 0.5, kFlagge);
    }
    const auto [mx, my] = l(u, 0);
    Kreis(f, mx, my, 2.5, kHolz + 2);
    Vieleck(f, {l(u - 7, -2.5), l(u - 7, 2.5), l(u - 18, 0)}, kFlagge);
  }
}

// Eight groups of 15 animation steps, one group per 45 degrees from east.
template <typename Zeichne>
std::vector<Leinwand> Animation(Zeichne zeichne) {
  std::vector<Leinwand> bilder;
  for (int g = 0; g < 8; ++g)
    for (int k = 0; k < 15; ++k) {
      Leinwand f(kBox, kBox);
      Lage l;
      l.winkel = g * kPi / 4;
      zeichne(f, l, k);
      bilder.push_back(std::move(f));
    }
  return bilder;
}

std::vector<Leinwand> Richtungen(int anzahl, const auto& zeichne) {
  std::vector<Leinwand> bilder;
  for (int i = 0; i < anzahl; ++i) {
    Leinwand f(kBox, kBox);
    Lage l;
    l.winkel = i * 6 * kPi / 180;
    zeichne(f, l);
    bilder.push_back(std::move(f));
  }
  return bilder;
}

// Whole pictures as the brushes of a run-length set.
std::vector<uint8_t> Satz(const std::vector<Leinwand>& bilder) {
  std::vector<RlesQuelle> q;
  for (const Leinwand& f : bilder) {
    q.push_back({f.Pixel().data(), f.Breite(), f.Hoehe(), 0, 0, f.Breite() - 1, f.Hoehe() - 1});
  }
  return RlesBrushsatzBytes(q);
}

// A line of an anchor table: three words and a number, three times a word
// and a number; the first two numbers are the anchor.
std::string Ankerzeile(int nummer, int x, int y) {
  return "Teil " + std::to_string(nummer) + " x " + std::to_string(x) + " y " + std::to_string(y) + " a " +
         std::to_string(nummer) + " b 0\r\n";
}

// Half the size of the box around the drawing's centre that holds all its
// ink.
struct Zuschnitt {
  int halbBreite = 1, halbHoehe = 1;
};

Zuschnitt Schneide(const Leinwand& f) {
  Zuschnitt z;
  for (int y = 0; y < f.Hoehe(); ++y)
    for (int x = 0; x < f.Breite(); ++x) {
      if (f.Pixel()[size_t(y) * f.Breite() + x] == 0) continue;
      z.halbBreite = std::max({z.halbBreite, kBox / 2 - x, x + 1 - kBox / 2});
      z.halbHoehe = std::max({z.halbHoehe, kBox / 2 - y, y + 1 - kBox / 2});
    }
  return z;
}

// A part with a frame per 6 degrees of heading, each brush cut to its
// drawing, and its anchor table: each frame's corner from the ship's centre
// on the line of the degree the battle reads that frame from.
void SchreibeRichtungen(Demo& demo, const std::string& brush, const std::string& name,
                        const std::vector<Leinwand>& bilder) {
  std::vector<RlesQuelle> quellen;
  std::string tabelle = "Ankertabelle " + name + ".txt Grad 1-360\r\n";
  std::vector<Zuschnitt> zuschnitte;
  for (const Leinwand& f : bilder) {
    const Zuschnitt z = Schneide(f);
    quellen.push_back({f.Pixel().data(), f.Breite(), f.Hoehe(), kBox / 2 - z.halbBreite, kBox / 2 - z.halbHoehe,
                       kBox / 2 + z.halbBreite - 1, kBox / 2 + z.halbHoehe - 1});
    zuschnitte.push_back(z);
  }
  for (int d = 1; d <= 360; ++d) {
    Zuschnitt z{0, 0};  // a line no frame is read from
    for (size_t k = 0; k < zuschnitte.size(); ++k) {
      if (Winkeltabelle[k] == d) z = zuschnitte[k];
    }
    tabelle += Ankerzeile(d, -z.halbBreite, -z.halbHoehe);
  }
  demo.Schreibe(brush + name + ".spr", RlesBrushsatzBytes(quellen));
  demo.Schreibe(std::string(kScan) + name + ".txt", tabelle);
}

// The anchor tables of the parts drawn in the whole box (wrecks, sinking
// parts, the explosion) and of the hull size class no type uses; the
// splash table's rows stay at 0.
void SchreibeKastentabellen(Demo& demo) {
  constexpr int kEcke = -kBox / 2;
  std::string r1 = "Ankertabelle 1r.txt Grad 1-360\r\n";
  for (int d = 1; d <= 360; ++d) r1 += Ankerzeile(d, kEcke, kEcke);
  demo.Schreibe(std::string(kScan) + "1r.txt", r1);
  for (const char* name : {"1rk.txt", "2rk.txt", "3rk.txt", "1tk.txt", "2tk.txt", "3tk.txt", "1rs.txt", "2rs.txt",
                           "3rs.txt", "1ts.txt", "2ts.txt", "3ts.txt", "expl.txt"}) {
    std::string s;
    for (int g = 0; g < 8; ++g) {
      s += std::string("Ankertabelle ") + name + " Gruppe " + std::to_string(g) + "\r\n";
      for (int i = 0; i < 15; ++i) s += Ankerzeile(g * 15 + i, kEcke, kEcke);
    }
    demo.Schreibe(std::string(kScan) + name, s);
  }
  std::string schla = "Ankertabelle schla.txt\r\n";
  for (int i = 0; i < 76; ++i) schla += Ankerzeile(i, 0, 0);
  demo.Schreibe(std::string(kScan) + "schla.txt", schla);
}

// The sprite files of one size class.
void Schiffsteile(Demo& demo, const std::string& brush) {
  for (int k = 2; k <= 3; ++k) {
    const std::string d = std::to_string(k);
    SchreibeRichtungen(demo, brush, d + "r", Richtungen(60, [k](Leinwand& f, const Lage& l) {
                         Rumpf(f, l, k, kHolz + 18, kHolz + 6);
                       }));
    demo.Schreibe(brush + d + "rk.spr", Satz(Animation([k](Leinwand& f, Lage l, int s) {
                    l.mass = 1.0 - s * 0.02;
                    Lage vorn = l, hinten = l;
                    const double c = std::cos(l.winkel), sn = std::sin(l.winkel);
                    vorn.cx += c * s, vorn.cy += sn * s;
                    hinten.cx -= c * s, hinten.cy -= sn * s;
                    Rumpf(f, s < 4 ? l : vorn, k, kHolz + 8, kGrau + 4);
                    if (s >= 4) Rumpf(f, hinten, k, kHolz + 6, kGrau + 4);
                  })));
    demo.Schreibe(brush + d + "rs.spr", Satz(Animation([k](Leinwand& f, Lage l, int s) {
                    Ring(f, l.cx, l.cy, 20 + s * 2.4, 3, kWasser + 12);
                    l.mass = 1.0 - s / 16.0;
                    Rumpf(f, l, k, s < 8 ? kHolz + 14 : kWasser + 4, kWasser + 2);
                  })));
  }
  for (int m = 1; m <= 3; ++m) {
    const std::string d = std::to_string(m);
    SchreibeRichtungen(demo, brush, d + "t", Richtungen(60, [m](Leinwand& f, const Lage& l) {
                         Takelage(f, l, m, false);
                       }));
    SchreibeRichtungen(demo, brush, d + "tkk", Richtungen(60, [m](Leinwand& f, const Lage& l) {
                         Takelage(f, l, m, true);
                       }));
    demo.Schreibe(brush + d + "tk.spr", Satz(Animation([m](Leinwand& f, Lage l, int s) {
                    l.winkel += s * 0.03;
                    Takelage(f, l, m, true);
                  })));
    demo.Schreibe(brush + d + "ts.spr", Satz(Animation([m](Leinwand& f, Lage l, int s) {
                    l.mass = 1.0 - s / 15.0;
                    if (s < 14) Takelage(f, l, m, s > 4);
                  })));
  }
  demo.Schreibe(brush + "expl.spr", Satz(Animation([](Leinwand& f, Lage l, int s) {
                  const double r = s < 8 ? 8 + 6.0 * s : 52 - 2 * (s - 8);
                  if (s < 10) Kreis(f, l.cx, l.cy, r, kFeuer + 30 - s * 2);
                  if (s < 8) Kreis(f, l.cx, l.cy, r * 0.6, kGold + 20);
                  if (s >= 6) Ring(f, l.cx, l.cy, r, 10, kGrau + 10);
                  for (int t = 0; t < 8; ++t) {
                    const double w = t * kPi / 4 + s * 0.1;
                    Kreis(f, l.cx + std::cos(w) * (12 + s * 3), l.cy + std::sin(w) * (12 + s * 3), 3, kHolz + 4);
                  }
                })));
}

// A ball with its light side, so that it shows on dark water too.
void Kugel(Leinwand& f, double x, double y, double r) {
  Kreis(f, x, y, r + 0.8, kGrau + 26);
  Kreis(f, x, y, r, kSchwarz);
}

// The cannon ball: frame 0 a single shot; 1..16 slow and 17..32 rapid
// broadsides, two variants per direction of flight (0 north, clockwise),
// the salvo's balls side by side across it with their smoke trail behind.
std::vector<uint8_t> Kanonenkugeln() {
  constexpr int kGroesse = 20;
  constexpr double m = kGroesse / 2.0;
  std::vector<Leinwand> bilder;
  for (int i = 0; i < 33; ++i) {
    Leinwand f(kGroesse, kGroesse);
    if (i == 0) {
      Kugel(f, m, m, 2.5);
      bilder.push_back(std::move(f));
      continue;
    }
    const int salve = i <= 16 ? 2 : 3, richtung = (i - 1) % 16 / 2, variante = (i - 1) % 2;
    const double w = richtung * kPi / 4 - kPi / 2, dx = std::cos(w), dy = std::sin(w);
    Linie(f, m - dx * 8, m - dy * 8, m - dx * 3, m - dy * 3, 2, kGrau + 22);
    for (int k = 0; k < salve; ++k) {
      const double quer = (k - (salve - 1) / 2.0) * 5 + (variante ? 1 : -1);
      Kugel(f, m - dy * quer, m + dx * quer, 2);
    }
    bilder.push_back(std::move(f));
  }
  return Satz(bilder);
}

// Splashes (2..5), fire (6..9, the last one turning into smoke), smoke
// (9..15) and two impacts (39..42, 43..46); the other frames are empty.
std::vector<uint8_t> Schlachtbilder() {
  constexpr int kGroesse = 48;
  constexpr double m = kGroesse / 2.0;
  std::vector<Leinwand> bilder;
  for (int i = 0; i < 47; ++i) {
    Leinwand f(kGroesse, kGroesse);
    if (i >= 2 && i <= 5) {
      Ring(f, m, m, 6 + (i - 2) * 5, 4, kWeiss);
      Kreis(f, m, m, 4 + (i - 2), kBlau + 28);
    } else if (i >= 6 && i <= 9) {
      const int flackern = i % 2;
      Kreis(f, m, m + 8, 11 - flackern, kFeuer + 18);
      for (int z = -1; z <= 1; ++z)
        Vieleck(f, {{m + z * 8 - 6, m + 6}, {m + z * 8 + 6, m + 6}, {m + z * 6 + flackern * 2, m - 14 + std::abs(z) * 6}},
                kFeuer + 26);
      Kreis(f, m, m + 6, 5, kGold + 26);
      if (i == 9) Kreis(f, m + 2, m - 14, 6, kGrau + 20);
    } else if (i >= 10 && i <= 15) {
      const int s = i - 9;
      Kreis(f, m + (i % 3) * 2 - 2, m + 10 - s * 4, 6 + s * 1.6, kGrau + 20 - s * 2);
      Kreis(f, m - 4, m + 14 - s * 3, 4 + s, kGrau + 16 - s);
    } else if (i >= 39) {
      const int s = (i - 39) % 4;
      Kreis(f, m, m, 6 + s * 4, i < 43 ? kSand + 8 : kHolz + 10);
      for (int t = 0; t < 5; ++t) {
        const double w = t * 2 * kPi / 5 + s * 0.4;
        Kreis(f, m + std::cos(w) * (8 + s * 4), m + std::sin(w) * (8 + s * 4), 2.5, kGrau + 6);
      }
    }
    bilder.push_back(std::move(f));
  }
  return Satz(bilder);
}

// ---------------------------------------------------------------- text

struct Schrift {
  FontQuelle font;
  bool geladen = false;
};

Schrift LadeSchrift(const char* datei) {
  Schrift s;
  std::string fehler;
  s.geladen = LiesPcfFont(std::string("/usr/share/fonts/X11/75dpi/") + datei, false, s.font, fehler);
  if (!s.geladen) std::fprintf(stderr, "mkdemo: %s\n", fehler.c_str());
  return s;
}

// Writes a text with its top-left corner at (x, y); returns the width.
int Schreibe(Leinwand& f, const Schrift& s, int x, int y, const std::string& text, int farbe) {
  if (!s.geladen) return 0;
  int stift = x;
  for (unsigned char c : text) {
    if (c < s.font.erstes || c > s.font.letztes) continue;
    const Glyphe& g = s.font.glyphen[c - s.font.erstes];
    for (int j = 0; j < s.font.hoehe; ++j)
      for (int i = 0; i < g.breite; ++i)
        if (g.pixel[size_t(j) * g.breite + i]) f.Punkt(stift + g.versatz + i, y + j, farbe);
    stift += g.vorschub;
  }
  return stift - x;
}

int Breite(const Schrift& s, const std::string& text) {
  Leinwand leer(1, 1);
  return Schreibe(leer, s, -10000, 0, text, 0);
}

void Mittig(Leinwand& f, const Schrift& s, int cx, int y, const std::string& text, int farbe) {
  Schreibe(f, s, cx - Breite(s, text) / 2, y, text, farbe);
}

// ---------------------------------------------------------------- the sets

// 25 frames of a charge: a ring filling clockwise.
std::vector<uint8_t> Ladeanzeige() {
  std::vector<Leinwand> bilder;
  for (int i = 0; i < 25; ++i) {
    Leinwand f(20, 20);
    Ring(f, 10, 10, 9, 2, kGrau + 8);
    for (int k = 0; k <= i * 4; ++k) {
      const double w = -kPi / 2 + k * 2 * kPi / 100;
      Kreis(f, 10 + std::cos(w) * 8, 10 + std::sin(w) * 8, 1.3, i == 24 ? 2 : kGold + 20);
    }
    bilder.push_back(std::move(f));
  }
  return Satz(bilder);
}

// 25 frames of the aim: a gun barrel raised from 0 to 45 degrees.
std::vector<uint8_t> Zielbilder() {
  std::vector<Leinwand> bilder;
  for (int i = 0; i < 25; ++i) {
    Leinwand f(60, 45);
    f.Rechteck(2, 36, 56, 7, kHolz + 8);
    Kreis(f, 14, 38, 6, kHolz + 4);
    Kreis(f, 40, 38, 6, kHolz + 4);
    const double w = i * 45.0 / 24 * kPi / 180;
    Linie(f, 18, 32, 18 + std::cos(w) * 36, 32 - std::sin(w) * 36, 6, kGrau + 8);
    bilder.push_back(std::move(f));
  }
  return Satz(bilder);
}

const char* const kBefehle[9] = {"Orders",   "Leave the battle", "Stay there",     "Go to a point", "Follow the flagship",
                                 "Attack",   "Attack closely",   "Attack at will", "Scuttle"};

// GAME.RLE: 0..3 fleet flags, 4..11 wind arrows, 12 the status panel,
// 13 a spare, 14 the boarding dialogue, 15 a panel of the end screen,
// 16 the order menu.
std::vector<uint8_t> Spielsprites(const Schrift& klein) {
  std::vector<Leinwand> bilder;
  const int flaggen[4] = {13, 9, kGold + 4, kFeuer + 2};
  for (int i = 0; i < 4; ++i) {
    Leinwand f(30, 24);
    f.Rechteck(2, 0, 2, 24, kHolz + 4);
    f.Rechteck(4, 2, 22, 14, flaggen[i]);
    f.Rahmen(4, 2, 22, 14, kSchwarz);
    bilder.push_back(std::move(f));
  }
  for (int r = 0; r < 8; ++r) {
    Leinwand f(40, 40);
    Ring(f, 20, 20, 19, 2, kHolz + 8);
    const double w = r * kPi / 4 - kPi / 2;
    const double dx = std::cos(w), dy = std::sin(w);
    Linie(f, 20 - dx * 13, 20 - dy * 13, 20 + dx * 13, 20 + dy * 13, 3, kBlau + 6);
    Vieleck(f, {{20 + dx * 17, 20 + dy * 17}, {20 + dx * 7 - dy * 7, 20 + dy * 7 + dx * 7}, {20 + dx * 7 + dy * 7, 20 + dy * 7 - dx * 7}},
              kBlau + 6);
    bilder.push_back(std::move(f));
  }
  // Wide enough for the sail setting's line (x 30 to 170 on the screen).
  Leinwand panel(140, 100);
  panel.Rechteck(0, 0, 140, 100, kHolz + 14);
  panel.Rahmen(0, 0, 140, 100, kHolz + 2);
  // The lower-deck button (50, 380) is a hatch with its grating.
  panel.Rechteck(19, 0, 50, 75, kHolz + 20);
  panel.Rahmen(19, 0, 50, 75, kHolz + 4);
  for (int g = 0; g < 4; ++g) {
    panel.Rechteck(26 + g * 10, 8, 3, 56, kHolz + 6);
    panel.Rechteck(24, 12 + g * 14, 40, 3, kHolz + 6);
  }
  // The zoom-out button (30, 405) a few columns in from the panel's edge.
  panel.Rechteck(3, 25, 16, 35, kSand + 20);
  Mittig(panel, klein, 11, 34, "-", kSchwarz);
  panel.Rechteck(74, 25, 20, 40, kSand + 20);  // zoom in (105, 405)
  Mittig(panel, klein, 84, 36, "+", kSchwarz);
  // The sails button (40, 450) is a dark plate: the sail setting written
  // over it at (30, 470) is its label, and the plate holds that line whole.
  panel.Rechteck(0, 75, 140, 22, kHolz + 4);
  panel.Rahmen(0, 75, 140, 22, kSand + 20);
  panel.Rechteck(0, 76, 1, 20, kHolz + 4);  // the line's first letter may touch the panel's left edge
  bilder.push_back(std::move(panel));
  bilder.emplace_back(1, 1);
  Leinwand dialog(220, 150, kSand + 28);
  dialog.Rahmen(0, 0, 220, 150, kHolz + 4);
  bilder.push_back(std::move(dialog));
  Leinwand ende(473, 80, kSand + 24);
  ende.Rahmen(0, 0, 473, 80, kHolz + 8);
  bilder.push_back(std::move(ende));
  Leinwand menue(225, 190, kSand + 28);
  menue.Rahmen(0, 0, 225, 190, kHolz + 4);
  for (int r = 0; r < 9; ++r) Schreibe(menue, klein, 12, 33 + 17 * r - (r == 0 ? 20 : 0), kBefehle[r], r == 0 ? 2 : kSchwarz);
  bilder.push_back(std::move(menue));
  return Satz(bilder);
}

// A ship seen from the side, for the lower deck.
void Seitenansicht(Leinwand& f, int typ, int x0, int y0) {
  const int laenge = 150 + typ * 15, masten = 1 + (typ + 1) / 3;
  Vieleck(f, {{double(x0), double(y0)}, {double(x0 + laenge), double(y0)}, {double(x0 + laenge - 20), double(y0 + 35)},
             {double(x0 + 15), double(y0 + 35)}},
            kHolz + 12);
  f.Rechteck(x0 + 10, y0 + 12, laenge - 25, 3, kGold + 10);
  for (int m = 0; m < masten; ++m) {
    const int mx = x0 + 30 + m * (laenge - 50) / std::max(masten - 1, 1);
    f.Rechteck(mx, y0 - 90, 3, 90, kHolz + 4);
    f.Rechteck(mx - 25, y0 - 80, 52, 30, kSand + 30);
    f.Rechteck(mx - 20, y0 - 45, 42, 30, kSand + 28);
    f.Rechteck(mx, y0 - 100, 14, 8, kFlagge);
  }
}

// The sea in the cycled colours from row y0 down.
void Meer(Leinwand& f, int y0) {
  for (int y = y0; y < f.Hoehe(); ++y)
    for (int x = 0; x < f.Breite(); ++x) f.Punkt(x, y, kWasser + ((x / 9 + y / 4) % 5));
}

// SHIPS.RLE: one side view per type on its own sea and sky, an opaque
// brush drawn at its stored place on the lower deck.
std::vector<uint8_t> Schiffsbilder() {
  std::vector<PlainBrush> brushes;
  for (int t = 0; t < 7; ++t) {
    Leinwand f(330, 170);
    for (int y = 0; y < 110; ++y) f.Rechteck(0, y, 330, 1, kBlau + 31 - y / 6);
    Meer(f, 110);
    Seitenansicht(f, t, 15 + (6 - t) * 8, 118);
    f.Rahmen(0, 0, 330, 170, kHolz + 2);
    brushes.push_back(AlsBrush(f, 300, 60, true));
  }
  return PlainBrushsatzBytes(brushes);
}

// ---------------------------------------------------------------- pictures

Leinwand Startbild() {
  Leinwand f(640, 480);
  for (int y = 0; y < 200; ++y) f.Rechteck(0, y, 640, 1, kBlau + 31 - y / 8);
  Meer(f, 200);
  for (int i = 0; i < 3; ++i) Seitenansicht(f, 2 + i * 2, 60 + i * 190, 260 + (i % 2) * 40);
  Kreis(f, 330, 250, 18, kGrau + 26);
  return f;
}

Leinwand Endbild() {
  Leinwand f(640, 480, kSand + 20);
  for (int y = 0; y < 480; y += 6) f.Rechteck(0, y, 640, 1, kSand + 17);
  f.Rahmen(2, 2, 636, 476, kHolz + 2);
  f.Rahmen(4, 4, 632, 472, kHolz + 8);
  f.Rechteck(319, 10, 2, 200, kHolz + 4);
  return f;
}

Leinwand Unterdeck() {
  Leinwand f(640, 480, kHolz + 16);
  for (int x = 0; x < 640; x += 32) f.Rechteck(x, 0, 2, 480, kHolz + 10);
  f.Rechteck(4, 60, 210, 80, kSand + 26);  // name and side
  f.Rahmen(4, 60, 210, 80, kHolz + 2);
  f.Rechteck(4, 150, 290, 120, kSand + 24);  // condition, crew, weapons
  f.Rahmen(4, 150, 290, 120, kHolz + 2);
  f.Rechteck(4, 280, 170, 95, kSand + 26);  // aim and fire modes
  f.Rahmen(4, 280, 170, 95, kHolz + 2);
  f.Rechteck(165, 330, 50, 30, kSand + 28);  // the aim's figure
  f.Rechteck(290, 275, 46, 77, kHolz + 6);  // the ladder to the upper deck
  for (int y = 280; y < 350; y += 10) f.Rechteck(293, y, 40, 3, kHolz + 22);
  // The fleet picture: three ships at sea.
  for (int y = 350; y < 480; ++y)
    for (int x = 475; x < 640; ++x) f.Punkt(x, y, kWasser + ((x / 9 + y / 4) % 5));
  for (int i = 0; i < 3; ++i) {
    Kreis(f, 510 + i * 45, 420 - i * 10, 12, kHolz + 12);
    f.Rechteck(508 + i * 45, 385 - i * 10, 3, 30, kHolz + 4);
  }
  f.Rahmen(475, 350, 165, 130, kHolz + 2);
  return f;
}

// ---------------------------------------------------------------- sounds

// A RIFF WAVE file, 8-bit mono.
std::vector<uint8_t> Wav(const std::vector<uint8_t>& proben, int rate) {
  std::vector<uint8_t> d;
  const auto le = [&d](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) d.push_back(uint8_t(v >> (8 * i)));
  };
  const auto text = [&d](const char* s) {
    for (int i = 0; i < 4; ++i) d.push_back(uint8_t(s[i]));
  };
  text("RIFF");
  le(uint32_t(36 + proben.size()), 4);
  text("WAVE");
  text("fmt ");
  le(16, 4);
  le(1, 2);
  le(1, 2);
  le(uint32_t(rate), 4);
  le(uint32_t(rate), 4);
  le(1, 2);
  le(8, 2);
  text("data");
  le(uint32_t(proben.size()), 4);
  d.insert(d.end(), proben.begin(), proben.end());
  return d;
}

// Noise under a decaying envelope with a tone, deterministic.
std::vector<uint8_t> Klang(double sekunden, double ton, double rauschen, double abfall) {
  const int rate = 11025, n = int(sekunden * rate);
  std::vector<uint8_t> p(static_cast<size_t>(n));
  uint32_t zufall = 12345;
  for (int i = 0; i < n; ++i) {
    zufall = zufall * 1103515245u + 12345u;
    const double t = double(i) / rate;
    const double r = ((zufall >> 16) & 0x7FFF) / 16384.0 - 1.0;
    const double v = std::exp(-t * abfall) * (rauschen * r + (1 - rauschen) * std::sin(2 * kPi * ton * t));
    p[size_t(i)] = uint8_t(std::clamp(128 + v * 110, 0.0, 255.0));
  }
  return p;
}

}  // namespace

void ErzeugeSchlacht(Demo& demo) {
  const std::string brush = std::string(kDemoBrush) + "\\";
  Schiffsteile(demo, brush);
  SchreibeKastentabellen(demo);
  demo.Schreibe(brush + "cann.spr", Kanonenkugeln());
  demo.Schreibe(brush + "schla.rle", Schlachtbilder());
  const Schrift klein = LadeSchrift("helvB10-ISO8859-1.pcf.gz");
  demo.Schreibe(brush + "LADEN.RLE", Ladeanzeige());
  demo.Schreibe(brush + "WINKEL.RLE", Zielbilder());
  demo.Schreibe(brush + "GAME.RLE", Spielsprites(klein));
  demo.Schreibe(brush + "SHIPS.RLE", Schiffsbilder());
  SchreibeBild(demo, "batstart.piz", Startbild());
  SchreibeBild(demo, "endschla.piz", Endbild());
  SchreibeBild(demo, "UNTRDECK.PIZ", Unterdeck());
  const std::pair<const char*, std::vector<uint8_t>> klaenge[] = {
      {"kanonef1.sss", Klang(0.6, 60, 0.8, 6)},  {"kanonen1.sss", Klang(0.8, 45, 0.85, 4)},
      {"knarloop.sss", Klang(0.5, 180, 0.4, 3)}, {"treffer.sss", Klang(0.3, 90, 0.7, 10)},
      {"kanonew1.sss", Klang(0.5, 400, 0.9, 7)}, {"moewe.sss", Klang(0.4, 1800, 0.1, 5)},
  };
  for (const auto& [name, proben] : klaenge) demo.Schreibe(std::string(kSound) + name, Wav(proben, 11025));
}
