// The BMP writer: layout, padding, colour table, failures.

#include "engine/graphics/bytefolge.h"
#include "engine/graphics/screenshot.h"
#include "installation.h"
#include "tools/formats/grafik.h"

namespace {

using Bmp = Installation;

TEST_F(Bmp, RowsBottomUpPaddedToFourWithTheTrueWidth) {
  std::vector<uint8_t> pixel(642 * 3);
  for (size_t i = 0; i < pixel.size(); ++i) pixel[i] = uint8_t(i * 7 + i / 642);
  std::vector<uint8_t> palette(768, 0);
  palette[3 * 5 + 0] = 63;
  palette[3 * 5 + 2] = 32;
  ASSERT_EQ(SchreibeBmp("SHOT.BMP", 642, 3, pixel.data(), palette.data()), 0);
  std::ifstream ein(Pfad("SHOT.BMP"), std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  ASSERT_EQ(d.size(), 644u * 3 + 1078);
  EXPECT_EQ(LiesLe32(&d[2]), d.size());
  EXPECT_EQ(LiesLe32(&d[10]), 1078u);
  EXPECT_EQ(LiesLe32(&d[18]), 642u);
  EXPECT_EQ(LiesLe32(&d[22]), 3u);
  EXPECT_EQ(LiesLe32(&d[34]), 644u * 3);
  EXPECT_EQ(std::vector<uint8_t>(&d[54 + 4 * 5], &d[54 + 4 * 6]), (std::vector<uint8_t>{128, 0, 252, 0}));
  EXPECT_EQ(d[1078], pixel[2 * 642]);  // the last row first
  EXPECT_EQ(d[1078 + 642], 0);
  EXPECT_EQ(d[1078 + 643], 0);
  BmpBild bild;
  std::string fehler;
  ASSERT_TRUE(LiesBmp(Pfad("SHOT.BMP"), bild, fehler)) << fehler;
  EXPECT_EQ(bild.breite, 642);
  EXPECT_EQ(bild.pixel, pixel);
}

TEST_F(Bmp, FileThatCannotBeCreated) {
  uint8_t px = 0, pal[768] = {};
  EXPECT_EQ(SchreibeBmp("NOWHERE\\SHOT.BMP", 1, 1, &px, pal), -4);
}

TEST_F(Bmp, ShortWriteDeletesTheFile) {
  std::filesystem::create_symlink("/dev/full", wurzel_ / "VOLL.BMP");
  std::vector<uint8_t> pixel(640 * 480, 1), pal(768, 0);
  EXPECT_EQ(SchreibeBmp("VOLL.BMP", 640, 480, pixel.data(), pal.data()), -11);
  EXPECT_FALSE(host::dos_exists("VOLL.BMP"));
}

}  // namespace
