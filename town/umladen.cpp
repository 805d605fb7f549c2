/*
 * Runs the screen on which a player puts his cargo back onto a changed fleet. VerteileLadungNeu
 * moves the cargo into a local store, draws the page and repeats Durchgang until the player
 * confirms leaving. Selection, direction, amount and maximum live in one Umladen object, and the
 * maximum has to be computed again after a change of good, direction or stock. The marked row
 * keeps the picture beneath it in a brush, which must be put back before the page is redrawn or
 * another row is marked.
 */
#include "town/umladen.h"

#include <algorithm>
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
#include "town/buchseite.h"
#include "oberflaeche/dialog.h"
#include "regeln/matrosen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/panels/handelsbuch.h"
#include "oberflaeche/seitenschrift.h"
#include "oberflaeche/tastenkuerzel.h"

namespace {

// The strip of the direction field and the page buttons; the amount's
// pointer and the confirming click act only above it.
constexpr int Fussleiste = 379;
constexpr int ZeileX = 58, ZeileB = 552, RahmenB = 520;

// One run of the screen.
struct Umladen {
  int Spieler = 0;
  Umladepuffer Lager = {};
  int Seite = 0;
  int Reihe = 0;
  int Richtung = 0;
  // True while the amount is being edited. It is then drawn in colour 2, and paging and leaving
  // are blocked.
  bool Eingabe = false;
  int32_t Menge = 0;
  int32_t Maximum = 0;
  // The mouse sets the amount only after its x differs from this value, so a resting mouse does
  // not overwrite an amount set by keys.
  int MausXGemerkt = 0;
  Tastenschritt Schritt;
  // The picture under the marked row, owned by this object; null while no row is marked.
  Brushsatz* Reihengrund = nullptr;
  Brushsatz* Gewichtsgauge = nullptr;
  Brushsatz* Raumgauge = nullptr;
  int F = 0;  // the height of the main font
  bool Ende = false;
};

// Page 2, row 4 is good 24. Pages run from 0 to 2 and rows from 0 to 9.
int Gewaehlt(const Umladen& u) { return u.Seite * 10 + u.Reihe; }
int ReiheY(const Umladen& u, int r) { return 120 + r * (u.F + 1); }

void SchreibeMaximum(const Umladen& u) {
  SetzeFarbe(0);
  SeitenZahl(Fussleiste + u.F, 418, 90, "%d", u.Maximum, 0);
}

void SchreibeMenge(const Umladen& u, int farbe) {
  SetzeFarbe(farbe);
  SeitenZahl(Fussleiste + u.F, 248, 90, "%d", u.Menge, 0);
  SetzeFarbe(0);
}

void SchreibeRichtung(const Umladen& u) {
  SetzeFarbe(0);
  SeitenText(Fussleiste + u.F, 68, 160, WG(u.Richtung == 0 ? 235 : 236), 0);
}

void ZeigeUmladeSeite(Umladen& u) {
  const SpielerSatz& p = Spieler[u.Spieler];
  const auto& t = Texttabelle.Lauf;
  const int32_t matrosen = SummeMatrosen(u.Spieler);
  MausAus();
  // The crew's share is taken off the total first. A capacity of 10000 with 20 sailors leaves 6000
  // for goods, and with 1500 free the gauge shows 4500 of 6000.
  ZeichneAmOrt(u.Gewichtsgauge, Umladestufe(int64_t{p.Gkap} - 200 * int64_t{matrosen}, p.FKap));
  ZeichneAmOrt(u.Raumgauge, Umladestufe(int64_t{p.GRaum} - 500 * int64_t{matrosen}, p.FRaum));
  MausAn();
  SetzeFont(Zweitschrift);
  const int fz = FontHoehe();
  SetzeFarbe(0);
  SeitenText(120 - fz, 328, 120, WG(234), 2);
  SeitenText(120 - fz, 448, 70, t.Schiff, 2);
  char text[80];
  std::snprintf(text, sizeof text, "%s:", t.Kapazitaet);
  SeitenText(20 + fz + 1, 60, 180, text, 0);
  std::snprintf(text, sizeof text, "%d kg %d l", std::max(+p.FKap, 0), std::max(+p.FRaum, 0));
  SeitenText(20 + 3 * fz + 1, 60, 180, text, 0);
  SetzeFarbe(5);
  SeitenText(10 + 3 * fz, 440, 150, t.Pfund, 2);
  SetzeFont(Hauptschrift);
  SeitenZahl(10 + u.F, 440, 150, "%d", p.Geld, 2);
  SetzeFarbe(0);
  std::snprintf(text, sizeof text, "%s:", t.Max);
  SeitenText(Fussleiste + u.F, 338, 180, text, 0);
  for (int r = 0; r < 10; ++r) {
    const int g = u.Seite * 10 + r;
    const int y = ReiheY(u, r) + u.F;
    SeitenText(y, ZeileX, ZeileB, " ", 0);
    SeitenText(y, 68, 260, Warenname[g], 0);
    // Stocks are kept in kg but shown in whole units: 25 kg of a good weighing 10 shows as 2.
    SeitenZahl(y, 328, 120, "%d", u.Lager[g] / Ware[g].Gewicht);
    SeitenZahl(y, 448, 70, "%d", p.Ladung[g] / Ware[g].Gewicht);
    MausAus();
    DrawBrush(Warenbrushes, Ware[g].Bild, 254, ReiheY(u, r) + 1);
    MausAn();
  }
}

void GibReiheFrei(Umladen& u) {
  MausAus();
  DrawBrush(u.Reihengrund, 0, 32767, 32767);
  MausAn();
  FreeBrush(u.Reihengrund);
  u.Reihengrund = nullptr;
}

void MarkiereReihe(Umladen& u) {
  MausAus();
  // The background is grabbed before the frame is drawn; otherwise GibReiheFrei would bring the
  // frame back instead of removing it.
  u.Reihengrund = GrabBrush(ZeileX, ReiheY(u, u.Reihe) - 1, ZeileB, u.F + 2);
  ZeichneRahmen(ZeileX, ReiheY(u, u.Reihe), RahmenB, u.F, 1, 2);
  MausAn();
}

void NeuesMaximum(Umladen& u) {
  u.Maximum = UmladeMenge(u.Spieler, Gewaehlt(u), u.Lager, u.Richtung);
  SchreibeMaximum(u);
}

void WechsleAuswahl(Umladen& u, bool neueSeite) {
  // The caller has already changed the page or row. This still clears the old frame, because it
  // works from the saved brush and not from u.Reihe.
  GibReiheFrei(u);
  if (neueSeite) {
    ZeigeUmladeSeite(u);
    WarteMausLos();
  }
  MarkiereReihe(u);
  NeuesMaximum(u);
  // Each new selection proposes half the maximum, rounded down: 7 gives 3.
  u.Menge = u.Maximum / 2;
  SchreibeMenge(u, 0);
  u.Eingabe = false;
}

void Bewege(Umladen& u) {
  if (u.Menge > 0) {
    // Departs: the move is held to the maximum, as the amount stays after a move while the maximum shrinks and a second confirm would move goods that are not there.
    LadeUm(u.Spieler, Gewaehlt(u), u.Lager, u.Richtung, std::min(u.Menge, u.Maximum));
    // The frame goes before the redraw and is set again after it, so the new brush holds the row
    // with its new numbers.
    GibReiheFrei(u);
    ZeigeUmladeSeite(u);
    WarteMausLos();
    MarkiereReihe(u);
    NeuesMaximum(u);
    SchreibeMenge(u, 0);
  }
}

void WechsleRichtung(Umladen& u) {
  u.Richtung = 1 - u.Richtung;
  SchreibeRichtung(u);
  NeuesMaximum(u);
  u.Menge = u.Maximum / 2;
  // The direction may change during an entry, so the colour has to follow the entry state.
  SchreibeMenge(u, u.Eingabe ? 2 : 0);
  WarteMausLos();
}

int GetroffeneReihe(const Umladen& u) {
  for (int r = 0; r < 10; ++r) {
    if (MausImRechteck(68, ReiheY(u, r), RahmenB, u.F + 1) == 1) return r;
  }
  return -1;
}

// One pass of the loop, in the order of its steps.
void Durchgang(Umladen& u) {
  const auto& k = Tastentabelle;
  int taste = HoleTastenCode();
  int tasten = MausAbfrage();
  PruefeTastenkuerzel(taste);
  const bool links = tasten == 1;
  // Paging is closed during an entry because the left and right keys then change the amount.
  if (!u.Eingabe && u.Seite > 0 &&
      (taste == k.Links || (links && MausImRechteck(BuchZurueckX, BuchKnopfY, BuchKnopfB, BuchKnopfH) == 1))) {
    --u.Seite;
    WechsleAuswahl(u, true);
    return;
  }
  if (!u.Eingabe && u.Seite < 2 &&
      (taste == k.Rechts || (links && MausImRechteck(BuchVorX, BuchKnopfY, BuchKnopfB, BuchKnopfH) == 1))) {
    ++u.Seite;
    WechsleAuswahl(u, true);
    return;
  }
  // Changing the row is allowed during an entry too; WechsleAuswahl then ends it and drops the
  // amount typed so far.
  if ((taste == k.Hoch && u.Reihe > 0) || (taste == k.Runter && u.Reihe < 9)) {
    u.Reihe += taste == k.Hoch ? -1 : 1;
    WechsleAuswahl(u, false);
    return;
  }
  if (links && !u.Eingabe) {
    const int r = GetroffeneReihe(u);
    if (r >= 0) {
      WarteMausLos();
      u.Reihe = r;
      WechsleAuswahl(u, false);
      // WechsleAuswahl has just written the amount in colour 0 and ended any entry, so the colour
      // and the flag are set after it.
      SchreibeMenge(u, 2);
      u.Eingabe = true;
      u.MausXGemerkt = MausX();
      return;
    }
  }
  if ((tasten & 2) != 0 && u.Eingabe) {
    WarteMausLos();
    u.Menge = u.Maximum / 2;
    SchreibeMenge(u, 0);
    u.Eingabe = false;
    return;
  }
  if (taste == k.Enter && !u.Eingabe) {
    SchreibeMenge(u, 2);
    u.Eingabe = true;
    // The key is used up here; otherwise the next test would take the same Enter as the
    // confirmation.
    taste = 0;
  }
  // A click confirms only above the foot strip, so one on the direction field still gets through
  // to the test further down.
  if (u.Eingabe && (taste == k.Enter || (links && MausY() < Fussleiste))) {
    WarteMausLos();
    SchreibeMenge(u, 0);
    u.Eingabe = false;
    Bewege(u);
    return;
  }
  if (taste == k.Esc && u.Eingabe) {
    u.Menge = u.Maximum / 2;
    SchreibeMenge(u, 0);
    u.Eingabe = false;
    // Clearing the key keeps this Esc from also asking whether to leave, now that the entry is
    // over.
    taste = 0;
  }
  if (u.Eingabe) {
    const int32_t vorher = u.Menge;
    // The keys step the amount first; a mouse that has moved above the foot strip then replaces
    // the result.
    u.Menge = SchritteMenge(u.Schritt, taste, u.Menge, u.Maximum, k.Rechts, k.Links);
    if (MausX() != u.MausXGemerkt && MausY() < Fussleiste) {
      u.MausXGemerkt = MausX();
      u.Menge = UmlademengeBeiMaus(u.Maximum, MausX());
    }
    if (u.Menge != vorher) SchreibeMenge(u, 2);
  }
  if (taste == k.Leertaste || (links && MausImRechteck(68, Fussleiste, 90, u.F) == 1)) {
    WechsleRichtung(u);
    return;
  }
  if (!u.Eingabe && (taste == k.Esc || (tasten & 2) != 0)) {
    WarteMausLos();
    uint8_t antwort = 0;
    FrageJaNein(WG(328), &antwort);
    if (antwort == 1) u.Ende = true;
  }
}

}  // namespace

int32_t UmladeMenge(int spieler, int ware, const Umladepuffer& lager, int richtung) {
  if (ware < 0 || ware >= AnzahlWaren) return 0;
  const SpielerSatz& p = Spieler[spieler];
  // Taking goods off the ships is limited only by the whole units on board.
  if (richtung == 1) return p.Ladung[ware] / Ware[ware].Gewicht;
  if (p.FKap <= 0 || p.FRaum <= 0) return 0;
  // The smaller of what the free weight and volume can take and what the store still holds.
  return std::min(BerechneMaxKaufmenge(ware, p.FKap, p.FRaum), BerechneWarenmenge(ware, lager[ware]));
}

void LadeUm(int spieler, int ware, Umladepuffer& lager, int richtung, int32_t einheiten) {
  SpielerSatz& p = Spieler[spieler];
  // The same kg leave one side and reach the other, so ship and store together stay constant. The
  // number of units is not checked here; the caller must keep it within UmladeMenge.
  const int32_t kg = einheiten * Ware[ware].Gewicht;
  if (richtung == 0) {
    p.Ladung[ware] = p.Ladung[ware] + kg;
    lager[ware] -= kg;
    // Renews the load figures, since the next maximum is worked out from the free weight and
    // volume.
    BerechneLadung(spieler);
    return;
  }
  p.Ladung[ware] = p.Ladung[ware] - kg;
  lager[ware] += kg;
  BerechneLadung(spieler);
  BerechneGewinnspannen();
}

int32_t UmlademengeBeiMaus(int32_t maximum, int mausX) { return Schieberwert(maximum, mausX, 10, 620); }

int Umladestufe(int64_t gesamt, int32_t frei) {
  // A negative free value counts as 0, so an overloaded fleet shows as full and not as more than
  // full.
  return Gaugestufe(gesamt - std::max(frei, 0), gesamt, -1, -1);
}

void VerteileLadungNeu(int spieler) {
  if (spieler < 0 || spieler >= AnzahlSpieler) return;
  Umladen u;
  u.Spieler = spieler;
  SetzeFont(Hauptschrift);
  SetzeFarbe(0);
  u.F = FontHoehe();
  SpielerSatz& p = Spieler[spieler];
  for (int g = 0; g < AnzahlWaren; ++g) {
    u.Lager[g] = p.Ladung[g];
    p.Ladung[g] = 0;
  }
  // Must follow the emptying of the ships, as the first page and the first maximum read the free
  // weight and volume.
  BerechneLadung(spieler);
  WarteMausLos();
  LadeSzeneDatei(Ortsbild(OrtHandelsbuchbild));
  SetzeFarbe(0);
  SchreibeBuchpfeile();
  SichereBild();
  u.Gewichtsgauge = LoadBrush("hbschk.bru");
  u.Raumgauge = LoadBrush("hbschl.bru");
  ZeigeUmladeSeite(u);
  SchreibeRichtung(u);
  MarkiereReihe(u);
  NeuesMaximum(u);
  u.Menge = u.Maximum / 2;
  SchreibeMenge(u, 0);
  while (!u.Ende) Durchgang(u);
  // The last row is still marked when the loop ends, so its brush is freed here without being
  // drawn back.
  FreeBrush(u.Reihengrund);
  FreeBrush(u.Gewichtsgauge);
  FreeBrush(u.Raumgauge);
  WarteMausLos();
}
