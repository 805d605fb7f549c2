// bild.ini from arbitrary bytes: a picture or icon entry found for a key has
// a terminated file name, whatever the entries look like.
#include <cstring>

#include "fuzz_eingabe.h"
#include "oberflaeche/szenenwechsel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  LegeEingabe("bild.ini", daten, groesse);
  char brush[25] = "icon.bru";
  HoleIconDatei("schatz", brush);
  if (std::memchr(brush, 0, sizeof brush) == nullptr) __builtin_trap();
  BildEintrag e{};
  for (const char* schluessel : {"HAMBURG", "SCHATZ", ""}) {
    for (bool gross : {false, true})
      if (SucheBildEintrag(reinterpret_cast<const char*>(daten), groesse, schluessel, gross, e) &&
          std::memchr(e.Datei, 0, sizeof e.Datei) == nullptr)
        __builtin_trap();
  }
  return 0;
}
