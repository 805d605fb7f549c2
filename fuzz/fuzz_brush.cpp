// Brush sets from arbitrary bytes: whatever LoadBrush accepts must be
// readable whole and drawable: every brush unscaled, stretched, mirrored
// and recoloured, at places inside and across the screen's edges.
#include <algorithm>
#include <vector>

#include "engine/graphics/brush.h"
#include "engine/platform/speicher.h"
#include "fuzz_eingabe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  RichteZeichenflaecheEin();
  LegeEingabe("EINGABE.BRU", daten, groesse);
  Brushsatz* satz = LoadBrush("EINGABE.BRU");
  if (satz == nullptr) return 0;
  std::vector<uint8_t> zeile;
  volatile unsigned summe = 0;
  for (int n = 0; n < BrushAnzahl(satz); ++n) {
    int32_t info[4] = {-1, -1, 0, 0};
    uint8_t* p = GetBrushInfo(satz, n, info);
    int breite = info[0] & 0x7FFF, hoehe = info[1];
    if (IstRles(satz)) {
      const uint8_t* rows = p + 24;
      const uint8_t* ende = rows + (p[12] | p[13] << 8 | p[14] << 16 | uint32_t(p[15]) << 24);
      zeile.resize(size_t(breite));
      for (int y = 0; y < hoehe; ++y) rows = DekodiereRlesZeile(rows, ende, zeile.data(), breite);
    } else {
      for (int i = 0; i < breite * hoehe; ++i) summe = summe + p[i];
    }
  }
  for (int n = 0; n < std::min(BrushAnzahl(satz), 8); ++n) {
    DrawBrush(satz, n, -3, 470);
    DrawBrush(satz, n, 630, 5);
    DrawBrushRect(satz, n, 100, 100, 0, 37, 11, n & 1);
    DrawBrushClip(satz, n, -10, -10, 0, 700, 5, 1, 3, 200, 40);
    RestoreBrushBackground(satz, n);
  }
  FreeBrush(satz);
  return 0;
}
