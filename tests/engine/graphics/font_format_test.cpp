// Font records: the checks a loaded font passes, the header conversion, the
// glyph metrics and the text measures.
#include <gtest/gtest.h>

#include <cstring>

#include "basis/bytefolge.h"
#include "engine/graphics/font.h"
#include "tools/formats/grafik.h"

namespace {

// A record laid out by hand from the format table: glyphs 'A' and 'B', 3 rows,
// tables at record offsets 52 (location), 60 (advance), 64 (left offset) and
// the bit image at 68, one byte a row. A: 3 wide at bit 0, advance entry 4,
// left offset -1. B: 2 wide at bit 3, advance entry 2, left offset 1.
std::vector<uint8_t> HandRecord() {
  std::vector<uint8_t> r(71, 0);
  SchreibeBe16(&r[20], 3);
  SchreibeBe16(&r[24], 6);
  r[32] = 'A';
  r[33] = 'B';
  SchreibeBe32(&r[34], 68 + 58);
  SchreibeBe16(&r[38], 1);
  SchreibeBe32(&r[40], 52 + 58);
  SchreibeBe32(&r[44], 60 + 58);
  SchreibeBe32(&r[48], 64 + 58);
  const uint8_t tabellen[] = {0, 0, 0, 3, 0, 3, 0, 2, 0, 4, 0, 2, 0xFF, 0xFF, 0, 1, 0xB8, 0xF0, 0xB8};
  std::memcpy(&r[52], tabellen, sizeof tabellen);
  return r;
}

// A converted font kept alive for the test (record plus the 4 zero bytes).
struct Geladen {
  std::vector<uint8_t> block;
  Font* font = nullptr;
  explicit Geladen(std::vector<uint8_t> record) : block(std::move(record)) {
    size_t laenge = block.size();
    block.resize(laenge + 4, 0);
    if (PruefeFontRecord(block.data(), laenge)) font = WandleFontRecord(block.data());
  }
};

std::vector<uint8_t> Record(const FontQuelle& q) {
  std::vector<uint8_t> datei = FontdateiBytes(q);
  return std::vector<uint8_t>(datei.begin() + kFontVorspann, datei.end());
}

// Codes 20h..7Ah, 5 wide each; blank advances 3; 'j' has left offset -2.
FontQuelle TestQuelle(bool fest) {
  FontQuelle q;
  q.hoehe = 4;
  q.letztes = 0x7A;
  q.festerVorschub = fest;
  q.vorschub = 5;
  for (int c = q.erstes; c <= q.letztes; ++c) {
    Glyphe g;
    g.breite = c == ' ' ? 0 : 4;
    g.vorschub = c == ' ' ? 3 : 5;
    g.versatz = c == 'j' ? -2 : 0;
    g.pixel.assign(size_t(g.breite) * q.hoehe, 1);
    q.glyphen.push_back(g);
  }
  return q;
}

TEST(FontFormat, HandRecordMetrics) {
  Geladen g(HandRecord());
  ASSERT_NE(g.font, nullptr);
  SetzeFont(g.font);
  EXPECT_EQ(FontHoeheVon(g.font), 3);
  EXPECT_EQ(ZeichenBreite('A'), 3);
  EXPECT_EQ(ZeichenVersatz('A'), -1);
  EXPECT_EQ(ZeichenBreite('B'), 3);
  EXPECT_EQ(ZeichenVersatz('B'), 1);
  EXPECT_EQ(ZeichenVersatz('Z'), 1);  // outside the range: the last character
  EXPECT_EQ(ZeichenVersatz('0'), 1);
  EXPECT_EQ(TextBreite("AB"), 7);     // lead of 1 for the first character's -1
  EXPECT_EQ(TextBreite("BA"), 6);
  EXPECT_EQ(TextBreite(""), 0);
  SetzeFont(nullptr);
}

TEST(FontFormat, RefusesRecordsThatPointOutside) {
  struct Fall {
    const char* name;
    void (*aendern)(std::vector<uint8_t>&);
  };
  const Fall faelle[] = {
      {"height 0", [](auto& r) { SchreibeBe16(&r[20], 0); }},
      {"height above the limit", [](auto& r) { SchreibeBe16(&r[20], 256); }},
      {"first above last", [](auto& r) { r[32] = 'C'; }},
      {"bit image past the end", [](auto& r) { SchreibeBe32(&r[34], 69 + 58); }},
      {"location table inside the header", [](auto& r) { SchreibeBe32(&r[40], 40 + 58); }},
      {"location table before the record", [](auto& r) { SchreibeBe32(&r[40], 10); }},
      {"advance table without left offsets", [](auto& r) { SchreibeBe32(&r[48], 0); }},
      {"glyph past its bit-image row", [](auto& r) { SchreibeBe16(&r[56], 7); }},
      {"glyph beyond its 32-bit read",
       [](auto& r) {
         SchreibeBe16(&r[38], 5);  // 5 bytes a row: 40 bits, image grows to 15 bytes
         r.resize(68 + 15, 0);
         SchreibeBe16(&r[52], 7);
         SchreibeBe16(&r[54], 26);
       }},
  };
  for (const Fall& f : faelle) {
    std::vector<uint8_t> r = HandRecord();
    f.aendern(r);
    EXPECT_FALSE(PruefeFontRecord(r.data(), r.size())) << f.name;
  }
  std::vector<uint8_t> r = HandRecord();
  for (size_t n = 0; n < r.size(); ++n) EXPECT_FALSE(PruefeFontRecord(r.data(), n)) << n;
}

TEST(FontFormat, WriterFontsFixedAndProportional) {
  Geladen prop(Record(TestQuelle(false)));
  Geladen fest(Record(TestQuelle(true)));
  ASSERT_NE(prop.font, nullptr);
  ASSERT_NE(fest.font, nullptr);
  SetzeFont(prop.font);
  EXPECT_EQ(ZeichenBreite(' '), 3);
  EXPECT_EQ(ZeichenBreite('j'), 5);
  EXPECT_EQ(ZeichenVersatz('j'), -2);
  SetzeFont(fest.font);
  EXPECT_EQ(ZeichenBreite(' '), 5);
  EXPECT_EQ(ZeichenVersatz('j'), 0);
  SetzeFont(nullptr);
}

TEST(FontFormat, TextFitsWholeWordsOnly) {
  Geladen g(Record(TestQuelle(false)));
  SetzeFont(g.font);
  struct Fall {
    const char* text;
    int breite;
    int passt;
  };
  const Fall faelle[] = {
      {"abc", 15, 3},        // exactly the box
      {"abc", 14, 0},        // one word wider than the box: never broken
      {"ab cd", 14, 2},      // cut before the blank met
      {"ab cd ef", 23, 5},   // the last blank before the overflow
      {"jab", 17, 3},        // lead of 2 for the first character
      {"jab", 16, 0},
      {"", 10, 0},
  };
  for (const Fall& f : faelle) EXPECT_EQ(TextPasst(f.text, f.breite), f.passt) << f.text << " " << f.breite;
  EXPECT_EQ(TextPasst(nullptr, 10), 0);
  EXPECT_EQ(TextBreite("jab"), 17);
  SetzeFont(nullptr);
}

TEST(FontFormat, CodePageUmlautsBecomeLatin1) {
  const std::pair<uint8_t, uint8_t> paare[] = {{0x81, 0xFC}, {0x84, 0xE4}, {0x8E, 0xC4}, {0x94, 0xF6},
                                               {0x99, 0xD6}, {0x9A, 0xDC}, {0x9E, 0xDF}, {0xE1, 0xDF},
                                               {'a', 'a'},   {0xFC, 0xFC}};
  for (auto [ein, aus] : paare) EXPECT_EQ(SetzeZeichenUm(ein), aus) << int(ein);
  char text[] = "Gr\x81\xE1" "e";
  EXPECT_STREQ(SetzeTextUm(text), "Gr\xFC\xDF" "e");
}

}  // namespace
