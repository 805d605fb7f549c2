/*
 * Formats market figures in two independent ways: a screen list of all goods that blocks until a
 * mouse button is down, and a console row for the current town, built as a string and then
 * printed.
 */
#include "game/marktanzeige.h"

#include <cstdio>

#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

constexpr int Tabellenwaren = 15;

}  // namespace

void ZeigeWarengrundpreise() {
  SetzeFont(Hauptschrift);
  char text[60];
  for (int g = 0; g < AnzahlWaren; ++g) {
    const int y = 10 + g * (FontHoehe() + 1);
    std::snprintf(text, sizeof text, "%s ", Warenname[g]);
    SchreibeZeile(y, 10, 300, text, 0, 1);
    std::snprintf(text, sizeof text, "%d Pfund", Warengrundpreis[g]);
    SchreibeZeile(y, 70, 300, text, 0, 1);
  }
  while (MausAbfrage() == 0) {
  }
}

std::string Markttabelle(bool mitKopf) {
  std::string zeilen;
  char feld[64];
  if (mitKopf) {
    // Six blanks match the width of the date field "%2d.%2d ". Each heading is padded to 10
    // characters, the width of a "%5d/%4d" cell, so the columns line up.
    zeilen = "      ";
    for (int g = 0; g < Tabellenwaren; ++g) {
      std::snprintf(feld, sizeof feld, "%10.40s|", Warenname[g]);
      zeilen += feld;
    }
    zeilen += '\n';
  }
  std::snprintf(feld, sizeof feld, "%2d.%2d ", SpielDatum.Tag, SpielDatum.Monat + 1);
  zeilen += feld;
  // An invalid current town falls back to town 0, which keeps the index in range.
  const StadtSatz& stadt = Stadt[IstStadt(AktuelleStadt) ? AktuelleStadt : 0];
  for (int g = 0; g < Tabellenwaren; ++g) {
    std::snprintf(feld, sizeof feld, "%5d/%4d|", Einheiten(g, stadt.Bestand[g]), stadt.Kaufpreis[g]);
    zeilen += feld;
  }
  return zeilen + '\n';
}

void DruckeMarkttabelle() {
  static bool erste = true;
  std::fputs(Markttabelle(erste).c_str(), stdout);
  erste = false;
}
