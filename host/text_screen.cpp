// The colour text screen: the presenter of the text modes (character cells
// of video memory at B8000h, B0000h for mode 7, with their attributes, drawn
// in a built-in 8 x 16 font and the first 16 DAC colours), and the BIOS
// teletype that DOS standard output writes through; the box of a program's
// last words in the same font.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/video.h"

namespace host {

namespace {

#include "host/textfont.inc"

constexpr int kCellWidth = 8, kCellHeight = 16, kRows = 25;
// Words of the BIOS data area: the cursor's column is the byte at 450h and its row the byte after
// it; 44Ah holds the columns.
constexpr uint32_t kCursor = 0x450, kColumns = 0x44A;

uint32_t text_base(uint16_t mode) { return mode == 7 ? 0xB0000 : 0xB8000; }
// Whatever the program left there, the width is 40 or 80, so a zero or wild value cannot size the
// frame.
int columns() { return peek16(kColumns) == 40 ? 40 : 80; }

uint32_t text_colour(int index) {
  const uint8_t* c = detail::vga().dac[index & 0x0F];
  // Six bits to eight, the top bits repeated below so that full stays full: 63 gives 252 | 3 =
  // 255, 42 gives 168 | 2 = 170.
  auto expand = [](uint8_t v) { return uint32_t(v << 2 | v >> 4); };
  return expand(c[0]) << 16 | expand(c[1]) << 8 | expand(c[2]);
}

// Nothing is clipped: the caller keeps the whole cell inside the frame. Bit 7 of a font row is its
// leftmost pixel.
void draw_glyph(Frame& out, int x, int y, uint8_t ch, uint32_t fg, uint32_t bg) {
  for (int row = 0; row < kCellHeight; ++row)
    for (int col = 0; col < kCellWidth; ++col)
      out.pixels[size_t(y + row) * out.width + size_t(x + col)] = kTextFont[ch][row] & (0x80 >> col) ? fg : bg;
}

void draw_cell(Frame& out, int column, int row, uint8_t ch, uint8_t attr) {
  // The background takes three bits, so attribute bit 7 changes nothing: 9Fh draws as 1Fh, colour
  // 15 on 1.
  draw_glyph(out, column * kCellWidth, row * kCellHeight, ch, text_colour(attr & 0x0F), text_colour(attr >> 4 & 0x07));
}

void fill(Frame& out, int x, int y, int w, int h, uint32_t colour) {
  for (int row = y; row < y + h; ++row)
    std::fill_n(out.pixels.begin() + ptrdiff_t(size_t(row) * out.width + size_t(x)), w, colour);
}

// The text's lines without the blank ones around them, cut to a width.
std::vector<std::string> note_lines(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = std::min(text.find('\n', from), text.size());
    std::string line = text.substr(from, end - from);
    // Runs once even for an empty line, which keeps blank lines inside the text; 100 characters at
    // width 76 become 76 and 24. A width of 0 would never end.
    do {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    } while (!line.empty());
    from = end + 1;
  }
  auto blank = [](const std::string& l) { return l.find_first_not_of(" \r") == std::string::npos; };
  while (!lines.empty() && blank(lines.back())) lines.pop_back();
  auto first = std::find_if_not(lines.begin(), lines.end(), blank);
  lines.erase(lines.begin(), first);
  return lines;
}

// The screen moves up one line; the new bottom line is blank.
void scroll_up(uint32_t base, int cols) {
  // From the top down: each row is read before the next pass overwrites it.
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
      // Only the character is written; the cell keeps its attribute and so its colours.
      poke8(base + uint32_t(row * cols + col) * 2, uint8_t(c));
      if (++col >= cols) {
        col = 0;
        ++row;
      }
  }
  // Checked after the switch, as both a line feed and a wrap at the last column can leave the
  // bottom row.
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
  // The host's stdout gets the text in every mode, video memory only while a text mode shows.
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
  // Cleared before the display is checked, so a disabled display gives a black frame of the right
  // size.
  out.pixels.assign(size_t(out.width) * out.height, 0u);
  if (!display_enabled()) return;
  uint32_t base = text_base(vga().mode_number);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < cols; ++col) {
      uint32_t at = base + uint32_t(row * cols + col) * 2;
      draw_cell(out, col, row, peek8(at), peek8(at + 1));
    }
}

void draw_note(Frame& out, const std::string& text) {
  constexpr uint32_t kBlue = 0x0000AA, kWhite = 0xFFFFFF, kGrey = 0xAAAAAA;
  static const std::string kHint = "Press a key or click to close.";
  // At least 40 x 8 cells leave 36 columns and 4 lines, enough for the hint's 30 characters; a
  // smaller frame is replaced by a black 640 x 400.
  if (out.width < 40 * kCellWidth || out.height < 8 * kCellHeight) {
    out.width = 80 * kCellWidth;
    out.height = kRows * kCellHeight;
    out.pixels.assign(size_t(out.width) * out.height, 0u);
  }
  const size_t room = size_t(out.width / kCellWidth - 4);
  std::vector<std::string> lines = note_lines(text, room);
  // Four rows are kept for the two margins, the hint and the blank row above it: 25 rows show 21
  // lines, and later ones are cut.
  lines.resize(std::min(lines.size(), size_t(out.height / kCellHeight - 4)));
  size_t cols = kHint.size();
  for (const std::string& l : lines) cols = std::max(cols, l.size());
  const int w = int(cols + 4) * kCellWidth, h = int(lines.size() + 4) * kCellHeight;
  const int x = (out.width - w) / 2, y = (out.height - h) / 2;
  fill(out, x, y, w, h, kWhite);
  fill(out, x + 3, y + 3, w - 6, h - 6, kBlue);
  auto write = [&](const std::string& line, int row, uint32_t colour) {
    for (size_t i = 0; i < line.size(); ++i)
      draw_glyph(out, x + int(i + 2) * kCellWidth, y + (row + 1) * kCellHeight, uint8_t(line[i]), colour, kBlue);
  };
  for (size_t i = 0; i < lines.size(); ++i) write(lines[i], int(i), kWhite);
  write(kHint, int(lines.size()) + 1, kGrey);
}

}  // namespace detail

}  // namespace host
