/*
 * Loads one bitmap font and uses it to measure, wrap and draw text, into a byte-per-pixel picture
 * or straight into planar VGA memory. LoadAniFont fills the shared LoadedFont, and the measuring
 * and drawing calls look their glyphs up there. Both kinds of drawing go through EachInk, which
 * finds the ink pixels and leaves clipping and writing to the caller's function. With no font
 * loaded, widths are 0 and nothing is drawn.
 */
#include "setup/anitext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "basis/bytefolge.h"
#include "engine/graphics/font.h"
#include "engine/platform/dateizugriff.h"
#include "host/host.h"

namespace {

constexpr int kTableBase = 110;  // file offsets of the tables less this
constexpr int kPlanarLine = 80;
constexpr int kPlanarRows = 480;

// The font record (the file after its preamble) and its fields.
struct AniFont {
  std::vector<uint8_t> record;
  int height = 0, fixedAdvance = 0, first = 0, last = -1, rowBytes = 0;
  int32_t strike = 0, locations = 0, advances = 0, offsets = 0;  // from the tables' start
} LoadedFont;

int32_t TableOffset(const uint8_t* field) { return int32_t(LiesBe32(field)) - kTableBase; }

int Index(uint8_t code) {
  // A code outside the font takes the last glyph: with first 32 and last 127, a mapped 65 gives
  // index 33 and a mapped 200 gives 95.
  const int mapped = SetzeZeichenUm(code);
  return (mapped < LoadedFont.first || mapped > LoadedFont.last ? LoadedFont.last : mapped) - LoadedFont.first;
}

const uint8_t* Table(int32_t offset) { return LoadedFont.record.data() + kFontKopf + offset; }

int16_t Signed16(int32_t table, int i) {
  return table < 0 ? 0 : int16_t(LiesBe16(Table(table) + 2 * i));
}

struct Glyph {
  int bit, width, left, advance;
};

Glyph GlyphOf(uint8_t code) {
  const int i = Index(code);
  const uint8_t* location = Table(LoadedFont.locations) + 4 * i;
  // A location entry is four bytes, the glyph's starting bit in the strike and its width in
  // pixels.
  Glyph g{LiesBe16(location), LiesBe16(location + 2), Signed16(LoadedFont.offsets, i),
          LoadedFont.advances < 0 ? LoadedFont.fixedAdvance : Signed16(LoadedFont.advances, i)};
  return g;
}

bool Ink(const Glyph& g, int row, int column) {
  // The strike is one wide bitmap with the glyphs side by side, so a row is rowBytes long for the
  // whole font. Bit 13 plus column 2 is bit 15: byte 1 of the row, lowest bit, as the leftmost
  // pixel is the highest.
  const int bit = g.bit + column;
  return (Table(LoadedFont.strike)[size_t(row) * LoadedFont.rowBytes + bit / 8] >> (7 - bit % 8)) & 1;
}

// Calls put(x, y) for every ink pixel of the character; returns the next pen x.
template <typename Put>
int EachInk(uint8_t code, int x, int top, bool centred, Put put) {
  // GlyphOf reads the tables unchecked, so an empty record has to be caught before it.
  if (LoadedFont.record.empty()) return x;
  const Glyph g = GlyphOf(code);
  if (centred) x -= AniCharWidth(code) / 2;
  for (int row = 0; row < LoadedFont.height; ++row)
    for (int column = 0; column < g.width; ++column)
      if (Ink(g, row, column)) put(x + g.left + column, top + row);
  return x + AniCharWidth(code);
}

}  // namespace

bool LoadAniFont(const char* path) {
  // Dropping the old font first means a failed load leaves none, not the former one.
  LoadedFont = AniFont{};
  const int length = DateiLaenge(path);
  if (length <= kFontVorspann + kFontKopf) return false;
  std::vector<uint8_t> file(size_t(length), 0);
  if (LadeDateiTeil(path, file.data(), length, 0, 0) != length) return false;
  std::vector<uint8_t> record(file.begin() + kFontVorspann, file.end());
  if (!PruefeFontRecord(record.data(), record.size())) return false;
  const uint8_t* r = record.data();
  LoadedFont.height = LiesBe16(r + 20);
  LoadedFont.fixedAdvance = LiesBe16(r + 24);
  LoadedFont.first = r[32];
  LoadedFont.last = r[33];
  LoadedFont.strike = TableOffset(r + 34);
  LoadedFont.rowBytes = LiesBe16(r + 38);
  LoadedFont.locations = TableOffset(r + 40);
  LoadedFont.advances = TableOffset(r + 44);
  LoadedFont.offsets = TableOffset(r + 48);
  // An offset of the base itself marks an absent table.
  if (LoadedFont.advances == -kTableBase) LoadedFont.advances = -1;
  // A stored field of 0 arrives here as 0 - 110 = -110. The -1 makes Signed16 return 0, and a
  // missing advance table makes GlyphOf use fixedAdvance.
  if (LoadedFont.offsets == -kTableBase) LoadedFont.offsets = -1;
  LoadedFont.record = std::move(record);
  return true;
}

int AniFontHeight() { return LoadedFont.record.empty() ? 0 : LoadedFont.height; }

int AniCharWidth(uint8_t code) {
  if (LoadedFont.record.empty()) return 0;
  const Glyph g = GlyphOf(code);
  return g.advance + g.left;
}

int AniTextWidth(const char* text) {
  int width = 0;
  for (; *text != '\0'; ++text) width += AniCharWidth(uint8_t(*text));
  return width;
}

size_t WrapAniText(char* text, int width, char* rest, size_t restSize) {
  const size_t length = std::strlen(text);
  size_t cut = length;  // the blank after the last part that fits
  int used = 0;
  for (size_t i = 0; i < length; ++i) {
    // `used` is the width before this blank. At 8 pixels a character and a width of 40, "one two
    // three" has 24 at the first blank and 56 at the second, so the text becomes "one" and the
    // rest "two three".
    if (text[i] == ' ' && used <= width) cut = i;
    used += AniCharWidth(uint8_t(text[i]));
  }
  const bool fits = used <= width;
  if (fits) cut = length;
  // A first word that is too wide by itself is kept whole and cut at its own end. `rest` must not
  // overlap `text`.
  if (!fits && cut == length) cut = std::strcspn(text, " ");
  if (restSize > 0) std::snprintf(rest, restSize, "%s", cut < length ? text + cut + 1 : "");
  text[cut] = '\0';
  return cut;
}

void MoveSubstring(char* text, size_t from) {
  const size_t length = std::strlen(text);
  from = std::min(from, length);
  // The extra byte carries the terminator along; a `from` past the end leaves an empty string.
  std::memmove(text, text + from, length - from + 1);
}

int DrawAniChar(const AniPicture& picture, uint8_t code, int x, int top, uint8_t colour, bool centred) {
  return EachInk(code, x, top, centred, [&](int px, int py) {
    // Clipping is per pixel, so a glyph may hang over an edge; lineWidth is both the right limit
    // and the row stride.
    if (px >= 0 && py >= 0 && px < picture.lineWidth && py < picture.height)
      picture.pixels[size_t(py) * picture.lineWidth + px] = colour;
  });
}

int DrawAniChar320(uint8_t* picture, uint8_t code, int x, int top, uint8_t colour, bool centred) {
  return DrawAniChar({picture, 320, 200}, code, x, top, colour, centred);
}

int DrawAniCharPlanar(uint8_t code, int x, int top, uint8_t colour, bool centred) {
  host::outp(0x3C4, 2);
  // The map mask lets writes reach only the planes named by the colour's low four bits: colour 5
  // sets planes 0 and 2. It stays set after the return.
  host::outp(0x3C5, uint8_t(colour & 0x0F));
  uint8_t* memory = host::vga_window();
  return EachInk(code, x, top, centred, [&](int px, int py) {
    if (px >= 0 && py >= 0 && px < kPlanarLine * 8 && py < kPlanarRows)
      memory[size_t(py) * kPlanarLine + size_t(px / 8)] |= uint8_t(0x80 >> (px % 8));
  });
}

int DrawAniText(const AniPicture& picture, const char* text, int x, int top, uint8_t colour, bool centred) {
  if (centred) x -= AniTextWidth(text) / 2;
  // The whole line has already been shifted, so the characters are drawn uncentred, each from the
  // pen position the last one returned.
  for (; *text != '\0'; ++text) x = DrawAniChar(picture, uint8_t(*text), x, top, colour, false);
  return x;
}
