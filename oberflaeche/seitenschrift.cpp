/*
 * Keeps the mouse pointer hidden around each line of text and each picture redraw, and turns
 * numbers into text first so that they go the same way.
 */
#include "oberflaeche/seitenschrift.h"

#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "welt/schriften.h"

void SeitenText(int y, int x, int breite, const char* text, int ausrichtung) {
  MausAus();
  SchreibeZeile(y, x, breite, text, ausrichtung, 1);
  MausAn();
}

void SeitenTextUmrandet(int y, int x, int breite, const char* text, int ausrichtung) {
  MausAus();
  SchreibeZeileUmrandet(y, x, breite, text, ausrichtung, 1, 0);
  MausAn();
}

void SeitenZahl(int y, int x, int breite, const char* format, int32_t wert, int ausrichtung) {
  // Holds 39 characters and the terminator; snprintf cuts anything longer.
  char text[40];
  std::snprintf(text, sizeof text, format, wert);
  SeitenText(y, x, breite, text, ausrichtung);
}

void NeuesBild() {
  MausAus();
  ZeigeBild(0);
  MausAn();
}

void SetzeHauptschrift(int farbe) {
  SetzeFarbe(farbe);
  SetzeFont(Hauptschrift);
}
