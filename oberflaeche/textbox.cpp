#include "oberflaeche/textbox.h"

#include <cstring>

#include "engine/graphics/font.h"
#include "welt/namen.h"

namespace {

const char* Zeile(int y, int x, int breite, const char* text, int ausrichtung, int wiederherstellen,
                  int randfarbe) {
  if (randfarbe == -1) return SchreibeZeile(y, x, breite, text, ausrichtung, wiederherstellen);
  return SchreibeZeileUmrandet(y, x, breite, text, ausrichtung, wiederherstellen, randfarbe);
}

// Both boxes may end with one line below their height: the test follows
// the line written.
void SchreibeBox(int x, int y, int breite, int hoehe, const char* text, int farbe, int randfarbe,
                 int ausrichtung, int wiederherstellen) {
  SetzeFarbe(farbe);
  const char* rest = text;
  const int schritt = FontHoehe() + 1;
  for (int n = 0; rest != nullptr && *rest != '\0'; ++n) {
    const int zeile = y + n * schritt;
    rest = SchreibeZeileMindestensEinWort(zeile, x, breite, rest, ausrichtung, wiederherstellen,
                                          randfarbe);
    if (zeile > y + hoehe) break;
  }
  SetzeFarbe(0);
}

}  // namespace

const char* SchreibeZeileMindestensEinWort(int y, int x, int breite, const char* text,
                                           int ausrichtung, int wiederherstellen, int randfarbe) {
  const char* rest = Zeile(y, x, breite, text, ausrichtung, wiederherstellen, randfarbe);
  if (rest != nullptr || text == nullptr || *text == '\0') return rest;
  // Departs: a first word wider than the line stands alone on it, running over the box's edge, as a line that takes nothing ends the text there and the rest of it is never shown.
  const size_t laenge = std::strcspn(text, " ");
  char wort[256];
  KopiereFeld(wort, sizeof wort, text, laenge);
  const int wortbreite = TextBreite(wort);
  Zeile(y, x, wortbreite > breite ? wortbreite : breite, wort, ausrichtung, wiederherstellen,
        randfarbe);
  const char* danach = text + laenge;
  while (*danach == ' ') ++danach;
  return *danach != '\0' ? danach : nullptr;
}

void SchreibeTextBox(int x, int y, int breite, int hoehe, const char* text, int farbe,
                     int randfarbe) {
  SchreibeBox(x, y, breite, hoehe, text, farbe, randfarbe, 1, 0);
}

void SchreibeTextBoxLinks(int x, int y, int breite, int hoehe, const char* text, int farbe,
                          int umrandet) {
  SchreibeBox(x, y, breite, hoehe, text, farbe, umrandet == 1 ? 0 : -1, 0, 1);
}
