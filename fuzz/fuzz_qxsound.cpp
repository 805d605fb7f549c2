// qxsound.cfg from arbitrary text: the configuration is read, the devices it
// names are started on the virtual PC's cards and stopped again.
#include "audio/audio.h"
#include "audio/core/config.h"
#include "fuzz_eingabe.h"
#include "host/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  // The codec and the AWE32 beside the Sound Blaster 16: a configuration that
  // names them starts them instead of waiting out a missing card.
  static const bool karten = [] {
    FuzzWurzel();
    return host::plug_sound_card("wss") && host::plug_sound_card("awe32");
  }();
  if (!karten) __builtin_trap();
  LegeEingabe("QXSOUND.CFG", daten, groesse);
  if (StartSoundFromConfig("QXSOUND.CFG", "C:\\GAME.EXE")) {
    // The MPU-401 leaves UART mode here, so that the stop's reset is answered
    // at once instead of after 65,535 polls; that wait is the same for every
    // input.
    host::outp(0x331, 0xFF);
    host::clear_mpu_log();
    StopAudioDrivers("C:\\GAME.EXE");
    FreeSoundMemory();
  }
  return 0;
}
