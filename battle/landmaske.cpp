#include "battle/landmaske.h"

#include <cstdio>
#include <cstring>

#include "host/host.h"

void LadeMaske(const char* datei) {
  FILE* f = host::dos_fopen(datei, "rb");
  if (f == nullptr) return;
  uint8_t puffer[Maskengroesse];
  const size_t gelesen = std::fread(puffer, 1, sizeof puffer, f);
  std::fclose(f);
  // Departs: a mask file shorter than the picture leaves the previous mask whole, as a cut one would mix two maps' land.
  if (gelesen < static_cast<size_t>(Maskendaten)) return;
  std::memcpy(Landmaske.Daten, puffer, gelesen);
  Landmaske.Geladen = 1;
}

int IstWasser(int x, int y) {
  if (x < 0 || x >= Maskenbreite || y < 0 || y >= Maskenhoehe || Landmaske.Geladen == 0) return 0;
  const uint8_t byte = Landmaske.Daten[Maskenkopf + (Maskenhoehe - 1 - y) * Maskenzeile + x / 8];
  return (byte >> (7 - x % 8)) & 1 ? 0 : 1;
}
