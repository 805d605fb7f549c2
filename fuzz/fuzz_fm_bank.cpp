// FM instrument banks from arbitrary bytes: a bank the loader takes plays
// melodic programs and drum notes on an OPL3 from its own records only.
#include "audio/core/config.h"
#include "audio/music/fmsynth.h"
#include "audio/music/sequencer.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  Config.fm = Config.opl3 = true;
  LegeEingabe("BANK.IBK", daten, groesse);
  if (LoadFmBank("BANK.IBK", 0) == 1) {
    for (int n = 0; n < 4; ++n) {
      int wert = groesse > size_t(n) ? daten[n] : n;
      Channels[0].a[kProgram] = uint8_t(wert & 127);
      PlayMidiNote(wert & 127, 0, 100);
      PlayMidiNote(wert & 127, kDrumChannel, 100);
    }
    FmSilenceAll();
  }
  FreeFmBanks();
  return 0;
}
