/*
 * Runs the trading book as a loop over one state record: ZeigeHandelsbuchSeite fills it and
 * repeats Durchgang, which turns keys and clicks into page turns, row choices, amounts and trades.
 * After a page is redrawn, Erneuere must follow, as it frames the chosen row and works out the
 * maximum from the current player and town records. Outside amount entry the arrows turn pages and
 * Esc leaves; during entry they change the amount and Esc drops it. The brush sets in Buchsaetze
 * are shared by the drawing helpers and last for one visit.
 */
#include "town/panels/handelsbuch.h"

#include <algorithm>

#include "welt/welt.h"
#include "regeln/matrosen.h"
#include "oberflaeche/tastenkuerzel.h"
#include <cstdio>
#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "regeln/handel.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/rechnen.h"
#include "quest/quest.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/klickflaechen.h"
#include "welt/klickflaeche.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/speicherpunkt.h"

namespace {

bool GueltigeWare(int ware) { return ware >= 0 && ware < AnzahlWaren; }

bool InHafen(int stadt) { return stadt >= 0 && stadt < AnzahlStaedte; }

// A sailor still to be hired keeps this much room free in the hold.
constexpr int32_t MatrosenGewicht = 200;
constexpr int32_t MatrosenRaum = 500;

// The money limit of a purchase: nothing at a price of 0.
int32_t NachGeld(int32_t menge, int32_t geld, int32_t preis) {
  // This also keeps the division below from dividing by zero. A debt gives a negative limit, which
  // Durchgang does not trade.
  if (preis == 0) return 0;
  return std::min(menge, geld / preis);
}

// What may be sold of a stock: its whole units, and one unit for a rest.
int32_t Verkaufbar(int ware, int32_t kg) {
  const int32_t menge = BerechneWarenmenge(ware, kg);
  // At 50 kg a unit, 130 kg counts as 2 units, and a rest of 30 kg counts as 1 so that it can
  // still be sold. Handeln then passes a full 50 kg for it.
  return menge == 0 && kg > 0 ? 1 : menge;
}

}  // namespace

int32_t BerechneWarenmenge(int ware, int32_t kg) {
  if (!GueltigeWare(ware) || Ware[ware].Gewicht <= 0) return 0;
  return kg / Ware[ware].Gewicht;
}

int32_t BerechneMaxKaufmenge(int ware, int32_t freiesGewicht, int32_t freierRaum) {
  if (!GueltigeWare(ware) || Ware[ware].Gewicht <= 0 || Ware[ware].Volumen <= 0) return 0;
  // With 1000 kg and 900 l free, a good of 50 kg and 60 l a unit gives min(20, 15) = 15. Only the
  // weight side is held at 0.
  const int32_t nachGewicht = std::max<int32_t>(freiesGewicht / Ware[ware].Gewicht, 0);
  return std::min(nachGewicht, freierRaum / Ware[ware].Volumen);
}

// The result is set to 0 before the checks, so a bad good or town leaves a defined maximum. Buying
// then takes the smallest of four limits: weight, volume, the town's stock and money.
void BerechneMaxMengeSchiff(int32_t* maximum, int ware, int modus) {
  const int spieler = AktuellerSpieler;
  const int stadt = AktuelleStadt;
  *maximum = 0;
  if (!GueltigeWare(ware) || !InHafen(stadt)) return;
  const SpielerSatz& p = Spieler[spieler];
  // A sale is bounded by the cargo alone; the town's stock and the player's money play no part.
  if (modus == ModusVerkauf) {
    *maximum = Verkaufbar(ware, p.Ladung[ware]);
    return;
  }
  const int32_t fehlend = SummeMatrosenKapazitaet(spieler) - SummeMatrosen(spieler);
  // Free berths hold back room for sailors: with 20 berths and 17 men, 3 * 200 = 600 kg and 3 *
  // 500 = 1500 l are kept. A crew above the berths must not add room, hence the floor of 0.
  const int32_t vorbehalten = std::max<int32_t>(fehlend, 0);
  int32_t m = BerechneMaxKaufmenge(ware, p.FKap - MatrosenGewicht * vorbehalten,
                                   p.FRaum - MatrosenRaum * vorbehalten);
  m = std::min(m, BerechneWarenmenge(ware, Stadt[stadt].Bestand[ware]));
  m = NachGeld(m, p.Geld, Stadt[stadt].Kaufpreis[ware]);
  // A full or overloaded fleet buys nothing; without this, -300 l at 60 l a unit would come out as
  // -5 units.
  if (p.FKap <= 0 || p.FRaum <= 0) m = 0;
  *maximum = m;
}

void BerechneMaxMengeLager(int32_t* maximum, int ware, int modus) {
  const int stadt = AktuelleStadt;
  *maximum = 0;
  // Weight and volume are both checked here because both are divisors below.
  if (!GueltigeWare(ware) || !InHafen(stadt) || Ware[ware].Gewicht <= 0 ||
      Ware[ware].Volumen <= 0) {
    return;
  }
  const SpielerSatz& p = Spieler[AktuellerSpieler];
  if (modus == ModusVerkauf) {
    *maximum = Verkaufbar(ware, p.Lagerbestand[stadt][ware]);
    return;
  }
  const int32_t bestand = Stadt[stadt].Bestand[ware];
  const int32_t frei = p.FreieGesLagerkapazitaet[stadt];
  const WareSatz& w = Ware[ware];
  // The free room is divided by the unit weight, so it counts as kg. With 50 l and 40 kg a unit, a
  // stock of 2040 against 2000 free compares as 40 to 40 and yields 51 units, which the next step
  // cuts to 50.
  int32_t m = bestand / w.Volumen > frei / w.Volumen ? frei / w.Gewicht : bestand / w.Gewicht;
  // Departs: never more units than the free room holds, as comparing kg divided by the volume offers a stock just above the room whole, and the purchase cut to the room stores a part unit unpaid.
  m = std::min(m, frei / w.Gewicht);
  m = NachGeld(m, p.Geld, Stadt[stadt].Kaufpreis[ware]);
  *maximum = m;
}

// Changes the state only; Blaettere uses the returned value to choose the background and redraw.
// The row stays the same across pages, and on ship page 0 nothing changes.
Blaettern BlaettereZurueck(Handelsbuchzustand& z) {
  if (z.Lagerseite && z.Seite == 0) {
    z.Lagerseite = false;
    z.Seite = SeitenJeSeite - 1;
    return Blaettern::Schiffsseite;
  }
  if (z.Seite > 0) {
    --z.Seite;
    return Blaettern::Seite;
  }
  return Blaettern::Nichts;
}

Blaettern BlaettereVor(Handelsbuchzustand& z) {
  // Without a warehouse on offer, ship page 2 is the end and the call falls through to Nichts.
  if (!z.Lagerseite && z.Seite == SeitenJeSeite - 1 && z.LagerAngeboten) {
    z.Lagerseite = true;
    z.Seite = 0;
    return Blaettern::Lagerseite;
  }
  if (z.Seite < SeitenJeSeite - 1) {
    ++z.Seite;
    return Blaettern::Seite;
  }
  return Blaettern::Nichts;
}

void PfeilSchritt(Handelsbuchzustand& z, int taste) {
  // The growing step is remembered in z.Pfeil between calls, so the same record has to be passed
  // for each key.
  z.Menge = SchritteMenge(z.Pfeil, taste, z.Menge, z.Maximum, Tastentabelle.Rechts, Tastentabelle.Links);
}

int32_t MengeBeiMaus(int32_t maximum, int mausX) { return Schieberwert(maximum, mausX, 10, 620); }

int StartModus(int spieler, bool kreditkauf) {
  bool ladung = false;
  // Cargo is tested in kg, so a rest smaller than one unit is enough to open the book in sell
  // mode.
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (Spieler[spieler].Ladung[g] > 0) ladung = true;
  }
  return ladung && !kreditkauf ? ModusVerkauf : ModusKauf;
}

int UmgeschalteterModus(int modus, bool kreditkauf) {
  if (modus == ModusVerkauf) return ModusKauf;
  return kreditkauf ? ModusKauf : ModusVerkauf;
}

// The used room is formed in 64 bits, as a negative free amount could overflow the subtraction.
int Fuellstufe(int32_t gesamt, int32_t frei) { return Gaugestufe(int64_t{gesamt} - frei, gesamt, -1, -1); }

namespace {

// The areas of the book picture (`Buchbereiche`).
constexpr Klickflaeche Mengenzeile{68, 379, 90, 28, 1};
constexpr Klickflaeche Warenliste{68, 120, 240, 292, 1};
constexpr Klickflaeche PfeilLinks{70, 410, 50, 30, 1};
constexpr Klickflaeche PfeilRechts{530, 410, 50, 30, 1};
constexpr Klickflaeche Geldfeld{440, 10, 110, 28, 1};
constexpr Klickflaeche Maximumfeld{338, 379, 120, 28, 1};
constexpr Klickflaeche Kapazitaetfeld{60, 20, 120, 28, 1};
constexpr int Spalte[3] = {328, 388, 448};
constexpr int Spaltenbreite = 60;
constexpr int GewinnX = 508, GewinnBreite = 65;

// FarbeKauf does more than mark buying prices: it also shows an amount being entered, a negative
// margin and the frame of the chosen row.
constexpr int Farbe0 = 0, FarbeKauf = 2, FarbeLager = 4, FarbeGeld = 5, FarbeVerkauf = 6;

// The visit's brush sets and the picture under the highlighted row.
struct Buchbrushes {
  Brushsatz* Gewicht = nullptr;  // hbschk.bru
  Brushsatz* Raum = nullptr;     // hbschl.bru
  Brushsatz* Lager = nullptr;    // bhausl.bru
  Brushsatz* LagerUeber = nullptr;   // buchilag.bru
  Brushsatz* SchiffUeber = nullptr;  // buchisch.bru
  Brushsatz* Zeilengrund = nullptr;
};

// A null Zeilengrund means that no row is framed at the moment; the highlight functions rely on
// this.
Buchbrushes Buchsaetze;

// Selects Hauptschrift as a side effect, and so does ZeileY through it. Code writing in
// Zweitschrift must set its font again after calling either.
int Zeilenhoehe() {
  SetzeFont(Hauptschrift);
  return FontHoehe();
}

// Rows are one pixel further apart than the font is high: at a height of 28, row 3 starts at 120 +
// 3 * 29 = 207.
int ZeileY(int zeile) { return Warenliste.Y + zeile * (Zeilenhoehe() + 1); }

// Unlike SeitenText the pointer is left alone: the book hides it around whole groups of lines.
void Schreibe(int y, int x, int breite, const char* text, int ausrichtung, int farbe) {
  SetzeFarbe(farbe);
  SchreibeZeile(y, x, breite, text, ausrichtung, 1);
}

void SchreibeZahl(int y, int x, int breite, int32_t wert, int ausrichtung, int farbe) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", wert);
  Schreibe(y, x, breite, text, ausrichtung, farbe);
}

// A stage of -1 from Fuellstufe means more is free than the total, and the gauge is then left
// undrawn.
void Anzeige(Brushsatz* satz, int stufe) {
  if (stufe >= 0) ZeichneAmOrt(satz, stufe);
}

// Headings, capacity, money and the label of the maximum.
void Kopf(bool lager, const char* kapazitaet, int kapazitaetBreite) {
  // The font has to be set before its height is read, as the line positions are multiples of that
  // height. The same holds for the change to Hauptschrift further down.
  SetzeFont(Zweitschrift);
  const int f = FontHoehe();
  const char* ueber[3] = {Texttabelle.Lauf.Stadt, lager ? Texttabelle.Lauf.Haeuser : Texttabelle.Lauf.Schiff,
                          Texttabelle.Lauf.Preis};
  for (int i = 0; i < 3; ++i) {
    Schreibe(Warenliste.Y - f, Spalte[i], Spaltenbreite, ueber[i], 2, lager && i == 1 ? FarbeLager : Farbe0);
  }
  char zeile[80];
  std::snprintf(zeile, sizeof zeile, "%s:", Texttabelle.Lauf.Kapazitaet);
  Schreibe(Kapazitaetfeld.Y + f + 1, Kapazitaetfeld.X, kapazitaetBreite, zeile, 0, Farbe0);
  Schreibe(Kapazitaetfeld.Y + 3 * f + 1, Kapazitaetfeld.X, kapazitaetBreite, kapazitaet, 0, Farbe0);
  Schreibe(Geldfeld.Y + 3 * f, Geldfeld.X, 150, Texttabelle.Lauf.Pfund, 2, FarbeGeld);
  SetzeFont(Hauptschrift);
  const int h = FontHoehe();
  SchreibeZahl(Geldfeld.Y + h, Geldfeld.X, 150, Spieler[AktuellerSpieler].Geld, 2, FarbeGeld);
  std::snprintf(zeile, sizeof zeile, "%s:", Texttabelle.Lauf.Max);
  Schreibe(Maximumfeld.Y + h, Maximumfeld.X, 180, zeile, 0, Farbe0);
}

// One row: name, the town's stock, the holding, icon, mode label, price.
void Warenzeile(int modus, int seite, int zeile, bool lager) {
  // This must match GewaehlteWare, or the framed row and the traded good would differ: page 2, row
  // 4 is good 24 in both.
  const int ware = seite * ZeilenJeSeite + zeile;
  const int stadt = AktuelleStadt;
  const SpielerSatz& p = Spieler[AktuellerSpieler];
  const StadtSatz& s = Stadt[stadt];
  SetzeFont(Hauptschrift);
  const int f = FontHoehe();
  const int y = ZeileY(zeile) + f;
  // The blank clears the row's full width first. Otherwise a margin printed in sell mode would
  // stay visible in buy mode, which writes nothing there.
  Schreibe(y, 58, 552, " ", 0, Farbe0);
  Schreibe(y, Warenliste.X, 210, Warenname[ware], 0, Farbe0);
  SchreibeZahl(y, Spalte[0], Spaltenbreite, BerechneWarenmenge(ware, s.Bestand[ware]), 2, Farbe0);
  if (lager) {
    SchreibeZahl(y, Spalte[1], Spaltenbreite, BerechneWarenmenge(ware, p.Lagerbestand[stadt][ware]), 2,
                 FarbeLager);
  } else {
    SchreibeZahl(y, Spalte[1], Spaltenbreite, BerechneWarenmenge(ware, p.Ladung[ware]), 2, Farbe0);
  }
  if (Warenbrushes != nullptr) DrawBrush(Warenbrushes, Ware[ware].Bild, Warenliste.X + 240 - 54, ZeileY(zeile) + 1);
  char label[40];
  std::snprintf(label, sizeof label, "%s:", modus == ModusKauf ? Texttabelle.Lauf.Ankauf : Texttabelle.Lauf.Verkauf);
  Schreibe(Mengenzeile.Y + f, Mengenzeile.X, lager ? 180 : 90, label, 0, Farbe0);
  if (modus == ModusKauf) {
    SchreibeZahl(y, Spalte[2], Spaltenbreite, s.Kaufpreis[ware], 2, FarbeKauf);
  } else {
    SchreibeZahl(y, Spalte[2], Spaltenbreite, s.Verkaufspreis[ware], 2, FarbeVerkauf);
  }
  SetzeFarbe(Farbe0);
  // Margins appear only when selling from the ship, and a margin of 0 leaves the place empty. They
  // come from the last BerechneGewinnspannen, so that has to run before the page is drawn.
  if (!lager && modus == ModusVerkauf && Gewinnspannen[ware] != 0) {
    SetzeFont(Zweitschrift);
    SchreibeZahl(y, GewinnX, GewinnBreite, Gewinnspannen[ware], 2, Gewinnspannen[ware] > 0 ? Farbe0 : FarbeKauf);
    SetzeFont(Hauptschrift);
  }
}

}  // namespace

// An overloaded fleet is shown as having 0 free, not a negative number.
void ZeigeSchiffsWaren(int modus, int seite) {
  const int spieler = AktuellerSpieler;
  const SpielerSatz& p = Spieler[spieler];
  const int32_t matrosen = SummeMatrosen(spieler);
  const int32_t freiesGewicht = std::max<int32_t>(+p.FKap, 0);
  const int32_t freierRaum = std::max<int32_t>(+p.FRaum, 0);
  // The crew's share is taken off the total, so the gauge shows cargo alone: 10000 kg with 20
  // sailors leaves 6000, and with 1500 free the level stands for 4500 of 6000.
  Anzeige(Buchsaetze.Gewicht, Fuellstufe(p.Gkap - matrosen * MatrosenGewicht, freiesGewicht));
  Anzeige(Buchsaetze.Raum, Fuellstufe(p.GRaum - matrosen * MatrosenRaum, freierRaum));
  char kapazitaet[60];
  std::snprintf(kapazitaet, sizeof kapazitaet, "%d kg %d l", freiesGewicht, freierRaum);
  Kopf(false, kapazitaet, 130);
  for (int zeile = 0; zeile < ZeilenJeSeite; ++zeile) Warenzeile(modus, seite, zeile, false);
}

void ZeigeLagerWaren(int modus, int seite) {
  // Warehouse rows print no margins; this keeps them current for the turn back to the ship pages.
  BerechneGewinnspannen();
  const int stadt = AktuelleStadt;
  const SpielerSatz& p = Spieler[AktuellerSpieler];
  Anzeige(Buchsaetze.Lager, Fuellstufe(p.GesLagerkapazitaet[stadt], p.FreieGesLagerkapazitaet[stadt]));
  char kapazitaet[60];
  std::snprintf(kapazitaet, sizeof kapazitaet, "%d l", p.FreieGesLagerkapazitaet[stadt]);
  Kopf(true, kapazitaet, 100);
  for (int zeile = 0; zeile < ZeilenJeSeite; ++zeile) Warenzeile(modus, seite, zeile, true);
}

namespace {

void EntferneHervorhebung();

void ZeichneBuchseite(const Handelsbuchzustand& z) {
  // The frame has to go before the redraw, because its saved strip holds the old row and would
  // later be painted over the new text.
  EntferneHervorhebung();
  MausAus();
  if (z.Lagerseite) {
    ZeigeLagerWaren(z.Modus, z.Seite);
  } else {
    ZeigeSchiffsWaren(z.Modus, z.Seite);
  }
  MausAn();
}

// The colour tells the player the state: FarbeKauf while the amount is being entered, Farbe0 once
// it is settled.
void ZeigeMenge(const Handelsbuchzustand& z, int farbe) {
  SetzeFont(Hauptschrift);
  MausAus();
  SchreibeZahl(Mengenzeile.Y + FontHoehe(), Mengenzeile.X + 120, 90, z.Menge, 0, farbe);
  MausAn();
}

void ZeigeMaximum(const Handelsbuchzustand& z) {
  SetzeFont(Hauptschrift);
  MausAus();
  SchreibeZahl(Maximumfeld.Y + FontHoehe(), Maximumfeld.X + 80, 90, z.Maximum, 0, Farbe0);
  MausAn();
}

void EntferneHervorhebung() {
  if (Buchsaetze.Zeilengrund == nullptr) return;
  MausAus();
  DrawBrush(Buchsaetze.Zeilengrund, 0, 32767, 32767);
  MausAn();
  FreeBrush(Buchsaetze.Zeilengrund);
  // Cleared so that a second call does nothing; several callers remove the highlight without
  // knowing whether there is one.
  Buchsaetze.Zeilengrund = nullptr;
}

void Hervorheben(int zeile) {
  EntferneHervorhebung();
  const int f = Zeilenhoehe();
  const int y = ZeileY(zeile);
  MausAus();
  // The strip is grabbed before the frame is drawn and is larger than it, so putting it back
  // removes the whole frame.
  Buchsaetze.Zeilengrund = GrabBrush(58, y - 1, 552, f + 2);
  ZeichneRahmen(58, y, 520, f, 1, FarbeKauf);
  MausAn();
}

// Highlight, maximum and (except after a trade) half of it as the amount.
void Erneuere(Handelsbuchzustand& z, bool mengeNeu) {
  Hervorheben(z.Zeile);
  const int ware = GewaehlteWare(z);
  if (z.Lagerseite) {
    BerechneMaxMengeLager(&z.Maximum, ware, z.Modus);
  } else {
    BerechneMaxMengeSchiff(&z.Maximum, ware, z.Modus);
  }
  ZeigeMaximum(z);
  // Callers passing false keep z.Menge: after a trade the amount stays as confirmed, and after a
  // row click the caller sets it itself. Half of an odd maximum rounds down, 7 giving 3.
  if (mengeNeu) {
    z.Menge = z.Maximum / 2;
    ZeigeMenge(z, Farbe0);
  }
}

// The overlay of the side turned to becomes part of the background.
void Seitenwechsel(Brushsatz* ueber) {
  // Removing the frame after the new background is saved would stamp a strip of the old side onto
  // the new one.
  EntferneHervorhebung();
  MausAus();
  ZeigeBild(0);
  ZeichneAmOrt(ueber, 0);
  SichereBild();
  MausAn();
}

void Blaettere(Handelsbuchzustand& z, Blaettern b) {
  // At either end of the book nothing is redrawn, and the chosen amount is kept.
  if (b == Blaettern::Nichts) return;
  if (b == Blaettern::Schiffsseite) Seitenwechsel(Buchsaetze.SchiffUeber);
  if (b == Blaettern::Lagerseite) Seitenwechsel(Buchsaetze.LagerUeber);
  ZeichneBuchseite(z);
  // Waiting for the release makes one click turn one page.
  WarteMausLos();
  Erneuere(z, true);
}

bool Geklickt(int tasten, const Klickflaeche& f) {
  // Only the left button alone counts; with both held the value is not 1 and the right button's
  // handling applies.
  return tasten == 1 && MausUeber(f);
}

void Handeln(const Handelsbuchzustand& z) {
  const int ware = GewaehlteWare(z);
  // The book counts units but the trade calls take kg: 12 units of 50 kg are passed as 600.
  const int32_t kg = z.Menge * Ware[ware].Gewicht;
  const int spieler = AktuellerSpieler, stadt = AktuelleStadt;
  if (z.Modus == ModusKauf) {
    if (z.Lagerseite) {
      KaufeWareLager(spieler, stadt, Handelsmarke, kg, ware);
    } else {
      KaufeWareSchiff(spieler, stadt, Handelsmarke, kg, ware);
    }
  } else if (z.Lagerseite) {
    VerkaufeWareLager(spieler, stadt, Handelsmarke, kg, ware);
  } else {
    VerkaufeWareSchiff(spieler, stadt, Handelsmarke, kg, ware);
  }
}

void LadeBuchbrushes() {
  Buchsaetze.Gewicht = LoadBrush("hbschk.bru");
  Buchsaetze.Raum = LoadBrush("hbschl.bru");
  Buchsaetze.Lager = LoadBrush("bhausl.bru");
  Buchsaetze.LagerUeber = LoadBrush("buchilag.bru");
  Buchsaetze.SchiffUeber = LoadBrush("buchisch.bru");
}

void FreiBuchbrushes() {
  // The highlight's strip is not in the list below, so it is put back and freed here.
  EntferneHervorhebung();
  for (Brushsatz** satz :
       {&Buchsaetze.Gewicht, &Buchsaetze.Raum, &Buchsaetze.Lager, &Buchsaetze.LagerUeber, &Buchsaetze.SchiffUeber}) {
    FreeBrush(*satz);
    *satz = nullptr;
  }
}

// One pass of the book's loop; false when the book is left.
bool Durchgang(Handelsbuchzustand& z, int& mausX) {
  // The steps below run in order on the same input. A step that uses up a key or click sets it to
  // 0 or reads the mouse again, so that a later step does not act on it a second time.
  const auto& k = Tastentabelle;
  int taste = HoleTastenCode();
  PruefeTastenkuerzel(taste);
  ZeigeMauskoordinaten(taste);
  ZeigeStatusLeiste(taste);
  int tasten = MausAbfrage();
  if (!z.Eingabe && (Geklickt(tasten, PfeilLinks) || taste == k.Links)) {
    Blaettere(z, BlaettereZurueck(z));
    // The click has been released by now, and the old value could otherwise still pick a row
    // below.
    tasten = MausAbfrage();
  }
  if (!z.Eingabe && (Geklickt(tasten, PfeilRechts) || taste == k.Rechts)) {
    Blaettere(z, BlaettereVor(z));
    tasten = MausAbfrage();
  }
  if ((taste == k.Hoch && z.Zeile > 0) || (taste == k.Runter && z.Zeile < ZeilenJeSeite - 1)) {
    z.Zeile += taste == k.Hoch ? -1 : 1;
    // Changing the row drops an entry in progress, since its amount belonged to the previous
    // good's maximum.
    z.Eingabe = false;
    Erneuere(z, true);
  }
  if (tasten == 1 && !z.Eingabe) {
    const int f = Zeilenhoehe();
    for (int zeile = 0; zeile < ZeilenJeSeite; ++zeile) {
      if (MausImRechteck(Warenliste.X, ZeileY(zeile), 520, f + 1) == 1) {
        // The release is awaited, and the buttons are read again after the loop, because this same
        // click would otherwise confirm the amount it has just opened.
        WarteMausLos();
        z.Zeile = zeile;
        Erneuere(z, false);
        z.Menge = z.Maximum / 2;
        ZeigeMenge(z, FarbeKauf);
        z.Eingabe = true;
        // The pointer's place is noted so that the suggested half stands until the mouse really
        // moves.
        mausX = MausX();
        break;
      }
    }
    tasten = MausAbfrage();
  }
  if ((tasten & 2) != 0 && z.Eingabe) {
    WarteMausLos();
    z.Menge = z.Maximum / 2;
    ZeigeMenge(z, Farbe0);
    z.Eingabe = false;
    // Without this the same right click would also leave the book at the end of the pass.
    tasten = 0;
  }
  if (taste == k.Enter && !z.Eingabe) {
    z.Eingabe = true;
    ZeigeMenge(z, FarbeKauf);
    // Without this the Enter that opens the entry would confirm it in the next step.
    taste = 0;
  }
  // A click confirms only above the amount line, as a click on that line switches between buying
  // and selling.
  if (z.Eingabe && (taste == k.Enter || (tasten == 1 && MausY() < Mengenzeile.Y))) {
    WarteMausLos();
    ZeigeMenge(z, Farbe0);
    z.Eingabe = false;
    taste = 0;
    tasten = 0;
    // The maximum, and so the amount, can be 0 or negative, for instance with a debt; confirming
    // then only closes the entry and redraws.
    if (z.Menge > 0) {
      Handeln(z);
      // Departs: each confirmed trade is told as a finished transaction, as a close with the book still open lost the trades the player saw made; a goods credit's only once the book has reckoned it.
      if (WARENKREDIT_OK == 0) Geschaeftsende();
    }
    // The margins come first because the page prints them, and Erneuere last because it grabs the
    // finished row.
    BerechneGewinnspannen();
    ZeichneBuchseite(z);
    Erneuere(z, false);
  }
  if (taste == k.Esc && z.Eingabe) {
    z.Menge = z.Maximum / 2;
    ZeigeMenge(z, Farbe0);
    z.Eingabe = false;
    // Used up here, so the first Esc ends the entry and only another one leaves the book.
    taste = 0;
  }
  if (z.Eingabe && (taste == k.Rechts || taste == k.Links)) {
    PfeilSchritt(z, taste);
    ZeigeMenge(z, FarbeKauf);
  }
  // Movement on or below the amount line is ignored, so the pointer can travel there without
  // disturbing the amount.
  if (z.Eingabe && MausX() != mausX && MausY() < Mengenzeile.Y) {
    mausX = MausX();
    z.Menge = MengeBeiMaus(z.Maximum, mausX);
    ZeigeMenge(z, FarbeKauf);
  }
  const int f = Zeilenhoehe();
  if (taste == k.Leertaste || Geklickt(tasten, {Mengenzeile.X, Mengenzeile.Y, Mengenzeile.Breite, f, 1})) {
    z.Modus = UmgeschalteterModus(z.Modus, WARENKREDIT_OK != 0);
    taste = 0;
    ZeichneBuchseite(z);
    WarteMausLos();
    Erneuere(z, true);
    tasten = 0;
  }
  // A pending change of place ends the book even in the middle of an entry.
  if (QuestZustand.Ortswechsel == 1) return false;
  if (!z.Eingabe && (taste == k.Esc || (tasten & 2) != 0)) return false;
  return true;
}

}  // namespace

void ZeigeHandelsbuchSeite() {
  const int stadt = AktuelleStadt;
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  // Departs: the click that opened the book is let go first, as held it would pick a row and start an amount.
  WarteMausLos();
  ZeigeBild(0);
  LadeBuchbrushes();
  // A place code already set for a pending change must not be overwritten by the book's own.
  if (QuestZustand.Ortswechsel == 0) QuestZustand.Ortscode = OrtHandelsbuch;
  Handelsbuchzustand z;
  // The offer is settled once on opening and holds for the whole visit.
  z.LagerAngeboten = Spieler[AktuellerSpieler].GesLagerkapazitaet[stadt] > 0;
  LadeSzene(OrtHandelsbuchbild);
  SetzeFont(Hauptschrift);
  MausAus();
  // The cast is needed because both codes exceed 127, and braces reject such a narrowing where
  // char is signed.
  const char links[2] = {static_cast<char>(171), '\0'};
  const char rechts[2] = {static_cast<char>(187), '\0'};
  SetzeFarbe(Farbe0);
  SchreibeZeile(PfeilLinks.Y + FontHoehe(), PfeilLinks.X, PfeilLinks.Breite, links, 1, 0);
  SchreibeZeile(PfeilRechts.Y + FontHoehe(), PfeilRechts.X, PfeilRechts.Breite, rechts, 1, 0);
  // Saved after the arrows are drawn but before any goods, so the background holds the arrows and
  // no row text.
  SichereBild();
  MausAn();
  BerechneGewinnspannen();
  z.Modus = StartModus(AktuellerSpieler, WARENKREDIT_OK != 0);
  ZeichneBuchseite(z);
  Erneuere(z, true);
  int mausX = MausX();
  while (Durchgang(z, mausX)) {
  }
  FreiBuchbrushes();
}
