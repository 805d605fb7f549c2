// WAV files from arbitrary bytes, loaded and converted for the output form
// the last byte picks: a sample of a form the mixer takes, or refused.
#include "audio/audio.h"
#include "audio/core/config.h"
#include "engine/platform/speicher.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  LegeEingabe("EINGABE.WAV", daten, groesse);
  uint8_t form = groesse > 0 ? daten[groesse - 1] : 0;
  Config.out16 = (form & 1) != 0;
  Config.stereo = Config.out16 ? 2 : (form >> 1) & 1;
  uint8_t* sample = nullptr;
  int32_t laenge = 0, rate = 0;
  uint8_t kanaele = 0, bits = 0;
  if (LoadSampleFile("EINGABE.WAV", &sample, &laenge, &rate, &kanaele, &bits)) {
    if (laenge <= 0 || (kanaele != 1 && kanaele != 2) || (bits != 8 && bits != 16)) __builtin_trap();
    if (bits == 16 && !Config.out16) __builtin_trap();
    UnlockMemory(sample, uint32_t(laenge));
    SpeicherFrei(sample);
  }
  return 0;
}
