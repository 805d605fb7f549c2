// The monitor: turns what the card shows now (mode, display start, scan line
// length, DAC, refresh) into an RGB frame; writes frames as PNG files; the
// snapshots; which pixel of the program's screen a pixel shown is, for a
// pointer placed from outside.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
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
  if (offset + n <= size) return detail::vram_bytes() + offset;
  scratch.resize(n);
  for (uint32_t i = 0; i < n; ++i) scratch[i] = detail::vram_bytes()[(offset + i) % size];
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

void present_indexed(int first, int last, Frame& out) {
  const detail::VgaState& s = detail::vga();
  const int width = s.mode->width;
  std::array<uint32_t, 256> rgb = dac_colours();
  std::vector<uint8_t> scratch;
  for (int y = first; y < last; ++y) {
    const uint8_t* src = scan_bytes(s.start + uint32_t(y) * s.pitch, width, scratch);
    uint32_t* dst = &out.pixels[size_t(y) * width];
    for (int x = 0; x < width; ++x) dst[x] = rgb[src[x]];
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

// --- PNG: RGB, 8 bits per channel, deflate with stored blocks only, the
// checksums zlib's.

std::array<uint8_t, 4> be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// A PNG chunk written piece by piece, its CRC kept as it goes.
struct Chunk {
  std::ofstream& file;
  uint32_t crc = 0;
};

void put(Chunk& c, const uint8_t* p, size_t n) {
  c.file.write(reinterpret_cast<const char*>(p), std::streamsize(n));
  c.crc = uint32_t(crc32(c.crc, p, uInt(n)));
}

Chunk begin_chunk(std::ofstream& file, const char* type, size_t length) {
  file.write(reinterpret_cast<const char*>(be32(uint32_t(length)).data()), 4);
  Chunk c{file};
  put(c, reinterpret_cast<const uint8_t*>(type), 4);
  return c;
}

void end_chunk(const Chunk& c) { c.file.write(reinterpret_cast<const char*>(be32(c.crc).data()), 4); }

void write_chunk(std::ofstream& file, const char* type, const uint8_t* data, size_t length) {
  Chunk c = begin_chunk(file, type, length);
  put(c, data, length);
  end_chunk(c);
}

constexpr size_t kStoredBlock = 65535;

// The rows as PNG's raw data (a filter byte, then RGB) in a zlib stream of
// deflate's stored blocks, as an IDAT chunk, a row at a time.
void write_idat(std::ofstream& file, const Frame& frame) {
  const size_t stride = size_t(frame.width) * 3 + 1, total = stride * size_t(frame.height);
  const size_t blocks = (total + kStoredBlock - 1) / kStoredBlock;
  Chunk c = begin_chunk(file, "IDAT", 2 + blocks * 5 + total + 4);
  const uint8_t header[2] = {0x78, 0x01};
  put(c, header, 2);
  uLong sum = adler32(0, nullptr, 0);
  std::vector<uint8_t> row(stride);
  size_t written = 0, block_left = 0;
  for (int y = 0; y < frame.height; ++y) {
    const uint32_t* src = &frame.pixels[size_t(y) * frame.width];
    row[0] = 0;  // filter: none
    for (int x = 0; x < frame.width; ++x) {
      row[1 + 3 * x] = uint8_t(src[x] >> 16);
      row[2 + 3 * x] = uint8_t(src[x] >> 8);
      row[3 + 3 * x] = uint8_t(src[x]);
    }
    sum = adler32(sum, row.data(), uInt(stride));
    for (size_t at = 0; at < stride;) {
      if (block_left == 0) {
        block_left = std::min(total - written, kStoredBlock);
        const bool last = written + block_left == total;
        const uint8_t block[5] = {uint8_t(last ? 1 : 0), uint8_t(block_left), uint8_t(block_left >> 8),
                                  uint8_t(~block_left), uint8_t(~block_left >> 8)};
        put(c, block, 5);
      }
      const size_t n = std::min(stride - at, block_left);
      put(c, row.data() + at, n);
      at += n;
      written += n;
      block_left -= n;
    }
  }
  put(c, be32(uint32_t(sum)).data(), 4);
  end_chunk(c);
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
    present_indexed(0, m->height, out);
  } else {
    present_direct(*m, out);
  }
}

void detail::present_lines(int first, int last, Frame& out) { present_indexed(first, last, out); }

void scrolled_by_copy(int first, int width) {
  detail::vga().copied_first = std::max(first, 0);
  detail::vga().copied_width = std::max(width, 0);
}

void detail::point_at_shown(int column, int row, int width, int height) {
  const VgaState& s = vga();
  int first = 0, screen = width;
  if (s.copied_width > width) {
    first = s.copied_first;
    screen = s.copied_width;
  } else if (s.mode && s.pitch) {
    // A program that scrolls a wider line by the display start spreads its
    // range over all of the line.
    const int bytes = s.mode->bytes_per_pixel();
    first = int(s.start % s.pitch) / bytes;
    screen = std::max(width, int(s.pitch) / bytes);
  }
  mouse_point_at(first + column, row, screen, height);
}

bool write_png(const std::string& path, const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != size_t(frame.width) * frame.height)
    return false;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto w = be32(uint32_t(frame.width)), h = be32(uint32_t(frame.height));
  // 8 bits, RGB, deflate, no filter set, no interlace
  const uint8_t ihdr[13] = {w[0], w[1], w[2], w[3], h[0], h[1], h[2], h[3], 8, 2, 0, 0, 0};
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(kSignature), 8);
  write_chunk(file, "IHDR", ihdr, sizeof ihdr);
  write_idat(file, frame);
  write_chunk(file, "IEND", ihdr, 0);
  return bool(file.flush());
}

Frame snapshot() {
  Frame f;
  present(f);
  return f;
}

// In the window: what the window shows, at its size.
bool write_snapshot(const std::string& png_path) {
  // Kept between shots: a run takes hundreds of them at the same size.
  static Frame f;
  if (backend() != Backend::Window || !detail::window_read(f)) present(f);
  return write_png(png_path, f);
}

}  // namespace host
