#include "town/panels/werftneubau.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/graphics/widgets.h"
#include "engine/platform/maus.h"
#include "welt/rechnen.h"
#include "regeln/schiffe.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/menuezeilen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/seitenschrift.h"
#include "town/panels/werftpanel.h"
#include "oberflaeche/werftmeldungen.h"

namespace {

constexpr int Bestellreihenfolge[AnzahlSchiffstypen] = {1, 2, 3, 4, 5, 6, 0};
constexpr int Wertspalte = WerftLinks + 144;

int Reihenplatz(int typ) {
  for (int i = 0; i < AnzahlSchiffstypen; ++i) {
    if (Bestellreihenfolge[i] == typ) return i;
  }
  return -1;
}

void Label(int zeile, int breite, const char* format, const char* text) {
  char zeilentext[120];
  std::snprintf(zeilentext, sizeof zeilentext, format, text);
  SchreibeWerftZeile(WerftZeile(zeile), WerftLinks, breite, zeilentext);
}

void Wert(int zeile, int x, int breite, int32_t wert, const char* einheit) {
  char text[80];
  std::snprintf(text, sizeof text, "%d %s", wert, einheit);
  SchreibeWerftZeile(WerftZeile(zeile), x, breite, text);
}

void Geschwindigkeit(int zeile, int breite, int typ) {
  char text[80];
  std::snprintf(text, sizeof text, "%2.1f %s", Schiffstyp[typ].Geschwindigkeit / 10.0, Texttabelle.Lauf.Knoten);
  SchreibeWerftZeile(WerftZeile(zeile), Wertspalte, breite, text);
}

void Geldzeile(int spieler) {
  Wert(1, WerftLinks + 180, 180, Spieler[spieler].Geld, Texttabelle.Lauf.Pfund);
}

// The new build in one pass: the order question and its checks.
void Bestelle(int stadt, int spieler, int typ) {
  SetzeHauptschrift(0);
  uint8_t antwort = 0;
  if (FrageJaNeinWert(Texttabelle.Lauf.Bestellung, &antwort) != 1) return;
  const int r = PruefeBaubedingungen(stadt, spieler, typ);
  if (r == 1) {
    ErteileBauauftrag(spieler, stadt, typ);
    SetzeHauptschrift(0);
    Geldzeile(spieler);
    WarteAufNeubau(spieler, stadt);
  } else {
    ZeigeNeubauPanel(spieler, stadt, typ);
  }
}

}  // namespace

bool BautTyp(int stadt, int typ, int32_t jahr) {
  if (stadt < 0 || stadt >= AnzahlStaedte || !IstSchiffstyp(typ)) return false;
  const int32_t ab = Typbaujahre[stadt][typ];
  return ab != 0 && ab <= jahr;
}

int NaechsterBautyp(int stadt, int nach, int32_t jahr) {
  const int start = nach < 0 ? -1 : Reihenplatz(nach);
  for (int i = 1; i <= AnzahlSchiffstypen; ++i) {
    const int typ = Bestellreihenfolge[(start + i + AnzahlSchiffstypen) % AnzahlSchiffstypen];
    if (BautTyp(stadt, typ, jahr)) return typ;
  }
  return -1;
}

void WarteAufNeubau(int spieler, int stadt) {
  if (!IstSpieler(spieler) || !IstStadt(stadt)) return;
  SpielerSatz& s = Spieler[spieler];
  if (s.AktiveSchiffe > 0) return;
  for (const SchiffsbauplatzSatz& platz : Schiffsbauplatz[stadt]) {
    if (platz.Besitzer == spieler && platz.Bauzeit > s.Reedezeit[stadt] && PruefeWerftdock(spieler, stadt) == 0) {
      s.Reedezeit[stadt] = platz.Bauzeit;
    }
  }
}

void ZeigeNeubauPanel(int spieler, int stadt, int typ) {
  if (!IstSpieler(spieler) || !IstStadt(stadt) || !IstSchiffstyp(typ)) return;
  const auto& t = Texttabelle.Lauf;
  SetzeHauptschrift(0);
  MausAus();
  ZeigeBild(0);
  MausAn();
  constexpr int B = 180;
  Label(1, B, "%s:", WG(12));
  Label(2, B, "%s", Schiffstypname[typ]);
  Label(3, B, "%s:", t.Kapazitaet);
  Label(4, B, "%s:", t.Geschwindigkeit);
  Label(5, B, "%s:", t.Bauzeit);
  Label(6, B, "%s:", t.Preis);
  Label(7, B, "%s:", t.Besatzung);
  Geldzeile(spieler);
  Wert(3, Wertspalte, B, TonnageImJahr(typ) / 1000, t.Tonnen);
  Geschwindigkeit(4, B, typ);
  Wert(5, Wertspalte, B, BerechneBauzeit(stadt, typ), t.Tage);
  Wert(6, Wertspalte, B, SchiffsbauPreis(stadt, typ), t.Pfund);
  Wert(7, Wertspalte, B, Schiffstyp[typ].Mindestmannschaft, t.Matrosen);
  SetzeHauptschrift(5);
  ZeichneWerftSchiff(typ);
}

void ZeigeBestellung(int stadt) {
  const int spieler = AktuellerSpieler;
  SetzeHauptschrift(0);
  int typ = NaechsterBautyp(stadt, -1, SpielDatum.Jahr);
  // A yard that builds nothing this year has nothing to show.
  if (typ < 0) return;
  ZeigeNeubauPanel(spieler, stadt, typ);
  Werfttipp tipp;
  bool rechts = false;
  while (!rechts) {
    const int tasten = MausAbfrage();
    if (WerftKnopf(Werftschiffsknopf, tasten)) {
      WarteMausLos();
      const int neu = NaechsterBautyp(stadt, typ, SpielDatum.Jahr);
      if (neu != typ && neu >= 0) {
        typ = neu;
        LoescheWerfttipp(tipp);
        ZeigeNeubauPanel(spieler, stadt, typ);
      }
    }
    PruefeWerfttipp(tipp, Texttabelle.Lauf.FASS[0]);
    if (WerftKnopf(Werftauftragsknopf, tasten)) {
      LoescheWerfttipp(tipp);
      WarteMausLos();
      Bestelle(stadt, spieler, typ);
      WarteMausLos();
    }
    rechts = (tasten & 2) != 0;
    ZeigeStatusLeiste();
  }
  WarteMausLos();
  SetzeHauptschrift(5);
}

void ZeigeSchiffsrechnung(int stadt, int spieler, int k) {
  if (!IstStadt(stadt) || !IstSpieler(spieler) || k < 0 || k >= BauplaetzeJeStadt) return;
  SchiffsbauplatzSatz& platz = Schiffsbauplatz[stadt][k];
  if (!IstSchiffstyp(platz.Typ)) return;
  if (Spieler[spieler].Geld < platz.Restschuld) {
    ZeigeWerftMeldungWG0010();
    return;
  }
  const auto& t = Texttabelle.Lauf;
  LadeSzene(OrtWerftpanel);
  SetzeHauptschrift(0);
  constexpr int B = 160;
  Label(1, B, "%s:", t.Schiffsrechnung);
  Label(2, B, "%s:", t.Kapazitaet);
  Label(3, B, "%s:", t.Geschwindigkeit);
  Label(4, B, "%s:", t.Restschuld);
  const int typ = platz.Typ;
  Wert(2, Wertspalte, B, platz.Tonnage / 1000, t.Tonnen);
  Geschwindigkeit(3, B, typ);
  Wert(4, Wertspalte, B, platz.Restschuld, t.Pfund);
  char text[120];
  std::snprintf(text, sizeof text, "%s %s", t.Schiffstyp, Schiffstypname[typ]);
  SchreibeWerftZeile(WerftZeile(5), WerftLinks, 320, text);
  Label(6, 320, "%s:", t.Schiffsname);
  WarteMausLos();
  const char* name = EingabeZeileXY(Wertspalte, WerftZeile(6), 150, 20, 1, 0);
  SetzeText(platz.Name, sizeof platz.Name, name != nullptr ? name : "");
  int leer = -1;
  for (int s = AnzahlSchiffsplaetze - 1; s >= 0; --s) {
    if (Spieler[spieler].Schiffe[s].Typ == KeinSchiff) leer = s;
  }
  UebernehmeNeubau(spieler, stadt, k);
  // Departs: the new ship bears the typed name, as the hand-over gives it only "a name" and a made-up one would drop the name the bill asked for.
  if (leer >= 0 && Spieler[spieler].Schiffe[leer].Typ != KeinSchiff && name != nullptr && name[0] != '\0') {
    SetzeText(Spieler[spieler].Schiffe[leer].Name, sizeof Spieler[spieler].Schiffe[leer].Name, name);
  }
  WarteAufNeuenKlick();
  SetzeHauptschrift(5);
}
