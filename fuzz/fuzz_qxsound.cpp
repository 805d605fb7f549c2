// qxsound.cfg from arbitrary text: the configuration is read, the devices it
// names are started on the virtual PC's cards and stopped again.
#include "audio/audio.h"
#include "audio/core/config.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  LegeEingabe("QXSOUND.CFG", daten, groesse);
  if (StartSoundFromConfig("QXSOUND.CFG", "C:\\GAME.EXE")) {
    StopAudioDrivers("C:\\GAME.EXE");
    FreeSoundMemory();
  }
  return 0;
}
