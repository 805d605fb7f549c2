// RIFF WAVE files as bytes, for the tests to write: a chunk, and a file of
// the format chunk's fields, extra chunks, then the data chunk.
#pragma once

#include <cstdint>
#include <vector>

inline void PutLe16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}

inline void PutLe32(std::vector<uint8_t>& v, uint32_t x) {
  PutLe16(v, x & 0xFFFF);
  PutLe16(v, x >> 16);
}

inline std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> c(id, id + 4);
  PutLe32(c, uint32_t(body.size()));
  c.insert(c.end(), body.begin(), body.end());
  return c;
}

inline std::vector<uint8_t> WavFile(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align,
                                    const std::vector<uint8_t>& data, const std::vector<uint8_t>& before = {}) {
  std::vector<uint8_t> fmt;
  PutLe16(fmt, tag);
  PutLe16(fmt, channels);
  PutLe32(fmt, rate);
  PutLe32(fmt, rate * align);
  PutLe16(fmt, align);
  PutLe16(fmt, bits);
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  std::vector<uint8_t> f = Chunk("fmt ", fmt);
  body.insert(body.end(), f.begin(), f.end());
  body.insert(body.end(), before.begin(), before.end());
  std::vector<uint8_t> d = Chunk("data", data);
  body.insert(body.end(), d.begin(), d.end());
  return Chunk("RIFF", body);
}
