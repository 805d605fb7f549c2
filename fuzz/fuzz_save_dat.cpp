// save.dat from arbitrary bytes: every slot line taken is terminated inside
// its table entry.
#include <cstring>

#include "fuzz_eingabe.h"
#include "welt/einstellungen.h"
#include "regeln/spielstand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  Einstellungen.Savepfad[0] = 0;
  LegeEingabe("save.dat", daten, groesse);
  LiesSlottabelle();
  for (const auto& zeile : Slotbeschreibung)
    if (std::memchr(zeile, 0, sizeof zeile) == nullptr) __builtin_trap();
  return 0;
}
