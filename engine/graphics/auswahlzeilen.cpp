/*
 * Splits texts into lines no wider than TextPasst allows, recording each line's start within the
 * caller's own text and the index of its entry.
 */
#include "engine/graphics/auswahlzeilen.h"

#include "engine/graphics/font.h"

int BrichAuswahlUm(const char* const* text, int texte, int breite, const char** anfang, uint8_t* eintrag,
                   int zeilenMax) {
  int zeile = 0;
  for (int k = 0; k < texte && text[k] != nullptr; ++k) {
    const char* rest = text[k];
    while (*rest && zeile < zeilenMax) {
      eintrag[zeile] = uint8_t(k);
      anfang[zeile++] = rest;
      int n = TextPasst(rest, breite);
      // Nothing fits the width: without this exit rest would never advance.
      if (n == 0) break;
      rest += n;
      if (*rest == ' ') ++rest;
    }
  }
  return zeile;
}
