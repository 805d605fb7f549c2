#include "town/lagerhaus.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/platform/maus.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "town/buchseite.h"
#include "oberflaeche/dialog.h"
#include "regeln/matrosen.h"
#include "welt/namen.h"
#include "town/orte.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/panels/schieberegler.h"
#include "oberflaeche/seitenschrift.h"
#include "oberflaeche/tastenkuerzel.h"
#include "oberflaeche/klickflaechen.h"
#include "town/speicherpunkt.h"


namespace {

constexpr int Listenoben = 120;
constexpr int Raumbreite = 1088;
constexpr Klickflaeche Reiter[3] = {{590, 90, 50, 40, 1}, {590, 160, 50, 30, 1}, {590, 220, 50, 40, 1}};

int Zeilenhoehe() { return FontHoehe() + 1; }
int Warenzeile(int k) { return Listenoben + 1 + FontHoehe() + k * Zeilenhoehe(); }
int Fusszeile() { return 412 - FontHoehe(); }

// The fill gauges of a goods page: brush n of the set at its stored place.
int Fuellstand(int64_t belegt, int64_t gesamt) { return Gaugestufe(belegt, gesamt, -1, 9); }

void Gauge(Brushsatz* satz, int n) {
  if (n < 0) return;
  MausAus();
  ZeichneAmOrt(satz, n);
  MausAn();
}

Lagerbuch* Offen = nullptr;  // the book drawing its gauges

const char* Richtungstext(int richtung) {
  return richtung == 0 ? Texttabelle.Lauf.InsSchiff : Texttabelle.Lauf.InsLager;
}

void SchreibeWarenname(int k, int ware, int farbe) {
  SetzeFarbe(farbe);
  SeitenText(Warenzeile(k), BuchLinksX, BuchLinksB, Warenname[ware], 0);
  SetzeFarbe(0);
}

// ------------------------------------------------------ the goods pages

void ZeichneWarenseite(Lagerbuch& b) {
  MausAus();
  ZeigeBild(0);
  MausAn();
  ZeigeLagerbuchSeite(b.Stadt, b.Spieler, b.Seite, b.Richtung);
  SetzeFont(Hauptschrift);
  SetzeFarbe(0);
  LagerbuchUeberschrift(WG(217));
}

void Warenaktionen(Lagerbuch& b, int tasten) {
  if (tasten != 1) return;
  const int f = FontHoehe();
  if (MausImRechteck(BuchLinksX, 412 - 2 * f, TextBreite(Texttabelle.Lauf.InsSchiff), f) == 1) {
    b.Richtung = 1 - b.Richtung;
    SeitenText(Fusszeile(), BuchLinksX, 130, Richtungstext(b.Richtung), 0);
    WarteMausLos();
    return;
  }
  const int k = WarenzeileBeiMaus();
  if (k < 0) return;
  const int ware = b.Seite * 10 + k;
  const int32_t maximum = LagerMenge(b.Richtung, b.Stadt, ware);
  SeitenZahl(Fusszeile(), 428, 60, "%d", maximum, 0);
  SchreibeWarenname(k, ware, 2);
  int32_t menge = 0;
  ZeigeLagerSpalten(&menge, maximum, 248, Fusszeile());
  SchreibeWarenname(k, ware, 0);
  if (menge > 0) {
    BewegeWare(b.Richtung, b.Stadt, ware, std::min(menge, maximum));
    // Departs: each booking is told as a finished transaction, as a close with the book still open lost the bookings the player saw made.
    Geschaeftsende();
    ZeichneWarenseite(b);
  }
}

// ------------------------------------------------------ paging

void Zeichne(Brushsatz* satz) {
  MausAus();
  ZeichneAmOrt(satz, 0);
  SichereBild();
  MausAn();
}

void Blaettere(Lagerbuch& b, int seite) {
  const int alt = b.Seite;
  b.Gezeichnet[alt] = false;
  NeuesBild();
  if (alt >= 3 && seite < 3) Zeichne(b.Aufbruch);
  if (alt < 3 && seite >= 3) Zeichne(b.Zubruch);
  b.Seite = seite;
  b.Gezeichnet[seite] = false;
  if (seite < 3) ZeichneWarenseite(b);
}

bool AufBlaetterflaeche() {
  return MausUeber(Reiter[0]) || MausUeber(Reiter[1]) || MausUeber(Reiter[2]) ||
         MausImRechteck(BuchVorX, BuchKnopfY, BuchKnopfB, BuchKnopfH) == 1 ||
         MausImRechteck(BuchZurueckX, BuchKnopfY, BuchKnopfB, BuchKnopfH) == 1;
}

void Blaettern(Lagerbuch& b, int tasten) {
  if (tasten != 1) return;
  if (MausUeber(Reiter[0])) {
    Blaettere(b, 0);
  } else if (MausUeber(Reiter[1]) && b.Seite != 3) {
    Blaettere(b, 3);
  } else if (MausUeber(Reiter[2]) && b.Seite != 4) {
    Blaettere(b, 4);
  } else if (MausImRechteck(BuchVorX, BuchKnopfY, BuchKnopfB, BuchKnopfH) == 1) {
    Blaettere(b, std::min(b.Seite + 1, 4));
    WarteMausLos();
  } else if (MausImRechteck(BuchZurueckX, BuchKnopfY, BuchKnopfB, BuchKnopfH) == 1) {
    Blaettere(b, std::max(b.Seite - 1, 0));
    WarteMausLos();
  }
}

// ------------------------------------------------------ the room

int Zunftart(int spieler, int stadt) {
  const int m = BuchManufaktur(spieler, stadt);
  return m >= 0 ? Manufaktur[m].Zunftart : -1;
}

int LadeLager(int stadt) { return LadeLagerSzene(stadt, 400, Zunftart(AktuellerSpieler, stadt)); }

Klickflaeche* LagerTabelle(int) { return LagerKlickflaechen; }

void LagerTipps(Ortsbildschirm& o) {
  const auto& t = Texttabelle.Lauf;
  for (int i = 0; i < LagerFlaechen; ++i) KopiereFeld(o.Tipps[i], Tipplaenge, t.Lager_KL[i]);
  const char* ort = o.Stadt == Piratennest ? WG(108) : Stadt[o.Stadt].Name;
  FormatiereFeld(o.Tipps[4], Tipplaenge, "%s %s", t.Lager_KL[4], ort);
}

void LagerTippOrt(const Klickflaeche& f, int breite, int* x, int* y) {
  *x = TipXBis(f.X, breite, Raumbreite);
  *y = TipYUnterRand(f.Y, FontHoehe());
}

void Buchbesuch(Ortsbildschirm& o) {
  EntferneOrtstipp(o);
  QuestZustand.Ortswechsel = 0;
  ZeigeLagerbuch(AktuellerSpieler, o.Stadt, 0);
  Geschaeftsende();
}

void LagerKlick(Ortsbildschirm& o, int eintrag) {
  if (eintrag == 0) Buchbesuch(o);
}

void LagerDurchgang(Ortsbildschirm& o) {
  if (QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == OrtLagerbuch) Buchbesuch(o);
}

}  // namespace

int WarenzeileBeiMaus() {
  for (int k = 0; k < 10; ++k) {
    if (MausImRechteck(BuchLinksX, Listenoben + k * Zeilenhoehe(), BuchLinksB, FontHoehe()) == 1) return k;
  }
  return -1;
}

void LagerbuchUeberschrift(const char* text) {
  SeitenText(70 - FontHoehe(), 50, 540, text, 0);
}

int HatManufaktur(int spieler, int stadt) { return BuchManufaktur(spieler, stadt) >= 0 ? 1 : 0; }

int BuchManufaktur(int spieler, int stadt) {
  int m = -1;
  for (int i = 0; i < AnzahlManufakturen; ++i) {
    if (Manufaktur[i].Besitzer == spieler && Manufaktur[i].Stadt == stadt) m = i;
  }
  return m;
}

int32_t LagerMenge(int richtung, int stadt, int ware) {
  if (stadt < 0 || stadt >= AnzahlStaedte || ware < 0 || ware >= AnzahlWaren) return 0;
  const SpielerSatz& p = Spieler[AktuellerSpieler];
  const int32_t vol = Ware[ware].Volumen, gew = Ware[ware].Gewicht;
  if (vol <= 0 || gew <= 0) return 0;
  if (richtung == 0) {
    if (p.FRaum <= 0 || p.FKap <= 0) return 0;
    return std::min({p.FRaum / vol, p.FKap / gew, p.Lagerbestand[stadt][ware] / gew});
  }
  const int32_t frei = p.FreieGesLagerkapazitaet[stadt];
  const int32_t menge = p.Ladung[ware] / vol <= frei / vol ? p.Ladung[ware] / gew : frei / gew;
  // Departs: never more units than the free room holds, as comparing kg divided by the volume lets a cargo just above the room pass whole and leaves the room below none.
  return std::max(std::min(menge, frei / gew), 0);
}

void BewegeWare(int richtung, int stadt, int ware, int32_t einheiten) {
  const int spieler = AktuellerSpieler;
  SpielerSatz& p = Spieler[spieler];
  const int32_t kg = einheiten * Ware[ware].Gewicht;
  const int32_t liter = einheiten * Ware[ware].Volumen;
  if (richtung == 0) {
    // Departs: the average is weighted by kg on both sides, as mixing kg with units gives a plainly wrong price.
    if (spieler < AnzahlMenschensitze) {
      const double alt = Einkaufspreise[spieler][ware];
      const double neu = (static_cast<double>(p.Ladung[ware]) * alt + static_cast<double>(Stadt[stadt].Kaufpreis[ware]) * kg) /
                         (static_cast<double>(p.Ladung[ware]) + kg);
      Einkaufspreise[spieler][ware] = static_cast<float>(neu);
    }
    p.Lagerbestand[stadt][ware] = p.Lagerbestand[stadt][ware] - kg;
    p.Ladung[ware] = p.Ladung[ware] + kg;
    p.FKap = p.FKap - kg;
    p.Qkap = p.Qkap - kg;
    p.FRaum = p.FRaum - liter;
    p.QRaum = p.QRaum - liter;
    p.FreieGesLagerkapazitaet[stadt] = p.FreieGesLagerkapazitaet[stadt] + kg;
    return;
  }
  p.Ladung[ware] = p.Ladung[ware] - kg;
  // Departs: goods taken off leave the average as it was (0 once none is aboard); subtracting their price from it is plainly wrong.
  if (p.Ladung[ware] <= 0 && spieler < AnzahlMenschensitze) Einkaufspreise[spieler][ware] = 0;
  p.Lagerbestand[stadt][ware] = p.Lagerbestand[stadt][ware] + kg;
  p.FKap = p.FKap + kg;
  p.FRaum = p.FRaum + liter;
  p.FreieGesLagerkapazitaet[stadt] = p.FreieGesLagerkapazitaet[stadt] - kg;
}

void ZeigeLagerbuchSeite(int stadt, int spieler, int seite, int richtung) {
  const SpielerSatz& p = Spieler[spieler];
  const auto& t = Texttabelle.Lauf;
  if (Offen != nullptr) {
    const int64_t v = int64_t{p.GRaum} - 500 * int64_t{SummeMatrosen(spieler)};
    Gauge(Offen->Schiffsgauge, v > 0 ? Fuellstand(v - std::max(p.FRaum, 0), v) : 0);
    Gauge(Offen->Lagergauge, Fuellstand(int64_t{p.GesLagerkapazitaet[stadt]} - p.FreieGesLagerkapazitaet[stadt],
                                        p.GesLagerkapazitaet[stadt]));
  }
  SetzeFont(Zweitschrift);
  const int f = FontHoehe();
  char text[80];
  SetzeFarbe(0);
  std::snprintf(text, sizeof text, "%s:", t.Kapazitaet);
  SeitenText(Listenoben, BuchLinksX, BuchLinksB, text, 2);
  SetzeFarbe(4);
  SeitenText(Listenoben - f, BuchRechtsX, 70, t.Haeuser, 2);
  SeitenZahl(Listenoben, BuchRechtsX, 70, "%d l", p.FreieGesLagerkapazitaet[stadt]);
  SetzeFarbe(0);
  SeitenText(Listenoben - f, 398, 200, t.Schiff, 1);
  std::snprintf(text, sizeof text, "%d kg %d l", std::max(+p.FKap, 0), std::max(+p.FRaum, 0));
  SeitenText(Listenoben, 398, 200, text, 1);
  SetzeFont(Hauptschrift);
  SeitenText(Fusszeile(), BuchRechtsX, 100, t.Max, 0);
  SeitenText(Fusszeile(), BuchLinksX, 130, Richtungstext(richtung), 0);
  for (int k = 0; k < 10; ++k) {
    const int ware = seite * 10 + k;
    const int y = Warenzeile(k);
    SeitenText(y, BuchLinksX, BuchLinksB, Warenname[ware], 0);
    SetzeFarbe(4);
    SeitenZahl(y, BuchRechtsX, 70, " %d ", p.Lagerbestand[stadt][ware] / Ware[ware].Gewicht);
    SetzeFarbe(0);
    SeitenZahl(y, 398, 100, " %d ", p.Ladung[ware] / Ware[ware].Gewicht);
    MausAus();
    DrawBrush(Warenbrushes, Ware[ware].Bild, 503, Listenoben + k * Zeilenhoehe());
    MausAn();
  }
}

void ZeigeLagerbuch(int spieler, int stadt, int startseite) {
  if (spieler < 0 || spieler >= AnzahlSpieler || stadt < 0 || stadt >= AnzahlStaedte) return;
  Lagerbuch b;
  b.Spieler = spieler;
  b.Stadt = stadt;
  b.Seite = std::clamp(startseite, 0, 4);
  b.Lagergauge = LoadBrush("lagerh.bru");
  b.Schiffsgauge = LoadBrush("lagers.bru");
  b.Aufbruch = LoadBrush("lagaufbr.bru");
  b.Zubruch = LoadBrush("lagzubr.bru");
  Offen = &b;
  // Departs: the book's own steps leave the room's code 5 where the place codes name it 13 and F1 is to do nothing in it; it takes 13 while open (unless a place is forced), as every screen writes its own code, and gives the room its code back, as the trader takes his again after his book.
  const int32_t raum = QuestZustand.Ortscode;
  if (QuestZustand.Ortswechsel == 0) QuestZustand.Ortscode = OrtLagerbuch;
  SetzeFont(Hauptschrift);
  SetzeFarbe(0);
  LadeSzene(OrtLagerbuchbild);
  SetzeFarbe(0);
  SchreibeBuchpfeile();
  SichereBild();
  ZeigeBild(0);
  if (b.Seite == 0) ZeichneWarenseite(b);
  while (!b.Ende) {
    ZeigeStatusLeiste();
    ZeigeMauskoordinaten(0);
    const int tasten = MausAbfrage();
    // Departs: a click on a tab or a page button acts on nothing on the page, as the third tab's lower left corner lies over the box of the line "Manufactory chest:", whose slider it opened with the page.
    const int seitentasten = tasten == 1 && AufBlaetterflaeche() ? 0 : tasten;
    Blaettern(b, tasten);
    if (b.Seite < 3) Warenaktionen(b, seitentasten);
    if (b.Seite == 3) LagerlisteSeite(b, seitentasten);
    if (b.Seite == 4) ManufakturSeite(b, seitentasten);
    if ((tasten & 2) != 0) b.Ende = true;
    PruefeTastenkuerzel(HoleTastenCode());
    if (QuestZustand.Ortswechsel == 1) b.Ende = true;
  }
  Offen = nullptr;
  WarteMausLos();
  if (QuestZustand.Ortswechsel == 0) {
    QuestZustand.Ortscode = raum;
    LadeLager(stadt);
  }
  SetzeFont(Hauptschrift);
  SetzeFarbe(5);
  FreeBrush(b.Lagergauge);
  FreeBrush(b.Schiffsgauge);
  FreeBrush(b.Aufbruch);
  FreeBrush(b.Zubruch);
}

void ZeigeLager(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  Ortsbildschirm o;
  o.Ortscode = OrtLager;
  o.Stadt = stadt;
  o.Anzahl = LagerFlaechen;
  o.Tippweise = Tippart::Direkt;
  o.TippOrt = LagerTippOrt;
  o.Tipptexte = LagerTipps;
  o.Laden = LadeLager;
  o.Tabelle = LagerTabelle;
  o.Klick = LagerKlick;
  o.Durchgang = LagerDurchgang;
  Ortsschleife(o);
}
