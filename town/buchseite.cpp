#include "town/buchseite.h"

#include "engine/graphics/font.h"

void SchreibeBuchpfeile() {
  const int y = BuchKnopfY + FontHoehe();
  SchreibeZeile(y, BuchZurueckX, BuchKnopfB, "\xAB", 0, 0);
  SchreibeZeile(y, BuchVorX, BuchKnopfB, "\xBB", 0, 0);
}
