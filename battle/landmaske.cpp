#include "battle/landmaske.h"

#include <cstdio>

#include "host/host.h"

void LadeMaske(const char* datei) {
  FILE* f = host::dos_fopen(datei, "rb");
  if (f == nullptr) return;
  // A short file fills what it holds; the rest of the buffer keeps its old content.
  [[maybe_unused]] const size_t gelesen = std::fread(Landmaske.Daten, 1, sizeof Landmaske.Daten, f);
  Landmaske.Geladen = 1;
  std::fclose(f);
}

int IstWasser(int x, int y) {
  if (x < 0 || x >= Maskenbreite || y < 0 || y >= Maskenhoehe || Landmaske.Geladen == 0) return 0;
  const uint8_t byte = Landmaske.Daten[Maskenkopf + (Maskenhoehe - 1 - y) * Maskenzeile + x / 8];
  return (byte >> (7 - x % 8)) & 1 ? 0 : 1;
}
