// The launcher's picture loader (LadeBildAlt) on arbitrary bytes, plain or
// LZSS-packed, into its picture buffer.
#include "fuzz_launcher.h"
#include "launcher/engine/bild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  StarteLauncherEngine();
  LegeEingabe("BILDER/EINGABE.PIZ", daten, groesse);
  LadeBildAlt("EINGABE.PIZ");
  return 0;
}
