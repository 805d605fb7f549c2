// The patch list (qxinitpf.txt) from arbitrary text: its lines map programs
// and drum notes to samples and banks that lie beside it; whatever it names,
// every map entry points at a loaded patch and a new list frees the last.
#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/music/patchlist.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  Config.fm = Config.opl3 = true;
  LegeEingabe("QXINITPF.TXT", daten, groesse);
  LoadPatchList("QXINITPF.TXT", "QXINITPF.TXT");
  for (int n = 0; n < 128; ++n)
    if (ProgramMap[n] > PatchCount || DrumMap[n] > PatchCount) __builtin_trap();
  FreeSoundMemory();
  return 0;
}
