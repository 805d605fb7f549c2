// The host demo: a program sets VBE mode 101h through the video BIOS, fills
// video memory with a pattern through the bank window, sets a palette at the
// DAC ports and shows it; the headless snapshot and, with a display, the
// window's screenshot must show exactly that pattern.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/png_read.h"

namespace {

constexpr int kW = 640, kH = 480;

uint8_t pattern(int x, int y) { return uint8_t((x / 4) ^ (y / 4 * 5) ^ (x * y >> 9)); }
uint8_t red6(int i) { return uint8_t(i >> 2); }
uint8_t green6(int i) { return uint8_t((i & 3) * 21); }
uint8_t blue6(int i) { return uint8_t(63 - (i >> 2)); }
uint32_t expand6(uint8_t v) { return uint32_t(v << 2 | v >> 4); }
uint32_t colour(int x, int y) {
  int i = pattern(x, y);
  return expand6(red6(i)) << 16 | expand6(green6(i)) << 8 | expand6(blue6(i));
}

void video_bios(uint16_t ax, uint16_t bx, uint16_t dx = 0) {
  host::RealRegs r;
  r.eax = ax;
  r.ebx = bx;
  r.edx = dx;
  host::int86(0x10, r);
  ASSERT_EQ(r.eax & 0xFFFF, 0x004Fu) << std::hex << ax;
}

void run_demo() {
  video_bios(0x4F02, 0x101);
  for (int bank = 0; bank * 0x10000 < kW * kH; ++bank) {
    video_bios(0x4F05, 0, uint16_t(bank));
    uint8_t* window = host::vga_window();
    for (int o = 0; o < 0x10000 && bank * 0x10000 + o < kW * kH; ++o) {
      int i = bank * 0x10000 + o;
      window[o] = pattern(i % kW, i / kW);
    }
  }
  for (int i = 0; i < 256; ++i) {
    host::outp(0x3C8, uint8_t(i));
    host::outp(0x3C9, red6(i));
    host::outp(0x3C9, green6(i));
    host::outp(0x3C9, blue6(i));
  }
}

std::string build_file(const char* name) { return std::string(TARQ_BINARY_DIR) + "/tests/host/" + name; }

TEST(HostDemo, SnapshotShowsThePattern) {
  host::reset();
  run_demo();
  host::Frame f = host::snapshot();
  ASSERT_EQ(f.width, kW);
  ASSERT_EQ(f.height, kH);
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) wrong += f.pixels[size_t(y) * kW + x] != colour(x, y);
  EXPECT_EQ(wrong, 0);
  std::string path = build_file("host_demo.png");
  ASSERT_TRUE(host::write_snapshot(path));
  host::Frame back;
  ASSERT_EQ(test_png::read_png(path, back), "");
  EXPECT_EQ(back.pixels, f.pixels);
}

// Run by CTest as its own process with TARQ_HOST=window (see CMakeLists.txt).
TEST(HostDemoWindow, WindowShowsThePattern) {
  const char* want = std::getenv("TARQ_HOST");
  if (!want || std::string(want) != "window") GTEST_SKIP() << "runs with TARQ_HOST=window";
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  char name[] = "host_demo";
  char* argv[] = {name, nullptr};
  host::start(1, argv);
  if (host::backend() != host::Backend::Window) GTEST_SKIP() << "no display";
  host::set_title("host demo");
  run_demo();
  host::advance_us(50000);  // the window presents at host calls
  std::string path = build_file("host_demo_window.png");
  ASSERT_TRUE(host::write_snapshot(path));
  host::Frame shot;
  ASSERT_EQ(test_png::read_png(path, shot), "");
  int scale = shot.width / kW;
  ASSERT_GE(scale, 1);
  ASSERT_EQ(shot.width, kW * scale);
  ASSERT_EQ(shot.height, kH * scale);
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      wrong += shot.pixels[size_t(y * scale + scale / 2) * shot.width + size_t(x * scale + scale / 2)] != colour(x, y);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
