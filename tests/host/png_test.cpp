// The PNG writer, read back through zlib: sizes that need one and several
// stored deflate blocks, and the cases it must refuse.
#include <gtest/gtest.h>

#include <cstdio>

#include "host/host.h"
#include "host/png_read.h"

namespace {

host::Frame test_frame(int w, int h) {
  host::Frame f;
  f.width = w;
  f.height = h;
  for (int i = 0; i < w * h; ++i) f.pixels.push_back(uint32_t(i) * 2654435761u & 0xFFFFFF);
  return f;
}

std::string temp_png(const char* name) { return std::string(TARQ_BINARY_DIR) + "/tests/host/" + name; }

TEST(Png, RoundTrip) {
  const int sizes[][2] = {{1, 1}, {3, 2}, {200, 120}, {640, 480}};  // 200x120 and up: several blocks
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    host::Frame f = test_frame(w, h);
    std::string path = temp_png("png_round_trip.png");
    ASSERT_TRUE(host::write_png(path, f));
    host::Frame back;
    ASSERT_EQ(test_png::read_png(path, back), "");
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, f.pixels);
    std::remove(path.c_str());
  }
}

TEST(Png, RefusesWhatCannotBeWritten) {
  EXPECT_FALSE(host::write_png(temp_png("no-such-dir/x.png"), test_frame(2, 2)));
  EXPECT_FALSE(host::write_png(temp_png("empty.png"), host::Frame{}));
  host::Frame short_frame = test_frame(4, 4);
  short_frame.pixels.pop_back();
  EXPECT_FALSE(host::write_png(temp_png("short.png"), short_frame));
}

}  // namespace
