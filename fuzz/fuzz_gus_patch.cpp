// Gravis patch files from arbitrary bytes, loaded onto a fake board with
// one bank: a patch is taken or refused, its waves lie inside the board's
// memory, and freeing it gives every byte back.
#include "fuzz_gus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const bool liste = [] {
    OeffneGusFake();
    LegeDatei("ULTRAMID.INI", reinterpret_cast<const uint8_t*>("0,0,0,0,0,fuzz\n"), 15);
    return ReadUltramidIni("ULTRAMID.INI", 0, "C:\\") == 0;
  }();
  if (!liste) __builtin_trap();
  OeffneGusFake();
  LegeDatei("FUZZ.PAT", daten, groesse);
  GusSwitches.keep16 = groesse > 0 && (daten[groesse - 1] & 1);
  int result = LoadGusPatch(0);
  if (result != 0 && result != 1 && result != 2) __builtin_trap();
  const GusPatchEntry& e = GusPatches[0];
  if (result == 0) {
    for (int i = 0; i < e.wavesLoaded; ++i) {
      const GusWave& w = e.table[i];
      if (w.address < 32 || w.address + w.size > kGusBank || w.loopEnd >= w.size) __builtin_trap();
    }
    EvictDiscardablePatches();
    MarkAllPatchesDiscardable();
    EvictDiscardablePatches();
  }
  if (GusMemFreeTotal() != kGusBank || (e.flags & kPatchLoaded)) __builtin_trap();
  return 0;
}
