#include "town/versteigerung.h"

#include <array>
#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "regeln/lager.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/menuezeilen.h"
#include "regeln/matrosen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/seitenschrift.h"
#include "oberflaeche/tastenkuerzel.h"

namespace {

constexpr int OrtSaal = 66, OrtSaalAlgier = 69, OrtSee = 43;
constexpr int Mensch = 1, Abwesend = 2, Computer = 3;
constexpr int Kleinste = 1000;  // items of this room or less are not offered

// ------------------------------------------------------ the screen lines

void Zeile(int y, const char* text, int ausrichtung = 1, int x = 10, int breite = 620) {
  SeitenTextUmrandet(y, x, breite, text, ausrichtung);
}

void LeereZeile(int y) { Zeile(y, " "); }

// Waits for steps of frames; a key ends the wait and stays waiting.
void Warte(int schritte, int bilder) {
  for (int i = 0; i < schritte && WartendeTaste() == 0; ++i) {
    WarteBild(bilder);
    MausAbfrage();
  }
}

// The auction goes on without a click after 700 frames.
void WarteAufKlickOderZeit() {
  WarteAufKlickHoechstens(350);
  WarteMausLos();
}

// ------------------------------------------------------ the items

bool IstLos(const LagerhausSatz& l, int stadt) { return l.Stadt == stadt && l.Besitzer == Niemand && l.Sperre == 0; }
bool VonSpieler(const LagerhausSatz& l) { return l.Vorbesitzer >= 0 && l.Vorbesitzer < AnzahlMenschensitze; }

int NaechstesLos(int stadt, int nach, bool rueckgabe) {
  for (int n = nach + 1; n < AnzahlLagerhaeuser; ++n) {
    const LagerhausSatz& l = Lagerhaus[n];
    if (IstLos(l, stadt) && VonSpieler(l) == rueckgabe && l.Nutzraum > Kleinste) return n;
  }
  return -1;
}

bool HatLos(int stadt, int nach) {
  for (int n = nach + 1; n < AnzahlLagerhaeuser; ++n) {
    if (IstLos(Lagerhaus[n], stadt)) return true;
  }
  return false;
}

// The lines of an item after its first two.
void Losbeschreibung(int n, bool* zustandGezeigt, int32_t* startpreis) {
  const LagerhausSatz& l = Lagerhaus[n];
  const auto& t = Texttabelle.Lauf;
  const int h = FontHoehe() + 2;
  int y = 100 + h;
  char text[200];
  *zustandGezeigt = Zufall(100) > 25;
  if (*zustandGezeigt) {
    std::snprintf(text, sizeof text, "%s : %s", t.Zustand, ZustandH[ZustandsStufe(l.Zustand)]);
    Zeile(y, text, 0);
    y += h;
  }
  const int32_t prozent = *zustandGezeigt ? 60 + Zufall(10) : 45 + Zufall(40);
  *startpreis = Startpreis(Lagerhauspreis(n), prozent);
  std::snprintf(text, sizeof text, "%s : %d %s", t.Kapazitaet, l.Nutzraum / 1000, t.Kubikmeter);
  Zeile(y, text, 0);
  std::snprintf(text, sizeof text, "%s : %d %s", t.Anfangsgebot, *startpreis, t.Pfund);
  Zeile(y + h, text, 0);
  WarteAufKlickOderZeit();
  NeuesBild();
  MausAus();
}

void Loskopf(int n) {
  char text[200];
  const int t = Lagerhaus[n].Stadt;
  std::snprintf(text, sizeof text, "%d. %s %d %s %s", +SpielDatum.Tag, Monatsname[SpielDatum.Monat % 12],
                SpielDatum.Jahr, WG(92), t >= 0 && t < AnzahlStaedte ? Stadt[t].Name : "");
  SetzeFarbe(1);
  NeuesBild();
  Zeile(70, text);
}

// A human winner pays and owns the warehouse.
void Uebergib(int n, int gewinner, int32_t preis) {
  LagerhausSatz& l = Lagerhaus[n];
  SpielerSatz& s = Spieler[gewinner];
  s.Geld = s.Geld - preis;
  l.Besitzer = static_cast<int8_t>(gewinner);
  s.GesLagerkapazitaet[l.Stadt] = s.GesLagerkapazitaet[l.Stadt] + l.Nutzraum;
  s.FreieGesLagerkapazitaet[l.Stadt] = s.FreieGesLagerkapazitaet[l.Stadt] + l.Nutzraum;
}

bool IstMenschSitz(int spieler) { return spieler >= 0 && spieler < AnzahlMenschensitze; }

void ZeigeSaal(int stadt) { LadeSzene(stadt == Algier ? OrtSaalAlgier : OrtSaal); }

// Presents an item in its town's hall and lets the bidders bid; the winner
// and the price come back.
Zuschlag BieteAmSchirm(int n, bool rueckgabe) {
  SetzeFarbe(1);
  WarteMausLos();
  const LagerhausSatz& l = Lagerhaus[n];
  const int vorbesitzer = rueckgabe ? l.Vorbesitzer : -1;
  ZeigeSaal(l.Stadt);
  bool gezeigt = false;
  int32_t start = 0;
  if (rueckgabe) {
    ZeigeSpielerlos(n, &gezeigt, vorbesitzer, &start);
  } else {
    ZeigeStadtlos(n, &gezeigt, &start);
  }
  SetzeFarbe(1);
  Zuschlag z;
  Versteigere(0, start, &z.Gewinner, &z.Preis, vorbesitzer);
  LadeSzene(OrtSee);
  MausAus();
  return z;
}

// An item handed back by a player: its previous owner receives the price;
// a trader's warehouse moves to the town hall.
void SchlageRueckgabeZu(int n, const Zuschlag& z) {
  LagerhausSatz& l = Lagerhaus[n];
  Spieler[l.Vorbesitzer].Geld = Begrenzt(int64_t{Spieler[l.Vorbesitzer].Geld} + z.Preis);
  l.Vorbesitzer = Niemand;
  if (IstMenschSitz(z.Gewinner)) {
    Uebergib(n, z.Gewinner, z.Preis);
  } else {
    WuerfleLagerhausNeu(n);
    l.Sperre = 1;
  }
}

// One of the town's own warehouses: a trader's is an item again.
void SchlageStadtlosZu(int n, const Zuschlag& z) {
  if (IstMenschSitz(z.Gewinner)) {
    Uebergib(n, z.Gewinner, z.Preis);
  } else {
    WuerfleLagerhausNeu(n);
  }
}

void Beende(int stadt) { Stadt[stadt].Versteigerungsfrist = -1; }

// The auction town takes over from the previous one: that one's auction is
// over, and no item handed back was offered in the town yet.
void WechsleStadt(Auktionstag& a, int t) {
  if (a.Vorige >= 0) Beende(a.Vorige);
  a.RueckgabeAngeboten = false;
  a.Vorige = t;
}

}  // namespace

bool Auktionsdurchgang(Auktionstag& a, Losbieten bieten) {
  const int t = Auktionsstadt();
  if (t < 0) {
    // Departs: a pass that only took the handed-back warehouses over sells nothing, as the town it would look in has no auction on screen today.
    return !a.RueckgabeAngeboten && UebernehmeRueckgaben();
  }
  a.Stadt = t;
  AktuelleStadt = static_cast<int8_t>(t);
  if (!HatLos(t, a.Letztes)) {
    // Departs: a town with no item at all gets -1, as left at 0 it would be the auction town again every day and keep the others from theirs.
    if (!HatLos(t, -1)) Beende(t);
    return false;
  }
  // Departs: a new auction town takes over before its first item, not after it, as the rules sum the day up (all items handed back, or else one of the town's own) where their steps would let a single item handed back be followed by one of the town's.
  if (t != a.Vorige) WechsleStadt(a, t);
  bool vorbei = false;
  const int rueckgabe = NaechstesLos(t, a.Letztes, true);
  const int eigenes = a.RueckgabeAngeboten ? -1 : NaechstesLos(t, a.Letztes, false);
  if (rueckgabe >= 0) {
    a.Letztes = rueckgabe;
    a.RueckgabeAngeboten = true;
    SchlageRueckgabeZu(rueckgabe, bieten(rueckgabe, true));
  } else if (eigenes >= 0) {
    a.Letztes = eigenes;
    SchlageStadtlosZu(eigenes, bieten(eigenes, false));
    Beende(t);
    vorbei = true;
  } else {
    // After the handed-back items a further item waits for the next auction.
    // Departs: so do items too small to be offered when none was handed back, as they would repeat the pass for ever.
    vorbei = true;
  }
  if (vorbei) WechsleStadt(a, t);
  return true;
}

namespace {

// ------------------------------------------------------ the bidding

struct Bieter {
  int Zustand = Abwesend;
  int Gebote = 0;
  int Taste = 0;
};

struct Bietrunde {
  Bieter Sitz[AnzahlSpieler];
  int32_t Startpreis = 0;
  int32_t Preis = 0;
  int Hoechster = -1;
  int LetzterComputer = -1;
  int Gezogen = -1;
  int Naechster = -1;  // a trader who comes back in the going phase
  int Zaehler = 0;
  bool Gehend = false;
  bool MitMenschen = false;
};

bool TasteVergeben(const Bietrunde& r, int taste, int ausser) {
  for (int i = 0; i < AnzahlMenschensitze; ++i) {
    if (i != ausser && r.Sitz[i].Taste == taste) return true;
  }
  return false;
}

// A human bidder chooses his key; Esc means he does not bid.
int FrageTaste(const Bietrunde& r, int i) {
  char text[200];
  std::snprintf(text, sizeof text, "%s %s.", WG(81), Spieler[i].Name);
  Zeile(300, text);
  SetzeFont(Zweitschrift);
  const int y = 480 - 2 * FontHoehe();
  Zeile(y, WG(316));
  SetzeFont(Hauptschrift);
  int taste = 0;
  while (true) {
    // The mouse is polled too, so that Alt-X ends the program here.
    MausAbfrage();
    taste = HoleTastenCode();
    if (taste == 0) continue;
    if (taste == Tastentabelle.Esc) {
      taste = 0;
      break;
    }
    if (!TasteVergeben(r, taste, i)) break;
    ZeigeMeldung(WG(82));
    SetzeFarbe(1);
  }
  if (taste != 0) {
    Zeile(350, WG(83));
    WarteBild(70);
    LeereZeile(350);
  }
  LeereZeile(300);
  SetzeFont(Zweitschrift);
  LeereZeile(y);
  SetzeFont(Hauptschrift);
  return taste;
}

void Gebotszeile(const Bietrunde& r, int bieter) {
  if (!r.MitMenschen) return;
  char text[200];
  std::snprintf(text, sizeof text, "%s %s %s %d %s", WG(84), Spieler[bieter].Name, WG(85), r.Preis,
                Texttabelle.Lauf.Pfund);
  Zeile(50, text);
}

void ComputerBietet(Bietrunde& r, int z) {
  r.Preis += Computerschritt(r.Startpreis);
  r.Hoechster = z;
  r.LetzterComputer = z;
  --r.Sitz[z].Gebote;
  Gebotszeile(r, z);
  if (r.MitMenschen) Warte(80 + Zufall(20), 2);
}

void MenschBietet(Bietrunde& r, int i) {
  if (Spieler[i].Geld < int64_t{r.Preis} + 2000) {
    ZeigeMeldung(WG(87));
    SetzeFarbe(1);
    MausAus();
    return;
  }
  if (r.Gehend) r.Zaehler = 0;
  char text[200];
  std::snprintf(text, sizeof text, "%s %s", Spieler[i].Name, WG(86));
  Zeile(300, text);
  WarteBild(70);
  LeereZeile(300);
  r.Preis += Menschenschritt(r.Startpreis);
  Gebotszeile(r, i);
  Warte(50, 2);
  r.Hoechster = i;
}

int MenschZurTaste(const Bietrunde& r, int taste) {
  for (int i = 0; i < AnzahlMenschensitze && taste != 0; ++i) {
    if (r.Sitz[i].Zustand == Mensch && r.Sitz[i].Taste == taste) return i;
  }
  return -1;
}

int ComputerMitGeboten(const Bietrunde& r) {
  int n = 0;
  for (int z = AnzahlMenschensitze; z < AnzahlSpieler; ++z) n += r.Sitz[z].Gebote > 0 ? 1 : 0;
  return n;
}

void Ansage(const Bietrunde& r, int wg) {
  if (!r.MitMenschen) return;
  char text[200];
  const char* name = r.Hoechster >= 0 ? Spieler[r.Hoechster].Name : "";
  std::snprintf(text, sizeof text, "%s %d %s %s", WG(wg), r.Preis, Texttabelle.Lauf.Pfund, name);
  Zeile(50, text, 1, 30, 620);
}

// A step of the going phase: true when the item is sold.
bool Zuschlagsschritt(Bietrunde& r) {
  if (r.LetzterComputer >= 0) r.Sitz[r.LetzterComputer].Gebote = 0;
  if (r.Zaehler >= 2) {
    Ansage(r, 90);
    return true;
  }
  Ansage(r, r.Zaehler == 0 ? 88 : 89);
  r.Gehend = true;
  if (r.MitMenschen) Warte(90, 3);
  int wartet = WartendeTaste();
  // An Esc waiting at the second call advances it at once.
  if (r.Zaehler == 1 && (wartet >> 8) == Tastentabelle.Esc) {
    HoleTastenCode();
    wartet = 0;
  }
  if (wartet != 0) return false;
  if (Zufall(100) < 10 && r.LetzterComputer >= 0 && r.LetzterComputer != r.Hoechster) {
    r.Zaehler = 0;
    ++r.Sitz[r.LetzterComputer].Gebote;
    r.Naechster = r.LetzterComputer;
  } else {
    ++r.Zaehler;
  }
  return false;
}

void Bietschritt(Bietrunde& r) {
  if (!r.Gehend) {
    int z = 0;
    do {
      z = AnzahlMenschensitze + Zufall(8);
    } while (z == r.Gezogen || z >= AnzahlSpieler);
    r.Gezogen = z;
    const Bieter& b = r.Sitz[z];
    if (b.Gebote > 0 && b.Zustand == Computer && z != r.LetzterComputer) ComputerBietet(r, z);
  } else if (r.Naechster >= 0) {
    const int z = r.Naechster;
    r.Naechster = -1;
    if (r.Sitz[z].Gebote > 0) ComputerBietet(r, z);
  }
  const int mensch = MenschZurTaste(r, HoleTastenCode());
  if (mensch >= 0) {
    MenschBietet(r, mensch);
    if (r.Gehend && r.Hoechster == mensch && r.LetzterComputer >= 0 && Zufall(100) > 50) {
      r.Zaehler = 0;
      ++r.Sitz[r.LetzterComputer].Gebote;
      r.Naechster = r.LetzterComputer;
    }
  }
}

}  // namespace

int32_t Computerschritt(int32_t b) {
  int32_t schritt = b <= 20000 ? 125 : (b <= 50000 ? 250 : (b <= 125000 ? 500 : 0));
  // From 12500 on (not 125000) a further 1250 comes on top, as the game has it.
  if (b > 12500) schritt += 1250;
  return schritt;
}

int32_t Menschenschritt(int32_t b) { return b <= 15000 ? 500 : (b <= 50000 ? 1000 : 2000); }

int32_t Vorgebot(int32_t b) {
  if (b <= 20000) return b - 125;
  if (b <= 50000) return b - 250;
  if (b <= 125000) return b - 500;
  return b - 1250;
}

int32_t Startpreis(int32_t lagerhauspreis, int32_t prozent) {
  return static_cast<int32_t>(int64_t{lagerhauspreis} * prozent / 100 / 250 * 250);
}

std::array<int, AnzahlSpieler> Anfangsgebote() {
  std::array<int, AnzahlSpieler> gebote{};
  for (int& g : gebote) g = 3 + Zufall(2);
  for (int z = AnzahlMenschensitze; z < AnzahlSpieler; ++z) gebote[z] = 1 + Zufall(2);
  return gebote;
}

bool BietetMit(int spieler, int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return false;
  const SpielerSatz& s = Spieler[spieler];
  return s.Spielerart == 0 && s.Ort == stadt && s.Kerker[stadt] <= 0 && s.Reisetage <= 0;
}

int Auktionsstadt() {
  int gefunden = -1;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (Stadt[t].Versteigerungsfrist != 0) continue;
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      const SpielerSatz& s = Spieler[p];
      if (s.Ort == t && s.Ziel == t && s.Kerker[t] <= 0 && s.Reisetage <= 0) gefunden = t;
    }
  }
  return gefunden;
}

void WuerfleLagerhausNeu(int n) {
  LagerhausSatz& l = Lagerhaus[n];
  l.Kapazitaet = NeueLagerkapazitaet();
  l.Zustand = Zufall(58) + 40;
  l.Nutzraum = static_cast<int32_t>(int64_t{l.Kapazitaet} * l.Zustand / 100);
  l.Reparatur = 0;
  l.Reparaturtage = 0;
  l.Vorbesitzer = Niemand;
}

bool UebernehmeRueckgaben() {
  bool arbeit = false;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (Stadt[t].Versteigerungsfrist != 0) continue;
    Beende(t);
    arbeit = true;
    for (int n = 0; n < AnzahlLagerhaeuser; ++n) {
      LagerhausSatz& l = Lagerhaus[n];
      if (!IstLos(l, t) || !VonSpieler(l)) continue;
      SpielerSatz& s = Spieler[l.Vorbesitzer];
      s.Geld = Begrenzt(int64_t{s.Geld} + int64_t{Lagerhauspreis(n)} * (100 + Zufall(20)) / 100);
      WuerfleLagerhausNeu(n);
      l.Sperre = 1;
    }
  }
  return arbeit;
}

void ZeigeSpielerlos(int n, bool* zustandGezeigt, int vorbesitzer, int32_t* startpreis) {
  Loskopf(n);
  char text[200];
  std::snprintf(text, sizeof text, "%s %s:", WG(94),
                vorbesitzer >= 0 && vorbesitzer < AnzahlSpieler ? Spieler[vorbesitzer].Name : "");
  Zeile(100, text, 0);
  Losbeschreibung(n, zustandGezeigt, startpreis);
}

void ZeigeStadtlos(int n, bool* zustandGezeigt, int32_t* startpreis) {
  Loskopf(n);
  Zeile(100, WG(93), 0);
  Losbeschreibung(n, zustandGezeigt, startpreis);
}

void Versteigere(int modus, int32_t startpreis, int* gewinner, int32_t* preis, int ausgeschlossen) {
  NeuesBild();
  SetzeFarbe(1);
  Bietrunde r;
  r.Startpreis = startpreis;
  r.Preis = Vorgebot(startpreis);
  const int stadt = AktuelleStadt;
  const std::array<int, AnzahlSpieler> gebote = Anfangsgebote();
  for (int i = 0; i < AnzahlMenschensitze; ++i) {
    Bieter& b = r.Sitz[i];
    if (!BietetMit(i, stadt)) continue;
    b.Zustand = Mensch;
    if (i != ausgeschlossen) b.Taste = FrageTaste(r, i);
    r.MitMenschen = r.MitMenschen || b.Taste != 0;
  }
  for (int z = AnzahlMenschensitze; z < AnzahlSpieler; ++z) r.Sitz[z] = {Computer, gebote[z], 0};
  bool verkauft = false;
  while (!verkauft) {
    Bietschritt(r);
    if (ComputerMitGeboten(r) < 2) verkauft = Zuschlagsschritt(r);
  }
  if (r.Hoechster < 0) {
    r.Hoechster = AnzahlMenschensitze;
    r.Preis = startpreis;
  }
  *gewinner = r.Hoechster;
  *preis = r.Preis;
  if (!r.MitMenschen) return;
  char text[200];
  const auto& t = Texttabelle.Lauf;
  if (modus == 0) {
    std::snprintf(text, sizeof text, "%s %s. %s %d %s", WG(91), Spieler[r.Hoechster].Name, t.Preis, r.Preis, t.Pfund);
    Zeile(400, text);
  } else {
    std::snprintf(text, sizeof text, "%s %d %s %s.", WG(131), r.Preis, WG(132), Spieler[r.Hoechster].Name);
    Zeile(400, text);
    WarteBild(140);
  }
  MausAn();
  WarteAufKlickOderZeit();
  NeuesBild();
  SetzeFarbe(5);
}

void Lagerversteigerung() {
  Auktionstag tag;
  while (Auktionsdurchgang(tag, BieteAmSchirm)) {
  }
}
