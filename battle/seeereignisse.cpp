#include "battle/seeereignisse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/schlachtstart.h"
#include "battle/uebergabe.h"
#include "welt/kampfberichte.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "regeln/buchhaltung.h"
#include "regeln/handel.h"
#include "oberflaeche/klang.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"

namespace {

constexpr int ChronikPiraten = 11;

// What becomes of a player whose fleet was lost in a fight.
enum class Verlustfolge { NachLondon, NurHafen };

SpielerSatz& Sp(int p) { return Spieler[p]; }

void Kajuetenbild() { LadeKajueteSzene(OrtKajuetenbild, OffeneSee); }

void Schiffsbild() { LadeSzene(OrtSchiffAufSee); }

void WarteAufMausknopf() {
  while (MausAbfrage() == 0) {
  }
}

void BringeNachLondon(int p) {
  Sp(p).Zustand = 0;
  Sp(p).Reisetage = 4;
  Sp(p).Ziel = London;
}

void ZieheStaerken() {
  SchlachtVorgaben.Staerke1 = Zufall(100);
  SchlachtVorgaben.Staerke2 = Zufall(100);
}

void SetzeBericht(int art, int stadt, int land) {
  SchlachtVorgaben.Berichtsart = art;
  SchlachtVorgaben.Berichtsstadt = stadt;
  SchlachtVorgaben.Berichtsland = land;
}

// The enemy at sea of the pirates and the final battle: no land, the open
// sea, reported as an attack from the pirate nest.
void PiratenVorgaben(int32_t anzahl) {
  SchlachtVorgaben.Feindanzahl = anzahl;
  ZieheStaerken();
  SchlachtVorgaben.Feindland = 0;
  SchlachtVorgaben.Karte = KarteOffeneSee;
  SetzeBericht(1, Piratennest, 0);
}

void Grundzustand() {
  SetzeFont(Grundschrift);
  SetzeFarbe(5);
}

// A caption for "see.anm", shown as its subtitle.
char Untertitel[300];

void SpieleSeeAnimation() {
  Animationstext = Untertitel;
  SpieleAnimation("see.anm");
  Animationstext = nullptr;
}

// Event battle steps 2 and 3: the fleet into the table, the screen cleared
// for the battle and its music.
void GefechtVorbereiten(int p) {
  UebertrageFlotte(p);
  Klang.StoppeKlaenge();
  SchmuAus();
  SetzeText(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, " ");
  SetzeFont(Kleinschrift);
  Klang.StarteMusik("schlacht.mid");
}

// Steps 4 to 6: the battle, the town music again, and the fleet written back
// (under p's own mouse cursor again for a pirate attack; the battle leaves
// the default one).
void GefechtAustragen(int p, bool spielerzeiger = false) {
  StarteSeeschlacht();
  Klang.StarteStadtmusik();
  SetzeText(AktuellerSzenenklang, sizeof AktuellerSzenenklang, "...");
  SetzeText(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "...");
  if (spielerzeiger) SetzeSpielerMauszeiger(p);
  UebernehmeSchlachtErgebnis(p);
}

// Step 7: the report, and the consequence of a lost fleet.
void GefechtBerichten(int p, Verlustfolge folge) {
  if (Sp(p).AktiveSchiffe <= 0) {
    SchreibeKampfbericht(p);
    if (folge == Verlustfolge::NachLondon) {
      BringeNachLondon(p);
    } else {
      Sp(p).Zustand = 0;
    }
    return;
  }
  Grundzustand();
  Kajuetenbild();
  SchreibeKampfbericht(p);
}

// Steps 2 to 8.
void Seegefecht(int p, Verlustfolge folge, bool spielerzeiger = false) {
  GefechtVorbereiten(p);
  GefechtAustragen(p, spielerzeiger);
  GefechtBerichten(p, folge);
  Grundzustand();
  MausAus();
}

const char* Himmelsrichtung(int r) {
  const auto& t = Texttabelle.Lauf;
  const char* namen[8] = {t.Nord, t.Nordwest, t.West, t.Suedwest, t.Sued, t.Suedost, t.Ost, t.Nordost};
  return namen[r];
}

void ZeileUmrandet(int x, int y0, int n, const char* text) {
  SchreibeZeileUmrandet(y0 + n * FontHoehe(), x, 640 - x, text, 0, 0, 0);
}

// "sicht1.piz", cleared of what was drawn over it, with a brush of the
// spyglass at its stored place.
void ZeigeFernrohrbild(const char* brushdatei) {
  AnzeigeVomAufrufer = 1;
  BildschirmAus();
  LadeSzeneDatei("sicht1.piz");
  ZeigeBild(0);
  Brushsatz* satz = LoadBrush(brushdatei);
  DrawBrush(satz, 0, 32767, 32767);
  FreeBrush(satz);
  BildschirmAn();
  AnzeigeVomAufrufer = 0;
  SetzeFarbe(1);
}

// The far view shows one, two or three ships and more.
const char* Fernbrush() {
  const char* namen[3] = {"guck1fer.bru", "guck2fer.bru", "guck3fer.bru"};
  return namen[std::clamp(SchlachtVorgaben.Feindanzahl, 1, 3) - 1];
}

bool Frage(const char* text) {
  uint8_t antwort = 0;
  FrageJaNein(text, &antwort);
  return antwort == 1;
}

void Fernsicht(int p, int richtung) {
  char zeile[200];
  ZeigeFernrohrbild(Fernbrush());
  std::snprintf(zeile, sizeof zeile, "- %s -", Sp(p).Name);
  ZeileUmrandet(300, 50, 0, zeile);
  std::snprintf(zeile, sizeof zeile, "%s : ", WG(96));
  ZeileUmrandet(300, 50, 3, zeile);
  const auto& t = Texttabelle.Lauf;
  std::snprintf(zeile, sizeof zeile, " %s %d %s", t.Captain, SchlachtVorgaben.Feindanzahl, t.Schiffe);
  ZeileUmrandet(300, 50, 4, zeile);
  std::snprintf(zeile, sizeof zeile, " %s : %s", t.Kurs, Himmelsrichtung(richtung));
  ZeileUmrandet(300, 50, 6, zeile);
}

void Nahsicht(int p, int richtung) {
  char zeile[200];
  ZeigeFernrohrbild(SchlachtVorgaben.Feindanzahl >= 2 ? "guck2nah.bru" : "guck1nah.bru");
  std::snprintf(zeile, sizeof zeile, "- %s -", Sp(p).Name);
  ZeileUmrandet(100, 30, 0, zeile);
  std::snprintf(zeile, sizeof zeile, "%s : ", WG(96));
  ZeileUmrandet(100, 30, 2, zeile);
  const auto& t = Texttabelle.Lauf;
  std::snprintf(zeile, sizeof zeile, " %d %s %s.", SchlachtVorgaben.Feindanzahl, t.Schiffe, t.Captain);
  ZeileUmrandet(100, 30, 4, zeile);
  std::snprintf(zeile, sizeof zeile, " %s %s", WG(97), Landname[SchlachtVorgaben.Feindland]);
  ZeileUmrandet(100, 30, 5, zeile);
  std::snprintf(zeile, sizeof zeile, " %s : %s", t.Kurs, Himmelsrichtung(richtung));
  ZeileUmrandet(100, 30, 7, zeile);
}

// The attack on the ships off town t from the cabin; true while the fleet
// survives.
bool GreifeStadtAn(int p, int t) {
  SpielerSatz& s = Sp(p);
  s.Fahrtzaehler = -1;
  const int32_t land = Stadt[t].Land;
  SchlachtVorgaben.Feindanzahl = Zufall(3) + 1;
  SchlachtVorgaben.Karte = t;
  SchlachtVorgaben.Feindland = land;
  SetzeBericht(0, t, land);
  GefechtVorbereiten(p);
  BildschirmAus();
  FuelleRechteck(0, 0, 640, 480, 0);
  BildschirmAn();
  std::snprintf(Untertitel, sizeof Untertitel, "00:00:00_255,255,255_-  %s  -_%s__", s.Name, WG(222));
  SpieleSeeAnimation();
  GefechtAustragen(p);
  BeschlagnahmeBesitz(land, p);
  Grundzustand();
  if (s.AktiveSchiffe > 0) {
    Kajuetenbild();
    SchreibeKampfbericht(p);
    return true;
  }
  WarteMausLos();
  if (Zufall(100) < 50) {
    Schiffsbild();
    SchreibeKampfbericht(p);
    s.Zustand = 0;
    return false;
  }
  s.Reisetage = 0;
  s.Zustand = 0;
  s.Mannschaftsfrist = 0;
  Stadt[t].AnsehenStadt[p] = -(700 + Zufall(150));
  Schiffsbild();
  SchreibeKampfbericht(p);
  return false;
}

void LaufeEin(int p) {
  if (QuestZustand.Animationsschalter != 1) return;
  const SpielerSatz& s = Sp(p);
  const char* stadt = IstStadt(s.Ziel) ? Stadt[s.Ziel].Name : "";
  std::snprintf(Untertitel, sizeof Untertitel, "00:00:00_255,255,255_-  %s  -_%s %s__", s.Name,
                Texttabelle.Lauf.Kurs, stadt);
  SpieleSeeAnimation();
}

int Kampfbuchspieler(int p) { return IstMensch(p) ? p : -1; }

const char* Gegnertext() {
  const SchlachtVorgabenSatz& v = SchlachtVorgaben;
  if (v.Berichtsart == 0) return IstStadt(v.Berichtsstadt) ? Stadt[v.Berichtsstadt].Name : " ";
  return v.Berichtsland >= 0 && v.Berichtsland < AnzahlLaender ? Landname[v.Berichtsland] : " ";
}

const char* Niederlagentext(int p) {
  switch (SchlachtAusgang.Zweitausgang) {
    case -1:
      return WG(Sp(p).AktiveSchiffe > 0 ? 160 : 161);
    case 0:
    case 1:
      return WG(162);
    case 2:
      return WG(130);
    default:
      return WG(163);
  }
}

}  // namespace

int WaehleFuehrendenSpieler() {
  int beste = -1;
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (Spieler[p].Spielerart != 0) continue;
    if (beste < 0 || Spieler[p].Landespunkte[1] > Spieler[beste].Landespunkte[1]) beste = p;
  }
  return beste < 0 ? 0 : beste;
}

int32_t Piratenschiffe(int32_t jahr) {
  if (jahr <= 1560) return 0;
  if (jahr <= 1573) return 1;
  if (jahr <= 1578) return Zufall(2) + 1;
  if (jahr <= 1582) return Zufall(3) + 1;
  if (jahr == 1583) return Zufall(2) + 2;
  return Zufall(3) + 2;
}

Kampfbericht ErstelleKampfbericht(int p) {
  Kampfbericht b{};
  const int art = std::clamp(SchlachtVorgaben.Berichtsart, 0, 2);
  const char* logtext = WG(156);
  b.Meldung = WG(156);
  if (SchlachtAusgang.Ausgang == 1 || SchlachtAusgang.Ausgang == 2) {
    b.Meldung = WG(157);
    logtext = WG(158);
  } else if (SchlachtAusgang.Ausgang == 3) {
    b.Meldung = Niederlagentext(p);
    logtext = WG(159);
  }
  std::snprintf(b.Zeile, sizeof b.Zeile, "%2d.%2d. %d  %s  %s %s", SpielDatum.Tag, SpielDatum.Monat + 1,
                SpielDatum.Jahr, WG(153 + art), Gegnertext(), logtext);
  return b;
}

void TrageKampfbuchEin(int p, const char* zeile) {
  const int q = Kampfbuchspieler(p);
  if (q < 0) return;
  for (int i = Kampfberichtszeilen - 1; i > 0; --i) {
    std::memcpy(Kampfbuch[q][i], Kampfbuch[q][i - 1], sizeof Kampfbuch[q][i]);
  }
  SetzeText(Kampfbuch[q][0], sizeof Kampfbuch[q][0], zeile);
}

void SchreibeKampfbericht(int p) {
  const Kampfbericht b = ErstelleKampfbericht(p);
  ZeigeMeldung(b.Meldung);
  TrageKampfbuchEin(p, b.Zeile);
}

void ZeigeFernrohrMeldung(const char* titel, const char* sprecher, const char* meldung) {
  char zeile[200];
  ZeigeFernrohrbild(Fernbrush());
  std::snprintf(zeile, sizeof zeile, "- %s -", titel);
  ZeileUmrandet(300, 50, 0, zeile);
  std::snprintf(zeile, sizeof zeile, "%s : ", sprecher);
  ZeileUmrandet(300, 50, 3, zeile);
  ZeileUmrandet(300, 50, 4, meldung);
  MausAn();
  WarteAufMausknopf();
}

void Seereise(int ziel, int p) {
  SpielerSatz& s = Sp(p);
  AktuellerSpieler = static_cast<int8_t>(p);
  s.Ort = static_cast<int8_t>(ziel);
  int8_t t = static_cast<int8_t>(ziel);
  for (;;) {
    Kajuetenbild();
    MausAn();
    const int8_t vorher = t;
    Angriffswahl = 0;
    uint8_t geladen = 0;
    Ortshaken.ZeigeKajuete(&t, &geladen);
    // Departs: a game loaded in the cabin's options ends the cabin's loop, as going on would act on the loaded world with this voyage's town.
    if (geladen == 1) break;
    if (t != vorher) {
      int32_t tage = 0;
      Reisedauer(t, vorher, LangsamstesSchiff(p), tage);
      s.Fahrtzaehler = -1;
      s.Reisetage = tage;
      s.Ort = vorher;
      s.Ziel = t;
      break;
    }
    // Departs: an attack on a destination outside the town table is passed over, as the battle would read its land past the table.
    if (Angriffswahl == 1 && IstStadt(t)) {
      if (GreifeStadtAn(p, t)) continue;
      break;
    }
    if (Angriffswahl == 2) {
      LaufeEin(p);
      break;
    }
    if (s.Reisetage > 1) break;
  }
  MausAus();
}

int FernrohrVorgaben() {
  SchlachtVorgaben.Feindanzahl = Zufall(3) + 1;
  ZieheStaerken();
  // Departs: the land and the direction are drawn below their counts, as Zufall(n)'s rare n would index past their tables.
  SchlachtVorgaben.Feindland = ZufallUnter(AnzahlLaender);
  const int richtung = ZufallUnter(8);
  SchlachtVorgaben.Karte = KarteOffeneSee;
  return richtung;
}

void Fernrohrsicht(int p) {
  const int richtung = FernrohrVorgaben();
  Fernsicht(p, richtung);
  MausAn();
  WarteAufMausknopf();
  if (!Frage(WG(100))) return;
  std::snprintf(Untertitel, sizeof Untertitel, "00:00:00_255,255,255_  _%s__", WG(99));
  SpieleSeeAnimation();
  Nahsicht(p, richtung);
  WarteAufMausknopf();
  if (!Frage(WG(76))) return;
  SetzeBericht(2, 0, SchlachtVorgaben.Feindland);
  Seegefecht(p, Verlustfolge::NurHafen);
}

bool AngriffsVorgaben(int p) {
  const SpielerSatz& s = Sp(p);
  const int o = s.Ort;
  // Departs: an origin outside the town table brings no attack, as its map and land would be read past the table.
  if (s.Fahrtzaehler <= 30 || Zufall(100) >= 20 || !IstStadt(o)) return false;
  SchlachtVorgaben.Feindanzahl = std::min(s.AktiveSchiffe + 1, HoechsteFeindanzahl);
  ZieheStaerken();
  SchlachtVorgaben.Karte = o;
  SchlachtVorgaben.Feindland = Stadt[o].Land;
  SetzeBericht(1, o, Stadt[o].Land);
  return true;
}

void AngriffAufSee(int p) {
  if (!AngriffsVorgaben(p)) return;
  const SpielerSatz& s = Sp(p);
  const int o = s.Ort;
  char text[300];
  std::snprintf(text, sizeof text, "%s %s : %s : %s", Texttabelle.Lauf.Spieler, s.Name, WG(164), Stadt[o].Name);
  ZeigeMeldung(text);
  Seegefecht(p, Verlustfolge::NachLondon);
  Schiffsbild();
}

void PiratenAngriff(int p) {
  const SpielerSatz& s = Sp(p);
  if (QuestZustand.Status != 0 || QuestZustand.Fortsetzen != 0 || s.AktiveSchiffe <= 1 ||
      SpielDatum.Jahr < 1560 || Zufall(365) >= 8) {
    return;
  }
  FuegeChronikHinzu(WG(318), ChronikPiraten, Zufall(11));
  const int32_t anzahl = Piratenschiffe(SpielDatum.Jahr);
  if (anzahl == 0) {
    ZeigeFernrohrMeldung(s.Name, WG(321), WG(322));
  } else {
    PiratenVorgaben(anzahl);
    SetzeSpielerMauszeiger(p);
    ZeigeFernrohrMeldung(s.Name, WG(321), WG(323));
    Seegefecht(p, Verlustfolge::NachLondon, true);
  }
  Grundzustand();
  MausAus();
  Schiffsbild();
  SetzeSpielerMauszeiger(Niemand);
}

void Endschlacht() {
  const int p = WaehleFuehrendenSpieler();
  PiratenVorgaben(HoechsteFeindanzahl);
  SetzeSpielerMauszeiger(p);
  GefechtVorbereiten(p);
  GefechtAustragen(p);
  LadeSzeneDatei("black.piz");
  SchmuAus();
  GefechtBerichten(p, Verlustfolge::NachLondon);
  LadeSzeneDatei("black.piz");
  SchmuAus();
  Grundzustand();
  MausAus();
  SetzeSpielerMauszeiger(Niemand);
}

Mannschaftsschnitt SchneideMannschaft(int p) {
  SpielerSatz& s = Sp(p);
  int64_t noetig = 0;
  int64_t anBord = 0;
  for (const SchiffsDaten& schiff : s.Schiffe) {
    if (!Nutzbar(schiff)) continue;
    noetig += Schiffstyp[schiff.Typ].Mindestmannschaft;
    anBord += schiff.Matrosen;
  }
  const bool amMinimum = anBord == noetig;
  // Departs: sailors are taken only from ships above their own minimum, as taking from every ship in turn drives a small crew below its minimum and below 0.
  while (anBord > noetig) {
    for (SchiffsDaten& schiff : s.Schiffe) {
      if (anBord > noetig && Nutzbar(schiff) && schiff.Matrosen > Schiffstyp[schiff.Typ].Mindestmannschaft) {
        schiff.Matrosen = schiff.Matrosen - 1;
        --anBord;
      }
    }
  }
  const int32_t hoechstens = std::max(s.AktiveSchiffe - 1, 0);
  // Departs: the captains are judged before the cut, a choice left open, so that each of the four closing texts can be reached.
  const bool kapitaene = s.Kapitaene > hoechstens;
  s.Kapitaene = std::min(+s.Kapitaene, hoechstens);
  if (amMinimum) return {kapitaene ? 300 : 301, 2};
  return {kapitaene ? 302 : 303, kapitaene ? 2 : 3};
}

void Meuterei(int p) {
  SpielerSatz& s = Sp(p);
  for (SchiffsDaten& schiff : s.Schiffe) {
    if (!Nutzbar(schiff)) continue;
    // Departs: the lost ship's tonnage, distance, sails and hull, flags and name go too, which the rule leaves, as a slot left half-full is corrupted data in the save and hands distance and name to a ship bought into it.
    LeereSchiffsplatz(schiff);
    s.AktiveSchiffe = static_cast<int8_t>(s.AktiveSchiffe - 1);
  }
  for (int g = 0; g < AnzahlWaren; ++g) s.Ladung[g] = 0;
  s.Gkap = s.GRaum = s.FKap = s.FRaum = 0;
  BringeNachLondon(p);
  if (p == QuestZustand.Questspieler && QuestZustand.Fortsetzen == 1) {
    QuestZustand.Fortsetzen = 0;
    QuestZustand.Status = 0;
  }
}

void MatrosenEreignis(int p) {
  WarteMausLos();
  Kajuetenbild();
  ZeigeMeldung(WG(165));
  if (Zufall(100) < 50) {
    ZeigeMeldung(WG(166));
    if (Frage(WG(167))) {
      const Mannschaftsschnitt schnitt = SchneideMannschaft(p);
      char text[300];
      std::snprintf(text, sizeof text, "%s: %s", Sp(p).Name, WG(schnitt.Text));
      ZeigeMeldung(text);
      Sp(p).Mannschaftsfrist = Begrenzt(static_cast<int64_t>(Sp(p).Mannschaftsfrist) * schnitt.Faktor);
    }
  } else {
    ZeigeMeldung(WG(168));
    Meuterei(p);
  }
  BerechneLadung(p);
  WarteMausLos();
  Schiffsbild();
  MausAus();
}
