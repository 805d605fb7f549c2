// The animation player's font from arbitrary bytes: a font the loader takes
// gives widths, offsets and line counts from inside its own tables.
#include "fuzz_eingabe.h"
#include "video/animfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  LegeEingabe("EINGABE.FNT", daten, groesse);
  AnimFont* font = LadeAnimFont("EINGABE.FNT");
  if (font == nullptr) return 0;
  SetzeAnimFont(font);
  const std::string text = AlleZeichen();
  AnimTextBreite(text.c_str());
  ZaehleAnimZeilen(text.c_str(), 200);
  for (int c = 1; c < 256; ++c) {
    AnimZeichenBreite(uint8_t(c));
    AnimZeichenVersatz(uint8_t(c));
  }
  GibAnimFontFrei();
  return 0;
}
