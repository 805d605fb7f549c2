// The town screens' demo data: the views of the twelve towns and the pirate
// nest, the traders' rooms, the trading book with its gauges and overlays,
// the sea chart, the paper sheet, the cell, the goods icons and coats of
// arms, maus.kor and bild.ini (the other places' rooms: orte.cpp). Every hot
// spot of the screens is drawn where the screens test it, so clicks land and
// screenshots show what was hit; the town views carry no words, their
// tool-tips name the buildings in the player's language.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/formats/grafik.h"
#include "welt/welt.h"
#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"
#include "town/haendler.h"
#include "oberflaeche/ortstabelle.h"
#include "town/seekarte.h"
#include "town/stadtansicht.h"

namespace {

// A building of the town view, without words (the tool-tips name them):
// walls, a roof, a door and windows; the church has a tower with a cross,
// the shipyard a slipway, the prison barred windows, the tavern a sign.
void Haus(Leinwand& l, const Klickflaeche& f, int k) {
  l.Dreieck(f.X - 4, f.Y - 20, f.Breite + 8, 20, kFeuer + 4);
  l.Rechteck(f.X, f.Y, f.Breite, f.Hoehe, kSand + 8 + 3 * k);
  l.Rahmen(f.X, f.Y, f.Breite, f.Hoehe, kGrau + 4);
  const int tuer = std::max(8, f.Breite / 5);
  l.Rechteck(f.X + f.Breite / 2 - tuer / 2, f.Y + f.Hoehe - f.Hoehe / 4, tuer, f.Hoehe / 4, kHolz + 4);
  for (int x = f.X + 8; x + 10 < f.X + f.Breite - 4; x += 22) {
    for (int y = f.Y + 10; y + 12 < f.Y + f.Hoehe * 3 / 4 - 4; y += 28) {
      l.Rechteck(x, y, 10, 12, k == KlickKerker ? kGrau + 4 : kGold + 16);
      if (k == KlickKerker) l.Rechteck(x + 4, y, 2, 12, kGrau + 20);
    }
  }
  if (k == KlickKirche) {
    l.Rechteck(f.X + f.Breite / 2 - 2, f.Y - 34, 4, 16, kGold + 20);
    l.Rechteck(f.X + f.Breite / 2 - 7, f.Y - 28, 14, 4, kGold + 20);
  }
  if (k == KlickWerft) l.Rechteck(f.X - 4, f.Y + f.Hoehe - 6, f.Breite + 8, 6, kHolz + 2);
  if (k == KlickTaverne) l.Rechteck(f.X + f.Breite - 6, f.Y + 6, 14, 10, kFeuer + 16);
}

// The warehouse's spot answers only once the player owns warehouse room in
// the town: an open yard of crates behind a fence, no house that would
// seem to answer.
void Lagerplatz(Leinwand& l, const Klickflaeche& f) {
  const int boden = f.Y + f.Hoehe;
  for (int x = f.X + 6; x + 24 < f.X + f.Breite - 6; x += 30) {
    for (int stapel = 0; stapel < 3 && boden - 26 * (stapel + 1) > f.Y; ++stapel) {
      const int y = boden - 26 * (stapel + 1);
      l.Rechteck(x, y, 24, 24, kHolz + 16);
      l.Rahmen(x, y, 24, 24, kHolz + 4);
    }
  }
  l.Rechteck(f.X, boden - 30, f.Breite, 3, kHolz + 6);
  for (int x = f.X; x < f.X + f.Breite; x += 12) l.Rechteck(x, boden - 36, 3, 36, kHolz + 6);
}

// A harbour town: sky, sea, a quay, and its places as houses, without its
// name (the status panel and the chart give it).
Leinwand Stadtbild(int stadt) {
  Leinwand l(stadt == Piratennest ? 1088 : 1920, 480, kBlau + 28);
  l.Verlauf(0, 0, l.Breite(), 300, kBlau + 31, -14);
  l.Verlauf(0, 300, l.Breite(), 180, kWasser, 12);
  l.Verlauf(0, 280, l.Breite(), 40, kSand + 20, 8);
  for (int k = StadtKlickflaechenJeStadt - 1; k >= 0; --k) {
    const Klickflaeche& f = Stadtklickflaechen[stadt][k];
    if (k == KlickLager) {
      Lagerplatz(l, f);
      continue;
    }
    // A spot that starts inactive never answers in the view: no building.
    if (f.Aktiv == 0) continue;
    if (k == KlickKajuete) {
      l.Rechteck(f.X, f.Y + f.Hoehe / 2, f.Breite, f.Hoehe / 2, kHolz + 8);
      l.Rechteck(f.X + f.Breite / 2 - 2, f.Y, 4, f.Hoehe / 2, kHolz + 4);
      l.Dreieck(f.X + f.Breite / 4, f.Y, f.Breite / 2, f.Hoehe / 2, kWeiss);
      continue;
    }
    Haus(l, f, k);
  }
  if (stadt == 2 || stadt == 6) {
    const Klickflaeche& f = Flaschenklickflaechen[stadt == 2 ? 0 : 1];
    l.Rechteck(f.X + 20, f.Y + 8, 30, 14, kGruen + 20);
  }
  return l;
}

// The trader's shop of a picture variant: wall, floor, and the book, the
// trader, the door and the basket of special offers where the screen
// tests them, and a chest and a notice where the scripts' areas are active.
Leinwand Haendlerbild(int variante) {
  Leinwand l(640, 480, kHolz + 12);
  l.Verlauf(0, 0, 640, 330, kHolz + 20, -8);
  l.Verlauf(0, 330, 640, 150, kHolz + 6, 8);
  const Klickflaeche* f = HaendlerKlickflaechen[variante];
  Ort(l, f[2], kHolz + 2);
  Ort(l, f[1], kFeuer + 14);
  Ort(l, f[3], kGruen + 14);
  Ort(l, f[0], kSand + 26);
  if (f[4].Aktiv == 1) Ort(l, f[4], kHolz + 24);
  if (f[5].Aktiv == 1) Ort(l, f[5], kSand + 28);
  return l;
}

// The trading and reloading book: light parchment on which black, red,
// blue and grey read, and a plate of mid-tone leather behind the cash field
// (x 440, y 10, 150 wide) on which both the yellow money and a black or
// yellow currency word read.
Leinwand Buchbild() {
  Leinwand l = Buchseiten(kSand + 31);
  l.Rechteck(432, 4, 164, 58, kHolz + 21);
  l.Rahmen(432, 4, 164, 58, kHolz + 10);
  return l;
}

// A tab over the book's page that marks the side shown, by a pictogram.
std::vector<uint8_t> Reiter(Zeichen zeichen, int farbe) {
  Leinwand l(100, 24, farbe);
  l.Rahmen(0, 0, 100, 24, kHolz + 2);
  Piktogramm(l, zeichen, 38, 2, 24, 20, kWeiss);
  return PlainBrushsatzBytes({AlsBrush(l, 470, 440, true)});
}

PlainBrush Bildchen(int breite, int hoehe, const std::vector<uint8_t>& pixel) {
  PlainBrush b;
  b.breite = breite;
  b.hoehe = hoehe;
  b.pixel = pixel;
  return b;
}

// One icon per picture number of the goods: a coloured crate.
std::vector<uint8_t> Warenbilder() {
  std::vector<PlainBrush> bilder;
  for (int n = 0; n < 24; ++n) {
    Leinwand l(22, 14, 0);
    l.Rechteck(1, 1, 20, 12, kFeuer + (n * 7) % 32);
    l.Rahmen(0, 0, 22, 14, kHolz + 2);
    l.Text(3, 0, std::to_string(n), kWeiss);
    bilder.push_back(Bildchen(22, 14, l.Pixel()));
  }
  return PlainBrushsatzBytes(bilder);
}

// Four shields in the players' colours.
std::vector<uint8_t> Wappen() {
  const int farben[4] = {kWeiss, 2, 4, 9};
  std::vector<PlainBrush> wappen;
  for (int farbe : farben) {
    Leinwand l(50, 60, 0);
    for (int y = 0; y < 60; ++y) {
      const int halb = y < 36 ? 24 : 24 - (y - 36);
      l.Rechteck(25 - halb, y, 2 * halb, 1, y < 3 || y > 56 ? kGold + 4 : farbe);
    }
    l.Rechteck(23, 6, 4, 44, kGold + 10);
    l.Rechteck(8, 20, 34, 4, kGold + 10);
    wappen.push_back(Bildchen(50, 60, l.Pixel()));
  }
  return PlainBrushsatzBytes(wappen);
}

// The chart: sea, the coasts of Western Europe as simple land, a tower at
// every town's marker.
Leinwand Kartenbild() {
  Leinwand l(640, 480, kWasser + 4);
  l.Verlauf(0, 0, 640, 480, kWasser + 2, 6);
  // The land light enough that the names read on it, dark red when hovered.
  l.Rechteck(290, 0, 350, 180, kGruen + 24);   // the coast from Antwerpen to Hamburg
  l.Rechteck(215, 180, 425, 110, kGruen + 22);  // France
  l.Rechteck(30, 255, 245, 145, kSand + 14);    // Iberia
  l.Rechteck(175, 40, 75, 130, kGruen + 26);    // Britain
  l.Rechteck(110, 80, 50, 80, kGruen + 28);     // Ireland, the pirates' coast
  l.Rechteck(200, 425, 440, 55, kSand + 18);    // Africa
  // Each town's house, roof and all, inside the marker that answers to the
  // pointer.
  for (int t = 0; t < 13; ++t) {
    const Klickflaeche& f = KartenKlickflaechen[t];
    l.Rechteck(f.X + 4, f.Y + 10, f.Breite - 8, f.Hoehe - 10, t == Piratennest ? 0 : kFeuer + 6);
    l.Dreieck(f.X, f.Y, f.Breite, 10, kHolz + 4);
  }
  return l;
}

std::vector<uint8_t> Piratennestmarke() {
  const Klickflaeche& f = KartenKlickflaechen[Piratennest];
  Leinwand l(f.Breite + 8, f.Hoehe + 8, 0);
  l.Rechteck(0, 0, f.Breite + 8, f.Hoehe + 8, kGrau + 4);
  Piktogramm(l, Zeichen::Totenkopf, 0, 0, f.Breite + 8, f.Hoehe + 8, kWeiss);
  PlainBrush b = Bildchen(f.Breite + 8, f.Hoehe + 8, l.Pixel());
  b.x = int16_t(f.X - 4);
  b.y = int16_t(f.Y - 4);
  return PlainBrushsatzBytes({b});
}

// A bare room of a place: walls and floor, a frame on the wall.
Leinwand Raum(int breite, int farbe) {
  Leinwand l(breite, 480, farbe);
  l.Verlauf(0, 360, breite, 120, kHolz + 6, 10);
  for (int x = 40; x < breite; x += 300) l.Rahmen(x, 40, 200, 120, kGrau + 20);
  return l;
}

// The paper sheet holds the goal menu's lines from x 50 and the options'
// 400-pixel lines from x 120 whole.
Leinwand Papier() {
  Leinwand l(640, 480, kHolz + 4);
  l.Rechteck(16, 16, 608, 448, kSand + 30);
  l.Rahmen(16, 16, 608, 448, kSand + 10);
  return l;
}

Leinwand Meer() {
  Leinwand l(640, 480, 0);
  l.Verlauf(0, 0, 640, 240, kBlau + 31, -12);
  l.Verlauf(0, 240, 640, 240, kWasser, 14);
  l.Rechteck(250, 200, 140, 40, kHolz + 8);
  l.Dreieck(270, 100, 100, 100, kWeiss);
  return l;
}

// The rooms of the prison notices by location number, with their width.
struct Raumbild {
  int Ort;
  int Breite;
  int Farbe;
};
constexpr Raumbild Raeume[] = {
    {25, 640, kGrau + 4},  // the cell
};

std::string MausKor() {
  return "/ Demo-Klickflaechen: Nummer;Stadt;Bild;Name;\"Text\";x;y;w;h (320x200)\r\n"
         "0;HAMBURG;HAMBURG.PIZ;FASS;\"Ein Fass am Kai\";300;125;20;15\r\n"
         "0;LONDON;LONDON.PIZ;TOWER;\"Der Tower\";400;60;30;40\r\n"
         "/ auf jeder Stadt\r\n"
         "1;OFFENESEE;KAJUETE.PIZ;KARTE;\"Die Seekarte\";197;160;98;18\r\n";
}

std::string BildIni() {
  return ">HAMBURG=HAMBURG.PIZ,1;\r\n"
         ">LONDON=london.piz,1;\r\n"
         ">PIRATEN=piraten.piz,3;\r\n"
         ">PAPIER=papier2.piz,0;\r\n"
         ">SEE=schiff1.piz,0;\r\n"
         ">SIEGEL=wappen.bru,2;\r\n";
}

}  // namespace

void ErzeugeStadt(Demo& demo) {
  if (!LadeLeinwandSchrift()) return;
  InitOrtstabelle();
  for (int stadt = 0; stadt < 13; ++stadt) SchreibeBild(demo, Ortsbild(stadt), Stadtbild(stadt));
  const int haendler[] = {32, 37, 48, 50};
  for (int v = 0; v < 4; ++v) SchreibeBild(demo, Ortsbild(haendler[v]), Haendlerbild(v));
  for (const Raumbild& r : Raeume) SchreibeBild(demo, Ortsbild(r.Ort), Raum(r.Breite, r.Farbe));
  SchreibeBild(demo, Ortsbild(OrtHandelsbuchbild), Buchbild());
  SchreibeBild(demo, Ortsbild(OrtKarte), Kartenbild());
  SchreibeBild(demo, Ortsbild(OrtPapier), Papier());
  SchreibeBild(demo, Ortsbild(43), Meer());
  // The gauges stand clear of the capacity lines (x 60, up to 180 wide),
  // whose boxes are restored before they are written.
  SchreibeBrush(demo, "HBSCHK.BRU", Fuellanzeige(256, 12, kFeuer + 12));
  SchreibeBrush(demo, "HBSCHL.BRU", Fuellanzeige(276, 12, kBlau + 16));
  SchreibeBrush(demo, "BHAUSL.BRU", Fuellanzeige(256, 12, kGruen + 16));
  SchreibeBrush(demo, "BUCHISCH.BRU", Reiter(Zeichen::Schiff, kBlau + 14));
  SchreibeBrush(demo, "BUCHILAG.BRU", Reiter(Zeichen::Haus, kGruen + 14));
  SchreibeBrush(demo, "WAREN.BRU", Warenbilder());
  SchreibeBrush(demo, "WAPPEN.BRU", Wappen());
  SchreibeBrush(demo, "KARTEBRU.BRU", Piratennestmarke());
  for (const char* sprache : {"DEU", "ENG"}) {
    demo.Schreibe(std::string("QUEST\\") + sprache + "\\maus.kor", MausKor());
  }
  demo.Schreibe("bild.ini", BildIni());
}
