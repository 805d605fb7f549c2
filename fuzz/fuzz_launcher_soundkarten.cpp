// The launcher's sound-card table (VelkPlim.cfg, ReadSoundCardTable) from
// arbitrary text, then its slots opened and their levels set as the start
// menu does.
#include "fuzz_launcher.h"
#include "launcher/engine/soundkarten.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  StarteLauncherEngine();
  LegeEingabe("VelkPlim.cfg", daten, groesse);
  if (ReadSoundCardTable(nullptr) != 0) return 0;
  for (int slot = 0; slot < kKartenslots; slot += 5) {
    WaehleKartenslot(slot, slot + 1);
    for (uint32_t kanal = 1; kanal <= 64; kanal <<= 1) PruefeKartenslot(kanal, 200);
    GibKartenslotFrei();
  }
  return 0;
}
