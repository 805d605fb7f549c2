// Writers of the sea battle's map files: the run-length coded sea map with
// its line index, and the one-bit land mask.
#pragma once

#include <cstdint>
#include <vector>

// A sea map of w x h pixels (top row first), colour 0 transparent: the
// .dat file (width, height, coded lines) and the .idx file (where each line
// after the first begins).
struct Seekartendateien {
  std::vector<uint8_t> daten;
  std::vector<uint8_t> index;
};
Seekartendateien KodiereSeekarte(const std::vector<uint8_t>& pixel, int w, int h);

// A 640 x 480 one-bit BMP, 1 = land (land[y x 640 + x] not 0), padded to
// the 40000 bytes the battle reads.
std::vector<uint8_t> MaskendateiBytes(const std::vector<uint8_t>& land);
