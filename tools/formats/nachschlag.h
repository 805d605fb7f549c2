// Writers of the engine's lookup files (DRDF numbered entries, GRLZ entries
// by identifier), each entry packed as one LZSS stream.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> DrdfDateiBytes(const std::vector<std::vector<uint8_t>>& eintraege);

struct GrlzQuelle {
  int16_t nummer = 0;
  std::vector<uint8_t> m, l;
  uint16_t mWerte[2] = {0, 0}, lWerte[2] = {0, 0};
};
// code: two upper-case letters.
std::vector<uint8_t> GrlzDateiBytes(const char code[2], const std::vector<GrlzQuelle>& eintraege);
