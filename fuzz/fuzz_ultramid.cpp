// ULTRAMID.INI from arbitrary text, with and without preloading, for each
// memory class: every program maps to an entry of the table or to none.
#include "audio/cards/gus/patches.h"
#include "fuzz_gus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  OeffneGusFake();
  LegeEingabe("ULTRAMID.INI", daten, groesse);
  const int wahl = groesse > 0 ? daten[groesse - 1] : 0;
  GusSwitches.preload = (wahl & 4) != 0;
  if (ReadUltramidIni("ULTRAMID.INI", wahl & 3, "C:\\") == 0) {
    for (uint8_t eintrag : GusProgramMap)
      if (eintrag != 0xFF && eintrag >= GusPatchCount) __builtin_trap();
  }
  FreeGusPatchTable();
  return 0;
}
