// Shared by the Gravis targets: the tests' fake board with one bank, opened
// once per process.
#pragma once

#include "audio/cards/gus/start.h"
#include "fuzz_eingabe.h"
#include "tests/audio/gus_fake.h"

inline void OeffneGusFake() {
  static const bool offen = [] {
    FuzzWurzel();
    new FakeGf1(0x220, 1, 11, 1);  // plugged for the whole process: the machine's ports hold it
    GusResources res;
    ParseUltrasnd("220,1,1,11,7", res);
    res.voices = 28;
    return OpenGus(res) == 0;
  }();
  if (!offen) __builtin_trap();
}
