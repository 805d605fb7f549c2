// qxsound.cfg from arbitrary text: the configuration is read, and when the
// virtual PC holds every card it names, those are started and stopped again.
#include "audio/audio.h"
#include "audio/core/config.h"
#include "fuzz_eingabe.h"
#include "host/host.h"

namespace {

// The cards of this machine at their ports: the Sound Blaster 16 or the ESS
// at 220h with the OPL3 at 220h/228h/388h, the MPU-401 at 330h, the codec at
// 530h. The Gravis, PAS, Monterey, RAP-10 and Soundscape are not here.
bool KartenDa(const SoundConfig& c) {
  if (c.gravis || c.gravisWave || c.monterey || c.rap10 || c.pas || c.soundscape) return false;
  if (c.fm && c.fmPort != 0x220 && c.fmPort != 0x228 && c.fmPort != 0x388) return false;
  // The FM speed scales every OPL write's status reads: far beyond a slow
  // card's it is only a longer wait.
  if (c.fm && c.fmSpeed > 1024) return false;
  if (c.mpu401 && (c.mpuPort != 0x330 || c.mpuInPort != 0x330)) return false;
  if (c.wss) return c.wssPort == 0x530;
  return !c.dmaCard || c.sbPort == 0x220;
}

// The ESS's extended mode needs the ESS at 220h; everything else plays on
// the Sound Blaster 16. Swapped only when the card changes.
void SteckeKarte(bool ess) {
  static bool steckt = false;
  if (ess != steckt && !host::plug_sound_card(ess ? "ess" : "sb16")) __builtin_trap();
  steckt = ess;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  // The codec and the AWE32 beside the Sound Blaster 16: a configuration that
  // names them starts them instead of waiting out a missing card.
  static const bool karten = [] {
    FuzzWurzel();
    // No one hears the cards: the output keeps nothing and the synthesisers
    // make none, which took most of the time of a start's waits; the
    // AWE32's ROM, seconds of building from a font, stays silent.
    host::keep_no_sound();
    host::setenv("TARQ_SOUNDFONT", "/nonexistent/none.sf2");
    return host::plug_sound_card("wss") && host::plug_sound_card("awe32");
  }();
  if (!karten) __builtin_trap();
  // The host's records of sound and register writes only grow; each input
  // starts them empty.
  host::clear_captured_audio();
  host::clear_opl_log();
  host::clear_mpu_log();
  // A start that failed after the MIDI device's may have left the MPU-401 in
  // UART mode: back to its power-on mode, with no byte to read.
  host::outp(0x331, 0xFF);
  host::inp(0x330);
  LegeEingabe("QXSOUND.CFG", daten, groesse);
  // A card that is not there only runs the drivers' time-outs (millions of
  // polls), which the drivers' own tests cover: such an input ends read.
  if (!ReadSoundConfig("QXSOUND.CFG") || !KartenDa(Config)) return 0;
  SteckeKarte(Config.essMode16);
  if (StartSoundFromConfig("QXSOUND.CFG", "C:\\GAME.EXE")) {
    // The MPU-401 leaves UART mode here, so that the stop's reset is answered
    // at once instead of after 65,535 polls; that wait is the same for every
    // input.
    host::outp(0x331, 0xFF);
    StopAudioDrivers("C:\\GAME.EXE");
    FreeSoundMemory();
  }
  return 0;
}
