// Page 4 of the warehouse book: the player's manufactory in the town with
// its workers, wages, cash box and the way to give it up (declared in
// lagerhaus.h).
#include <algorithm>
#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "regeln/lager.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "town/buchseite.h"
#include "town/lagerhaus.h"
#include "oberflaeche/ortsschleife.h"
#include "town/panels/schieberegler.h"
#include "oberflaeche/seitenschrift.h"
#include "town/speicherpunkt.h"

namespace {

int Zeile(int n) { return 120 + n * FontHoehe(); }

void Links(int n, const char* text, int ausrichtung = 0) { SeitenText(Zeile(n), BuchLinksX, BuchLinksB, text, ausrichtung); }
void Rechts(int n, const char* text, int ausrichtung = 0) { SeitenText(Zeile(n), BuchRechtsX, BuchRechtsB, text, ausrichtung); }

const char* Name(const char (*tabelle)[21], int anzahl, int i) { return i >= 0 && i < anzahl ? tabelle[i] : ""; }

void ZeichneManufaktur(const Lagerbuch& b, int m) {
  const ManufakturSatz& mf = Manufaktur[m];
  const auto& t = Texttabelle.Lauf;
  char text[120];
  SetzeFarbe(0);
  SetzeFont(Hauptschrift);
  LagerbuchUeberschrift(WG(219));
  SetzeFont(Zweitschrift);
  SeitenText(412 - 2 * FontHoehe(), 70, 200, WG(248));
  SetzeFont(Hauptschrift);
  Links(1, Stadt[b.Stadt].Name, 1);
  std::snprintf(text, sizeof text, "%s :", t.Manufaktur);
  Links(3, text);
  SetzeFarbe(4);
  Links(4, Name(ZunftName, 6, mf.Zunftart), 1);
  SetzeFarbe(0);
  std::snprintf(text, sizeof text, "%s : %d %%", t.Motivation, mf.Produktivitaet);
  Links(6, text);
  std::snprintf(text, sizeof text, "%s : %d", t.Knechte, mf.Knechte);
  Links(7, text);
  std::snprintf(text, sizeof text, "%s : %d %s", t.Preis, mf.Preis, t.Pfund);
  Links(9, text);
  std::snprintf(text, sizeof text, "%s :", t.Konfession);
  Links(11, text);
  SetzeFarbe(4);
  Links(12, Name(Konfessionsname, 4, mf.KonfessionMfm), 1);
  SetzeFarbe(0);
  std::snprintf(text, sizeof text, "%s:", WG(40));
  Rechts(1, text, 1);
  std::snprintf(text, sizeof text, "%s : %d", t.Mfm, mf.LohnMfm);
  Rechts(3, text);
  std::snprintf(text, sizeof text, "%s : %d", t.Knechte, mf.LohnKnechte);
  Rechts(4, text);
  const int64_t summe = int64_t{mf.LohnKnechte} * mf.Knechte + mf.LohnMfm;
  std::snprintf(text, sizeof text, "%s : %lld %s", t.Summe, static_cast<long long>(summe), t.Pfund);
  Rechts(5, text);
  std::snprintf(text, sizeof text, "%s in %s", t.Kassenbest, t.Pfund);
  Rechts(7, text, 1);
  std::snprintf(text, sizeof text, "%s:", t.Lagerkasse);
  Rechts(9, text);
  std::snprintf(text, sizeof text, "%d", mf.Kasse);
  SeitenText(Zeile(9), 472, 100, text, 2);
  std::snprintf(text, sizeof text, "%s:", t.Schiffskasse);
  Rechts(10, text);
  std::snprintf(text, sizeof text, "%d", Spieler[b.Spieler].Geld);
  SeitenText(Zeile(10), 472, 100, text, 2);
}

bool Auf(int x, int breite, int n) { return MausImRechteck(x, Zeile(n) - FontHoehe() + 1, breite, FontHoehe()) == 1; }

// The slider of a change from -current to limit - current.
int32_t Aenderung(int32_t grenze, int32_t aktuell, int x, int n) {
  return ZeigeLagerSpalten2(grenze - aktuell, -aktuell, x, Zeile(n));
}

// The amount of a transfer between the cash box and the ship's cash: a
// slider from 0 to hoechstens.
int32_t Ueberweisung(int32_t hoechstens) {
  char text[80];
  std::snprintf(text, sizeof text, "%s:", WG(141));
  Rechts(12, text);
  return ZeigeLagerSpalten2(hoechstens, 0, 472, Zeile(12));
}

// The give-up button: the line of WG0248 in the second font.
bool AufAufgeben() {
  SetzeFont(Zweitschrift);
  const int f = FontHoehe();
  SetzeFont(Hauptschrift);
  return MausImRechteck(70, 412 - 3 * f + 1, 200, f) == 1;
}

// The warehouse room in the town that so many more workers (negative:
// fewer) take, 500 each; the book's slider hires no more than the room
// free takes.
void BelegeKnechtsraum(int spieler, int t, int32_t d) {
  SpielerSatz& p = Spieler[spieler];
  int64_t lagerKg = 0;
  for (int g = 0; g < AnzahlWaren; ++g) lagerKg += p.Lagerbestand[t][g];
  const int64_t vorher = p.FreieGesLagerkapazitaet[t];
  // Departs: what dismissed workers give back never lifts the free room past the capacity less the stock, as dismissing workers who took no room (those of an earlier day, or hired in the tavern) would make room from nothing.
  const int64_t decke = std::max(vorher, int64_t{p.GesLagerkapazitaet[t]} - lagerKg);
  p.FreieGesLagerkapazitaet[t] = Begrenzt(std::min(vorher - 500 * int64_t{d}, decke));
}

}  // namespace

void AendereKnechte(int spieler, int m, int32_t d) {
  ManufakturSatz& mf = Manufaktur[m];
  const int t = mf.Stadt;
  mf.Knechte = mf.Knechte + d;
  Stadt[t].AnsehenStadt[spieler] = static_cast<int32_t>(Stadt[t].AnsehenStadt[spieler] + d * 0.25);
  BelegeKnechtsraum(spieler, t, d);
}

void ManufakturSeite(Lagerbuch& b, int tasten) {
  const int m = BuchManufaktur(b.Spieler, b.Stadt);
  if (m < 0) return;
  if (!b.Gezeichnet[4]) {
    b.Gezeichnet[4] = true;
    ZeichneManufaktur(b, m);
  }
  if (tasten != 1) return;
  ManufakturSatz& mf = Manufaktur[m];
  SpielerSatz& p = Spieler[b.Spieler];
  bool geaendert = true;
  if (Auf(BuchLinksX, BuchLinksB, 7)) {
    WarteMausLos();
    AendereKnechte(b.Spieler, m, Aenderung(p.FreieGesLagerkapazitaet[b.Stadt] / 500, mf.Knechte, 228, 7));
  } else if (Auf(BuchRechtsX, BuchRechtsB, 3)) {
    WarteMausLos();
    mf.LohnMfm = mf.LohnMfm + Aenderung(mf.Preis / 100, mf.LohnMfm, 548, 3);
  } else if (Auf(BuchRechtsX, BuchRechtsB, 4)) {
    WarteMausLos();
    const int32_t d = Aenderung(mf.Preis / 200, mf.LohnKnechte, 538, 4);
    mf.Produktivitaet = std::clamp(mf.Produktivitaet + 4 * d, 0, HoechsteProduktivitaet);
    mf.LohnKnechte = mf.LohnKnechte + d;
  } else if (Auf(BuchRechtsX, BuchRechtsB, 9)) {
    WarteMausLos();
    const int32_t betrag = Ueberweisung(mf.Kasse);
    mf.Kasse = mf.Kasse - betrag;
    p.Geld = Begrenzt(int64_t{p.Geld} + betrag);
  } else if (Auf(BuchRechtsX, BuchRechtsB, 10)) {
    WarteMausLos();
    // Departs: the ship's cash gives 0 or more, as a debt's negative amount would move the debt into the cash box, which the first of the month then sets to 0 (money from nothing).
    const int32_t betrag = Ueberweisung(std::max(+p.Geld, 0));
    p.Geld = p.Geld - betrag;
    mf.Kasse = Begrenzt(int64_t{mf.Kasse} + betrag);
  } else if (AufAufgeben()) {
    WarteMausLos();
    SetzeFont(Hauptschrift);
    if (GibManufakturAuf(b.Spieler, m) == 1) b.Ende = true;
  } else {
    geaendert = false;
  }
  if (geaendert) {
    // Departs: each change is told as a finished transaction, as a close with the book still open lost it.
    Geschaeftsende();
    b.Gezeichnet[4] = false;
    MausAus();
    ZeigeBild(0);
    MausAn();
  }
}
