// Little- and big-endian numbers inside byte blocks, for every file format
// (pictures, brushes, fonts, screenshots, lookup files, sounds, patches).
// Reads and writes go byte by byte or through memcpy, so unaligned places
// are fine.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t LiesLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t LiesLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t LiesBe16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t LiesBe32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline void SchreibeLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void SchreibeLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void SchreibeBe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
inline void SchreibeBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}
// Native values kept inside a block (the converted font header).
inline int32_t LiesNativ32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void SchreibeNativ32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
inline uint16_t LiesNativ16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void SchreibeNativ16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
