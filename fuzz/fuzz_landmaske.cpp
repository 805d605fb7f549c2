// The land mask loader on arbitrary files: a mask is read as far as the
// file goes, and every point query stays inside the mask.
#include <cstddef>
#include <cstdint>

#include "battle/landmaske.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  LegeEingabe("maske.bmp", daten, groesse);
  LadeMaske("maske.bmp");
  int wasser = 0;
  for (int y = -1; y <= Maskenhoehe; y += 7) {
    for (int x = -1; x <= Maskenbreite; x += 9) wasser += IstWasser(x, y);
  }
  (void)wasser;
  return 0;
}
