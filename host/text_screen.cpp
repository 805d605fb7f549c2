// The colour text screen: the presenter of the text modes (character cells
// of video memory at B8000h, B0000h for mode 7, with their attributes, drawn
// in a built-in 8 x 16 font and the first 16 DAC colours), and the BIOS
// teletype that DOS standard output writes through.
#include <cstdio>

#include "host/video.h"

namespace host {

namespace {

#include "host/textfont.inc"

constexpr int kCellWidth = 8, kCellHeight = 16, kRows = 25;
constexpr uint32_t kCursor = 0x450, kColumns = 0x44A;

uint32_t text_base(uint16_t mode) { return mode == 7 ? 0xB0000 : 0xB8000; }
int columns() { return peek16(kColumns) == 40 ? 40 : 80; }

uint32_t text_colour(int index) {
  const uint8_t* c = detail::vga().dac[index & 0x0F];
  auto expand = [](uint8_t v) { return uint32_t(v << 2 | v >> 4); };
  return expand(c[0]) << 16 | expand(c[1]) << 8 | expand(c[2]);
}

void draw_cell(Frame& out, int column, int row, uint8_t ch, uint8_t attr) {
  uint32_t fg = text_colour(attr & 0x0F), bg = text_colour(attr >> 4 & 0x07);
  for (int y = 0; y < kCellHeight; ++y) {
    uint8_t bits = kTextFont[ch][y];
    uint32_t* dst = &out.pixels[size_t(row * kCellHeight + y) * out.width + size_t(column * kCellWidth)];
    for (int x = 0; x < kCellWidth; ++x) dst[x] = bits & (0x80 >> x) ? fg : bg;
  }
}

// The screen moves up one line; the new bottom line is blank.
void scroll_up(uint32_t base, int cols) {
  for (int row = 1; row < kRows; ++row)
    for (int col = 0; col < cols; ++col) {
      uint32_t to = base + uint32_t((row - 1) * cols + col) * 2;
      poke16(to, peek16(to + uint32_t(cols) * 2));
    }
  for (int col = 0; col < cols; ++col) poke16(base + uint32_t((kRows - 1) * cols + col) * 2, 0x0720);
}

void teletype(char c) {
  int cols = columns();
  int col = peek8(kCursor), row = peek8(kCursor + 1);
  uint32_t base = text_base(detail::vga().mode_number);
  switch (c) {
    case '\r': col = 0; break;
    case '\n': ++row; break;
    case '\b': if (col > 0) --col; break;
    case '\a': break;
    default:
      poke8(base + uint32_t(row * cols + col) * 2, uint8_t(c));
      if (++col >= cols) {
        col = 0;
        ++row;
      }
  }
  if (row >= kRows) {
    scroll_up(base, cols);
    row = kRows - 1;
  }
  poke8(kCursor, uint8_t(col));
  poke8(kCursor + 1, uint8_t(row));
}

}  // namespace

void dos_write_stdout(const char* text, size_t n) {
  std::fwrite(text, 1, n, stdout);
  std::fflush(stdout);
  if (!detail::text_mode_shown()) return;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\n') teletype('\r');  // the C runtime's text mode: a line feed ends the line
    teletype(text[i]);
  }
}

namespace detail {

bool text_mode_shown() {
  uint16_t mode = vga().mode_number;
  return !vga().mode && (mode <= 3 || mode == 7);
}

void present_text(Frame& out) {
  int cols = columns();
  out.width = cols * kCellWidth;
  out.height = kRows * kCellHeight;
  out.pixels.assign(size_t(out.width) * out.height, 0u);
  if (!display_enabled()) return;
  uint32_t base = text_base(vga().mode_number);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < cols; ++col) {
      uint32_t at = base + uint32_t(row * cols + col) * 2;
      draw_cell(out, col, row, peek8(at), peek8(at + 1));
    }
}

}  // namespace detail

}  // namespace host
