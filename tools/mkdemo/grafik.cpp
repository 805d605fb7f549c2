// The graphics of the demo installation: the palette, pictures (plain, and
// compressed loose and in the archive), brush sets (mouse pointers, the menu
// frame, ornament frames), the fonts converted from the distribution's X11
// bitmap fonts, and the cabin's ornament script.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/formats/grafik.h"
#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"
#include "oberflaeche/raumflaechen.h"

namespace {

constexpr uint8_t kTextfarben[17][3] = {
    {0, 0, 0},     {255, 255, 255}, {176, 44, 12},  {0, 116, 36},  {0, 36, 184},   {255, 220, 113},
    {142, 142, 142}, {53, 53, 53},  {237, 183, 148}, {0, 160, 0},  {0, 91, 0},     {237, 71, 0},
    {128, 24, 42}, {0, 155, 198},   {0, 47, 116},   {235, 175, 0}, {151, 91, 32}};

void Rampe(std::array<uint8_t, 768>& p, int erster, int anzahl, const int von[3], const int nach[3]) {
  for (int i = 0; i < anzahl; ++i)
    for (int c = 0; c < 3; ++c)
      p[size_t(erster + i) * 3 + c] = uint8_t(von[c] + (nach[c] - von[c]) * i / std::max(anzahl - 1, 1));
}

}  // namespace

std::array<uint8_t, 768> DemoPalette() {
  std::array<uint8_t, 768> p{};
  for (int i = 0; i < 17; ++i)
    for (int c = 0; c < 3; ++c) p[size_t(i) * 3 + c] = uint8_t(kTextfarben[i][c] / 4);
  struct R {
    int erster, anzahl, von[3], nach[3];
  };
  // The sand ramp ends in a parchment so light that the grey text colour
  // (142, 142, 142) reads on it at a contrast of 3.
  const R rampen[] = {
      {kGrau, 32, {0, 0, 0}, {63, 63, 63}},     {kBlau, 32, {4, 8, 24}, {40, 52, 63}},
      {kHolz, 32, {10, 5, 2}, {50, 34, 18}},    {kGruen, 32, {2, 12, 2}, {30, 56, 24}},
      {kFeuer, 32, {30, 4, 0}, {63, 58, 20}},   {kSand, 32, {30, 22, 14}, {63, 62, 56}},
      {kWasser, 16, {0, 10, 30}, {20, 40, 60}}, {kGold, 30, {30, 20, 0}, {63, 56, 24}},
  };
  for (const R& r : rampen) Rampe(p, r.erster, r.anzahl, r.von, r.nach);
  p[kWeiss * 3] = p[kWeiss * 3 + 1] = p[kWeiss * 3 + 2] = 63;
  return p;
}

namespace {

// The cabin: planked walls, a window onto sky and sea (the sea in the
// cycled colours), and each of its objects where the cabin's hot spot for
// it lies: the chart on a table, the book and the inkwell on a desk, the
// chest, the notice, the lantern, the door and the pirate log on a shelf.
Leinwand Kajuete() {
  Leinwand l(640, 480);
  for (int x = 0; x < 640; x += 40) {
    l.Rechteck(x, 0, 40, 380, kHolz + 10 + (x / 40) % 4 * 3);
    l.Rechteck(x, 0, 2, 380, kHolz + 2);
  }
  l.Verlauf(0, 380, 640, 100, kHolz + 14, 10);
  l.Verlauf(60, 60, 270, 100, kBlau + 31, -20);
  for (int y = 160; y < 230; ++y)
    for (int x = 60; x < 330; ++x) l.Punkt(x, y, kWasser + ((x / 6 + y / 3) % 4));
  l.Rahmen(56, 56, 278, 178, kHolz);
  l.Rahmen(57, 57, 276, 176, kHolz + 4);
  l.Rechteck(193, 60, 4, 170, kHolz + 4);
  const auto& f = KajuetenKlickflaechen;
  // The chart on its table.
  const Klickflaeche& karte = f[0];
  l.Rechteck(karte.X - 10, karte.Y - 6, karte.Breite + 20, 6, kHolz + 20);
  l.Rechteck(karte.X, karte.Y + karte.Hoehe, 12, 480 - karte.Y - karte.Hoehe, kHolz + 6);
  l.Rechteck(karte.X + karte.Breite - 12, karte.Y + karte.Hoehe, 12, 480 - karte.Y - karte.Hoehe, kHolz + 6);
  l.Rechteck(karte.X, karte.Y, karte.Breite, karte.Hoehe, kSand + 24);
  l.Rechteck(karte.X + 20, karte.Y + 8, 60, 24, kGruen + 12);
  l.Rechteck(karte.X + 110, karte.Y + 12, 50, 20, kGruen + 12);
  l.Rahmen(karte.X, karte.Y, karte.Breite, karte.Hoehe, kSand + 8);
  // The door in its frame.
  const Klickflaeche& tuer = f[1];
  l.Rechteck(tuer.X, tuer.Y, tuer.Breite, tuer.Hoehe, kHolz + 4);
  l.Rechteck(tuer.X + 4, tuer.Y + 4, tuer.Breite - 8, tuer.Hoehe - 4, kHolz + 22);
  l.Rahmen(tuer.X + 12, tuer.Y + 16, tuer.Breite - 24, 100, kHolz + 16);
  l.Rahmen(tuer.X + 12, tuer.Y + 140, tuer.Breite - 24, 100, kHolz + 16);
  l.Rechteck(tuer.X + 10, tuer.Y + 124, 8, 8, kGold + 16);
  // The desk with the open book and the inkwell and quill.
  const Klickflaeche& tinte = f[2];
  const Klickflaeche& buch = f[3];
  l.Rechteck(tinte.X - 20, buch.Y - 8, buch.X + buch.Breite - tinte.X + 20, 480 - buch.Y + 8, kHolz + 18);
  l.Rechteck(buch.X, buch.Y, buch.Breite, buch.Hoehe, kSand + 28);
  l.Rechteck(buch.X + buch.Breite / 2 - 2, buch.Y, 4, buch.Hoehe, kHolz + 6);
  for (int z = 0; z < 5; ++z) {
    l.Rechteck(buch.X + 10, buch.Y + 10 + z * 9, buch.Breite / 2 - 20, 2, kGrau + 10);
    l.Rechteck(buch.X + buch.Breite / 2 + 10, buch.Y + 10 + z * 9, buch.Breite / 2 - 20, 2, kGrau + 10);
  }
  l.Rechteck(tinte.X + 2, tinte.Y + 18, tinte.Breite - 4, tinte.Hoehe - 18, kGrau + 4);
  l.Rechteck(tinte.X + 18, tinte.Y, 4, 20, kWeiss);
  // The flag chest on its shelf.
  const Klickflaeche& kiste = f[4];
  l.Rechteck(kiste.X - 6, kiste.Y + kiste.Hoehe, kiste.Breite + 12, 6, kHolz + 4);
  l.Rechteck(kiste.X, kiste.Y, kiste.Breite, 16, kHolz + 24);
  l.Rechteck(kiste.X, kiste.Y + 16, kiste.Breite, kiste.Hoehe - 16, kHolz + 20);
  l.Rechteck(kiste.X + 10, kiste.Y, 6, kiste.Hoehe, kGold + 10);
  l.Rechteck(kiste.X + kiste.Breite - 16, kiste.Y, 6, kiste.Hoehe, kGold + 10);
  l.Rechteck(kiste.X + kiste.Breite / 2 - 5, kiste.Y + 12, 10, 12, kGold + 20);
  // The notice pinned to the wall.
  const Klickflaeche& anschlag = f[5];
  l.Rechteck(anschlag.X, anschlag.Y, anschlag.Breite, anschlag.Hoehe, kSand + 28);
  for (int z = 0; z < 6; ++z) l.Rechteck(anschlag.X + 6, anschlag.Y + 12 + z * 8, anschlag.Breite - 12, 2, kGrau + 10);
  l.Rechteck(anschlag.X + anschlag.Breite / 2 - 2, anschlag.Y + 2, 4, 4, kFeuer + 14);
  // The lantern on its chain: its body in the colour the palette animates,
  // the flame (an ornament) behind the glass.
  const Klickflaeche& lampe = f[6];
  l.Rechteck(lampe.X + lampe.Breite / 2 - 1, 0, 3, lampe.Y + 8, kGrau + 10);
  l.Rechteck(lampe.X, lampe.Y + 8, lampe.Breite, lampe.Hoehe - 8, kGold + 4);
  l.Rechteck(lampe.X + 8, lampe.Y + 16, lampe.Breite - 16, lampe.Hoehe - 24, kSand + 28);
  // The pirate log on a shelf of its own.
  const Klickflaeche& log = f[7];
  l.Rechteck(log.X - 6, log.Y + log.Hoehe, log.Breite + 12, 6, kHolz + 4);
  l.Rechteck(log.X, log.Y, log.Breite, log.Hoehe, kFeuer + 4);
  l.Rahmen(log.X, log.Y, log.Breite, log.Hoehe, kGrau + 20);
  return l;
}

// Three phases of a flag on a mast outside the window, each drawn on an
// empty picture and cut out as an RLES brush at its place in the cabin.
std::vector<uint8_t> Fahnen() {
  std::vector<Leinwand> phasen;
  std::vector<RlesQuelle> quellen;
  for (int p = 0; p < 3; ++p) {
    Leinwand l(640, 480, 0);
    l.Rechteck(100, 90, 3, 70, kGrau + 6);
    for (int x = 0; x < 40; ++x) {
      int welle = int(std::lround(3 * std::sin((x + p * 9) / 6.0)));
      l.Rechteck(103 + x, 92 + welle, 1, 22, x < 20 ? 2 : 5);
    }
    phasen.push_back(std::move(l));
  }
  for (const Leinwand& l : phasen) quellen.push_back({l.Pixel().data(), 640, 480, 98, 86, 146, 162});
  return RlesBrushsatzBytes(quellen);
}

PlainBrush Flamme(int hoehe) {
  PlainBrush b;
  b.breite = 8;
  b.hoehe = 14;
  b.schluessel = 0;
  b.pixel.assign(size_t(b.breite) * b.hoehe, 0);
  for (int y = 14 - hoehe; y < 14; ++y)
    for (int x = 1; x < 7; ++x)
      if (std::abs(x - 4) * 14 < (y - 14 + hoehe + 2) * 3) b.pixel[size_t(y) * 8 + x] = uint8_t(kFeuer + 10 + y);
  return b;
}

PlainBrush Moewe(bool oben) {
  PlainBrush b;
  b.breite = 15;
  b.hoehe = 7;
  b.pixel.assign(size_t(b.breite) * b.hoehe, 0);
  for (int x = 0; x < 15; ++x) {
    int y = oben ? std::abs(x - 7) / 2 : 3 - std::abs(x - 7) / 3;
    b.pixel[size_t(std::clamp(y, 0, 6)) * 15 + x] = kWeiss;
  }
  return b;
}

// An arrow pointer of 12 x 19 in the given colour with a black outline; its
// stored position is the hot spot (0, 0).
PlainBrush Zeiger(uint8_t farbe) {
  PlainBrush b;
  b.breite = 12;
  b.hoehe = 19;
  b.schluessel = 254;
  b.pixel.assign(size_t(b.breite) * b.hoehe, 254);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x <= y * 11 / 15 && x < 12; ++x)
      b.pixel[size_t(y) * 12 + x] = (x == 0 || x == y * 11 / 15 || y == 15) ? 0 : farbe;
  for (int y = 12; y < 19; ++y) {
    b.pixel[size_t(y) * 12 + 5 + (y - 12) / 3] = 0;
    b.pixel[size_t(y) * 12 + 6 + (y - 12) / 3] = farbe;
  }
  return b;
}

// The menu frame: four corners, the fill tile, the top and bottom edges.
std::vector<uint8_t> Menurahmen() {
  std::vector<PlainBrush> teile;
  auto teil = [&](int w, int h, int rand, int innen) {
    PlainBrush b;
    b.breite = w;
    b.hoehe = h;
    b.schluessel = 254;
    b.pixel.assign(size_t(w) * h, uint8_t(innen));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x + y) % 7 == 0) b.pixel[size_t(y) * w + x] = uint8_t(rand);
    teile.push_back(b);
  };
  for (int ecke = 0; ecke < 4; ++ecke) teil(16, 16, kHolz + 2, kHolz + 16);
  teil(16, 16, kSand + 20, kSand + 26);
  teil(16, 16, kHolz + 4, kHolz + 18);
  teil(16, 16, kHolz + 4, kHolz + 18);
  return PlainBrushsatzBytes(teile);
}

std::string Zahlenfolge(int anzahl, int muster) {
  std::string s;
  for (int i = 0; i < anzahl; ++i) s += std::to_string(i % muster + 1) + (i + 1 < anzahl ? " " : "");
  return s;
}

std::string KajueteSkript() {
  return "Name Kajuete\n"
         "Eintraege 5\n"
         "kajfahne.bru START 0 Zeit 150 Ort -1 -1 BRUSH Bilder 4 Schleifen -1 Pause 0 0\n"
         "1 2 3 2\n\n"
         "KOORDSN\n"
         "kajkerze.bru START 0 Zeit 200 Ort 400 60 BLOCK Bilder 2 Schleifen -1 Pause 0 0\n"
         "1 2\n\n"
         "KOORDSN\n"
         "kajmoewe.bru START 500 Zeit 60 Ort 0 0 BRUSH Bilder 40 Schleifen -1 Pause 1000 3000\n" +
         Zahlenfolge(40, 2) +
         "\n\n"
         "KOORDSM\n"
         "1 64 100 / 20 150 84 / 40 300 96\n\n"
         "PAL Zyklus 0 Wert 0 Farben 209 4 Schritte 8 Ende 0\n"
         "0 40 120, 0 80 160, 20 100 180, 0 60 140\n\n"
         "RGBPAL Laterne 0 Zeit 250 Farben 1 Bilder 3 Wert -1 Wert 0\n"
         "(229) (160 110 10)\n"
         "(255 220 100) (220 170 40) -229\n\n";
}

struct Fontwahl {
  const char* name;
  const char* quelle;
  bool fest;
};

// Proportional fonts from the 75 dpi Helvetica set.
constexpr Fontwahl kFonts[] = {
    {"fonttarq", "75dpi/helvB14-ISO8859-1.pcf.gz", false},
    {"fonttar2", "75dpi/helvR12-ISO8859-1.pcf.gz", false},
    {"f_klein", "75dpi/helvR10-ISO8859-1.pcf.gz", false},
    {"FONT20", "75dpi/helvB18-ISO8859-1.pcf.gz", false},
    {"FONT14B", "75dpi/helvB14-ISO8859-1.pcf.gz", false},
    {"FONT14", "75dpi/helvR14-ISO8859-1.pcf.gz", false},
};

}  // namespace

void ErzeugeGrafik(Demo& demo) {
  const std::string bilder = std::string(kDemoBilder) + "\\", brush = std::string(kDemoBrush) + "\\";
  for (const Fontwahl& f : kFonts) {
    FontQuelle q;
    std::string fehler;
    if (!LiesPcfFont(std::string("/usr/share/fonts/X11/") + f.quelle, f.fest, q, fehler)) {
      std::fprintf(stderr, "mkdemo: %s\n", fehler.c_str());
      continue;
    }
    demo.Schreibe(std::string(kDemoFont) + "\\" + f.name, FontdateiBytes(q));
  }
  Bild bild;
  bild.breite = 640;
  bild.hoehe = 480;
  bild.palette = DemoPalette();
  bild.pixel = Kajuete().Pixel();
  Bild schwarz = bild;
  std::fill(schwarz.pixel.begin(), schwarz.pixel.end(), 0);
  demo.Schreibe(bilder + "KAJUETE.PIZ", BilddateiBytes(bild));
  demo.Schreibe(bilder + "KAJUETE.PZZ", KomprimierteBilddateiBytes(bild));
  demo.Packe(kDemoArchiv, bilder + "KAJUETE2.PZZ", KomprimierteBilddateiBytes(bild));
  demo.Schreibe(bilder + "BLACK.PIZ", BilddateiBytes(schwarz));
  demo.Schreibe(bilder + "NICHTS.PIZ", BilddateiBytes(schwarz));
  demo.Schreibe(bilder + "DEMO.PAL", std::vector<uint8_t>(bild.palette.begin(), bild.palette.end()));
  demo.Schreibe(brush + "KAJFAHNE.BRU", Fahnen());
  demo.Schreibe(brush + "KAJKERZE.BRU", PlainBrushsatzBytes({Flamme(10), Flamme(13)}));
  demo.Schreibe(brush + "KAJMOEWE.BRU", PlainBrushsatzBytes({Moewe(true), Moewe(false)}));
  demo.Schreibe(brush + "STDMENU.BRU", Menurahmen());
  const std::pair<const char*, uint8_t> zeiger[] = {
      {"MAUS1W.BRU", kWeiss}, {"MAUS2R.BRU", 2}, {"MAUS3B.BRU", 4}, {"MAUS4G.BRU", 9}};
  for (auto [name, farbe] : zeiger) demo.Schreibe(brush + name, PlainBrushsatzBytes({Zeiger(farbe)}));
  demo.Schreibe(std::string(kDemoSchmu) + "\\KAJUETE.DAT", KajueteSkript());
  std::filesystem::create_directories(std::filesystem::path(demo.wurzel) / kDemoSchreib);  // for screenshots
}
