// The town hall's pages (declared in rathaus.h): the warehouse market with
// the hand-back list, the information board, the news chronicle, and the
// year history of the queen's yearly event.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/datendateien.h"
#include "regeln/lager.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/knopf.h"
#include "regeln/matrosen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/rathaus.h"
#include "oberflaeche/seitenschrift.h"
#include "town/stadtansicht.h"
#include "oberflaeche/textbox.h"
#include "oberflaeche/klickflaechen.h"

namespace {

constexpr int Zeilen = 10;
constexpr int Listenseiten = 6;
constexpr Klickflaeche Zurueckpfeil = {100, 70, 40, 30, 1};
constexpr Klickflaeche Vorpfeil = {500, 70, 40, 30, 1};
const char Links[2] = {static_cast<char>(0xAB), '\0'};
const char Rechts[2] = {static_cast<char>(0xBB), '\0'};

// ------------------------------------------------------ the market

int Klasse(const LagerhausSatz& l) { return ZustandsStufe(l.Zustand); }

// A button of the page: written in colour 2 while the mouse is over it.
void ZeichneKnopf(const Knopf& k) {
  SetzeFarbe(k.Hell ? 2 : 0);
  SeitenText(k.Y, k.X, k.Breite, k.Text, 1);
  SetzeFarbe(0);
}

Knopf Seitenknopf(int y, const char* text) { return {.Text = text, .X = 20, .Y = y, .Breite = 600, .Versatz = 1}; }

void ZeigeAngebot(Brushsatz* bilder, int n, int32_t preis, int anzahl, int gezeigt) {
  const LagerhausSatz& l = Lagerhaus[n];
  const auto& t = Texttabelle.Lauf;
  SetzeFont(Zweitschrift);
  SetzeFarbe(0);
  const int f = FontHoehe();
  char text[120];
  SeitenText(120, 250, 560, ZustandH[Klasse(l)]);
  MausAus();
  ZeichneAmOrt(bilder, 5 - Klasse(l));
  MausAn();
  std::snprintf(text, sizeof text, "%s: %d %s", t.Preis, preis, t.Pfund);
  SeitenText(120 + 2 * f, 250, 560, text);
  std::snprintf(text, sizeof text, "%s: %d %s", t.Kapazitaet, l.Nutzraum / 1000, t.Kubikmeter);
  SeitenText(120 + 3 * f, 250, 560, text);
  if (anzahl == 2) SeitenText(280, gezeigt == 0 ? 530 : 70, 40, gezeigt == 0 ? Rechts : Links);
  SetzeFont(Hauptschrift);
}

// False when the player says no.
bool KaufeAngebot(int stadt, int n, int32_t preis) {
  char text[300];
  std::snprintf(text, sizeof text, "%s %s: %d %s", WG(37), Texttabelle.Lauf.Preis, preis, Texttabelle.Lauf.Pfund);
  uint8_t antwort = 0;
  FrageJaNein(text, &antwort);
  if (antwort != 1) return false;
  if (KaufeLagerhaus(n, AktuellerSpieler) == 1) {
    ZeigeMeldung(WG(38));
    Stadtklickflaechen[stadt][KlickLager].Aktiv = 1;
  } else {
    ZeigeMeldung(WG(39));
  }
  return true;
}

// ------------------------------------------------------ the hand-back list

struct Rueckgabeliste {
  std::vector<int> Lager;
  std::vector<bool> Gewaehlt;
  int Seite = 0;
};

int Listenzeile(int k) { return 80 + k * (FontHoehe() + 2); }

void ZeichneListe(const Rueckgabeliste& r) {
  NeuesBild();
  SetzeFarbe(0);
  char text[160];
  std::snprintf(text, sizeof text, "%s :", WG(70));
  SeitenText(Listenzeile(-2), 60, 580, text, 1);
  for (int k = 0; k < Zeilen; ++k) {
    const size_t i = size_t(r.Seite * Zeilen + k);
    if (i >= r.Lager.size()) {
      SetzeFarbe(0);
      SeitenText(Listenzeile(k), 60, 580, "..................");
      continue;
    }
    const LagerhausSatz& l = Lagerhaus[r.Lager[i]];
    std::snprintf(text, sizeof text, "%d. %s: %d %%, %d %s", int(i) + 1, WG(29), l.Zustand, l.Nutzraum / 1000,
                  Texttabelle.Lauf.Kubikmeter);
    SetzeFarbe(r.Gewaehlt[i] ? 2 : 0);
    SeitenText(Listenzeile(k), 60, 580, text);
  }
  SetzeFarbe(0);
  SeitenText(Listenzeile(Zeilen + 1), 70, 40, Links);
  SeitenText(Listenzeile(Zeilen + 1), 530, 40, Rechts);
  SeitenText(Listenzeile(Zeilen + 3), 20, 600, Texttabelle.Lauf.Versteigerung, 1);
}

bool Auf(int y, int x, int breite) { return MausImRechteck(x, y - FontHoehe() + 1, breite, FontHoehe()) == 1; }

// Registers the chosen warehouses for the next auction of the town.
void MeldeAn(int spieler, int stadt, const Rueckgabeliste& r) {
  const auto& t = Texttabelle.Lauf;
  StadtSatz& s = Stadt[stadt];
  char text[300];
  if (s.Versteigerungsfrist != -1) {
    std::snprintf(text, sizeof text, "%s %d %s. %s", WG(71), s.Versteigerungsfrist, t.Tage, WG(72));
    uint8_t antwort = 0;
    FrageJaNein(text, &antwort);
    if (antwort != 1) return;
  } else {
    s.Versteigerungsfrist = 25;
    std::snprintf(text, sizeof text, "%s %d %s.", WG(71), 25, t.Tage);
    ZeigeMeldung(text);
  }
  for (size_t i = 0; i < r.Lager.size(); ++i) {
    if (r.Gewaehlt[i] && !GibLagerhausZurueck(spieler, r.Lager[i])) {
      ZeigeMeldung(WG(78));
      return;
    }
  }
}

// ------------------------------------------------------ the news page

std::string Chroniktext(const Chronikeintrag& e) {
  return std::string(e.Text, strnlen(e.Text, sizeof e.Text));
}

void ZeigeEintrag(int stadt, int e, Brushsatz*& stadtbild) {
  const Chronikeintrag& c = Stadt[stadt].Chronik[e];
  char datei[20];
  StadtBildDatei(c.Ort, datei, sizeof datei);
  FreeBrush(stadtbild);
  stadtbild = datei[0] != '\0' ? LoadBrush(datei) : nullptr;
  MausAus();
  ZeichneAmOrt(stadtbild, 0);
  MausAn();
  ZeichneNachrichtenBild(c.Art);
  const std::string text = Chroniktext(c);
  if (text.empty()) return;
  const bool ortGueltig = c.Ort >= 0 && c.Ort < AnzahlStaedte;
  const bool monatGueltig = c.Monat >= 0 && c.Monat < 12;
  char kopf[120];
  std::snprintf(kopf, sizeof kopf, "%d. %s %s", c.Tag, monatGueltig ? Monatsname[c.Monat] : "",
                ortGueltig ? Stadt[c.Ort].Name : "");
  SetzeFarbe(0);
  SeitenText(100, 100, 440, kopf, 1);
  MausAus();
  SchreibeTextBox(300, 200, 200, 200, text.c_str(), 0, -1);
  MausAn();
}

void Seitenkopf(const char* titel) {
  const int f = FontHoehe();
  SetzeFarbe(0);
  SeitenText(3 * f, 100, 440, titel, 1);
  SeitenText(f + 70, 100, 40, Links);
  SeitenText(f + 70, 500, 40, Rechts);
  SichereBild();
}

// ------------------------------------------------------ the year history

bool Geschichtsseite(int seite, std::string& text) {
  char name[32];
  std::snprintf(name, sizeof name, "%d_%d", SpielDatum.Jahr, seite);
  return LiesGeschichtseintrag("hister.txt", name, text) && !text.empty();
}

void ZeigeGeschichte(const std::string& text) {
  NeuesBild();
  SetzeFont(Zweitschrift);
  MausAus();
  SchreibeTextBox(120, 105, 400, 300, text.c_str(), 0, -1);
  MausAn();
}

void Geschichtshinweis(int wg) {
  SetzeFarbe(0);
  SeitenText(3 * FontHoehe() + 360, 100, 440, WG(wg), 1);
}

}  // namespace

bool GibLagerhausZurueck(int spieler, int n) {
  LagerhausSatz& l = Lagerhaus[n];
  const int t = l.Stadt;
  if (t < 0 || t >= AnzahlStaedte) return false;
  SpielerSatz& p = Spieler[spieler];
  if (p.FreieGesLagerkapazitaet[t] < l.Nutzraum) return false;
  l.Vorbesitzer = l.Besitzer;
  p.FreieGesLagerkapazitaet[t] = p.FreieGesLagerkapazitaet[t] - l.Nutzraum;
  p.GesLagerkapazitaet[t] = p.GesLagerkapazitaet[t] - l.Nutzraum;
  l.Sperre = 0;
  l.Besitzer = Niemand;
  const int m = SucheManufaktur(spieler, t);
  if (p.GesLagerkapazitaet[t] <= 0 && m >= 0) {
    ManufakturSatz& mf = Manufaktur[m];
    mf.Besitzer = Niemand;
    mf.Knechte = 0;
    mf.Kasse = 0;
    mf.Produktivitaet = 0;
    mf.Geschlossen = 0;
  }
  return true;
}

void ZeigeLagerhausmarkt(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  Brushsatz* bilder = LoadBrush("lagzust.bru");
  SetzeFont(Hauptschrift);
  SetzeFarbe(0);
  const int f = FontHoehe();
  char text[200];
  std::snprintf(text, sizeof text, "%s %s %s", WG(31), Stadt[stadt].Name, WG(32));
  SeitenText(f + 48, 20, 600, text, 1);
  SichereBild();
  int angebote[2] = {-1, -1};
  int anzahl = 0;
  for (int n = 0; n < AnzahlLagerhaeuser && anzahl < 2; ++n) {
    const LagerhausSatz& l = Lagerhaus[n];
    if (l.Stadt == stadt && l.Besitzer == Niemand && l.Sperre == 1) angebote[anzahl++] = n;
  }
  int32_t preise[2] = {0, 0};
  for (int i = 0; i < anzahl; ++i) preise[i] = Lagerhauspreis(angebote[i]);
  int gezeigt = 0;
  Knopf zurueck = Seitenknopf(f + 360, WG(30));
  Knopf kaufen = Seitenknopf(f + 320, Texttabelle.Lauf.Kaufen);
  const auto zeige = [&] {
    if (anzahl > 0) ZeigeAngebot(bilder, angebote[gezeigt], preise[gezeigt], anzahl, gezeigt);
    zurueck.Hell = kaufen.Hell = false;
    ZeichneKnopf(zurueck);
    if (anzahl > 0) ZeichneKnopf(kaufen);
  };
  zeige();
  while (true) {
    ZeigeMauskoordinaten(0);
    ZeigeStatusLeiste();
    PruefeKnopf(zurueck, ZeichneKnopf);
    if (anzahl > 0) PruefeKnopf(kaufen, ZeichneKnopf);
    const int tasten = MausAbfrage();
    if ((tasten & 2) != 0) break;
    if (tasten != 1) continue;
    if (anzahl > 0 && UeberKnopf(kaufen)) {
      WarteMausLos();
      if (KaufeAngebot(stadt, angebote[gezeigt], preise[gezeigt])) break;
      NeuesBild();
      zeige();
      continue;
    }
    if (MausImRechteck(20, 360 - f, 600, 48) == 1) {
      VerkaufeLagerhaeuser(AktuellerSpieler, stadt);
      break;
    }
    const bool pfeil = gezeigt == 0 ? MausImRechteck(530, 280 - f, 40, f + 4) == 1 : MausImRechteck(70, 280 - f, 40, f + 4) == 1;
    if (anzahl == 2 && pfeil) {
      gezeigt = 1 - gezeigt;
      NeuesBild();
      zeige();
      WarteMausLos();
    }
  }
  WarteMausLos();
  FreeBrush(bilder);
}

void VerkaufeLagerhaeuser(int spieler, int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte || spieler < 0 || spieler >= AnzahlSpieler) return;
  AktualisiereLagerkapazitaet();
  WarteMausLos();
  Rueckgabeliste r;
  for (int n = 0; n < AnzahlLagerhaeuser; ++n) {
    const LagerhausSatz& l = Lagerhaus[n];
    if (l.Stadt == stadt && l.Besitzer == spieler && l.Sperre == 0) r.Lager.push_back(n);
  }
  if (r.Lager.empty()) {
    ZeigeMeldung(WG(69));
    return;
  }
  r.Lager.resize(std::min<size_t>(r.Lager.size(), Zeilen * Listenseiten));
  r.Gewaehlt.assign(r.Lager.size(), false);
  ZeichneListe(r);
  while (true) {
    ZeigeStatusLeiste();
    const int tasten = MausAbfrage();
    if ((tasten & 2) != 0) break;
    if (tasten != 1) continue;
    if (Auf(Listenzeile(Zeilen + 3), 20, 600)) {
      WarteMausLos();
      if (std::find(r.Gewaehlt.begin(), r.Gewaehlt.end(), true) != r.Gewaehlt.end()) MeldeAn(spieler, stadt, r);
      break;
    }
    for (int k = 0; k < Zeilen; ++k) {
      const size_t i = size_t(r.Seite * Zeilen + k);
      if (i < r.Lager.size() && Auf(Listenzeile(k), 60, 580)) r.Gewaehlt[i] = !r.Gewaehlt[i];
    }
    if (Auf(Listenzeile(Zeilen + 1), 70, 40) && r.Seite > 0) --r.Seite;
    if (Auf(Listenzeile(Zeilen + 1), 530, 40) && size_t((r.Seite + 1) * Zeilen) < r.Lager.size()) ++r.Seite;
    ZeichneListe(r);
    WarteMausLos();
  }
  WarteMausLos();
}

void ZeigeStadtinfo(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  const StadtSatz& s = Stadt[stadt];
  const auto& t = Texttabelle.Lauf;
  WarteMausLos();
  BildschirmAusHalten = 1;
  BildschirmAus();
  LadeSzene(OrtTafel);
  Brushsatz* bild = LoadBrush("KONFESBR.BRU");
  ZeichneAmOrt(bild, 0);
  SetzeFarbe(1);
  const int h = FontHoehe();
  char text[160];
  auto zeile = [](int y, int x, int breite, const char* inhalt, int ausrichtung) {
    SchreibeZeileUmrandet(y, x, breite, inhalt, ausrichtung, 1, 0);
  };
  std::snprintf(text, sizeof text, "%s : %s", t.Stadtname, s.Name);
  zeile(80, 20, 640, text, 1);
  const int wohlstand = WohlstandsText(s.Wohlstand);
  if (wohlstand != 0) zeile(80 + 2 * h, 20, 640, WG(wohlstand), 1);
  std::snprintf(text, sizeof text, "%s : %d", t.Einwohner, s.Einwohner);
  zeile(80 + 7 * h, 320, 300, text, 0);
  const char* land = stadt == Algier ? Landname[8] : (s.Land >= 0 && s.Land < AnzahlLaender ? Landname[s.Land] : "");
  std::snprintf(text, sizeof text, "%s : %s", t.Land, land);
  zeile(80 + 8 * h, 320, 300, text, 0);
  const std::pair<int, int> anteile[3] = {{214, 0}, {215, 2}, {216, 1}};
  for (int i = 0; i < 3; ++i) {
    std::snprintf(text, sizeof text, "%s : %d%% ", WG(anteile[i].first), s.Konfession[anteile[i].second]);
    zeile(80 + (13 + i) * h, 250, 370, text, 0);
  }
  BildschirmAusHalten = 0;
  BildschirmAn();
  while (MausAbfrage() == 0) ZeigeMauskoordinaten(0);
  WarteMausLos();
  FreeBrush(bild);
  LadeRathausSzene(stadt);
  SetzeFarbe(5);
}

void StadtBildDatei(int stadt, char* name, int kapazitaet) {
  static constexpr const char* dateien[AnzahlHaefen] = {
      "hamburbr.bru", "edinbubr.bru", "londonbr.bru", "antwerbr.bru", "lehavrbr.bru", "larochbr.bru",
      "bayonnbr.bru", "lacorubr.bru", "lissabbr.bru", "cadicebr.bru", "barcelbr.bru", "algierbr.bru"};
  std::snprintf(name, kapazitaet, "%s", stadt >= 0 && stadt < AnzahlHaefen ? dateien[stadt] : "");
}

void ZeichneNachrichtenBild(int32_t art) {
  static constexpr std::pair<int, const char*> bilder[] = {
      {2, "nabrand.bru"}, {3, "napluend.bru"}, {5, "nawinter.bru"}, {6, "nagetrei.bru"}, {7, "nawein.bru"},
      {8, "nahunger.bru"}, {9, "naratten.bru"}, {10, "napest.bru"}, {12, "nakerker.bru"}};
  for (auto [nummer, datei] : bilder) {
    if (nummer != art) continue;
    Brushsatz* bild = LoadBrush(datei);
    MausAus();
    ZeichneAmOrt(bild, 0);
    MausAn();
    FreeBrush(bild);
  }
}

void ZeigeChronikSeite() {
  const int stadt = AktuelleStadt;
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  LadeSzene(OrtPapier);
  WarteMausLos();
  SetzeFont(Hauptschrift);
  Seitenkopf(WG(55));
  Font* schrift = HoleFont();
  SetzeFont(Zweitschrift);
  Brushsatz* stadtbild = nullptr;
  int e = 0;
  ZeigeEintrag(stadt, e, stadtbild);
  while (true) {
    ZeigeStatusLeiste();
    const int tasten = MausAbfrage();
    if ((tasten & 2) != 0) break;
    if (tasten != 1) continue;
    int neu = e;
    if (MausUeber(Vorpfeil) && e < 5 && !Chroniktext(Stadt[stadt].Chronik[e + 1]).empty()) neu = e + 1;
    if (MausUeber(Zurueckpfeil) && e > 0) neu = e - 1;
    if (neu != e) {
      e = neu;
      NeuesBild();
      ZeigeEintrag(stadt, e, stadtbild);
    }
    WarteMausLos();
  }
  WarteMausLos();
  SetzeFont(schrift);
  FreeBrush(stadtbild);
}

void ZeigeJahresgeschichte() {
  WarteMausLos();
  LadeSzene(OrtPapier);
  SetzeFont(Hauptschrift);
  char titel[120];
  std::snprintf(titel, sizeof titel, "%s %d", WG(134), SpielDatum.Jahr);
  Seitenkopf(titel);
  std::string text;
  int seite = 1;
  if (Geschichtsseite(1, text)) ZeigeGeschichte(text);
  while (true) {
    const int tasten = MausAbfrage();
    if ((tasten & 2) != 0) break;
    if (tasten != 1) continue;
    if (MausUeber(Vorpfeil) && seite < 10) {
      WarteMausLos();
      if (Geschichtsseite(seite + 1, text)) {
        ZeigeGeschichte(text);
        ++seite;
      } else {
        Geschichtshinweis(135);
      }
    } else if (MausUeber(Zurueckpfeil) && seite > 1) {
      WarteMausLos();
      if (Geschichtsseite(seite - 1, text)) {
        ZeigeGeschichte(text);
        if (--seite == 1) Geschichtshinweis(136);
      }
    }
  }
  WarteMausLos();
  SetzeFont(Hauptschrift);
}
