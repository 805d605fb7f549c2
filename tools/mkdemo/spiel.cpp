// The pictures and brush sets of the game program's own screens: the title,
// the logbook title of the start menu with its animation, the arms choice
// with its covers, the players' arms and the goods icons, the capital
// choice, the parchment of the goal, ranking and options pages, the save
// list, the queen's court, the certificate letter, the ship at sea, the
// prison corridor and the storm.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "tools/formats/grafik.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

// Palette: 0-16 the engine's text colours, then ramps of 32 entries that
// the pictures draw with (the text colours stay free for the menu fades).
enum : int { kPergament = 32, kTinte = 64, kSee = 96, kHolz = 128, kHimmel = 160, kStein = 192, kGold = 224 };

std::array<uint8_t, 768> Spielpalette() {
  std::array<uint8_t, 768> p{};
  for (int i = 0; i < kTextfarben; ++i)
    for (int c = 0; c < 3; ++c) p[size_t(i) * 3 + c] = uint8_t(Textfarbtabelle.rgb[i][c] / 4);
  struct Rampe {
    int erster, von[3], nach[3];
  };
  const Rampe rampen[] = {{kPergament, {44, 34, 22}, {63, 53, 42}}, {kTinte, {2, 2, 6}, {30, 20, 12}},
                          {kSee, {0, 8, 20}, {20, 40, 56}},          {kHolz, {12, 6, 2}, {50, 34, 18}},
                          {kHimmel, {4, 4, 10}, {40, 48, 60}},       {kStein, {8, 8, 8}, {44, 44, 40}},
                          {kGold, {30, 20, 0}, {63, 58, 26}}};
  for (const Rampe& r : rampen)
    for (int i = 0; i < 32; ++i)
      for (int c = 0; c < 3; ++c) p[size_t(r.erster + i) * 3 + c] = uint8_t(r.von[c] + (r.nach[c] - r.von[c]) * i / 31);
  return p;
}

struct Flaeche {
  int b, h;
  std::vector<uint8_t> px;
  Flaeche(int breite, int hoehe, int farbe) : b(breite), h(hoehe), px(size_t(breite) * hoehe, uint8_t(farbe)) {}
  void Punkt(int x, int y, int f) {
    if (x >= 0 && y >= 0 && x < b && y < h) px[size_t(y) * b + x] = uint8_t(f);
  }
  void Rechteck(int x, int y, int w, int hh, int f) {
    for (int j = y; j < y + hh; ++j)
      for (int i = x; i < x + w; ++i) Punkt(i, j, f);
  }
  void Rahmen(int x, int y, int w, int hh, int dicke, int f) {
    for (int d = 0; d < dicke; ++d) {
      Rechteck(x + d, y + d, w - 2 * d, 1, f);
      Rechteck(x + d, y + hh - 1 - d, w - 2 * d, 1, f);
      Rechteck(x + d, y + d, 1, hh - 2 * d, f);
      Rechteck(x + w - 1 - d, y + d, 1, hh - 2 * d, f);
    }
  }
  // Rows through a ramp of 32 from `erster` + von to `erster` + bis.
  void Verlauf(int x, int y, int w, int hh, int erster, int von, int bis) {
    for (int j = 0; j < hh; ++j) Rechteck(x, y + j, w, 1, erster + von + (bis - von) * j / std::max(hh - 1, 1));
  }
  void Kreis(int cx, int cy, int r, int f) {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r) Punkt(cx + i, cy + j, f);
  }
};

// Parchment with a mottled grain and a dark border.
Flaeche Pergament() {
  Flaeche f(640, 480, kPergament + 24);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) f.Punkt(x, y, kPergament + 20 + ((x * 7 + y * 13) % 23 == 0 ? 0 : 6) + (x + y) % 3);
  f.Rahmen(0, 0, 640, 480, 12, kPergament + 8);
  return f;
}

Flaeche Logbuch() {
  Flaeche f = Pergament();
  f.Rechteck(0, 0, 250, 480, kHolz + 8);
  f.Rahmen(12, 12, 226, 456, 4, kGold + 10);
  f.Rechteck(250, 0, 6, 480, kHolz + 2);
  for (int y = 60; y < 460; y += 24) f.Rechteck(280, y, 320, 1, kPergament + 12);
  return f;
}

Flaeche Meer(int himmelBis) {
  Flaeche f(640, 480, 0);
  f.Verlauf(0, 0, 640, himmelBis, kHimmel, 4, 28);
  f.Verlauf(0, himmelBis, 640, 480 - himmelBis, kSee, 24, 2);
  return f;
}

void Schiff(Flaeche& f, int x, int y) {
  f.Rechteck(x, y + 60, 160, 30, kHolz + 6);
  f.Rechteck(x + 20, y + 90, 120, 10, kHolz + 4);
  for (int m = 0; m < 3; ++m) {
    f.Rechteck(x + 35 + m * 45, y - 40, 4, 100, kHolz + 2);
    f.Rechteck(x + 18 + m * 45, y - 30, 38, 60, kPergament + 28);
  }
}

Flaeche Wappenwahl() {
  Flaeche f = Pergament();
  const int x[4] = {112, 231, 345, 463}, y[4] = {229, 229, 237, 231};
  for (int a = 0; a < 4; ++a) {
    f.Rahmen(x[a] - 4, y[a] - 4, 108, 108, 4, kGold + 6);
    f.Rechteck(x[a], y[a], 100, 100, kStein + 20);
  }
  return f;
}

// A shield of the colour ramp, with a cross or a bar by the arms' number.
PlainBrush Schild(int breite, int hoehe, int a) {
  static constexpr int Farben[4] = {kGold + 20, kSee + 18, kHolz + 20, kTinte + 20};
  PlainBrush b;
  b.breite = breite;
  b.hoehe = hoehe;
  b.schluessel = 0;
  b.pixel.assign(size_t(breite) * hoehe, 0);
  for (int y = 0; y < hoehe; ++y) {
    const int rand = y < hoehe * 2 / 3 ? 0 : (y - hoehe * 2 / 3) * breite / 2 / std::max(hoehe / 3, 1);
    for (int x = rand; x < breite - rand; ++x) {
      const bool zeichen = a % 2 == 0 ? std::abs(x - breite / 2) < breite / 10 || std::abs(y - hoehe / 2) < hoehe / 10
                                      : std::abs(y - x * hoehe / breite) < hoehe / 8;
      b.pixel[size_t(y) * breite + x] = uint8_t(zeichen ? kPergament + 30 : Farben[a]);
    }
  }
  return b;
}

// A cover over a taken arm: dark cloth with a seal.
PlainBrush Deckel() {
  PlainBrush b;
  b.breite = b.hoehe = 100;
  b.schluessel = 0;
  b.deckend = true;
  b.pixel.assign(100 * 100, uint8_t(kTinte + 4));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if ((x - 50) * (x - 50) + (y - 50) * (y - 50) < 300) b.pixel[size_t(y) * 100 + x] = uint8_t(kGold + 2);
  return b;
}

PlainBrush Warensymbol(int n) {
  PlainBrush b;
  b.breite = b.hoehe = 24;
  b.schluessel = 0;
  b.pixel.assign(24 * 24, 0);
  const int farbe = kHolz + 8 + (n * 5) % 24;
  for (int y = 4; y < 22; ++y)
    for (int x = 3 + (n % 3); x < 21 - (n % 2); ++x) b.pixel[size_t(y) * 24 + x] = uint8_t(y < 8 ? farbe + 6 : farbe);
  return b;
}

// Fourteen parts of the logbook title, each at its place on the page.
std::vector<PlainBrush> Logbuchtitel() {
  std::vector<PlainBrush> teile;
  for (int n = 0; n < 14; ++n) {
    PlainBrush b;
    b.breite = 12;
    b.hoehe = 28;
    b.x = int16_t(40 + n * 13);
    b.y = 40;
    b.schluessel = 0;
    b.pixel.assign(12 * 28, uint8_t(kGold + 14 + n % 8));
    teile.push_back(b);
  }
  return teile;
}

Flaeche Hof() {
  Flaeche f(640, 480, kStein + 10);
  f.Verlauf(0, 0, 640, 300, kStein, 20, 8);
  for (int x = 40; x < 640; x += 120) f.Rechteck(x, 60, 30, 240, kStein + 24);
  f.Rechteck(0, 300, 640, 180, kHolz + 10);
  f.Rechteck(260, 120, 120, 180, kGold + 8);
  f.Kreis(320, 110, 30, kGold + 20);
  return f;
}

Flaeche Sturm() {
  Flaeche f = Meer(260);
  f.Verlauf(0, 0, 640, 260, kHimmel, 0, 8);
  for (int x = 0; x < 640; ++x) {
    const int welle = int(18 * std::sin(x / 25.0));
    f.Rechteck(x, 250 + welle, 1, 40, kSee + 26);
  }
  Schiff(f, 240, 200);
  return f;
}

Flaeche Kerkergang() {
  Flaeche f(640, 480, kStein + 6);
  for (int y = 0; y < 480; y += 20)
    for (int x = (y / 20 % 2) * 20; x < 640; x += 40) f.Rahmen(x, y, 40, 20, 1, kStein + 2);
  f.Rechteck(260, 120, 120, 360, kTinte + 2);
  for (int x = 270; x < 380; x += 16) f.Rechteck(x, 120, 4, 360, kStein + 20);
  return f;
}

}  // namespace

void ErzeugeSpielbilder(Demo& demo) {
  const std::string bilder = std::string(kDemoBilder) + "\\", brush = std::string(kDemoBrush) + "\\";
  const auto schreibe = [&](const char* name, const Flaeche& f) {
    Bild bild;
    bild.breite = f.b;
    bild.hoehe = f.h;
    bild.palette = Spielpalette();
    bild.pixel = f.px;
    demo.Schreibe(bilder + name, KomprimierteBilddateiBytes(bild));
  };
  Flaeche titel = Meer(300);
  Schiff(titel, 240, 230);
  titel.Rechteck(120, 30, 400, 70, kHolz + 6);
  titel.Rahmen(120, 30, 400, 70, 4, kGold + 16);
  schreibe("TARQFINA.PIZ", titel);
  schreibe("LOGB001.PIZ", Logbuch());
  schreibe("WAPNWAHL.PIZ", Wappenwahl());
  schreibe("PAPIER2.PIZ", Pergament());
  schreibe("CHOSESHI.PIZ", Pergament());
  schreibe("SP.PIZ", Pergament());
  schreibe("BRIEF.PIZ", Pergament());
  schreibe("GESANDTS.PIZ", Hof());
  Flaeche see = Meer(200);
  Schiff(see, 240, 180);
  schreibe("SCHIFF1.PIZ", see);
  schreibe("STURM.PIZ", Sturm());
  schreibe("KNASTGAN.PIZ", Kerkergang());
  demo.Schreibe(brush + "LOGBUCH.SPR", PlainBrushsatzBytes(Logbuchtitel()));
  demo.Schreibe(brush + "WAPPENS.BRU", PlainBrushsatzBytes({Deckel(), Deckel(), Deckel(), Deckel()}));
  std::vector<PlainBrush> wappen, waren;
  for (int a = 0; a < 4; ++a) wappen.push_back(Schild(40, 48, a));
  for (int n = 0; n < 24; ++n) waren.push_back(Warensymbol(n));
  demo.Schreibe(brush + "WAPPEN.BRU", PlainBrushsatzBytes(wappen));
  demo.Schreibe(brush + "WAREN.BRU", PlainBrushsatzBytes(waren));
}
