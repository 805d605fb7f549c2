// Fonts from arbitrary bytes: whatever LadeFont accepts must measure every
// character without reading outside its block.
#include "engine/graphics/font.h"
#include "engine/platform/speicher.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  LegeEingabe("EINGABE.FNT", daten, groesse);
  Font* font = LadeFont("EINGABE.FNT");
  if (font == nullptr) return 0;
  SetzeFont(font);
  char text[257] = {};
  for (int c = 1; c < 256; ++c) text[c - 1] = char(c);
  volatile int w = TextBreite(text) + TextPasst(text, 300) + FontHoeheVon(font);
  (void)w;
  SetzeFont(nullptr);
  SpeicherFrei(font);
  return 0;
}
