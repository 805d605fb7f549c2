#include "town/kapitaensbuch.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "regeln/handel.h"
#include "regeln/kredite.h"
#include "regeln/spielstandbereiche.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "town/buchseite.h"
#include "town/panels/schieberegler.h"
#include "oberflaeche/dialog.h"
#include "regeln/matrosen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/tastenkuerzel.h"

namespace {

constexpr int Seiten = 9;
constexpr int BuchOben = 79;
constexpr int Schiffszeile = 39;
constexpr int BildX = 232, BildB = 55;
constexpr int Lagerzeilen = 10;
constexpr int Rationsware[3] = {4, 3, 5};
// The equipment goods in the order of the book's columns.
constexpr int Spaltenware[6] = {24, 25, 26, 27, 28, 29};

struct Buch {
  int Spieler = 0;
  int Seite = 0;
  bool Gezeichnet[Seiten] = {};
  Brushsatz* Flaggen = nullptr;
  Brushsatz* Typen = nullptr;
  Brushsatz* Icons = nullptr;
  Brushsatz* Kasten[AnzahlSchiffsplaetze] = {};
  int LagerAb = 0;          // the first warehouse record of the list shown
  int LagerLetztes = -1;    // the last record listed
  int LagerZeilen = 0;      // rows of the list shown
  bool LagerPerKlick = false;
  bool Ende = false;
};

const char* Typname(int typ) { return IstSchiffstyp(typ) ? Schiffstypname[typ] : ""; }
const char* Stadtname(int t) { return IstStadt(t) ? Stadt[t].Name : ""; }

int Ausruestungsindex(int ware) {
  for (int i = 0; i < 6; ++i) {
    if (Ausruestungsware[i] == ware) return i;
  }
  return 0;
}

// The usable ships of the player in slot order: the rows of spreads 0-2.
int GezeigteSchiffe(int spieler, int schiffe[AnzahlSchiffsplaetze]) {
  int n = 0;
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    if (Nutzbar(Spieler[spieler].Schiffe[k])) schiffe[n++] = k;
  }
  return n;
}

int Zeilenoben(int reihe) { return BuchOben + Schiffszeile * reihe; }
// The bottom row of the text of a ship row.
int Schiffstext(int reihe) { return Zeilenoben(reihe) + BildB - FontHoehe() - 1; }
// The bottom row of line k of the lists of spreads 3-5 and 8.
int Listenzeile(int k) { return BuchOben + FontHoehe() + 6 + (k + 1) * (FontHoehe() + 1); }
// The bottom row of line n under the ship rows of spreads 0 and 1.
int Fusszeile(int n) { return BuchOben + 2 * FontHoehe() + n * (FontHoehe() + 1); }

void Ueberschrift(const char* links, const char* rechts = nullptr) {
  SetzeFont(Zweitschrift);
  SetzeFarbe(0);
  const int y = BuchOben + FontHoehe();
  SchreibeZeile(y, BuchLinksX, BuchLinksB, links, 0, 1);
  if (rechts != nullptr) SchreibeZeile(y, BuchRechtsX, BuchRechtsB, rechts, 0, 1);
  SetzeFont(Hauptschrift);
}

void Punkte(int y, int x, int breite) {
  SetzeFarbe(0);
  SchreibeZeile(y, x, breite, "...", 0, 1);
}

void Zahl(int y, int x, int breite, const char* format, int32_t wert) {
  char text[40];
  std::snprintf(text, sizeof text, format, wert);
  SchreibeZeile(y, x, breite, text, 2, 1);
}

void ZeichneSchiffsbild(Buch& b, int reihe, int slot) {
  const SchiffsDaten& s = Spieler[b.Spieler].Schiffe[slot];
  Brushsatz* satz = b.Typen;
  int n = s.Typ;
  if (s.Fla == 1) {
    satz = b.Flaggen;
    n = s.Typ + 7 * Spieler[b.Spieler].Wappen;
  }
  int32_t info[4] = {-1, -1, 0, 0};
  if (GetBrushInfo(satz, n, info) == nullptr) return;
  DrawBrush(satz, n, BildX + (BildB - info[0]) / 2, Zeilenoben(reihe) + (Schiffszeile - info[1]) / 2);
}

void ZeichneSchiffsbilder(Buch& b) {
  MausAus();
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) DrawBrush(b.Kasten[k], 0, 32767, 32767);
  int schiffe[AnzahlSchiffsplaetze];
  const int n = GezeigteSchiffe(b.Spieler, schiffe);
  for (int r = 0; r < n; ++r) ZeichneSchiffsbild(b, r, schiffe[r]);
  MausAn();
}

void Schiffsname(const SchiffsDaten& s, int reihe) {
  SetzeFarbe(s.Verw == 1 ? 3 : 0);
  SchreibeZeile(Schiffstext(reihe), BuchLinksX, BildX - BuchLinksX, s.Name, 0, 1);
  SetzeFarbe(0);
}

void GeldUndKapitaene(const Buch& b) {
  char text[60];
  const SpielerSatz& p = Spieler[b.Spieler];
  SetzeFarbe(2);
  std::snprintf(text, sizeof text, "%s :", Texttabelle.Lauf.Geld);
  SchreibeZeile(Fusszeile(10), BuchRechtsX, BuchRechtsB, text, 1, 1);
  std::snprintf(text, sizeof text, "%d %s", p.Geld, Texttabelle.Lauf.Pfund);
  SchreibeZeile(Fusszeile(11), BuchRechtsX, BuchRechtsB, text, 1, 1);
  SetzeFarbe(0);
  std::snprintf(text, sizeof text, "%d %s", p.Kapitaene, Texttabelle.Lauf.Kapitaene);
  SchreibeZeile(Fusszeile(11), BuchLinksX, BuchLinksB, text, 1, 1);
}

// Spreads 0 and 1: the fleet and its types.
void ZeichneFlotte(Buch& b) {
  const auto& t = Texttabelle.Lauf;
  const bool typen = b.Seite == 1;
  Ueberschrift(t.Schiffsname);
  SetzeFont(Zweitschrift);
  const int y = BuchOben + FontHoehe();
  if (typen) {
    SchreibeZeile(y, 328, 70, t.Kapaz, 2, 1);
    SchreibeZeile(y, 408, 200, t.Schiffstyp, 0, 1);
  } else {
    SchreibeZeile(y, 328, 70, t.Leute, 2, 1);
    SchreibeZeile(y, 398, 70, t.Segel, 2, 1);
    SchreibeZeile(y, 468, 70, t.Rumpf, 2, 1);
  }
  SetzeFont(Hauptschrift);
  int schiffe[AnzahlSchiffsplaetze];
  const int n = GezeigteSchiffe(b.Spieler, schiffe);
  for (int r = 0; r < AnzahlSchiffsplaetze; ++r) {
    const int zeile = Schiffstext(r);
    if (r >= n) {
      Punkte(zeile, BuchLinksX, 160);
      continue;
    }
    const SchiffsDaten& s = Spieler[b.Spieler].Schiffe[schiffe[r]];
    Schiffsname(s, r);
    if (typen) {
      Zahl(zeile, 328, 70, "%d t", s.Tonnage / 1000);
      SchreibeZeile(zeile, 408, 200, Typname(s.Typ), 0, 1);
    } else {
      Zahl(zeile, 328, 70, "%d", s.Matrosen);
      Zahl(zeile, 398, 70, "%d%%", s.SZ);
      Zahl(zeile, 468, 70, "%d%%", s.RZ);
    }
  }
  ZeichneSchiffsbilder(b);
  GeldUndKapitaene(b);
}

void ZeichneIcon(Buch& b, int ware, int x, int y) {
  DrawBrush(b.Icons, Ware[ware].Bild, x, y);
}

int Frachtzeile(int n) { return BuchOben + Schiffszeile * AnzahlSchiffsplaetze + (n + 2) * (FontHoehe() + 1); }
constexpr int Frachtware[6] = {24, 28, 29, 25, 26, 27};

void SchreibeFracht(const Buch& b, int n) {
  const int g = Frachtware[n];
  char text[60];
  std::snprintf(text, sizeof text, "%s:", Warenname[g]);
  SetzeFarbe(0);
  SchreibeZeile(Frachtzeile(n), BuchLinksX, 150, text, 0, 1);
  Zahl(Frachtzeile(n), 218, 40, "%d", Spieler[b.Spieler].Ladung[g] / Ware[g].Gewicht);
}

// Spread 2: the equipment of each ship and what the cargo holds of it.
void ZeichneAusruestung(Buch& b) {
  Ueberschrift(Texttabelle.Lauf.Bewaffnung);
  for (int c = 0; c < 6; ++c) ZeichneIcon(b, Spaltenware[c], 348 + 40 * c, BuchOben + 2);
  int schiffe[AnzahlSchiffsplaetze];
  const int n = GezeigteSchiffe(b.Spieler, schiffe);
  for (int r = 0; r < AnzahlSchiffsplaetze; ++r) {
    if (r >= n) {
      Punkte(Schiffstext(r), BuchLinksX, 160);
      continue;
    }
    const SchiffsDaten& s = Spieler[b.Spieler].Schiffe[schiffe[r]];
    Schiffsname(s, r);
    for (int c = 0; c < 6; ++c) {
      Zahl(Schiffstext(r), 328 + 40 * c, 40, "%d", s.Ausruestung[Ausruestungsindex(Spaltenware[c])]);
    }
  }
  MausAus();
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) DrawBrush(b.Kasten[k], 0, 32767, 32767);
  for (int r = 0; r < n; ++r) {
    const SchiffsDaten& s = Spieler[b.Spieler].Schiffe[schiffe[r]];
    int32_t info[4] = {-1, -1, 0, 0};
    if (GetBrushInfo(b.Typen, s.Typ, info) != nullptr) {
      DrawBrush(b.Typen, s.Typ, BildX + (BildB - info[0]) / 2, Zeilenoben(r) + (Schiffszeile - info[1]) / 2);
    }
  }
  MausAn();
  SetzeFarbe(0);
  SchreibeZeile(Frachtzeile(-1), BuchLinksX, BuchLinksB, WG(138), 0, 1);
  for (int i = 0; i < 6; ++i) {
    SchreibeFracht(b, i);
    ZeichneIcon(b, Frachtware[i], 262, Frachtzeile(i) - FontHoehe());
  }
}

// Spread 3: the player's ships in repair docks anywhere.
void ZeichneDocks(const Buch& b) {
  const auto& t = Texttabelle.Lauf;
  Ueberschrift(t.Reparatur);
  SetzeFont(Zweitschrift);
  const int y0 = BuchOben + FontHoehe();
  SchreibeZeile(y0, 328, 120, t.Segel, 0, 1);
  SchreibeZeile(y0, 448, 120, t.Rumpf, 0, 1);
  SetzeFont(Hauptschrift);
  int r = 0;
  char text[80];
  for (int stadt = 0; stadt < AnzahlStaedte && r < 5; ++stadt) {
    for (const WerftdockSatz& d : Werftdock[stadt]) {
      if (r >= 5 || d.Belegung == KeinSchiff || d.Besitzer != b.Spieler || d.Schiff < 0 ||
          d.Schiff >= AnzahlSchiffsplaetze || Spieler[b.Spieler].Schiffe[d.Schiff].Verw != 3) {
        continue;
      }
      const int y = Schiffstext(r++);
      SchreibeZeile(y - FontHoehe() - 1, BuchLinksX, BuchLinksB, Stadtname(stadt), 0, 1);
      char name[22];
      std::snprintf(name, sizeof name, "%.*s", 20, d.Schiffsname);
      SchreibeZeile(y, BuchLinksX, BuchLinksB, name, 0, 1);
      if (d.SegelTage == 0 && d.RumpfTage == 0) {
        std::snprintf(text, sizeof text, "%d %s %s", d.Abholfrist, t.Frist, t.Tage);
        SchreibeZeile(y, 328, 280, text, 0, 1);
        continue;
      }
      if (d.SegelTage > 0) {
        std::snprintf(text, sizeof text, "%d %s", d.SegelTage, t.Tage);
        SchreibeZeile(y, 328, 120, text, 0, 1);
      }
      if (d.RumpfTage > 0) {
        std::snprintf(text, sizeof text, "%d %s", d.RumpfTage, t.Tage);
        SchreibeZeile(y, 448, 120, text, 0, 1);
      }
    }
  }
  for (; r < 5; ++r) Punkte(Schiffstext(r), BuchLinksX, 160);
}

// Spread 4: the player's ships on order anywhere.
void ZeichneNeubauten(const Buch& b) {
  const auto& t = Texttabelle.Lauf;
  Ueberschrift(t.Schiffsneubau);
  int r = 0;
  char text[80];
  for (int stadt = 0; stadt < AnzahlStaedte && r < 5; ++stadt) {
    for (const SchiffsbauplatzSatz& p : Schiffsbauplatz[stadt]) {
      if (r >= 5 || p.Typ == KeinSchiff || p.Besitzer != b.Spieler) continue;
      const int y = Schiffstext(r++);
      SchreibeZeile(y - FontHoehe() - 1, BuchLinksX, BuchLinksB, Stadtname(stadt), 0, 1);
      SchreibeZeile(y, BuchLinksX, BuchLinksB, Typname(p.Typ), 0, 1);
      if (p.Bauzeit > 0) {
        std::snprintf(text, sizeof text, "%d %s", p.Bauzeit, t.Tage);
      } else {
        std::snprintf(text, sizeof text, "%d %s", p.Abholfrist, t.Frist);
      }
      SchreibeZeile(y, 328, 280, text, 0, 1);
    }
  }
  for (; r < 5; ++r) Punkte(Schiffstext(r), BuchLinksX, 160);
}

bool IstLagerDesSpielers(int n, int spieler) {
  const LagerhausSatz& l = Lagerhaus[n];
  return l.Besitzer == spieler && l.Stadt != Piratennest;
}

// Spread 5: up to ten of the player's warehouses from record ab on.
void ZeichneLagerliste(Buch& b, int ab) {
  const auto& t = Texttabelle.Lauf;
  Ueberschrift(t.Haeuser);
  char text[80];
  int r = 0;
  int n = ab;
  b.LagerAb = ab;
  for (; n < AnzahlLagerhaeuser && r < Lagerzeilen; ++n) {
    if (!IstLagerDesSpielers(n, b.Spieler)) continue;
    const LagerhausSatz& l = Lagerhaus[n];
    const int y = Listenzeile(r++);
    SetzeFarbe(0);
    std::snprintf(text, sizeof text, "%d %s", l.Nutzraum / 1000, t.Kubikmeter);
    SchreibeZeile(y, BuchLinksX, 100, text, 2, 1);
    std::snprintf(text, sizeof text, " %s %s", t.in, Stadtname(l.Stadt));
    SchreibeZeile(y, BuchLinksX + 100, 140, text, 0, 1);
    SetzeFarbe(l.Reparaturtage > 0 ? 4 : (l.Zustand < 30 ? 2 : 0));
    Zahl(y, 328, 80, " %d %%", l.Zustand);
    b.LagerLetztes = n;
  }
  b.LagerZeilen = r;
  SetzeFarbe(0);
  for (int k = r; k < Lagerzeilen; ++k) Punkte(Listenzeile(k), BuchLinksX, 100);
  bool mehr = false;
  for (; n < AnzahlLagerhaeuser && r == Lagerzeilen; ++n) mehr = mehr || IstLagerDesSpielers(n, b.Spieler);
  SchreibeZeile(Listenzeile(Lagerzeilen), BuchLinksX, BuchLinksB, mehr ? t.SeiteVor : " ", 0, 1);
}

int TageBisTermin(const LieferauftragSatz& l) {
  return TageZwischen(SpielDatum.Tag, SpielDatum.Monat, SpielDatum.Jahr, l.Termin[0], l.Termin[1], l.Termin[2]);
}

// Spread 6: the accepted goods-futures contracts.
void ZeichneTermingeschaefte(Buch& b) {
  Ueberschrift(Texttabelle.Lauf.Warentermingeschaefte);
  SetzeFont(Zweitschrift);
  char text[120];
  int r = 0;
  for (int stadt = 0; stadt < AnzahlStaedte && b.Spieler < AnzahlMenschensitze; ++stadt) {
    const LieferauftragSatz& l = Stadt[stadt].Lieferauftrag[b.Spieler];
    if (l.Aktiv != 1 || l.Warenart < 0 || l.Warenart >= AnzahlWaren) continue;
    const int y = BuchOben + 2 * FontHoehe() + 6 + r++ * (FontHoehe() + 6);
    SetzeFarbe(TageBisTermin(l) <= 10 ? 2 : 0);
    Zahl(y, BuchLinksX, 40, "%d", l.Menge / Ware[l.Warenart].Gewicht);
    ZeichneIcon(b, l.Warenart, BuchLinksX + 44, y - FontHoehe());
    std::snprintf(text, sizeof text, "%s  %d %s", Warenname[l.Warenart], l.Preis, Texttabelle.Lauf.Pfund);
    SchreibeZeile(y, BuchLinksX + 70, BuchLinksB - 70, text, 0, 1);
    std::snprintf(text, sizeof text, "%d.%d.%d %s", l.Termin[0], l.Termin[1] + 1, l.Termin[2], Stadtname(stadt));
    SchreibeZeile(y, BuchRechtsX, BuchRechtsB, text, 0, 1);
  }
  SetzeFont(Hauptschrift);
  SetzeFarbe(0);
}

// Spread 7: the goods credits taken.
void ZeichneWarenkredite(const Buch& b) {
  Ueberschrift(Texttabelle.Lauf.Warenkreditgeschaefte);
  SetzeFont(Zweitschrift);
  const auto& t = Texttabelle.Lauf;
  char text[120];
  int r = 0;
  for (int stadt = 0; stadt < AnzahlStaedte && b.Spieler < AnzahlMenschensitze; ++stadt) {
    const WarenkreditSatz& k = Stadt[stadt].Warenkredit[b.Spieler];
    if (k.Aktiv != 1) continue;
    const int y = BuchOben + 2 * FontHoehe() + 6 + r++ * (FontHoehe() + 6);
    SetzeFarbe(k.Kreditdauer <= 10 ? 2 : 0);
    std::snprintf(text, sizeof text, "%d %s", k.Kreditrahmen, t.Pfund);
    SchreibeZeile(y, BuchLinksX, 120, text, 0, 1);
    SchreibeZeile(y, BuchLinksX + 120, 120, Stadtname(stadt), 0, 1);
    std::snprintf(text, sizeof text, "%d %s  %d %%", k.Kreditdauer, t.Tage, k.Zinssatz);
    SchreibeZeile(y, BuchRechtsX, BuchRechtsB, text, 0, 1);
  }
  SetzeFont(Hauptschrift);
  SetzeFarbe(0);
}

int Beutezeile(int k) { return BuchOben + FontHoehe() + k * (FontHoehe() + 1); }

void Beutewert(int k, const char* label, const char* format, int32_t wert) {
  char text[80];
  SchreibeZeile(Beutezeile(k), BuchLinksX, 320, label, 0, 1);
  std::snprintf(text, sizeof text, format, wert, Texttabelle.Lauf.Pfund);
  SchreibeZeile(Beutezeile(k), 398, 200, text, 0, 1);
}

// Spread 8: the booty and the provisions of a pirate.
void ZeichneBeute(Buch& b) {
  const SpielerSatz& p = Spieler[b.Spieler];
  if (p.Zustand != 2) return;
  const auto& t = Texttabelle.Lauf;
  char text[80];
  SetzeFarbe(0);
  std::snprintf(text, sizeof text, "%s :", t.Beutegeld);
  SchreibeZeile(Beutezeile(0), BuchLinksX, 320, text, 0, 1);
  Beutewert(1, t.Gesamt, "%d %s", Kapitaensanteil(p.Beutewert) + Mannschaftsanteil(p.Beutewert));
  Beutewert(2, t.Kapitaene, "%d %s", Kapitaensanteil(p.Beutewert));
  Beutewert(3, t.Mannschaft, "%d %s", Mannschaftsanteil(p.Beutewert));
  std::snprintf(text, sizeof text, "%s %s :", t.Gesamt, t.Geld);
  Beutewert(4, text, "%d %s", p.Geld);
  Beutewert(5, t.Motivation, "%d %%", p.Mannschaftsfrist);
  for (int i = 0; i < 3; ++i) {
    const int g = 3 + i;
    SchreibeZeile(Beutezeile(6 + i), BuchLinksX, 320, Warenname[g], 0, 1);
    Zahl(Beutezeile(6 + i), 398, 40, "%d", p.Ladung[g] / Ware[g].Gewicht);
    ZeichneIcon(b, g, 444, Beutezeile(6 + i) - FontHoehe());
  }
  SchreibeZeile(Beutezeile(9), BuchLinksX, 320, WG(109), 0, 1);
  if (p.Reisetage > 0) SchreibeZeile(Beutezeile(10), BuchLinksX, 320, WG(110), 0, 1);
}

void ZeichneDoppelseite(Buch& b) {
  b.Gezeichnet[b.Seite] = true;
  MausAus();
  ZeigeBild(0);
  MausAn();
  SetzeFarbe(0);
  ZeigeBuchSeitenzahlen(b.Seite);
  SetzeFont(Hauptschrift);
  switch (b.Seite) {
    case 0:
    case 1:
      ZeichneFlotte(b);
      break;
    case 2:
      ZeichneAusruestung(b);
      break;
    case 3:
      ZeichneDocks(b);
      break;
    case 4:
      ZeichneNeubauten(b);
      break;
    case 5:
      b.LagerPerKlick = false;
      ZeichneLagerliste(b, 0);
      break;
    case 6:
      ZeichneTermingeschaefte(b);
      break;
    case 7:
      ZeichneWarenkredite(b);
      break;
    default:
      ZeichneBeute(b);
      break;
  }
}

// ------------------------------------------------------------ the actions

void WaehleFlaggschiff(Buch& b) {
  int schiffe[AnzahlSchiffsplaetze];
  const int n = GezeigteSchiffe(b.Spieler, schiffe);
  const int f = FontHoehe();
  SpielerSatz& p = Spieler[b.Spieler];
  for (int r = 0; r < n; ++r) {
    SchiffsDaten& s = p.Schiffe[schiffe[r]];
    // Departs: the boxes follow the rows shown, not the fleet's ships, or a click could pick another row's ship.
    if (MausImRechteck(BuchLinksX, Zeilenoben(r) + BildB - 2 * f, 240, f) != 1) continue;
    // Only a ship of the fleet can lead it.
    if (s.Fla != 0 || s.Flo != 1) return;
    for (SchiffsDaten& anderes : p.Schiffe) anderes.Fla = 0;
    s.Fla = 1;
    // Departs: the pictures are drawn again for the rows shown, not for the fleet's ships in order, or a picture could stand in another ship's row.
    ZeichneSchiffsbilder(b);
    return;
  }
}

void SchreibeZelle(int reihe, int spalte, int32_t wert) {
  Zahl(Schiffstext(reihe), 328 + 40 * spalte, 40, "%d", wert);
}

// The slider of one cell: the ship's count of the good goes back into the
// cargo and follows the mouse until a button fixes it.
void RuesteZelleAus(Buch& b, int reihe, int spalte, int slot) {
  SpielerSatz& p = Spieler[b.Spieler];
  const int g = Spaltenware[spalte];
  const int i = Ausruestungsindex(g);
  SchiffsDaten& s = p.Schiffe[slot];
  SetzeFarbe(2);
  SchreibeZelle(reihe, spalte, s.Ausruestung[i]);
  WarteMausLos();
  // Departs: the cargo is held to the most a save holds, as a loaded ship's equipment at its greatest count would pass the 32 bits.
  p.Ladung[g] = static_cast<int32_t>(std::min(p.Ladung[g] + int64_t{s.Ausruestung[i]} * Ware[g].Gewicht, Mengengrenze));
  s.Ausruestung[i] = 0;
  for (int k = 0; k < 6; ++k) {
    if (Frachtware[k] == g) SchreibeFracht(b, k);
  }
  const int32_t zuladung = Zuladung(b.Spieler, slot, g);
  int32_t anzahl = 0;
  FolgeMausX([&](int x) {
    anzahl = AusruestungBeiMaus(zuladung, Ware[g].Gewicht, x);
    SetzeFarbe(2);
    SchreibeZelle(reihe, spalte, anzahl);
  });
  s.Ausruestung[i] = anzahl;
  p.Ladung[g] = p.Ladung[g] - anzahl * Ware[g].Gewicht;
  SetzeFarbe(0);
  SchreibeZelle(reihe, spalte, anzahl);
  for (int k = 0; k < 6; ++k) {
    if (Frachtware[k] == g) SchreibeFracht(b, k);
  }
  // Departs: the fixing click is let go, as held over the cell it would take the count back and open the slider again.
  WarteMausLos();
}

// The cell of spread 2 under the mouse among the rows shown.
bool Ausruestungszelle(int zeilen, int& reihe, int& spalte) {
  for (reihe = 0; reihe < zeilen; ++reihe) {
    for (spalte = 0; spalte < 6; ++spalte) {
      if (MausImRechteck(328 + 40 * spalte, Zeilenoben(reihe), 40, Schiffszeile) == 1) return true;
    }
  }
  return false;
}

void RuesteAus(Buch& b) {
  int schiffe[AnzahlSchiffsplaetze];
  const int n = GezeigteSchiffe(b.Spieler, schiffe);
  int reihe = 0, spalte = 0;
  if (Ausruestungszelle(n, reihe, spalte)) RuesteZelleAus(b, reihe, spalte, schiffe[reihe]);
  BerechneLadung(b.Spieler);
}

void BeuteAktionen(Buch& b) {
  const SpielerSatz& p = Spieler[b.Spieler];
  if (p.Zustand != 2) return;
  SetzeFont(Hauptschrift);
  const int f = FontHoehe();
  if (MausImRechteck(BuchLinksX, Beutezeile(9) - f, TextBreite(WG(139)), f) == 1) {
    WarteMausLos();
    if (p.Beutewert <= 0) {
      ZeigeMeldung(WG(113));
      return;
    }
    uint8_t antwort = 0;
    FrageJaNein(WG(111), &antwort);
    if (antwort != 1) return;
    if (VerteileBeute(b.Spieler) == 2) {
      ZeigeMeldung(WG(112));
    } else {
      b.Gezeichnet[8] = false;
    }
    return;
  }
  if (p.Reisetage > 0 && MausImRechteck(BuchLinksX, Beutezeile(10) - f, TextBreite(WG(110)), f) == 1) {
    WarteMausLos();
    if (VerpflegeMannschaft(b.Spieler) == 1) b.Ende = true;
    b.Gezeichnet[8] = false;
  }
}

void Blaettern(Buch& b, int seite) {
  WarteMausLos();
  b.Seite = std::clamp(seite, 0, Seiten - 1);
  for (bool& g : b.Gezeichnet) g = false;
}

void Aktionen(Buch& b) {
  if (MausAbfrage() != 1) return;
  if (b.Seite <= 1) WaehleFlaggschiff(b);
  if (b.Seite == 2) RuesteAus(b);
  if (b.Seite == 5 && MausImRechteck(BuchLinksX, BuchOben, 480, 250) == 1) {
    const int ab = b.LagerPerKlick && b.LagerZeilen < Lagerzeilen ? 0 : b.LagerLetztes + 1;
    MausAus();
    ZeigeBild(0);
    MausAn();
    ZeigeBuchSeitenzahlen(5);
    SetzeFont(Hauptschrift);
    b.LagerPerKlick = true;
    ZeichneLagerliste(b, std::max(ab, 0));
    // Departs: the click is let go, as held it would list the next warehouses again in every pass.
    WarteMausLos();
  }
  if (b.Seite == 8) BeuteAktionen(b);
  if (MausImRechteck(BuchVorX, BuchKnopfY, BuchKnopfB, BuchKnopfH) == 1) {
    Blaettern(b, b.Seite < 8 ? b.Seite + 1 : b.Seite);
  } else if (MausImRechteck(590, 80, 30, 360) == 1) {
    Blaettern(b, RegisterDoppelseite(MausY()));
  } else if (MausImRechteck(BuchZurueckX, BuchKnopfY, BuchKnopfB, BuchKnopfH) == 1) {
    Blaettern(b, b.Seite > 0 ? b.Seite - 1 : b.Seite);
  }
}

}  // namespace

int32_t Kapitaensanteil(int32_t beute) { return static_cast<int32_t>(int64_t{beute} * 15 / 100); }
int32_t Mannschaftsanteil(int32_t beute) { return static_cast<int32_t>(int64_t{beute} * 20 / 100); }

int VerteileBeute(int spieler) {
  SpielerSatz& p = Spieler[spieler];
  if (p.Beutewert <= 0) return 0;
  const int64_t anteile = int64_t{Kapitaensanteil(p.Beutewert)} + Mannschaftsanteil(p.Beutewert);
  if (anteile >= p.Geld) return 2;
  p.Geld = Begrenzt(p.Geld - anteile);
  p.Mannschaftsfrist = std::min<int32_t>(p.Mannschaftsfrist + Mannschaftsanteil(p.Beutewert) / 1000, 150);
  p.Beutewert = 0;
  return 1;
}

int RegisterDoppelseite(int mausY) { return std::clamp((mausY - 80) * 10 / 360, 0, Seiten - 1); }

int32_t AusruestungBeiMaus(int32_t zuladungKg, int32_t gewicht, int mausX) {
  if (gewicht <= 0) return 0;
  return Schieberwert(zuladungKg, mausX, 10, 620) / gewicht;
}

int32_t Zuladung(int spieler, int schiff, int ware) {
  if (!IstSpieler(spieler) || schiff < 0 || schiff >= AnzahlSchiffsplaetze || ware < 24 || ware >= AnzahlWaren) {
    return 0;
  }
  const SpielerSatz& p = Spieler[spieler];
  const SchiffsDaten& s = p.Schiffe[schiff];
  if (!IstSchiffstyp(s.Typ)) return 0;
  int64_t volumen = 500 * int64_t{s.Matrosen};
  int64_t gewicht = 200 * int64_t{s.Matrosen};
  for (int i = 0; i < 6; ++i) {
    volumen += int64_t{s.Ausruestung[i]} * Ware[Ausruestungsware[i]].Volumen;
    gewicht += int64_t{s.Ausruestung[i]} * Ware[Ausruestungsware[i]].Gewicht;
  }
  int64_t einheiten = std::min({(s.Tonnage - volumen) / Ware[ware].Volumen, (s.Tonnage - gewicht) / Ware[ware].Gewicht,
                                int64_t{p.Ladung[ware] / Ware[ware].Gewicht}});
  if ((ware == 28 || ware == 29) && (s.Verw == 0 || s.Verw == 1)) {
    const int64_t waffen = int64_t{s.Ausruestung[0]} + s.Ausruestung[1];
    const int32_t plaetze = Waffenplaetze[s.Verw][s.Typ];
    if (einheiten + waffen > plaetze) einheiten = plaetze - waffen;
  }
  einheiten = std::clamp<int64_t>(einheiten, 0, 999);
  return static_cast<int32_t>(einheiten * Ware[ware].Gewicht);
}

int VerpflegeMannschaftRegel(int spieler) {
  SpielerSatz& p = Spieler[spieler];
  const int32_t n = (SummeMatrosen(spieler) + 100) / 100;
  int punkte = 0;
  for (int g : Rationsware) {
    if (p.Ladung[g] / Ware[g].Gewicht >= n) {
      p.Ladung[g] = p.Ladung[g] - n * Ware[g].Gewicht;
      punkte += 10;
    }
  }
  if (punkte > 0) {
    p.Reisetage = p.Reisetage + 2;
    p.Mannschaftsfrist = std::min<int32_t>(p.Mannschaftsfrist + punkte, 100);
    BerechneLadung(spieler);
  } else {
    p.Mannschaftsfrist = std::max<int32_t>(p.Mannschaftsfrist - 10, 0);
  }
  return punkte;
}

int VerpflegeMannschaft(int spieler) {
  if (!IstSpieler(spieler)) return 0;
  const int punkte = VerpflegeMannschaftRegel(spieler);
  ZeigeMeldung(WG(117 + punkte / 10));
  return punkte > 0 ? 1 : 0;
}

void ZeigeBuchSeitenzahlen(int doppelseite) {
  SetzeFont(Zweitschrift);
  char text[60];
  const int y = BuchOben + 292 + 2 * FontHoehe();
  std::snprintf(text, sizeof text, "- %s %d -", Texttabelle.Lauf.Seite, 2 * doppelseite + 1);
  SchreibeZeile(y, BuchLinksX, BuchLinksB, text, 1, 1);
  std::snprintf(text, sizeof text, "- %s %d -", Texttabelle.Lauf.Seite, 2 * doppelseite + 2);
  SchreibeZeile(y, BuchRechtsX, BuchRechtsB, text, 1, 1);
}

void ZeigeKapitaensbuch(int spieler) {
  if (!IstSpieler(spieler)) return;
  Buch b;
  b.Spieler = spieler;
  SetzeFarbe(0);
  SetzeFont(Hauptschrift);
  b.Flaggen = LoadBrush("flagges.bru");
  b.Typen = LoadBrush("typ.bru");
  b.Icons = LoadBrush("kbicon.bru");
  SchreibeBuchpfeile();
  SichereBild();
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) b.Kasten[k] = GrabBrush(BildX, Zeilenoben(k), BildB, Schiffszeile);
  while (!b.Ende) {
    ZeigeStatusLeiste();
    if (!b.Gezeichnet[b.Seite]) ZeichneDoppelseite(b);
    Aktionen(b);
    if ((MausAbfrage() & 2) != 0) b.Ende = true;
    PruefeTastenkuerzel(HoleTastenCode());
    if (QuestZustand.Ortswechsel == 1) b.Ende = true;
  }
  SetzeFarbe(5);
  SetzeFont(Hauptschrift);
  FreeBrush(b.Flaggen);
  FreeBrush(b.Typen);
  FreeBrush(b.Icons);
  for (Brushsatz* k : b.Kasten) FreeBrush(k);
}
