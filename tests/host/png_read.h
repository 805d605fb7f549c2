// Reads the PNG files the host writes (8-bit RGB, no interlace), checking
// every chunk's CRC and the zlib stream with zlib itself, so the writer is
// proved against an independent decoder.
#pragma once

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"

namespace test_png {

inline uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Empty string on success, else what is wrong with the file.
inline std::string read_png(const std::string& path, host::Frame& out) {
  // The buffers stay for the next file: the end-to-end checks read hundreds
  // of frames of the same size.
  static thread_local std::vector<uint8_t> f, idat, raw;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  f.resize(in ? size_t(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(f.data()), std::streamsize(f.size()));
  if (size_t(in.gcount()) != f.size()) return "cannot read the file";
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || std::memcmp(f.data(), kSig, 8) != 0) return "no PNG signature";
  idat.clear();
  uint32_t width = 0, height = 0;
  size_t pos = 8;
  bool ended = false;
  while (!ended) {
    if (pos + 12 > f.size()) return "truncated chunk";
    uint32_t len = be32(&f[pos]);
    if (pos + 12 + len > f.size()) return "chunk beyond the end";
    std::string type(reinterpret_cast<const char*>(&f[pos + 4]), 4);
    const uint8_t* data = &f[pos + 8];
    uint32_t crc = uint32_t(crc32(0, &f[pos + 4], len + 4));
    if (crc != be32(&f[pos + 8 + len])) return "bad CRC in " + type;
    if (type == "IHDR") {
      if (len != 13 || data[8] != 8 || data[9] != 2 || data[12] != 0) return "not 8-bit RGB";
      width = be32(data);
      height = be32(data + 4);
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + len);
    } else if (type == "IEND") {
      ended = true;
    }
    pos += 12 + len;
  }
  raw.resize(size_t(width * 3 + 1) * height);
  uLongf raw_len = uLongf(raw.size());
  if (uncompress(raw.data(), &raw_len, idat.data(), uLong(idat.size())) != Z_OK) return "bad zlib stream";
  if (raw_len != raw.size()) return "wrong amount of image data";
  // Through pointers into a kept buffer, then copied whole: the files that
  // include this compile unoptimised, where each element call counts.
  static thread_local std::vector<uint32_t> pixels;
  pixels.resize(size_t(width) * height);
  uint32_t* to = pixels.data();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* p = raw.data() + size_t(y) * (width * 3 + 1);
    if (*p++ != 0) return "unexpected row filter";
    for (const uint32_t* end = to + width; to != end; p += 3) *to++ = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  out.width = int(width);
  out.height = int(height);
  out.pixels.assign(pixels.begin(), pixels.end());
  return "";
}

}  // namespace test_png
