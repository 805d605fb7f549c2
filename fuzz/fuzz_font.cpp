// Fonts from arbitrary bytes: whatever LadeFont accepts must measure and
// write every character, plain and outlined, without reading outside its
// block.
#include "engine/graphics/font.h"
#include "engine/platform/speicher.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  RichteZeichenflaecheEin();
  LegeEingabe("EINGABE.FNT", daten, groesse);
  Font* font = LadeFont("EINGABE.FNT");
  if (font == nullptr) return 0;
  SetzeFont(font);
  const std::string alle = AlleZeichen();
  const char* text = alle.c_str();
  volatile int w = TextBreite(text) + TextPasst(text, 300) + FontHoeheVon(font);
  (void)w;
  for (const char* rest = text; rest && *rest;) rest = SchreibeZeile(20, -4, 600, rest, 1, 1);
  SchreibeZeileUmrandet(470, 300, 400, text + 31, 2, 1, 3);
  SetzeFont(nullptr);
  SpeicherFrei(font);
  return 0;
}
