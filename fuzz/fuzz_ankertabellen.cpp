// The sprite-anchor table readers on arbitrary text: each table takes what
// its lines convert to, held to its range.
#include <cstddef>
#include <cstdint>

#include "battle/ankertabellen.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  LegeEingabe("anker.txt", daten, groesse);
  static Ankereintrag winkel[60];
  static Ankereintrag gruppen[120];
  static Ankereintrag zeilen[76];
  LiesWinkeltabelle("anker.txt", winkel);
  LiesAnkertabelle("anker.txt", gruppen);
  LiesAnkerzeilen(76, "anker.txt", zeilen);
  Dateigroesse("anker.txt");
  return 0;
}
