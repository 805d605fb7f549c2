// Shared by the targets of fixed-size files: the input as a patch over a
// valid image, to reach the checks behind the size test. The first four
// bytes give an offset, the next two a length to cut the file by (0: keep),
// the rest is written at the offset.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The patched image goes into datei, which the caller keeps from input to
// input so that no input allocates an image of its own.
inline void Flicke(std::vector<uint8_t>& datei, const std::vector<uint8_t>& vorlage, const uint8_t* daten,
                   size_t groesse) {
  // resize and memcpy: a sanitized assign copies byte by byte.
  datei.resize(vorlage.size());
  std::memcpy(datei.data(), vorlage.data(), vorlage.size());
  if (groesse < 6 || datei.empty()) return;
  uint32_t stelle = 0;
  uint16_t laenge = 0;
  std::memcpy(&stelle, daten, 4);
  std::memcpy(&laenge, daten + 4, 2);
  stelle %= static_cast<uint32_t>(datei.size());
  const size_t n = std::min(groesse - 6, datei.size() - stelle);
  std::memcpy(datei.data() + stelle, daten + 6, n);
  if (laenge != 0) datei.resize(datei.size() - std::min<size_t>(laenge % 1024, datei.size()));
}
