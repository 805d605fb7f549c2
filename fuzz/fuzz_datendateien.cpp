// The keyed data file readers on arbitrary (unscrambled) text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "welt/datendateien.h"
#include "regeln/spielstand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const char* text = reinterpret_cast<const char*>(daten);
  ParseStartwerte(text, groesse);
  ParseWarenbestand(text, groesse);
  ParseAufgaben(text, groesse);
  ParseAufstiegswerte(text, groesse);
  ParseWarenjahr(text, groesse);
  ParseSlottabelle(text, groesse);
  std::string eintrag;
  SucheTexteintrag(text, groesse, "a00", eintrag);
  SucheTexteintrag(text, groesse, "1560_1", eintrag);
  return 0;
}
