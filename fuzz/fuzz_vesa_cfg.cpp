// vesa.cfg from arbitrary text: its two values become the VESA line-width
// and bank settings of the start on the virtual PC's card.
#include "engine/platform/vesa.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  LegeEingabe("vesa.cfg", daten, groesse);
  VesaInfo.vesaDaten1Text[0] = VesaInfo.vesaDaten2Text[0] = 0;
  InitVesa(0x101);
  return 0;
}
