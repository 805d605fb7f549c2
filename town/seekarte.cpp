/*
 * Lets the player pick a town on a full-screen chart and hands it back through the byte given to
 * Seekarte. OeffneKarte loads the scene, draws the labels and puts the pointer on the entry town;
 * a loop then lights the label under the mouse and takes a click on it as the choice.
 * Kartenzustand carries the copied names, the lit flags and the entry town through these steps.
 * The areas in KartenKlickflaechen are shared, so the pirate nest's entry is switched on for one
 * call and off again at its end.
 */
#include "town/seekarte.h"

#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "oberflaeche/datum.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/klickflaechen.h"
#include "regeln/matrosen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/tastenkuerzel.h"

void KartenLabelPosition(int stadt, int textbreite, int fonthoehe, bool hervorgehoben, int* x,
                         int* y) {
  // The label starts 10 pixels right of the marker's area; just a highlighted one is pushed back
  // in. An area ending at 600 with a text 80 wide gives 610, which would reach 690, so x becomes
  // 550.
  const Klickflaeche& f = KartenKlickflaechen[stadt];
  *y = f.Y + fonthoehe;
  *x = f.X + f.Breite + 10;
  if (!hervorgehoben) return;
  if (*x < 10) *x = 10;
  if (*x + textbreite > 640) *x = 640 - 10 - textbreite;
}

bool FragtAngriff(int spieler, int gewaehlt, int ziel) {
  const SpielerSatz& p = Spieler[spieler];
  return (p.Zustand == 1 || p.Zustand == 2) && p.Reisetage == 1 && gewaehlt == ziel;
}

namespace {

constexpr int Staedte = 13;
constexpr int FarbeSchatten = 0, FarbeZiel = 5, FarbeStadt = 1, FarbeHell = 2;

struct Kartenzustand {
  char Namen[Staedte][40] = {};
  // At most one entry is 1, and EinerHell is true exactly while one is; PruefeLabels must change
  // both together, or no further label could light up.
  int8_t Hell[Staedte] = {};
  bool EinerHell = false;
  int Ziel = -1;  // the town of the entry byte
};

void SchreibeLabel(const Kartenzustand& k, int stadt, bool hell) {
  const char* name = k.Namen[stadt];
  const int breite = TextBreite(name);
  int x = 0, y = 0;
  KartenLabelPosition(stadt, breite, FontHoehe(), hell, &x, &y);
  SetzeFarbe(FarbeSchatten);
  SchreibeZeile(y - 1, x - 1, breite + 2, name, 0, 1);
  SetzeFarbe(hell ? FarbeHell : (stadt == k.Ziel ? FarbeZiel : FarbeStadt));
  SchreibeZeile(y, x, breite + 2, name, 0, 0);
}

bool AufMarke(int stadt) {
  const Klickflaeche& f = KartenKlickflaechen[stadt];
  return f.Aktiv == 1 && MausUeber(f);
}

void PruefeLabels(Kartenzustand& k) {
  for (int stadt = 0; stadt < Staedte; ++stadt) {
    const bool drauf = AufMarke(stadt);
    // A label is redrawn just when its state changes. If the pointer jumps from town 5 to town 3
    // between two passes, town 3 is tested while EinerHell still holds, town 5 is then dimmed, and
    // town 3 lights up in the next pass.
    if (drauf && k.Hell[stadt] == 0 && !k.EinerHell) {
      MausAus();
      SchreibeLabel(k, stadt, true);
      MausAn();
      k.Hell[stadt] = 1;
      k.EinerHell = true;
    } else if (!drauf && k.Hell[stadt] == 1) {
      MausAus();
      SchreibeLabel(k, stadt, false);
      MausAn();
      k.Hell[stadt] = 0;
      k.EinerHell = false;
    }
  }
}

// The town whose highlighted label was clicked, or -1.
int GewaehlteStadt(const Kartenzustand& k, int tasten) {
  // With 3, both buttons, no town is picked, yet the loop's test of bit 2 still closes the chart.
  if (tasten != 1) return -1;
  for (int stadt = 0; stadt < Staedte; ++stadt) {
    if (k.Hell[stadt] == 1) return stadt;
  }
  return -1;
}

void FrageAngriff() {
  uint8_t antwort = 3;
  FrageAuswahl(WG(74), Texttabelle.Lauf.Angreifen, Texttabelle.Lauf.Einlaufen, &antwort);
  if (antwort == 1) Angriffswahl = 1;
  if (antwort == 0) Angriffswahl = 2;
}

void OeffneKarte(Kartenzustand& k, Brushsatz* nest) {
  BildschirmAusHalten = 1;
  BildschirmAus();
  LadeSzene(OrtKarte);
  SetzeFont(Grundschrift);
  ZeigeDatum();
  SetzeFont(Hauptschrift);
  WarteMausLos();
  if (nest != nullptr) {
    ZeichneAmOrt(nest, 0);
    SichereBild();
  }
  MausAus();
  for (int stadt = 0; stadt < Staedte; ++stadt) {
    if (KartenKlickflaechen[stadt].Aktiv == 1) SchreibeLabel(k, stadt, false);
  }
  MausAn();
  BildschirmAn();
  BildschirmAusHalten = 0;
  if (k.Ziel >= 0) {
    const Klickflaeche& f = KartenKlickflaechen[k.Ziel];
    SetzeMaus(f.X + f.Breite / 2, f.Y + f.Hoehe / 2);
  }
}

}  // namespace

void Seekarte(int8_t* stadt) {
  const int spieler = AktuellerSpieler;
  Kartenzustand k;
  // A byte outside 0-12 becomes -1: no label gets the target colour, the pointer is not moved and
  // FragtAngriff cannot match a clicked town.
  k.Ziel = *stadt >= 0 && *stadt < Staedte ? *stadt : -1;
  WarteMausLos();
  for (int t = 0; t < Staedte; ++t) std::snprintf(k.Namen[t], sizeof k.Namen[t], "%s", Stadt[t].Name);
  Brushsatz* nest = nullptr;
  if (Spieler[spieler].Zustand == 2) {
    KartenKlickflaechen[Piratennest].Aktiv = 1;
    nest = LoadBrush("kartebru.bru");
  }
  OeffneKarte(k, nest);
  bool fertig = false;
  while (!fertig) {
    const int taste = HoleTastenCode();
    ZeigeMauskoordinaten(taste);
    ZeigeStatusLeiste(taste);
    PruefeLabels(k);
    const int tasten = MausAbfrage();
    const int gewaehlt = GewaehlteStadt(k, tasten);
    if (gewaehlt >= 0) {
      *stadt = static_cast<int8_t>(gewaehlt);
      if (FragtAngriff(spieler, gewaehlt, k.Ziel)) FrageAngriff();
      fertig = true;
    }
    if ((tasten & 2) != 0) fertig = true;
    PruefeTastenkuerzel(taste);
    if (QuestZustand.Ortswechsel == 1) fertig = true;
  }
  KartenKlickflaechen[Piratennest].Aktiv = 0;
  FreeBrush(nest);
  SetzeFont(Grundschrift);
}

namespace {

bool MitMindestmannschaft(const SchiffsDaten& schiff) {
  return IstSchiffstyp(schiff.Typ) && schiff.Matrosen >= Schiffstyp[schiff.Typ].Mindestmannschaft;
}

}  // namespace

int WaehleZielMitMannschaft(int p, int t, int k) {
  if (!IstSpieler(p) || k < 0 || k >= AnzahlSchiffsplaetze) {
    return t;
  }
  SpielerSatz& s = Spieler[p];
  const SchiffsDaten& gewaehlt = s.Schiffe[k];
  if (!IstSchiffstyp(gewaehlt.Typ) || gewaehlt.Matrosen != Schiffstyp[gewaehlt.Typ].Mindestmannschaft) {
    return t;
  }
  int8_t ziel = static_cast<int8_t>(t);
  Seekarte(&ziel);
  // Leaving the chart without a choice keeps t in ziel, so a valid t passes through the same
  // checks and can become the berth itself.
  if (!IstStadt(ziel) || Stadt[ziel].Reserve681 == 1) {
    return t;
  }
  // The whole fleet is checked before a ship is moved: with minimum crews of 10 and 20 and crews
  // of 10 and 19, t is returned and both berths stay as they were.
  for (const SchiffsDaten& schiff : s.Schiffe) {
    if (schiff.Flo == 1 && !MitMindestmannschaft(schiff)) {
      return t;
    }
  }
  for (SchiffsDaten& schiff : s.Schiffe) {
    if (schiff.Flo == 1) {
      schiff.Liegeort = ziel;
    }
  }
  s.Reserve2283 = ziel;
  return ziel;
}
