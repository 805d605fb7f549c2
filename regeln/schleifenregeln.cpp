// The rules of the game loop, apart from its screens.
#include "regeln/schleifenregeln.h"

#include <cstring>
#include <string>

#include "basis/zahltext.h"

int32_t Kerkerstrafe(int32_t ansehen) { return -(ansehen / 20); }

int32_t NeueZieltage(int32_t zieltage, int32_t reisetage) {
  if (zieltage <= 0) return zieltage;
  // For a voyage of 10 days, 4 target days become 6, 14 become 4 and 10 become 9. Zero results
  // only when a one-day voyage is met exactly.
  const int32_t neu = reisetage - zieltage;
  if (neu < 0) return -neu;
  return neu == 0 ? reisetage - 1 : neu;
}

bool Enddatum() { return SpielDatum.Jahr > 1587 && SpielDatum.Monat > 4; }

int32_t OperandZahl(const char* operand, size_t breite) {
  const std::string text(operand, strnlen(operand, breite));
  return Zahl32(text.c_str());
}
