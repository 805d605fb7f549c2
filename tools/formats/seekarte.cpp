/*
 * Codes a sea map line by line into a data file and an index of line starts, and builds a land
 * mask as a complete one-bit BMP. Wort16 and Wort32 append numbers low byte first. Runs never
 * cross a line end, so each line can be decoded from its start alone.
 */
#include "tools/formats/seekarte.h"

#include <algorithm>

namespace {

void Wort16(std::vector<uint8_t>& d, uint32_t w) {
  d.push_back(static_cast<uint8_t>(w));
  d.push_back(static_cast<uint8_t>(w >> 8));
}

void Wort32(std::vector<uint8_t>& d, uint32_t w) {
  Wort16(d, w & 0xFFFF);
  Wort16(d, w >> 16);
}

// Transparent stretches and stretches of three or more equal pixels become
// runs of at most 255; other pixels stand for themselves.
void KodiereZeile(const uint8_t* zeile, int w, std::vector<uint8_t>& d) {
  int x = 0;
  while (x < w) {
    const uint8_t c = zeile[x];
    int n = 1;
    while (x + n < w && n < 255 && zeile[x + n] == c) ++n;
    // A 0 byte opens a run, so even a single transparent pixel must be coded as one: 7 7 0 5 5 5
    // becomes 7 7, 0 1 0, 0 3 5.
    if (c == 0 || n >= 3) {
      d.push_back(0);
      d.push_back(static_cast<uint8_t>(n));
      d.push_back(c);
      x += n;
    } else {
      d.push_back(c);
      ++x;
    }
  }
}

}  // namespace

Seekartendateien KodiereSeekarte(const std::vector<uint8_t>& pixel, int w, int h) {
  Seekartendateien f;
  Wort16(f.daten, static_cast<uint32_t>(w));
  Wort16(f.daten, static_cast<uint32_t>(h));
  for (int y = 0; y < h; ++y) {
    if (y > 0) Wort32(f.index, static_cast<uint32_t>(f.daten.size() - 4));
    KodiereZeile(&pixel[static_cast<size_t>(y) * static_cast<size_t>(w)], w, f.daten);
  }
  return f;
}

std::vector<uint8_t> MaskendateiBytes(const std::vector<uint8_t>& land) {
  constexpr int breite = 640, hoehe = 480, zeile = breite / 8, kopf = 62;
  std::vector<uint8_t> d;
  d.push_back('B');
  d.push_back('M');
  Wort32(d, kopf + zeile * hoehe);
  Wort32(d, 0);
  Wort32(d, kopf);
  Wort32(d, 40);
  Wort32(d, breite);
  Wort32(d, hoehe);
  Wort16(d, 1);
  Wort16(d, 1);
  Wort32(d, 0);
  Wort32(d, zeile * hoehe);
  Wort32(d, 2835);
  Wort32(d, 2835);
  Wort32(d, 2);
  Wort32(d, 2);
  Wort32(d, 0x00FFFFFF);  // colour 0 water: white
  Wort32(d, 0);           // colour 1 land: black
  for (int y = hoehe - 1; y >= 0; --y) {
    for (int b = 0; b < zeile; ++b) {
      uint8_t byte = 0;
      for (int i = 0; i < 8; ++i) {
        if (land[static_cast<size_t>(y) * breite + static_cast<size_t>(b * 8 + i)] != 0) byte |= uint8_t(0x80 >> i);
      }
      d.push_back(byte);
    }
  }
  // The rows end at 62 + 80 x 480 = 38462, the size given in the header; the rest is filler.
  d.resize(std::max<size_t>(d.size(), 40000), 0);
  return d;
}
