/*
 * Writes the game date in two layers, colour 0 first and colour 1 slightly offset on top, and
 * plays the logbook title. Both date lines take the month's name from Monat, which guards the
 * table.
 */
#include "oberflaeche/datum.h"

#include <cstdio>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"

namespace {

// Months count from 0, so 11 is the last; any other value gives an empty name instead of a read
// past the table.
const char* Monat() {
  const int m = SpielDatum.Monat;
  return m >= 0 && m < 12 ? Monatsname[m] : "";
}

}  // namespace

// For x = 500 and a width of 200 the end would be 700, so the line starts at 640 - 200 - 10 = 430.
int DatumszeileX(int x, int breite) { return x + breite > 640 ? 640 - breite - 10 : x; }

void ZeigeDatum() {
  char text[60];
  std::snprintf(text, sizeof text, "%d.%s %d", SpielDatum.Tag, Monat(), SpielDatum.Jahr);
  SetzeFarbe(1);
  SchreibeZeile(40, 102, 440, " ", 1, 1);
  SetzeFarbe(0);
  SchreibeZeile(38, 100, 440, text, 1, 1);
  SetzeFarbe(1);
  SchreibeZeile(40, 102, 440, text, 1, 0);
}

void ZeigeDatumszeile(int spieler, int x, int y) {
  if (spieler < 0 || spieler >= AnzahlSpieler) return;
  char text[100];
  std::snprintf(text, sizeof text, "%s, %d. %s %d", Spieler[spieler].Name, SpielDatum.Tag, Monat(),
                SpielDatum.Jahr);
  const int breite = TextBreite(text);
  x = DatumszeileX(x, breite);
  SetzeFarbe(0);
  SchreibeZeile(y, x, breite, text, 1, 1);
  SetzeFarbe(1);
  SchreibeZeile(y - 1, x - 1, breite, text, 1, 0);
}

void ZeigeLogbuchTitel() {
  WarteMausLos();
  LadeSzeneDatei("logb001.piz");
  MausAus();
  Brushsatz* titel = LoadBrush("logbuch.spr");
  // The mouse was hidden for the drawing and has to be shown again on this way out too.
  if (titel == nullptr) {
    MausAn();
    ZeigeMeldung(WG(325));
    return;
  }
  for (int n = 0; n < 14; ++n) {
    ZeichneAmOrt(titel, n);
    WarteBild(8);
  }
  MausAn();
  FreeBrush(titel);
}
