// Build-time generator of the host's text-mode font: reads an X11 bitmap
// font (.pcf or .pcf.gz) and writes a C++ table of 256 glyphs of 8 x 16
// pixels, one byte a row, bit 7 leftmost. Codes the font lacks stay blank; a
// missing font file gives an all-blank table, so the build never depends on
// it.
//
//   textfont FONT.pcf.gz OUT.inc
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 8, kHeight = 16;
// Table types are single bits, but FindTable compares them whole, since each entry of the file's
// directory names one table.
constexpr uint32_t kAccelerators = 2, kMetrics = 4, kBitmaps = 8, kEncodings = 32, kBdfAccelerators = 256;
constexpr uint32_t kMsbBytes = 1u << 2, kMsbBits = 1u << 3, kCompressedMetrics = 0x100;

using Font = std::vector<std::vector<uint8_t>>;  // 256 glyphs of 16 rows

// gzread passes a file that is not compressed through unchanged, so a plain .pcf takes the same
// path. A file that can't be opened gives an empty vector, which ReadFont turns into blank glyphs;
// a read error keeps the bytes that came before it.
std::vector<uint8_t> ReadGzip(const std::string& path) {
  std::vector<uint8_t> data;
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return data;
  uint8_t buffer[65536];
  for (int n; (n = gzread(f, buffer, sizeof buffer)) > 0;) data.insert(data.end(), buffer, buffer + n);
  gzclose(f);
  return data;
}

// Reads integers of a table in the table's byte order; every read is checked
// against the file's end.
struct Reader {
  const std::vector<uint8_t>& d;
  size_t pos;
  bool msb = false;
  bool ok = true;

  // The bytes 00 00 01 02 give 258 with msb set and 0x02010000 without. A read past the end
  // returns 0, leaves pos where it is and clears ok for good, so loops over a count from the file
  // test ok to stop early.
  uint32_t Get(int bytes) {
    if (pos + size_t(bytes) > d.size()) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      uint32_t b = d[pos + size_t(i)];
      v |= msb ? b << (8 * (bytes - 1 - i)) : b << (8 * i);
    }
    pos += size_t(bytes);
    return v;
  }
  int32_t I32() { return int32_t(Get(4)); }
  int16_t I16() { return int16_t(Get(2)); }
  // The table's format word, always least significant byte first.
  uint32_t Format() {
    // Cleared first because the reader may still hold another order; the word just read then sets
    // the order for all that follows in the table.
    msb = false;
    uint32_t f = Get(4);
    msb = f & kMsbBytes;
    return f;
  }
};

struct Table {
  uint32_t type = 0, offset = 0;
};

struct Metric {
  int left = 0, right = 0, ascent = 0, descent = 0;
};

// Leaves offset alone when the type is absent, so the caller can try a second type with the same
// variable.
bool FindTable(const std::vector<Table>& tables, uint32_t type, uint32_t& offset) {
  for (const Table& t : tables)
    if (t.type == type) {
      offset = t.offset;
      return true;
    }
  return false;
}

std::vector<Metric> ReadMetrics(const std::vector<uint8_t>& d, uint32_t offset) {
  Reader r{d, offset};
  uint32_t format = r.Format();
  std::vector<Metric> m;
  bool compressed = format & kCompressedMetrics;
  int count = compressed ? r.I16() : r.I32();
  for (int i = 0; i < count && r.ok; ++i) {
    Metric x;
    // Compressed metrics are single bytes biased by 0x80, so 0x88 means 8 and 0x7F means -1. The
    // values read and dropped here and below must still be consumed to keep the next glyph
    // aligned.
    if (compressed) {
      x.left = int(r.Get(1)) - 0x80;
      x.right = int(r.Get(1)) - 0x80;
      r.Get(1);
      x.ascent = int(r.Get(1)) - 0x80;
      x.descent = int(r.Get(1)) - 0x80;
    } else {
      x.left = r.I16();
      x.right = r.I16();
      r.I16();
      x.ascent = r.I16();
      x.descent = r.I16();
      r.I16();
    }
    m.push_back(x);
  }
  return m;
}

// The glyph index of each code 0-255 (first row of a two-byte font), -1 none.
std::vector<int> ReadEncodings(const std::vector<uint8_t>& d, uint32_t offset) {
  Reader r{d, offset};
  r.Format();
  int min2 = r.I16(), max2 = r.I16(), min1 = r.I16(), max1 = r.I16();
  r.I16();
  std::vector<int> index(256, -1);
  // Codes 0-255 need row 0 of the encoding; a font starting at a later row has none of them. Rows
  // are stored in order, so the first max2 - min2 + 1 entries are that row.
  if (min1 > 0 || max2 < min2 || max1 < min1) return index;
  for (int c = min2; c <= max2; ++c) {
    // Unsigned, so that the "no glyph" mark compares equal to 0xFFFF and indices above 32767 don't
    // turn negative.
    int g = uint16_t(r.I16());
    if (r.ok && c >= 0 && c < 256 && g != 0xFFFF) index[size_t(c)] = g;
  }
  return index;
}

void DrawGlyph(const std::vector<uint8_t>& d, size_t at, uint32_t format, const Metric& m, int ascent,
               std::vector<uint8_t>& cell) {
  int pad = 1 << (format & 3);
  int width = m.right - m.left;
  int rowBytes = (width + 7) / 8;
  // Rows are padded to 1, 2, 4 or 8 bytes: a glyph 9 pixels wide needs 2 bytes, and 4 with a pad
  // of 4.
  rowBytes = (rowBytes + pad - 1) / pad * pad;
  bool msbBits = format & kMsbBits;
  for (int y = 0; y < m.ascent + m.descent; ++y) {
    // Lines the baselines up: with a font ascent of 12, a glyph rising 9 starts at row 3. Pixels
    // outside the 8 x 16 cell are clipped, not scaled.
    int row = ascent - m.ascent + y;
    if (row < 0 || row >= kHeight) continue;
    for (int x = 0; x < width; ++x) {
      size_t byte = at + size_t(y * rowBytes + x / 8);
      if (byte >= d.size()) return;
      int bit = msbBits ? 7 - x % 8 : x % 8;
      int column = m.left + x;
      if ((d[byte] >> bit & 1) && column >= 0 && column < kWidth) cell[size_t(row)] |= uint8_t(0x80 >> column);
    }
  }
}

Font ReadFont(const std::vector<uint8_t>& d) {
  Font font(256, std::vector<uint8_t>(kHeight, 0));
  Reader head{d, 0};
  if (head.Get(4) != 0x70636601u) return font;  // "\1fcp"
  int count = head.I32();
  std::vector<Table> tables;
  for (int i = 0; i < count && head.ok; ++i) {
    Table t;
    t.type = head.Get(4);
    head.Get(4);
    head.Get(4);
    t.offset = head.Get(4);
    tables.push_back(t);
  }
  uint32_t acc = 0, met = 0, bmp = 0, enc = 0;
  // The BDF accelerators are preferred, the plain ones only the fallback; without either the font
  // stays blank.
  if (!FindTable(tables, kBdfAccelerators, acc) && !FindTable(tables, kAccelerators, acc)) return font;
  if (!FindTable(tables, kMetrics, met) || !FindTable(tables, kBitmaps, bmp) || !FindTable(tables, kEncodings, enc))
    return font;
  Reader a{d, acc};
  a.Format();
  // Skips eight one-byte flags to reach the font's ascent.
  a.pos += 8;
  int ascent = a.I32();
  std::vector<Metric> metrics = ReadMetrics(d, met);
  std::vector<int> index = ReadEncodings(d, enc);
  Reader b{d, bmp};
  uint32_t format = b.Format();
  int glyphs = b.I32();
  std::vector<uint32_t> offsets;
  for (int i = 0; i < glyphs && b.ok; ++i) offsets.push_back(uint32_t(b.I32()));
  // Four bitmap sizes, one for each padding, stand between the offsets and the pixel data; the
  // offsets count from the end of them.
  b.pos += 16;
  size_t data = b.pos;
  for (int c = 0; c < 256; ++c) {
    int g = index[size_t(c)];
    // A glyph needs both a bitmap offset and metrics; a code lacking either stays blank.
    if (g < 0 || size_t(g) >= offsets.size() || size_t(g) >= metrics.size()) continue;
    DrawGlyph(d, data + offsets[size_t(g)], format, metrics[size_t(g)], ascent, font[size_t(c)]);
  }
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: textfont FONT.pcf.gz OUT.inc\n");
    return 2;
  }
  Font font = ReadFont(ReadGzip(argv[1]));
  std::ofstream out(argv[2]);
  out << "// Generated by tools/textfont from " << argv[1] << ".\n";
  out << "constexpr unsigned char kTextFont[256][16] = {\n";
  for (const auto& glyph : font) {
    out << "    {";
    for (size_t i = 0; i < glyph.size(); ++i) out << (i ? "," : "") << int(glyph[i]);
    out << "},\n";
  }
  out << "};\n";
  // An unreadable font still succeeds; only a failed write makes the build step fail.
  return out ? 0 : 1;
}
