/*
 * Tests the mouse against a button's line, for PruefeKnopf to act on.
 */
#include "oberflaeche/knopf.h"

#include "engine/graphics/font.h"
#include "engine/platform/maus.h"

bool UeberKnopf(const Knopf& k) {
  const int f = FontHoehe();
  return MausImRechteck(k.X, k.Y - f + k.Versatz, k.Breite, f) == 1;
}
