/*
 * Turns the pointer's x into an amount along a band from 24 to 616 and lets the player choose one.
 * Both loops rewrite the number when the pointer moves; a left click takes it, while a right click
 * gives 0, so giving up and choosing 0 look alike to the caller.
 */
#include "town/panels/schieberegler.h"

#include <algorithm>
#include <cstdio>
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/seitenschrift.h"
#include "oberflaeche/tastenkuerzel.h"
#include "welt/rechnen.h"

namespace {

constexpr int BandLinks = 24;
constexpr int BandRechts = 616;
constexpr int Bandbreite = BandRechts - BandLinks;  // 592

}  // namespace

int32_t LagerSpaltenWert(int32_t maximum, int mausX) {
  return std::max(Schieberwert(maximum, mausX, BandLinks, Bandbreite), 0);
}

int32_t LagerSpalten2Wert(int32_t maximum, int32_t minimum, int mausX) {
  if (mausX < BandLinks) return std::max<int32_t>(minimum, 0);
  if (mausX > BandRechts) return std::max<int32_t>(maximum, 0);
  // From 100 to 692, x 320 gives 100 + 592 * 296 / 592 = 396. From 0 to 2000000 a step is 3378, so
  // x 616 gives 1999776 and only a pointer beyond it gives the full maximum.
  const int64_t spanne = int64_t{maximum} - minimum;
  const int64_t schritt = mausX - BandLinks;
  // Wide ranges step in whole multiples of span / 592, as the game has it.
  const int64_t v = spanne > 1000000 ? minimum + schritt * (spanne / Bandbreite)
                                     : minimum + spanne * schritt / Bandbreite;
  return static_cast<int32_t>(v);
}

void ZeigeLagerSpalten(int32_t* menge, int32_t maximum, int x, int y) {
  // Otherwise the click that led here would count as the choice.
  WarteMausLos();
  int32_t v = 0;
  int letztesX = -1;
  char text[16];
  while (true) {
    // The key is fetched and dropped, so the keyboard neither changes the amount nor ends the
    // loop.
    HoleTastenCode();
    const int mx = MausX();
    if (mx != letztesX) {
      letztesX = mx;
      v = LagerSpaltenWert(maximum, mx);
      std::snprintf(text, sizeof text, "%d", v);
      SeitenText(y, x, 60, text, 0);
    }
    const int tasten = MausAbfrage();
    if (tasten == 1) {
      *menge = v;
      break;
    }
    if ((tasten & 2) != 0) {
      *menge = 0;
      break;
    }
  }
  SeitenText(y, x, 60, " ", 0);
  WarteMausLos();
}

// There is no wait for a release at the start, so a button still held on entry is taken as the
// answer.
int32_t ZeigeLagerSpalten2(int32_t maximum, int32_t minimum, int x, int y) {
  int32_t v = 0, ergebnis = 0;
  int letztesX = -1, breite = 0;
  char text[16] = "";
  while (true) {
    const int mx = MausX();
    if (mx != letztesX) {
      letztesX = mx;
      // This has to precede the new measurement, as breite still holds the old number's width.
      SeitenText(y, x - 5, breite + 10, " ", 2);
      v = LagerSpalten2Wert(maximum, minimum, mx);
      std::snprintf(text, sizeof text, "%d", v);
      breite = TextBreite(text);
      SeitenText(y, x, breite, text, 2);
    }
    const int tasten = MausAbfrage();
    if (tasten == 1) {
      ergebnis = v;
      break;
    }
    if ((tasten & 2) != 0) break;
  }
  SeitenText(y, x - 5, breite + 10, " ", 2);
  WarteMausLos();
  return ergebnis;
}
