// The text screen: DOS standard output through the teletype into the cells
// at B8000h (line ends, backspace, wrap and scroll), and the presenter
// drawing the cells with the built-in font and the attribute colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/host.h"

namespace {

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset();
    host::stdout_to_stderr(true);  // the teletype's echo stays out of the test output
  }
  void TearDown() override { host::stdout_to_stderr(false); }
  static void Print(const std::string& s) { host::dos_write_stdout(s.data(), s.size()); }
  static char At(int row, int col) { return char(host::peek8(0xB8000 + uint32_t(row * 80 + col) * 2)); }
  static std::string Row(int row, int n) {
    std::string s;
    for (int c = 0; c < n; ++c) s += At(row, c);
    return s;
  }
};

TEST_F(TextScreen, TeletypeFollowsLineEndsAndBackspace) {
  Print("ab\bc\nxyz\rQ\n\n  !");
  EXPECT_EQ(Row(0, 3), "ac ");
  EXPECT_EQ(Row(1, 3), "Qyz");
  EXPECT_EQ(Row(3, 3), "  !");  // a line feed starts the next line at its first column
  EXPECT_EQ(host::peek8(0x450), 3);
  EXPECT_EQ(host::peek8(0x451), 3);
}

TEST_F(TextScreen, LongLinesWrapAndTheBottomScrolls) {
  Print(std::string(80, 'a') + "b");
  EXPECT_EQ(At(1, 0), 'b');
  Print("\r\n");
  for (int i = 2; i < 25; ++i) Print(std::to_string(i) + "\r\n");
  EXPECT_EQ(At(0, 0), 'b');  // the first line went off the top
  EXPECT_EQ(Row(23, 2), "24");
  EXPECT_EQ(Row(24, 2), "  ");
  EXPECT_EQ(host::peek8(0xB8000 + 24 * 160 + 1), 0x07);
}

TEST_F(TextScreen, PresenterDrawsCharactersInTheirColours) {
  host::poke8(0xB8000, 'H');
  host::poke8(0xB8001, 0x1E);  // yellow on blue
  host::Frame f = host::snapshot();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  auto cell = [&](uint32_t colour) {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) n += f.pixels[size_t(y) * 640 + size_t(x)] == colour;
    return n;
  };
  const uint32_t yellow = 0xFFFF55, blue = 0x0000AA;
  EXPECT_GT(cell(yellow), 12);  // the glyph's strokes
  EXPECT_GT(cell(blue), 60);    // and its background
  EXPECT_EQ(cell(yellow) + cell(blue), 128);
  EXPECT_EQ(std::count(f.pixels.begin() + 8, f.pixels.begin() + 640, 0u), 632);  // blanks beside it
}

TEST_F(TextScreen, GraphicsModesTakeNoText) {
  host::RealRegs r;
  r.eax = 0x0013;
  host::int86(0x10, r);
  Print("hello");
  EXPECT_EQ(host::peek8(0xB8000), ' ');  // the cells as mode 3 left them
  EXPECT_EQ(host::snapshot().width, 320);
}

}  // namespace
