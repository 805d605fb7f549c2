#include "engine/graphics/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/graphics/bytefolge.h"
#include "host/host.h"

namespace {

constexpr int kBmpKopf = 54;
constexpr int kBmpDaten = kBmpKopf + 1024;

std::vector<uint8_t> BmpKopf(int breite, int hoehe, uint32_t stride, const uint8_t* palette) {
  std::vector<uint8_t> k(kBmpDaten, 0);
  uint32_t pixelBytes = stride * uint32_t(hoehe);
  k[0] = 'B';
  k[1] = 'M';
  SchreibeLe32(&k[2], pixelBytes + kBmpDaten);
  SchreibeLe32(&k[10], kBmpDaten);
  SchreibeLe32(&k[14], 40);
  SchreibeLe32(&k[18], uint32_t(breite));
  SchreibeLe32(&k[22], uint32_t(hoehe));
  SchreibeLe16(&k[26], 1);
  SchreibeLe16(&k[28], 8);
  SchreibeLe32(&k[34], pixelBytes);
  for (int i = 0; i < 256; ++i) {
    k[kBmpKopf + 4 * i + 0] = uint8_t(palette[3 * i + 2] * 4);
    k[kBmpKopf + 4 * i + 1] = uint8_t(palette[3 * i + 1] * 4);
    k[kBmpKopf + 4 * i + 2] = uint8_t(palette[3 * i + 0] * 4);
  }
  return k;
}

}  // namespace

int SchreibeBmp(const char* name, int breite, int hoehe, const uint8_t* pixel,
                const uint8_t* palette) {
  if (breite < 0 || hoehe < 0) return -11;
  FILE* f = host::dos_fopen(name, "wb");
  if (f == nullptr) return -4;
  // The header carries the true width; each row is padded to a multiple of 4.
  const uint32_t stride = (uint32_t(breite) + 3) & ~3u;
  std::vector<uint8_t> kopf = BmpKopf(breite, hoehe, stride, palette);
  bool ok = std::fwrite(kopf.data(), 1, kopf.size(), f) == kopf.size();
  std::vector<uint8_t> zeile(stride, 0);
  for (int y = hoehe - 1; ok && y >= 0; --y) {
    std::copy(pixel + size_t(y) * breite, pixel + size_t(y + 1) * breite, zeile.begin());
    ok = std::fwrite(zeile.data(), 1, stride, f) == stride;
  }
  ok = std::fclose(f) == 0 && ok;
  if (ok) return 0;
  host::dos_remove(name);
  return -11;
}
