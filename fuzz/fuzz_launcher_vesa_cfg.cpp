// The launcher's own vesa.cfg reader (InitVesaAlt) from arbitrary text; its
// values then set the line width and read the display start as the
// launcher's screen does.
#include "fuzz_launcher.h"
#include "launcher/engine/vesa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  StarteLauncherEngine();
  LegeEingabe("vesa.cfg", daten, groesse);
  if (InitVesaAlt() != 0) return 0;
  SetzeZeilenBreiteAlt(640);
  HoleZeilenBreiteAlt();
  int x = 0, y = 0;
  HoleAnzeigestartAlt(&x, &y);
  return 0;
}
