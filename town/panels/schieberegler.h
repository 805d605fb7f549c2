// The amount sliders of the warehouse and manufactory pages: the mouse's x
// across the band from x 24 to x 616 picks a value of a range, the value is
// shown beside the field it goes into, a left click takes it and a right
// click gives 0.
#pragma once

#include <cstdint>

#include "engine/platform/maus.h"

// The pointer's last column on the 640-wide pages: it never gets further.
inline constexpr int LetzteMausspalte = 639;

// The loop of the place screens' mouse sliders: zeige(x) whenever the
// mouse's x on the page (drawn unscrolled) changes from letztesX, until a
// button is pressed; returns the buttons.
template <typename Zeige>
int FolgeMausX(Zeige zeige, int letztesX = -1) {
  int tasten = 0;
  while ((tasten = MausAbfrage()) == 0) {
    const int x = MausX();
    if (x == letztesX) continue;
    letztesX = x;
    zeige(x);
  }
  return tasten;
}

// Amount from 0 to the maximum; stores the chosen amount, or 0, through
// menge. x, y: where the value is shown (y the bottom row of its line).
void ZeigeLagerSpalten(int32_t* menge, int32_t maximum, int x, int y);
// Amount from the minimum (which may be negative) to the maximum; returns
// the chosen amount, or 0.
int32_t ZeigeLagerSpalten2(int32_t maximum, int32_t minimum, int x, int y);

// The values the two sliders show with the mouse at x.
int32_t LagerSpaltenWert(int32_t maximum, int mausX);
int32_t LagerSpalten2Wert(int32_t maximum, int32_t minimum, int mausX);
