// Pictures and palette files from arbitrary bytes: the loader gives one of
// its codes and the palette loader reads any range of any file.
#include "engine/graphics/bild.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  RichteZeichenflaecheEin(64, 48);  // a picture unpacks to the screen's size
  LegeEingabe("EINGABE.PIZ", daten, groesse);
  int ergebnis = LadeBild("EINGABE.PIZ");
  if (ergebnis != 0 && ergebnis != -8 && ergebnis != -9) __builtin_trap();
  int erster = groesse > 0 ? daten[0] : 0, letzter = groesse > 1 ? daten[1] : 255;
  LadePalette("EINGABE.PIZ", groesse > 2 ? daten[2] & 1 : 0, erster, letzter);
  return 0;
}
