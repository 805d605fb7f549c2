// Page 3 of the warehouse book: the player's warehouses in the town, ten at
// a time, and the repair dialog a click on one opens (declared in
// lagerhaus.h).
#include <algorithm>
#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "town/buchseite.h"
#include "oberflaeche/dialog.h"
#include "town/lagerhaus.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/seitenschrift.h"
#include "oberflaeche/tastenkuerzel.h"
#include "town/speicherpunkt.h"

namespace {

constexpr int Zeilen = 10;
constexpr Klickflaeche Weiterfeld = {328, 350, 280, 0, 1};
constexpr int DialogX = 92, DialogY = 180, DialogB = 457, DialogH = 240;

int Zeile(int k) { return 120 + 2 * FontHoehe() + k * (FontHoehe() + 1); }

bool Gehoert(int n, const Lagerbuch& b) { return Lagerhaus[n].Besitzer == b.Spieler && Lagerhaus[n].Stadt == b.Stadt; }

// The records of the list shown, by row.
int Gelistet[Zeilen];

void SchreibeLagerzeile(int k, int n, bool markiert) {
  const LagerhausSatz& l = Lagerhaus[n];
  const auto& t = Texttabelle.Lauf;
  char text[80];
  const int y = Zeile(k);
  SetzeFarbe(markiert ? 2 : 0);
  std::snprintf(text, sizeof text, "%d %s", l.Nutzraum / 1000, t.Kubikmeter);
  SeitenText(y, BuchLinksX, 160, text, 2);
  if (!markiert) SetzeFarbe(l.Zustand < 30 ? 2 : 0);
  std::snprintf(text, sizeof text, " %d %%", l.Zustand);
  SeitenText(y, BuchRechtsX, 80, text, 2);
  std::snprintf(text, sizeof text, " %d %s", l.Reparaturtage, t.Tage);
  SeitenText(y, 408, 100, l.Reparaturtage > 0 ? text : " ", 2);
  SetzeFarbe(0);
}

void ZeichneListe(Lagerbuch& b, int ab, bool perKlick) {
  const auto& t = Texttabelle.Lauf;
  SetzeFont(Hauptschrift);
  SetzeFarbe(0);
  LagerbuchUeberschrift(WG(218));
  SeitenText(120, BuchLinksX, 160, t.Kapazitaet, 0);
  SeitenText(120, BuchRechtsX, 160, t.Zustand, 0);
  b.ListeAb = ab;
  b.ListeZeilen = 0;
  for (int n = ab; n < AnzahlLagerhaeuser && b.ListeZeilen < Zeilen; ++n) {
    if (!Gehoert(n, b)) continue;
    Gelistet[b.ListeZeilen] = n;
    SchreibeLagerzeile(b.ListeZeilen++, n, false);
    b.ListeLetztes = n;
  }
  for (int k = b.ListeZeilen; k < Zeilen; ++k) {
    Gelistet[k] = -1;
    SeitenText(Zeile(k), BuchLinksX, 160, "...", 1);
  }
  const char* weiter = " ";
  if (b.ListeZeilen == Zeilen) weiter = perKlick ? "Weiter" : WG(247);
  SeitenText(Weiterfeld.Y + FontHoehe(), Weiterfeld.X, Weiterfeld.Breite, weiter, 1);
}

void FrageReparatur(Lagerbuch& b, int k) {
  const int n = Gelistet[k];
  const LagerhausSatz& l = Lagerhaus[n];
  const auto& t = Texttabelle.Lauf;
  SchreibeLagerzeile(k, n, true);
  char frage[300];
  std::snprintf(frage, sizeof frage, "%s %s %d%% %s: %d%s", WG(44), t.Zustand, l.Zustand, t.Kapazitaet,
                l.Nutzraum / 1000, t.Kubikmeter);
  uint8_t antwort = 0;
  FrageJaNeinEingerueckt(frage, &antwort);
  if (antwort == 1) {
    RepariereLagerhaus(b.Spieler, b.Stadt, n);
    // Departs: an ordered repair is told as a finished transaction, as a close with the book still open lost it.
    Geschaeftsende();
  }
  SchreibeLagerzeile(k, n, false);
}

// ------------------------------------------------------ the repair dialog

struct Reparaturdialog {
  int X = 0;
  Brushsatz* Grund = nullptr;
  Brushsatz* Werte[3] = {};
};

int DialogZeile(int n) { return DialogY + n * FontHoehe(); }

void ZeichneDialog(Reparaturdialog& d, int lagerhaus) {
  const LagerhausSatz& l = Lagerhaus[lagerhaus];
  const auto& t = Texttabelle.Lauf;
  MausAus();
  d.Grund = GrabBrush(d.X, DialogY, DialogB, DialogH);
  ZeichneFensterRahmen(d.X, DialogY, DialogB, DialogH, nullptr, nullptr);
  SetzeFarbe(0);
  char text[120];
  std::snprintf(text, sizeof text, "%s : %d %s", t.Kapazitaet, l.Nutzraum / 1000, t.Kubikmeter);
  SchreibeZeile(DialogZeile(2), d.X + 45, 380, text, 0, 0);
  std::snprintf(text, sizeof text, "%s : %d %%", t.Zustand, l.Zustand);
  SchreibeZeile(DialogZeile(3), d.X + 45, 380, text, 0, 0);
  const char* labels[3] = {t.Reparatur, t.Reparaturzeit, t.Preis};
  char einheiten[3][40];
  std::snprintf(einheiten[0], sizeof einheiten[0], " %%");
  std::snprintf(einheiten[1], sizeof einheiten[1], " %s", t.Tage);
  std::snprintf(einheiten[2], sizeof einheiten[2], " %s", t.Pfund);
  for (int i = 0; i < 3; ++i) {
    std::snprintf(text, sizeof text, "%s:", labels[i]);
    SchreibeZeile(DialogZeile(4 + i), d.X + 45, 150, text, 0, 0);
    SchreibeZeile(DialogZeile(4 + i), d.X + 290, 100, einheiten[i], 0, 0);
    d.Werte[i] = GrabBrush(d.X + 190, DialogZeile(4 + i) - FontHoehe() + 1, 100, FontHoehe());
  }
  MausAn();
}

void SchreibeWerte(const Reparaturdialog& d, int32_t punkte, int32_t tage, int64_t preis) {
  const int64_t werte[3] = {punkte, tage, preis};
  MausAus();
  for (int i = 0; i < 3; ++i) {
    DrawBrush(d.Werte[i], 0, 32767, 32767);
    char text[40];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(werte[i]));
    SchreibeZeile(DialogZeile(4 + i), d.X + 190, 100, text, 2, 0);
  }
  MausAn();
}

int32_t PunkteBeiMaus(int32_t groesste, int mausX) { return Schieberwert(groesste, mausX, 84, 472); }

}  // namespace

int64_t LagerReparaturpreis(int lagerhaus, int stadt, int32_t r) {
  const LagerhausSatz& l = Lagerhaus[lagerhaus];
  const int64_t k = l.Nutzraum / 1000;
  const int64_t c = l.Zustand;
  return r * k + (int64_t{Stadt[stadt].Wohlstand} + 100) * (c + r) * (r * k / 100) / 100;
}

int32_t GroessteLagerreparatur(int lagerhaus, int stadt, int32_t geld) {
  int32_t r = std::max(100 - Lagerhaus[lagerhaus].Zustand, 0);
  while (r > 0) {
    const int64_t preis = LagerReparaturpreis(lagerhaus, stadt, r);
    if (preis <= geld || preis <= 0) break;
    --r;
  }
  return r;
}

int32_t LagerReparaturtage(int32_t punkte, int64_t preis) {
  const auto tage = static_cast<int32_t>(punkte / 1.2);
  return tage < 1 && preis > 0 ? 1 : tage;
}

void RepariereLagerhaus(int spieler, int stadt, int lagerhaus) {
  if (lagerhaus < 0 || lagerhaus >= AnzahlLagerhaeuser || stadt < 0 || stadt >= AnzahlStaedte) return;
  SpielerSatz& p = Spieler[spieler];
  LagerhausSatz& l = Lagerhaus[lagerhaus];
  Reparaturdialog d;
  d.X = HoleScrollX() + DialogX;
  ZeichneDialog(d, lagerhaus);
  const int32_t groesste = GroessteLagerreparatur(lagerhaus, stadt, p.Geld);
  WarteMausLos();
  int letztesX = -1;
  int32_t punkte = 0, tage = 0;
  int64_t preis = 0;
  while (true) {
    const int tasten = MausAbfrage();
    const int x = MausX() - HoleScrollX();
    if (x != letztesX) {
      letztesX = x;
      punkte = PunkteBeiMaus(groesste, x);
      preis = LagerReparaturpreis(lagerhaus, stadt, punkte);
      tage = LagerReparaturtage(punkte, preis);
      SchreibeWerte(d, punkte, tage, preis);
    }
    if (tasten == 1) {
      if (preis < p.Geld) {
        l.Reparaturtage = tage;
        l.Reparatur = punkte;
        p.Geld = Begrenzt(p.Geld - preis);
      } else {
        ZeigeMeldung(WG(39));
      }
      break;
    }
    if ((tasten & 2) != 0) break;
    PruefeTastenkuerzel(HoleTastenCode());
    if (QuestZustand.Ortswechsel == 1) break;
  }
  MausAus();
  DrawBrush(d.Grund, 0, 32767, 32767);
  MausAn();
  FreeBrush(d.Grund);
  for (Brushsatz* w : d.Werte) FreeBrush(w);
  WarteMausLos();
}

void LagerlisteSeite(Lagerbuch& b, int tasten) {
  if (!b.Gezeichnet[3]) {
    b.Gezeichnet[3] = true;
    ZeichneListe(b, 0, false);
  }
  if (tasten != 1) return;
  const int f = FontHoehe();
  if (MausImRechteck(Weiterfeld.X, Weiterfeld.Y, Weiterfeld.Breite, f) == 1) {
    const bool vonVorn = b.ListeAb > 0 && b.ListeZeilen < Zeilen;
    const int ab = vonVorn || b.ListeLetztes < 0 ? 0 : b.ListeLetztes + 1;
    MausAus();
    ZeigeBild(0);
    MausAn();
    ZeichneListe(b, ab, true);
    WarteMausLos();
    return;
  }
  for (int k = 0; k < b.ListeZeilen; ++k) {
    if (MausImRechteck(BuchLinksX, Zeile(k) - f + 1, 520, f) != 1) continue;
    if (Lagerhaus[Gelistet[k]].Reparaturtage <= 0) FrageReparatur(b, k);
    WarteMausLos();
    return;
  }
}
