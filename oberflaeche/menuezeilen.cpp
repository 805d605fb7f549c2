/*
 * Polls the mouse for the menu pages, pausing by frames except in WarteAufNeuenKlick. Menueauswahl
 * redraws only lines whose highlight changes, so the caller draws all of them beforehand.
 * Zeilenfeld takes its height from the current font, which must therefore be set first.
 */
#include "oberflaeche/menuezeilen.h"

#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"

void ZeigeOrtNeu(int ort) {
  // With the name emptied, LadeSzene cannot take the picture for one already shown.
  AktuellerBildschirm.Bildname[0] = '\0';
  LadeSzene(ort);
}

int WarteAufKlick() {
  for (;;) {
    const int knoepfe = MausAbfrage();
    if (knoepfe != 0) return knoepfe;
    WarteBild(1);
  }
}

void WarteAufKlickUndLos() {
  WarteAufKlick();
  WarteMausLos();
}

void WarteAufNeuenKlick() {
  WarteMausLos();
  while (MausAbfrage() == 0) {
  }
  WarteMausLos();
}

void WarteAufKlickHoechstens(int doppelbilder) {
  for (int i = 0; i < doppelbilder && MausAbfrage() == 0; ++i) WarteBild(2);
}

Menuezeile Zeilenfeld(const char* text, int x, int y, int breite, int ausrichtung) {
  // With Y 100 and a font 16 high, the area covers rows 85 to 100.
  return Menuezeile{text, x, y, breite, ausrichtung, x, y - FontHoehe() + 1, breite, FontHoehe()};
}

void ZeichneMenuezeile(const Menuezeile& z, int farbe, int umrandung) {
  SetzeFarbe(farbe);
  if (umrandung < 0) {
    SchreibeZeile(z.Y, z.X, z.Breite, z.Text, z.Ausrichtung, 1);
  } else {
    SchreibeZeileUmrandet(z.Y, z.X, z.Breite, z.Text, z.Ausrichtung, 1, umrandung);
  }
}

int Menueauswahl(const Menuezeile* zeilen, int anzahl, const Menuefarben& farben, bool rechtsBeendet) {
  int hervor = -1;
  for (;;) {
    const int knoepfe = MausAbfrage();
    int unter = -1;
    for (int i = 0; i < anzahl; ++i) {
      const Menuezeile& z = zeilen[i];
      // No break: where areas overlap, the later line wins.
      if (MausImRechteck(z.KlickX, z.KlickOben, z.KlickBreite, z.KlickHoehe) != 0) unter = i;
    }
    if (unter != hervor) {
      if (hervor >= 0) ZeichneMenuezeile(zeilen[hervor], farben.Normal, farben.Umrandung);
      if (unter >= 0) ZeichneMenuezeile(zeilen[unter], farben.Hervor, farben.Umrandung);
      hervor = unter;
    }
    if ((knoepfe & MausLinks) != 0 && hervor >= 0) {
      // Waiting for the release keeps this press from also counting on the next page.
      WarteMausLos();
      return hervor;
    }
    if ((knoepfe & MausRechts) != 0 && rechtsBeendet) {
      WarteMausLos();
      return -1;
    }
    WarteBild(1);
  }
}
