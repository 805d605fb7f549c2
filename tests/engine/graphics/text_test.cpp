// Writing text lines: what the line routines return, where the ink lands,
// alignment, outline, the code page mapping and the background restore.
#include "zeichenflaeche.h"

namespace {

using Text = Zeichenflaeche;

TEST_F(Text, LineRoutineReturnsTheRest) {
  Testfont();
  SetzeFarbe(5);
  const char* ganz = "ab";
  EXPECT_EQ(SchreibeZeile(20, 0, 100, ganz, 0, 0), ganz + 2);  // the terminating zero, not null
  const char* zwei = "abc def";
  EXPECT_STREQ(SchreibeZeile(40, 0, 40, zwei, 0, 0), "def");  // cut after the word, the blank skipped
  EXPECT_EQ(SchreibeZeile(60, 0, 20, "abcdef", 0, 0), nullptr);
  EXPECT_EQ(SchreibeZeile(60, 0, 20, nullptr, 0, 0), nullptr);
  const char* leer = "";
  EXPECT_EQ(SchreibeZeile(60, 0, 20, leer, 0, 0), leer);
  // Nothing of the too wide word was written.
  for (int x = 0; x < 640; ++x) EXPECT_EQ(Px(x, 53), 0) << x;
  EXPECT_EQ(Code(0, 13, 5), 'a');
  EXPECT_EQ(Code(9, 13, 5), 'b');
  EXPECT_EQ(Code(18, 33, 5), 'c');
  EXPECT_EQ(Code(27, 33, 5), 0);  // the blank and "def" stay on the next line
}

TEST_F(Text, AlignmentAndLeftOffsets) {
  Testfont();
  SetzeFarbe(3);
  SchreibeZeile(10, 100, 50, "ab", 2, 0);  // right: the pen ends at x + width
  EXPECT_EQ(Code(100 + 50 - 18, 3, 3), 'a');
  SchreibeZeile(30, 100, 51, "ab", 1, 0);  // centred: (51 - 18) / 2
  EXPECT_EQ(Code(116, 23, 3), 'a');
  SchreibeZeile(50, 100, 50, "ja", 2, 0);  // 'j' reaches 2 left of the pen: the lead
  EXPECT_EQ(TextBreite("ja"), 2 + 9 + 9);
  EXPECT_EQ(Code(100 + 50 - 9, 43, 3), 'a');
  EXPECT_EQ(Code(100 + 50 - 18 - 2, 43, 3), 'j');
}

TEST_F(Text, FixedAdvanceFont) {
  Testfont(true);
  SetzeFarbe(4);
  SchreibeZeile(10, 0, 100, "j x", 0, 0);
  EXPECT_EQ(Code(0, 3, 4), 'j');  // no left offsets without an advance table
  EXPECT_EQ(Code(18, 3, 4), 'x');
}

TEST_F(Text, CodePageLettersAndOutOfRangeCodes) {
  Testfont();
  SetzeFarbe(6);
  SchreibeZeile(10, 0, 200, "\x81\x84\xE1\x10", 0, 0);
  EXPECT_EQ(Code(0, 3, 6), 0xFC);
  EXPECT_EQ(Code(9, 3, 6), 0xE4);
  EXPECT_EQ(Code(18, 3, 6), 0xDF);
  EXPECT_EQ(Code(27, 3, 6), 0xFF);  // below the first code: the last glyph
}

TEST_F(Text, OutlineRingsEveryInkPixel) {
  Testfont();
  SetzeFarbe(9);
  SchreibeZeile(20, 50, 200, "Ab", 0, 0);
  std::vector<uint8_t> plain(Bildschirmblock.offscreen, Bildschirmblock.offscreen + kSeitenBytes);
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  SchreibeZeileUmrandet(20, 50, 200, "Ab", 0, 0, 12);
  for (int y = 1; y < 40; ++y)
    for (int x = 1; x < 300; ++x) {
      bool tinte = plain[size_t(y) * 640 + x] == 9;
      bool nachbar = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) nachbar |= plain[size_t(y + dy) * 640 + x + dx] == 9;
      uint8_t erwartet = tinte ? 9 : nachbar ? 12 : 0;
      ASSERT_EQ(Px(x, y), erwartet) << x << "," << y;
    }
}

TEST_F(Text, RestoreFlagClearsTheBoxToTheBackground) {
  Testfont();
  const char* leer = "";
  EXPECT_EQ(SchreibeZeile(20, 30, 40, leer, 0, 1), leer);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      bool imKasten = x >= 30 && x < 70 && y >= 13 && y <= 20;
      ASSERT_EQ(Px(x, y), imKasten ? Bg(x, y) : 0) << x << "," << y;
    }
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  SchreibeZeileUmrandet(20, 30, 40, leer, 0, 1, 2);  // one more all round, three more at the right
  EXPECT_EQ(Px(29, 12), Bg(29, 12));
  EXPECT_EQ(Px(72, 21), Bg(72, 21));
  EXPECT_EQ(Px(73, 21), 0);
  EXPECT_EQ(Px(28, 12), 0);
}

TEST_F(Text, ScrolledWideScreenAndBuffers) {
  Testfont();
  SetzeFarbe(7);
  Bildschirmmasse.virtBreite = 1920;  // the window of 640 is all video memory shows
  Seitenzustand.scrollX = 640;
  Bildschirmmasse.clipRechts = 640;
  SchreibeZeile(10, 700, 100, "a", 0, 0);
  EXPECT_EQ(Code(60, 3, 7), 'a');
  Bildschirmmasse.virtBreite = 640;
  Seitenzustand.scrollX = 0;
  std::vector<uint8_t> puffer(640 * 20, 0);
  EXPECT_STREQ(SchreibeZeileInPuffer(9, 5, 30, "ab cd", 0, puffer.data()), "cd");
  EXPECT_EQ(puffer[2 * 640 + 5 + 1], 7);  // 'a' = 01100001: its second column is ink
}

}  // namespace
