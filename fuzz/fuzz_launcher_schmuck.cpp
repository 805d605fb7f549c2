// The launcher's ornament scripts (LadeSchmuAlt) from arbitrary text: what
// it reads must step, draw, hit-test and free without touching memory it
// does not own.
#include "engine/platform/zeit.h"
#include "fuzz_launcher.h"
#include "launcher/engine/schmuck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  StarteLauncherEngine();
  LegeEingabe("SCHMU.DAT", daten, groesse);
  if (LadeSchmuAlt("SCHMU.DAT") != 0) return 0;
  SchmuStartAlt();
  for (int i = 0; i < 20; ++i) {
    Zeitslot.uhr = Zeitslot.uhr + 97;
    SchmuSchrittAlt(i == 5);
  }
  int objekt, bild;
  FindeSchmuUnterMaus(&objekt, &bild);
  SchmuStopAlt();
  SchmuFreiAlt();
  return 0;
}
