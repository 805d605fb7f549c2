// The demo data of the place screens: the rooms of the shipyard, prison,
// churches, anteroom, town halls, taverns, embassies, trading office and
// warehouses with every hot spot drawn and named where the screens test
// it; the shipyard's panel picture, the notice board, the captain's and the
// warehouse book, the pirate log, the blackboard, the auction hall, the
// office's account book and route map; and the brush sets these screens
// draw (ship pictures, flags, gauges, tabs, warehouse conditions, news
// pictures, the donation's ornaments and animations, the ventures' icons
// and routes).
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "welt/welt.h"
#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"
#include "town/buchseite.h"
#include "town/gefaengnis.h"
#include "town/kajuete.h"
#include "town/kirche.h"
#include "town/kontor.h"
#include "town/lagerhaus.h"
#include "oberflaeche/ortstabelle.h"
#include "town/panels/werftpanel.h"
#include "town/rathaus.h"
#include "oberflaeche/raumflaechen.h"
#include "town/werft.h"

namespace {

// A room of the width with its hot spots: active ones as blocks, inactive
// ones as faint frames; no words (the tool-tips name them).
Leinwand Raum(int breite, int farbe, const Klickflaeche* flaechen, int anzahl) {
  Leinwand l(breite, 480, farbe);
  l.Verlauf(0, 360, breite, 120, kHolz + 6, 10);
  for (int i = 0; i < anzahl; ++i) {
    const Klickflaeche& f = flaechen[i];
    if (f.Aktiv == 1) {
      Ort(l, f, kSand + 8 + 3 * i);
    } else {
      l.Rahmen(f.X, f.Y, f.Breite, f.Hoehe, farbe + 6);
    }
  }
  return l;
}

void Schreibe(Demo& demo, int ort, const Leinwand& l) { SchreibeBild(demo, Ortsbild(ort), l); }

// An open book with its back and forward buttons: small plates around
// the guillemets the screens write at the buttons' top left.
Leinwand Buch(int farbe) {
  Leinwand l = Buchseiten(farbe);
  for (int x : {BuchZurueckX, BuchVorX}) {
    l.Rechteck(x - 2, BuchKnopfY, 16, 19, kSand + 20);
    l.Rahmen(x - 2, BuchKnopfY, 16, 19, kHolz + 10);
  }
  return l;
}

// A tab at the book's edge: its colour, and a pictogram or a number.
void Reiter(Leinwand& l, int x, int y, int w, int h, int farbe) {
  l.Rechteck(x, y, w, h, farbe);
  l.Rahmen(x, y, w, h, kHolz + 2);
}

Leinwand Kapitaensbuch() {
  Leinwand l = Buch(kSand + 28);
  for (int s = 0; s < 9; ++s) {
    const int oben = 80 + s * 36;
    Reiter(l, 590, oben, 30, s == 8 ? 72 : 34, kGruen + 10 + 2 * s);
    l.Text(594, oben + 17 - LeinwandSchrifthoehe() / 2, std::to_string(2 * s + 1), kWeiss);
  }
  return l;
}

Leinwand Lagerbuchbild() {
  Leinwand l = Buch(kSand + 26);
  // Goods, the houses, the guild's manufactory.
  Reiter(l, 590, 90, 50, 40, kGruen + 14);
  Piktogramm(l, Zeichen::Kiste, 595, 92, 40, 36, kWeiss);
  Reiter(l, 590, 160, 50, 30, kBlau + 14);
  Piktogramm(l, Zeichen::Haus, 595, 162, 40, 26, kWeiss);
  Reiter(l, 590, 220, 50, 40, kFeuer + 10);
  Piktogramm(l, Zeichen::Hammer, 595, 222, 40, 36, kWeiss);
  return l;
}

Leinwand Werftpanel() {
  Leinwand l(640, 480, kHolz + 14);
  l.Verlauf(0, 300, 640, 180, kWasser, 10);
  const Klickflaeche& t = Werfttextfeld;
  l.Rechteck(t.X - 6, t.Y - 6, t.Breite + 12, t.Hoehe + 12, kSand + 28);
  l.Rahmen(t.X - 6, t.Y - 6, t.Breite + 12, t.Hoehe + 12, kHolz + 2);
  Ort(l, Werftauftragsknopf, kFeuer + 8);
  const Klickflaeche& s = Werftschiffsknopf;
  l.Rahmen(s.X, s.Y, s.Breite, s.Hoehe, kSand + 20);
  l.Dreieck(s.X + s.Breite - 40, s.Y + s.Hoehe - 24, 20, 16, kSand + 20);  // the way to the next ship
  return l;
}

// The guild's ledger: no pages to turn; a box for the payout line and its
// sum (x 330, 260 wide, bottom rows 428 and a line further down).
Leinwand Kontorbuch() {
  Leinwand l = Buchseiten(kSand + 24);
  l.Rahmen(324, 406, 272, 50, kHolz + 10);
  return l;
}

Leinwand Papierbogen(int farbe) {
  Leinwand l(640, 480, kHolz + 4);
  l.Rechteck(40, 20, 560, 440, farbe);
  l.Rahmen(40, 20, 560, 440, kSand + 10);
  return l;
}

Leinwand Piratenlog() {
  Leinwand l = Papierbogen(kSand + 24);
  l.Rahmen(0, 390, 460, 90, kFeuer + 6);
  return l;
}

Leinwand Tafel() {
  Leinwand l(640, 480, kHolz + 8);
  l.Rechteck(15, 15, 610, 450, kGruen + 2);
  l.Rahmen(15, 15, 610, 450, kHolz + 2);
  return l;
}

// The auction hall: the auctioneer's desk with a gavel; the hall of Algier
// in a darker stone. No title: the screen writes the auction's line.
Leinwand Versteigerungssaal(int wand) {
  Leinwand l(640, 480, wand);
  l.Verlauf(0, 0, 640, 300, wand + 10, -10);
  l.Rechteck(220, 300, 200, 100, kHolz + 8);
  l.Rahmen(220, 300, 200, 100, kHolz + 2);
  Piktogramm(l, Zeichen::Hammer, 290, 320, 60, 60, kGold + 20);
  return l;
}

Leinwand Routenkarte() {
  Leinwand l(640, 480, kWasser + 6);
  l.Rechteck(200, 60, 300, 220, kGruen + 12);
  l.Rechteck(20, 250, 200, 150, kSand + 14);
  l.Rahmen(520, 380, 90, 80, kSand + 24);
  l.Rahmen(5, 290, 100, 100, kSand + 24);
  return l;
}

// Numbered pictures of the size at a stored place.
std::vector<uint8_t> Bilderreihe(int anzahl, int breite, int hoehe, int x, int y, int grundfarbe) {
  std::vector<PlainBrush> bilder;
  for (int n = 0; n < anzahl; ++n) {
    Leinwand l(breite, hoehe, grundfarbe + (n * 5) % 24);
    l.Rahmen(0, 0, breite, hoehe, kHolz + 2);
    // Picture n of a row shows n + 1 marks, no words.
    for (int m = 0; m <= n && 4 + m * 6 + 3 < breite; ++m) l.Rechteck(4 + m * 6, 4, 3, std::min(8, hoehe - 8), kHolz + 2);
    bilder.push_back(AlsBrush(l, x, y, true));
  }
  return PlainBrushsatzBytes(bilder);
}

// A ship of a type: the bigger types have longer hulls and more masts; the
// flag in the colour given, or none.
Leinwand Schiff(int breite, int hoehe, int typ, int flagge) {
  Leinwand l(breite, hoehe, 0);
  const int rumpf = hoehe / 3, laenge = breite * (9 + typ) / 16, masten = 1 + (typ + 1) / 3;
  const int links = (breite - laenge) / 2;
  l.Rechteck(links, hoehe - rumpf, laenge, rumpf, kHolz + 6);
  for (int m = 0; m < masten; ++m) {
    const int x = links + laenge * (m + 1) / (masten + 1);
    const int segel = laenge / (masten + 1);
    l.Rechteck(x - 1, 2, 3, hoehe - rumpf - 2, kHolz + 2);
    l.Dreieck(x - segel / 2, 4, segel, hoehe - rumpf - 6, kWeiss - 2);
  }
  const int top = links + laenge / (masten + 1);
  if (flagge >= 0) l.Rechteck(top + 2, 2, breite / 6, hoehe / 8 + 2, flagge);
  return l;
}

std::vector<uint8_t> Schiffsbilder(int anzahl, int breite, int hoehe, int x, int y) {
  std::vector<PlainBrush> bilder;
  for (int n = 0; n < anzahl; ++n) bilder.push_back(AlsBrush(Schiff(breite, hoehe, n, -1), x, y));
  return PlainBrushsatzBytes(bilder);
}

std::vector<uint8_t> Flaggschiffe() {
  const int farben[4] = {kWeiss, 2, 4, 9};
  std::vector<PlainBrush> bilder;
  for (int wappen = 0; wappen < 4; ++wappen) {
    for (int typ = 0; typ < 7; ++typ) bilder.push_back(AlsBrush(Schiff(50, 36, typ, farben[wappen]), 0, 0));
  }
  return PlainBrushsatzBytes(bilder);
}

std::vector<uint8_t> Icons(int anzahl) {
  std::vector<PlainBrush> bilder;
  for (int n = 0; n < anzahl; ++n) {
    Leinwand l(18, 13, 0);
    l.Rechteck(1, 1, 16, 11, kGruen + (n * 5) % 32);
    l.Rahmen(0, 0, 18, 13, kHolz + 2);
    bilder.push_back(AlsBrush(l, 0, 0));
  }
  return PlainBrushsatzBytes(bilder);
}

// A decoration of the donation page: a candle in a gold frame at (x, y)
// of the canvas.
void Kerze(Leinwand& l, int x, int y, int farbe) {
  l.Rechteck(x, y, 60, 60, kGruen + 2);
  l.Rahmen(x, y, 60, 60, farbe);
  l.Rahmen(x + 2, y + 2, 56, 56, farbe);
  l.Rechteck(x + 25, y + 22, 10, 30, kWeiss);
  l.Rechteck(x + 29, y + 12, 3, 9, kFeuer + 24);
  l.Rechteck(x + 18, y + 52, 24, 4, farbe);
}

std::vector<uint8_t> Kerze(int x, int y, int farbe) {
  Leinwand l(60, 60);
  Kerze(l, 0, 0, farbe);
  return PlainBrushsatzBytes({AlsBrush(l, x, y, true)});
}

// The middle decoration also carries the page's two buttons where the page
// takes its clicks (the blackboard itself serves other pages too): a gold
// coin to give, a red cross to decline.
std::vector<uint8_t> KerzeUndKnoepfe(int farbe) {
  const Klickflaeche geben{370, 160, 60, 60, 1}, ablehnen{370, 280, 60, 60, 1};
  const int x0 = 60, y0 = geben.Y;
  Leinwand l(geben.X + geben.Breite - x0, ablehnen.Y + ablehnen.Hoehe - y0, 0);
  Kerze(l, 0, 200 - y0, farbe);
  for (const auto& [f, zeichen, grund] : {std::tuple{geben, Zeichen::Muenze, kGold + 8},
                                          std::tuple{ablehnen, Zeichen::Kreuz, kFeuer + 2}}) {
    const int x = f.X - x0, y = f.Y - y0;
    l.Rechteck(x, y, f.Breite, f.Hoehe, grund);
    l.Rahmen(x, y, f.Breite, f.Hoehe, kGold + 20);
    Piktogramm(l, zeichen, x + 10, y + 10, f.Breite - 20, f.Hoehe - 20, zeichen == Zeichen::Muenze ? kGold + 26 : kWeiss);
  }
  return PlainBrushsatzBytes({AlsBrush(l, x0, y0)});
}

// The flag over the cabin's window, on its staff: the merchant's white
// cloth with a red cross, or the pirates' dark cloth with a white skull and
// crossed bones.
std::vector<uint8_t> Flagge(bool pirat) {
  Leinwand l(48, 34, 0);
  l.Rechteck(0, 0, 3, 34, kHolz + 4);
  l.Rechteck(4, 2, 42, 26, pirat ? kGrau + 3 : kWeiss);
  if (pirat) {
    l.Rechteck(20, 6, 10, 9, kWeiss);
    l.Rechteck(22, 9, 2, 2, kGrau + 3);
    l.Rechteck(26, 9, 2, 2, kGrau + 3);
    for (int i = 0; i < 18; ++i) {
      l.Rechteck(16 + i, 16 + i / 3, 2, 2, kWeiss);
      l.Rechteck(33 - i, 16 + i / 3, 2, 2, kWeiss);
    }
  } else {
    l.Rechteck(4, 13, 42, 4, 2);
    l.Rechteck(22, 2, 4, 26, 2);
  }
  return PlainBrushsatzBytes({AlsBrush(l, 556, 14)});
}

std::vector<uint8_t> Routen() {
  std::vector<PlainBrush> routen;
  for (int ziel = 0; ziel < 10; ++ziel) {
    Leinwand l(300, 8, 0);
    l.Rechteck(0, 2, 300, 4, kFeuer + 10 + ziel);
    routen.push_back(AlsBrush(l, 100 + 10 * ziel, 150 + 20 * ziel));
  }
  return PlainBrushsatzBytes(routen);
}

void Raeume(Demo& demo) {
  Schreibe(demo, 28, Raum(640, kHolz + 14, WerftKlickflaechen[0], WerftFlaechen));
  Schreibe(demo, 53, Raum(640, kHolz + 14, WerftKlickflaechen[1], WerftFlaechen));
  Schreibe(demo, 24, Raum(640, kGrau + 8, KerkerKlickflaechen[0], KerkerFlaechen));
  Schreibe(demo, 51, Raum(640, kGrau + 8, KerkerKlickflaechen[1], KerkerFlaechen));
  const int kirchen[3] = {35, 36, 23};
  for (int v = 0; v < 3; ++v) {
    Schreibe(demo, kirchen[v], Raum(640, kGrau + 14, KirchenKlickflaechen[v], KirchenFlaechen));
  }
  Schreibe(demo, 27, Raum(640, kGold + 6, VorraumKlickflaechen, VorraumFlaechen));
  Schreibe(demo, 26, Raum(640, kSand + 10, RathausKlickflaechen[0], RathausFlaechen));
  Schreibe(demo, 68, Raum(640, kSand + 10, RathausKlickflaechen[1], RathausFlaechen));
  Schreibe(demo, 34, Raum(1088, kFeuer + 4, TavernenKlickflaechen[0], TavernenFlaechen));
  Schreibe(demo, 52, Raum(1088, kFeuer + 4, TavernenKlickflaechen[1], TavernenFlaechen));
  Schreibe(demo, 58, Raum(640, kFeuer + 4, TavernenKlickflaechen[2], TavernenFlaechen));
  Schreibe(demo, 67, Raum(640, kBlau + 10, GesandtschaftKlickflaechen, 6));
  Schreibe(demo, 31, Raum(640, kBlau + 10, GesandtschaftKlickflaechen + 6, 6));
  Klickflaeche kontor[3];
  for (int i = 0; i < 3; ++i) {
    kontor[i] = Kontorklickflaechen[i];
    kontor[i].Aktiv = 1;
  }
  Schreibe(demo, 54, Raum(640, kSand + 4, kontor, 3));
  const Leinwand lager = Raum(1088, kHolz + 18, LagerKlickflaechen, LagerFlaechen);
  Schreibe(demo, 42, lager);
  for (const char* name : {"lager1.piz", "lager2.piz", "lager3.piz", "lager4.piz", "lager5.piz"}) {
    SchreibeBild(demo, name, lager);
  }
}

void Seiten(Demo& demo) {
  Schreibe(demo, OrtWerftpanel, Werftpanel());
  Schreibe(demo, 41, Papierbogen(kSand + 18));
  Schreibe(demo, 65, Kapitaensbuch());
  Schreibe(demo, 64, Lagerbuchbild());
  Schreibe(demo, 61, Piratenlog());
  Schreibe(demo, 62, Tafel());
  Schreibe(demo, 66, Versteigerungssaal(kSand + 6));
  Schreibe(demo, 69, Versteigerungssaal(kGrau + 12));
  Schreibe(demo, OrtKontorbuch, Kontorbuch());
  Schreibe(demo, 60, Routenkarte());
}

void Brushes(Demo& demo) {
  SchreibeBrush(demo, "WERFTSCH.BRU", Schiffsbilder(8, 200, 150, 415, 240));
  SchreibeBrush(demo, "TYP.BRU", Schiffsbilder(7, 50, 36, 0, 0));
  SchreibeBrush(demo, "BUCHMA__.BRU", Schiffsbilder(7, 50, 36, 0, 0));
  SchreibeBrush(demo, "FLAGGES.BRU", Flaggschiffe());
  SchreibeBrush(demo, "KBICON.BRU", Icons(24));
  SchreibeBrush(demo, "LAGERH.BRU", Fuellanzeige(10, 140, kGruen + 16));
  SchreibeBrush(demo, "LAGERS.BRU", Fuellanzeige(10, 240, kBlau + 16));
  SchreibeBrush(demo, "LAGAUFBR.BRU", Bilderreihe(1, 50, 12, 590, 76, kGruen + 14));
  SchreibeBrush(demo, "LAGZUBR.BRU", Bilderreihe(1, 50, 12, 590, 146, kBlau + 14));
  SchreibeBrush(demo, "LAGZUST.BRU", Bilderreihe(6, 160, 110, 60, 130, kSand + 4));
  // The board's picture stands below its first two lines and left of the others.
  SchreibeBrush(demo, "KONFESBR.BRU", Bilderreihe(1, 160, 120, 40, 130, kGold + 4));
  const char* staedte[12] = {"hamburbr.bru", "edinbubr.bru", "londonbr.bru", "antwerbr.bru",
                             "lehavrbr.bru", "larochbr.bru", "bayonnbr.bru", "lacorubr.bru",
                             "lissabbr.bru", "cadicebr.bru", "barcelbr.bru", "algierbr.bru"};
  for (int t = 0; t < 12; ++t) SchreibeBrush(demo, staedte[t], Bilderreihe(1, 170, 150, 110, 200, kBlau + 4 + t));
  for (const char* art : {"nabrand.bru", "napluend.bru", "nawinter.bru", "nagetrei.bru", "nawein.bru",
                          "nahunger.bru", "naratten.bru", "napest.bru", "nakerker.bru"}) {
    SchreibeBrush(demo, art, Bilderreihe(1, 80, 60, 520, 110, kFeuer + 2));
  }
  SchreibeBrush(demo, "SPENDBR1.BRU", Kerze(60, 60, kGold + 2));
  SchreibeBrush(demo, "SPENDBR2.BRU", KerzeUndKnoepfe(kGold + 6));
  SchreibeBrush(demo, "SPENDBR3.BRU", Kerze(60, 340, kGold + 10));
  SchreibeBrush(demo, "SPENDENJ.AAN", Bilderreihe(12, 60, 60, 450, 160, kGold + 4));
  SchreibeBrush(demo, "SPENDENN.AAN", Bilderreihe(12, 60, 60, 450, 280, kGrau + 4));
  SchreibeBrush(demo, "MAROUTE.BRU", Routen());
  SchreibeBrush(demo, "KAJFLAG1.BRU", Flagge(false));
  SchreibeBrush(demo, "KAJFLAGG.BRU", Flagge(true));
}

}  // namespace

void ErzeugeOrte(Demo& demo) {
  if (!LadeLeinwandSchrift()) return;
  InitOrtstabelle();
  Raeume(demo);
  Seiten(demo);
  Brushes(demo);
}
