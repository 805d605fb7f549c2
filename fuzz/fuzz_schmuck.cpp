// Ornament scripts from arbitrary text: whatever LadeSchmu reads must step,
// draw, hit-test and free without touching memory it does not own.
#include "engine/graphics/schmuck.h"
#include "engine/platform/zeit.h"
#include "fuzz_eingabe.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const bool brushes = [] {
    RichteZeichenflaecheEin();
    // Two plain 3x3 brushes of colour 5: count, offset table, heads and pixels.
    std::vector<uint8_t> satz = {2, 0, 0, 0, 18, 0, 0, 0, 36, 0, 0, 0};
    for (int n = 0; n < 2; ++n) {
      const uint8_t kopf[9] = {0, 0, 0, 0, 3, 0, 3, 0, 0};
      satz.insert(satz.end(), kopf, kopf + 9);
      satz.insert(satz.end(), 9, 5);
    }
    HalteFesteDatei("B.BRU", satz);
    SpeicherEingabe().namen = {"EINGABE.DAT"};
    SpeicherInstallation().ohnePlatte = true;  // names the script makes up are missing without a search
    LiesEingabeAusSpeicher();
    return true;
  }();
  (void)brushes;
  HalteEingabe(daten, groesse);
  if (LadeSchmu("EINGABE.DAT") != 0) return 0;
  SchmuStart();
  for (int i = 0; i < 20; ++i) {
    Zeitslot.uhr = Zeitslot.uhr + 97;
    SchmuSchritt(i == 5);
    SchalteFarbzyklenWeiter();
  }
  int objekt, bild;
  SchmuTreffer(&objekt, &bild);
  ZeichneSchmu();
  SchmuStop();
  SchmuFrei();
  return 0;
}
