// Gravis patch files from arbitrary bytes, loaded onto a fake board with
// one bank: a patch is taken or refused, its waves lie inside the board's
// memory, and freeing it gives every byte back.
#include <vector>

#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/patches.h"
#include "fuzz_gus.h"

namespace {

// The header's wave count sizes the wave table before anything is read; a
// large count only makes that table large (several MB of fresh memory per
// input under the address sanitizer) and is held below 1024 here. The count
// check against the layers' waves stays within reach.
void LegePatch(const uint8_t* daten, size_t groesse) {
  static std::vector<uint8_t> datei;
  datei.assign(daten, daten + groesse);
  if (datei.size() > 86) datei[86] &= 3;
  LegeDatei("FUZZ.PAT", datei.data(), datei.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const bool liste = [] {
    OeffneGusFake();
    LegeDatei("ULTRAMID.INI", reinterpret_cast<const uint8_t*>("0,0,0,0,0,fuzz\n"), 15);
    return ReadUltramidIni("ULTRAMID.INI", 0, "C:\\") == 0;
  }();
  if (!liste) __builtin_trap();
  OeffneGusFake();
  LegePatch(daten, groesse);
  GusSwitches.keep16 = groesse > 0 && (daten[groesse - 1] & 1);
  int result = LoadGusPatch(0);
  if (result != 0 && result != 1 && result != 2) __builtin_trap();
  const GusPatchEntry& e = GusPatches[0];
  if (result == 0) {
    for (int i = 0; i < e.wavesLoaded; ++i) {
      const GusWave& w = e.table[i];
      if (w.address < 32 || w.address + w.size > kGusBank || w.loopEnd > w.size) __builtin_trap();
      // A loop ending with the data has its first sample copied behind it.
      if (w.loopEnd == w.size && w.address + w.size + 1 > kGusBank) __builtin_trap();
    }
    EvictDiscardablePatches();
    MarkAllPatchesDiscardable();
    EvictDiscardablePatches();
  }
  if (GusMemFreeTotal() != kGusBank || (e.flags & kPatchLoaded)) __builtin_trap();
  return 0;
}
