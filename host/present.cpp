// The monitor: turns what the card shows now (mode, display start, scan line
// length, DAC, refresh) into an RGB frame; writes frames as PNG files; the
// snapshots.
#include <algorithm>
#include <array>
#include <fstream>

#include "host/video.h"

namespace host {

namespace {

// The BIOS graphics modes other than 13h are not drawn: the monitor shows
// black.
constexpr int kBlankWidth = 640, kBlankHeight = 480;

uint32_t expand6(uint8_t v) { return uint32_t(v << 2 | v >> 4); }

// A colour field of size bits widened to 8 bits, the top bits repeated.
uint32_t expand_field(uint32_t pixel, uint8_t size, uint8_t pos) {
  if (size == 0) return 0;
  uint32_t v = pixel >> pos & ((1u << size) - 1);
  uint32_t out = v << (8 - size);
  for (int have = size; have < 8; have += size) out |= out >> size;
  return out & 0xFF;
}

// n bytes of video memory from offset, wrapping at its end.
const uint8_t* scan_bytes(uint32_t offset, uint32_t n, std::vector<uint8_t>& scratch) {
  size_t size = vram_size();
  offset %= size;
  if (offset + n <= size) return vram() + offset;
  scratch.resize(n);
  for (uint32_t i = 0; i < n; ++i) scratch[i] = vram()[(offset + i) % size];
  return scratch.data();
}

std::array<uint32_t, 256> dac_colours() {
  const detail::VgaState& s = detail::vga();
  std::array<uint32_t, 256> rgb;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = s.dac[i & s.pel_mask];
    rgb[i] = expand6(c[0]) << 16 | expand6(c[1]) << 8 | expand6(c[2]);
  }
  return rgb;
}

void present_indexed(const detail::VideoMode& m, Frame& out) {
  const detail::VgaState& s = detail::vga();
  std::array<uint32_t, 256> rgb = dac_colours();
  std::vector<uint8_t> scratch;
  for (int y = 0; y < m.height; ++y) {
    const uint8_t* src = scan_bytes(s.start + uint32_t(y) * s.pitch, m.width, scratch);
    uint32_t* dst = &out.pixels[size_t(y) * m.width];
    for (int x = 0; x < m.width; ++x) dst[x] = rgb[src[x]];
  }
}

void present_direct(const detail::VideoMode& m, Frame& out) {
  const detail::VgaState& s = detail::vga();
  int bpp = m.bytes_per_pixel();
  std::vector<uint8_t> scratch;
  for (int y = 0; y < m.height; ++y) {
    const uint8_t* src = scan_bytes(s.start + uint32_t(y) * s.pitch, uint32_t(m.width) * bpp, scratch);
    uint32_t* dst = &out.pixels[size_t(y) * m.width];
    for (int x = 0; x < m.width; ++x, src += bpp) {
      uint32_t p = src[0] | uint32_t(src[1]) << 8 | (bpp == 3 ? uint32_t(src[2]) << 16 : 0);
      dst[x] = expand_field(p, m.red_size, m.red_pos) << 16 |
               expand_field(p, m.green_size, m.green_pos) << 8 |
               expand_field(p, m.blue_size, m.blue_pos);
    }
  }
}

// --- PNG: RGB, 8 bits per channel, deflate with stored blocks only.

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : data) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put_be32(out, uint32_t(data.size()));
  size_t from = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, crc32(&out[from], out.size() - from));
}

std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t pos = 0;
  do {
    size_t n = std::min<size_t>(raw.size() - pos, 65535);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
    pos += n;
  } while (pos < raw.size());
  put_be32(z, adler32(raw));
  return z;
}

}  // namespace

void present(Frame& out) {
  if (detail::text_mode_shown()) return detail::present_text(out);
  const detail::VideoMode* m = detail::vga().mode;
  out.width = m ? m->width : kBlankWidth;
  out.height = m ? m->height : kBlankHeight;
  out.pixels.resize(size_t(out.width) * out.height);
  if (!m || !detail::display_enabled()) {
    std::fill(out.pixels.begin(), out.pixels.end(), 0u);
  } else if (m->bits == 8) {
    present_indexed(*m, out);
  } else {
    present_direct(*m, out);
  }
}

bool write_png(const std::string& path, const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != size_t(frame.width) * frame.height)
    return false;
  std::vector<uint8_t> raw;
  raw.reserve(size_t(frame.width * 3 + 1) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < frame.width; ++x) {
      uint32_t p = frame.pixels[size_t(y) * frame.width + x];
      raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
  }
  std::vector<uint8_t> ihdr;
  put_be32(ihdr, uint32_t(frame.width));
  put_be32(ihdr, uint32_t(frame.height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  put_chunk(png, "IHDR", ihdr);
  put_chunk(png, "IDAT", zlib_stored(raw));
  put_chunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(file.flush());
}

Frame snapshot() {
  Frame f;
  present(f);
  return f;
}

// In the window: what the window shows, at its size.
bool write_snapshot(const std::string& png_path) {
  Frame f;
  if (backend() != Backend::Window || !detail::window_read(f)) present(f);
  return write_png(png_path, f);
}

}  // namespace host
