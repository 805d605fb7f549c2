#include "town/panels/schieberegler.h"

#include <algorithm>

namespace {

constexpr int BandLinks = 24;
constexpr int BandRechts = 616;
constexpr int Bandbreite = BandRechts - BandLinks;  // 592

}  // namespace

int32_t LagerSpaltenWert(int32_t maximum, int mausX) {
  if (mausX < BandLinks) return 0;
  if (mausX > BandRechts) return std::max<int32_t>(maximum, 0);
  const int64_t v = int64_t{maximum} * (mausX - BandLinks) / Bandbreite;
  return static_cast<int32_t>(std::max<int64_t>(v, 0));
}

int32_t LagerSpalten2Wert(int32_t maximum, int32_t minimum, int mausX) {
  if (mausX < BandLinks) return std::max<int32_t>(minimum, 0);
  if (mausX > BandRechts) return std::max<int32_t>(maximum, 0);
  const int64_t spanne = int64_t{maximum} - minimum;
  const int64_t schritt = mausX - BandLinks;
  // Wide ranges step in whole multiples of span / 592, as the game has it.
  const int64_t v = spanne > 1000000 ? minimum + schritt * (spanne / Bandbreite)
                                     : minimum + spanne * schritt / Bandbreite;
  return static_cast<int32_t>(v);
}
