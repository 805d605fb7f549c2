// The pictures and brush sets of the game program's own screens: the title,
// the logbook title of the start menu with its animation, the arms choice
// with its covers, the capital choice, the save list, the certificate
// letter and the storm. (The parchment page, the queen's court, the ship at
// sea, the prison corridor, the arms and the goods icons come with the town
// screens' pictures.)
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/formats/grafik.h"
#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

// The demo palette's ramps under the names of what these pictures draw.
enum : int { kPergament = kSand, kTinte = kGrau, kSee = kBlau, kHimmel = kBlau, kStein = kGrau };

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

// Coat of arms a on a ground in the 100 x 64 strip at (x, y): a shield in
// its pointer's colour (white, red, blue, green) with a cross or a bend.
void Wappen(Flaeche& f, int a, int x, int y, int grund) {
  const int farbe[4] = {kWeiss, 2, 4, 9};
  f.Rechteck(x, y, 100, 64, grund);
  for (int j = 0; j < 60; ++j) {
    const int rand = j < 38 ? 0 : (j - 38) * 26 / 22;
    for (int i = rand; i < 52 - rand; ++i) {
      const bool zeichen = a % 2 == 0 ? std::abs(i - 26) < 5 || std::abs(j - 24) < 5 : std::abs(j - i) < 6;
      f.Punkt(x + 24 + i, y + 2 + j, zeichen ? kGold + 20 : farbe[a]);
    }
  }
}

// The four coats of arms on stone in gold frames, a plate below each. The
// arms stand where the game draws their covers, up to 8 rows apart; the
// frames and plates stand in line, each frame around the lowest arm's
// square too.
Flaeche Wappenwahl() {
  Flaeche f = Pergament();
  const int x[4] = {112, 231, 345, 463}, y[4] = {229, 229, 237, 231};
  const int oben = *std::min_element(y, y + 4), unten = *std::max_element(y, y + 4) + 100;
  for (int a = 0; a < 4; ++a) {
    f.Rahmen(x[a] - 4, oben - 4, 108, unten - oben + 8, 4, kGold + 6);
    f.Rechteck(x[a], oben, 100, unten - oben, kStein + 20);
    f.Rechteck(x[a], unten - 36, 100, 36, kStein + 16);
    Wappen(f, a, x[a], y[a], kStein + 20);
  }
  return f;
}

// A text in the labels' font, `mass` times its size, centred in the box.
void Schriftzug(Flaeche& f, int x, int y, int w, int h, const std::string& text, int mass, int farbe) {
  const int tb = Leinwand(1, 1).TextBreite(text), th = LeinwandSchrifthoehe();
  Leinwand l(tb, th);
  l.Text(0, 0, text, 1);
  const int x0 = x + (w - tb * mass) / 2, y0 = y + (h - th * mass) / 2;
  for (int j = 0; j < th; ++j)
    for (int i = 0; i < tb; ++i)
      if (l.Pixel()[size_t(j) * tb + i] != 0) f.Rechteck(x0 + i * mass, y0 + j * mass, mass, mass, farbe);
}

// The title: a ship at sea under a plate with the game's name and years.
Flaeche Titelbild() {
  Flaeche f = Meer(300);
  Schiff(f, 240, 230);
  f.Rechteck(120, 30, 400, 70, kHolz + 6);
  f.Rahmen(120, 30, 400, 70, 4, kGold + 16);
  Schriftzug(f, 126, 35, 392, 46, "TARQ", 3, kHolz + 2);
  Schriftzug(f, 124, 33, 392, 46, "TARQ", 3, kGold + 26);
  Schriftzug(f, 124, 79, 392, 18, "1558 - 1588", 1, kGold + 20);
  return f;
}

// Arm a as its owner's: the shield alone with a dark edge, over the taken
// arm on the choice and in the status panel, above the player's name; the
// ground around it is transparent.
PlainBrush Deckel(int a) {
  Flaeche f(100, 64, 0);
  Wappen(f, a, 0, 0, 0);
  std::vector<uint8_t> rand = f.px;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 100; ++x) {
      if (f.px[size_t(y) * 100 + x] != 0) continue;
      bool nahe = false;
      for (int j = std::max(y - 2, 0); j <= std::min(y + 2, 63); ++j)
        for (int i = std::max(x - 2, 0); i <= std::min(x + 2, 99); ++i) nahe = nahe || f.px[size_t(j) * 100 + i] != 0;
      if (nahe) rand[size_t(y) * 100 + x] = kTinte + 4;
    }
  PlainBrush b;
  b.breite = 100;
  b.hoehe = 64;
  b.schluessel = 0;
  b.pixel = rand;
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

}  // namespace

void ErzeugeSpielbilder(Demo& demo) {
  const std::string bilder = std::string(kDemoBilder) + "\\", brush = std::string(kDemoBrush) + "\\";
  const auto schreibe = [&](const char* name, const Flaeche& f) {
    Bild bild;
    bild.breite = f.b;
    bild.hoehe = f.h;
    bild.palette = DemoPalette();
    bild.pixel = f.px;
    demo.Schreibe(bilder + name, KomprimierteBilddateiBytes(bild));
  };
  if (!LadeLeinwandSchrift()) return;
  schreibe("TARQFINA.PIZ", Titelbild());
  schreibe("LOGB001.PIZ", Logbuch());
  schreibe("WAPNWAHL.PIZ", Wappenwahl());
  schreibe("CHOSESHI.PIZ", Pergament());
  schreibe("SP.PIZ", Pergament());
  schreibe("BRIEF.PIZ", Pergament());
  schreibe("STURM.PIZ", Sturm());
  demo.Schreibe(brush + "LOGBUCH.SPR", PlainBrushsatzBytes(Logbuchtitel()));
  demo.Schreibe(brush + "WAPPENS.BRU", PlainBrushsatzBytes({Deckel(0), Deckel(1), Deckel(2), Deckel(3)}));
}
