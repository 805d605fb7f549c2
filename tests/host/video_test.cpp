// The emulated VGA/SVGA card and its BIOS: VBE controller and mode
// information, mode sets, bank windows, scan line length and display start
// through the BIOS and through the CRTC, the DAC, refresh control, the
// retrace bit, and what the presenter makes of it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/host.h"

namespace video_test {

// Drives the emulated card the way a DOS program would, through int 10h, port writes and video
// memory, and checks the answers in registers, in a DOS memory block and in the pixels of a
// presented frame. The fixture resets the host and allocates that block before each test. Tests of
// display addressing set a mode first, since a mode set clears video memory, then load a palette
// and a fill pattern under which a pixel's colour tells which byte value it shows. Little-endian
// readers decode the BIOS structures.
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The upper half is widened before the shift, because a 16-bit value of 8000h or more shifted as
// an int would run into the sign bit.
uint32_t le32(const uint8_t* p) { return le16(p) | uint32_t(le16(p + 2)) << 16; }
// Widens a 6-bit DAC level to 8 bits by repeating its top two bits at the bottom, so 63 gives 255,
// 32 gives 130 and 1 gives 4. The input must be below 64.
uint32_t expand6(uint8_t v) { return uint32_t(v << 2 | v >> 4); }

class Video : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset();
    uint16_t selector = 0;
    // The size is in paragraphs: 64 x 16 = 1024 bytes, room for either VBE information block. A
    // failure here is fatal, so the test body does not run without a block.
    ASSERT_EQ(host::dpmi_dos_alloc(64, segment_, selector), 0);
  }

  // int 10h with ES at the test's DOS block.
  host::RealRegs bios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    host::RealRegs r;
    r.eax = ax;
    r.ebx = bx;
    r.ecx = cx;
    r.edx = dx;
    r.es = segment_;
    host::int86(0x10, r);
    return r;
  }
  uint16_t vbe(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    // Only AX is kept: 004Fh is success, a nonzero high byte over 4Fh is a failure code, and an
    // unchanged AX means that no VBE answered.
    return uint16_t(bios(ax, bx, cx, dx).eax);
  }
  uint8_t* block() { return host::dos_ptr(segment_); }
  // Real-mode far pointers store the offset first and the segment second, so the bytes 23 01 00 C0
  // give C000h x 16 + 0123h = C0123h.
  uint8_t* far_ptr(const uint8_t* p) { return host::lin(uint32_t(le16(p + 2)) * 16 + le16(p)); }

  void set_dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    host::outp(0x3C8, index);
    host::outp(0x3C9, r);
    host::outp(0x3C9, g);
    host::outp(0x3C9, b);
  }
  // A palette whose 256 colours all differ, so a pixel names its index.
  void distinct_palette() {
    // Red carries the upper six bits of the index and green the lower two, as 0, 21, 42 or 63.
    // Index 75 becomes red 18, green 63, blue 45.
    for (int i = 0; i < 256; ++i) set_dac(uint8_t(i), uint8_t(i >> 2), uint8_t((i & 3) * 21), uint8_t(63 - (i >> 2)));
  }
  static uint32_t distinct_colour(uint8_t i) {
    // Must stay in step with distinct_palette(): the same levels, widened as the presenter is
    // expected to show them. Index 75 gives 49FFB6h.
    return expand6(uint8_t(i >> 2)) << 16 | expand6(uint8_t((i & 3) * 21)) << 8 | expand6(uint8_t(63 - (i >> 2)));
  }
  // Video memory byte i holds a value that changes along rows and lines.
  static uint8_t fill_value(uint32_t i) { return uint8_t(i * 7 + i / 640); }
  void fill_video_memory() {
    // Covers the full 4 MB, so that displays starting anywhere, or wrapping at the end, can be
    // checked. Call it after the mode set, which would otherwise wipe the pattern.
    for (uint32_t i = 0; i < 4u << 20; ++i) host::vram()[i] = fill_value(i);
  }
  // Frame pixel (x, y) shows video memory byte i.
  void expect_shows(const host::Frame& f, int x, int y, uint32_t i) {
    // Holds only in 8-bit modes with distinct_palette() loaded. The fill repeats its 256 values,
    // so a match proves the byte's value, not its address as such.
    EXPECT_EQ(f.pixels[size_t(y) * f.width + x], distinct_colour(fill_value(i))) << "pixel " << x << "," << y;
  }

  uint16_t segment_ = 0;
};

TEST_F(Video, ControllerInformation) {
  ASSERT_EQ(vbe(0x4F00), 0x004F);
  EXPECT_EQ(std::memcmp(block(), "VESA", 4), 0);
  EXPECT_EQ(le16(block() + 4), 0x0200);
  EXPECT_EQ(le16(block() + 0x12), 64);  // 4 MB in 64 KB blocks
  EXPECT_STREQ(reinterpret_cast<const char*>(far_ptr(block() + 6)), "Virtual SVGA");
  std::vector<uint16_t> modes;
  // The list ends with FFFFh; the limit of 64 entries stops the walk if that terminator is absent.
  for (const uint8_t* p = far_ptr(block() + 0x0E); le16(p) != 0xFFFF && modes.size() < 64; p += 2)
    modes.push_back(le16(p));
  std::vector<uint16_t> want = {0x101, 0x103, 0x105, 0x110, 0x111, 0x112, 0x113,
                                0x114, 0x115, 0x116, 0x117, 0x118};
  EXPECT_EQ(modes, want);
}

// One row of expected mode information. The pitch is in bytes, and 15-bit pixels take two of them,
// so mode 110h has 640 x 2 = 1280. Model 4 is packed pixel and 6 direct colour; the fields stand
// in the order of the block's bytes from 1Fh on, which lets one memcmp check them.
struct ModeCase {
  uint16_t mode, width, height;
  uint8_t bits, model;
  uint16_t pitch;
  uint8_t fields[8];  // red size, pos, green size, pos, blue size, pos, reserved size, pos
};

const ModeCase kModeCases[] = {
    {0x013, 320, 200, 8, 4, 320, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0x101, 640, 480, 8, 4, 640, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0x103, 800, 600, 8, 4, 800, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0x105, 1024, 768, 8, 4, 1024, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0x110, 640, 480, 15, 6, 1280, {5, 10, 5, 5, 5, 0, 1, 15}},
    {0x111, 640, 480, 16, 6, 1280, {5, 11, 6, 5, 5, 0, 0, 0}},
    {0x112, 640, 480, 24, 6, 1920, {8, 16, 8, 8, 8, 0, 0, 0}},
    {0x113, 800, 600, 15, 6, 1600, {5, 10, 5, 5, 5, 0, 1, 15}},
    {0x114, 800, 600, 16, 6, 1600, {5, 11, 6, 5, 5, 0, 0, 0}},
    {0x115, 800, 600, 24, 6, 2400, {8, 16, 8, 8, 8, 0, 0, 0}},
    {0x116, 1024, 768, 15, 6, 2048, {5, 10, 5, 5, 5, 0, 1, 15}},
    {0x117, 1024, 768, 16, 6, 2048, {5, 11, 6, 5, 5, 0, 0, 0}},
    {0x118, 1024, 768, 24, 6, 3072, {8, 16, 8, 8, 8, 0, 0, 0}},
};

TEST_F(Video, ModeInformationTable) {
  for (const ModeCase& c : kModeCases) {
    SCOPED_TRACE(c.mode);
    // A nonzero fill makes any byte the BIOS leaves alone stand out, which the check of the last
    // byte below depends on.
    std::memset(block(), 0xEE, 256);
    ASSERT_EQ(vbe(0x4F01, 0, c.mode), 0x004F);
    const uint8_t* b = block();
    // Mode 13h is the one row without a linear frame buffer; its attributes lack 80h and its
    // physical address must read 0.
    bool lfb = c.mode >= 0x100;
    EXPECT_EQ(le16(b + 0x00), lfb ? 0x9B : 0x1B);  // supported, optional info, colour, graphics, LFB
    EXPECT_EQ(b[0x02], 0x07);
    EXPECT_EQ(le16(b + 0x04), 64);
    EXPECT_EQ(le16(b + 0x06), 64);
    EXPECT_EQ(le16(b + 0x08), 0xA000);
    EXPECT_EQ(le16(b + 0x10), c.pitch);
    EXPECT_EQ(le16(b + 0x12), c.width);
    EXPECT_EQ(le16(b + 0x14), c.height);
    EXPECT_EQ(b[0x19], c.bits);
    EXPECT_EQ(b[0x1B], c.model);
    EXPECT_EQ(std::memcmp(b + 0x1F, c.fields, 8), 0);
    EXPECT_EQ(le32(b + 0x28), lfb ? host::kLfbPhys : 0u);
    EXPECT_EQ(b[0xFF], 0);  // the whole 256-byte block is written
  }
  EXPECT_EQ(vbe(0x4F01, 0, 0x107), 0x014F);
}

TEST_F(Video, FaultSettingsOfTheVbeBios) {
  // Each fault stays set for the rest of the test, so the order matters: settings that make a call
  // fail come after the checks that need it to succeed, and no_vbe, which silences all of them,
  // comes last.
  host::faults().win_granularity_kb = 4;
  ASSERT_EQ(vbe(0x4F01, 0, 0x101), 0x004F);
  EXPECT_EQ(le16(block() + 4), 4);

  host::faults().vbe_version = 0x0102;
  ASSERT_EQ(vbe(0x4F00), 0x004F);
  EXPECT_EQ(le16(block() + 4), 0x0102);
  ASSERT_EQ(vbe(0x4F01, 0, 0x101), 0x004F);
  EXPECT_EQ(le16(block()) & 0x80, 0);  // no linear frame buffer before VBE 2.0
  EXPECT_EQ(le32(block() + 0x28), 0u);
  // 4101h is mode 101h with bit 14 set, the request for the linear frame buffer, which a VBE 1.2
  // BIOS has to refuse.
  EXPECT_EQ(vbe(0x4F02, 0x4101), 0x014F);

  host::faults().bad_vbe_signature = true;
  ASSERT_EQ(vbe(0x4F00), 0x004F);
  EXPECT_NE(std::memcmp(block(), "VESA", 4), 0);

  host::faults().mode_info_fails = true;
  EXPECT_EQ(vbe(0x4F01, 0, 0x101), 0x014F);
  host::faults().mode_set_fails = true;
  EXPECT_EQ(vbe(0x4F02, 0x101), 0x014F);

  host::faults().no_vbe = true;
  EXPECT_EQ(vbe(0x4F00), 0x4F00);
  EXPECT_EQ(vbe(0x4F02, 0x101), 0x4F02);
}

TEST_F(Video, ModeSetAndCurrentMode) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  EXPECT_EQ(bios(0x4F03).ebx & 0xFFFF, 0x101u);
  ASSERT_EQ(vbe(0x4F02, 0x4111), 0x004F);
  // The current mode is reported with the linear frame buffer bit it was set with.
  EXPECT_EQ(bios(0x4F03).ebx & 0xFFFF, 0x4111u);
  EXPECT_EQ(vbe(0x4F02, 0x4013), 0x014F);  // mode 13h has no linear frame buffer
  EXPECT_EQ(vbe(0x4F02, 0x107), 0x014F);
  host::Frame f;
  host::present(f);
  EXPECT_EQ(f.width, 640);  // a failed mode set leaves the mode as it was
  EXPECT_EQ(f.height, 480);
}

TEST_F(Video, ModeSetClearsVideoMemoryUnlessBit15) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  // Written after the mode set, because that call clears the memory.
  host::vram()[1000] = 9;
  ASSERT_EQ(vbe(0x4F02, 0x8103), 0x004F);
  EXPECT_EQ(host::vram()[1000], 9);
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  EXPECT_EQ(host::vram()[1000], 0);
}

class BankWindow : public Video, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(BankWindow, WritesLandWhereTheFrameShowsThem) {
  uint16_t gran = GetParam();
  host::faults().win_granularity_kb = gran;
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  set_dac(7, 63, 0, 0);
  // The screen takes 640 x 480 = 4B000h bytes, so AFFFh in bank 4 is its very last pixel.
  const uint32_t offsets[] = {0, 0x1234, 0xAFFF};  // bank 4 is shown up to B000h
  for (uint16_t bank = 0; bank < 5; ++bank) {
    // Window positions count in units of the granularity: bank 3 is position 3 at 64 KB but 48 at
    // 4 KB.
    uint16_t pos = uint16_t(bank * (64 / gran));
    ASSERT_EQ(vbe(0x4F05, 0x0000, 0, pos), 0x004F);
    EXPECT_EQ(bios(0x4F05, 0x0100).edx & 0xFFFF, pos);
    // The window pointer is fetched anew after each bank switch, since it moves with the bank.
    for (uint32_t o : offsets) host::vga_window()[o] = 7;
  }
  host::Frame f;
  host::present(f);
  int red = 0;
  for (uint32_t p : f.pixels) red += p == 0xFF0000;
  // Three offsets in five banks. The exact count also catches a write that shows up in a second
  // place.
  EXPECT_EQ(red, 15);
  for (uint32_t bank = 0; bank < 5; ++bank) {
    for (uint32_t o : offsets) {
      // At 640 bytes a line and one byte a pixel, the offset in video memory is also the pixel's
      // index in the frame.
      uint32_t i = bank * 0x10000 + o;
      EXPECT_EQ(f.pixels[i], 0xFF0000u) << "bank " << bank << " offset " << o;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Granularity, BankWindow, ::testing::Values(64, 4));

TEST_F(Video, FineGranularityPlacesTheWindowBetweenBanks) {
  host::faults().win_granularity_kb = 4;
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  ASSERT_EQ(vbe(0x4F05, 0x0000, 0, 3), 0x004F);
  EXPECT_EQ(host::vga_window(), host::vram() + 3 * 4096);
}

TEST_F(Video, WindowBAndBadPositionsLeaveWindowAAlone) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  ASSERT_EQ(vbe(0x4F05, 0x0000, 0, 2), 0x004F);
  // BL selects the window. The position of window B is remembered and can be read back, but it
  // must not move the memory seen through window A.
  ASSERT_EQ(vbe(0x4F05, 0x0001, 0, 5), 0x004F);
  EXPECT_EQ(bios(0x4F05, 0x0101).edx & 0xFFFF, 5u);
  EXPECT_EQ(host::vga_window(), host::vram() + 2 * 0x10000);
  EXPECT_EQ(vbe(0x4F05, 0x0000, 0, 64), 0x014F);  // would reach beyond 4 MB
  EXPECT_EQ(vbe(0x4F05, 0x0002, 0, 1), 0x014F);
  EXPECT_EQ(host::vga_window(), host::vram() + 2 * 0x10000);
  ASSERT_EQ(vbe(0x4F05, 0x0000, 0, 63), 0x004F);  // the last whole window
  EXPECT_EQ(host::vga_window() + 0x10000, host::vram() + host::vram_size());
}

TEST_F(Video, DacWritesAndReadsWithAutoIncrement) {
  set_dac(10, 63, 32, 1);
  host::outp(0x3C9, 0xFF);  // entry 11 follows; values keep 6 bits
  host::outp(0x3C9, 0);
  host::outp(0x3C9, 0);
  EXPECT_EQ(host::inp(0x3C8), 12);
  // Port 3C7h sets the index for reading, as 3C8h does for writing; both then step on after every
  // third value.
  host::outp(0x3C7, 10);
  uint8_t got[6];
  for (uint8_t& v : got) v = host::inp(0x3C9);
  const uint8_t want[6] = {63, 32, 1, 63, 0, 0};
  EXPECT_EQ(std::memcmp(got, want, 6), 0);

  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  host::vram()[0] = 10;
  host::vram()[1] = 11;
  host::Frame f;
  host::present(f);
  EXPECT_EQ(f.pixels[0], 0xFF8204u);
  EXPECT_EQ(f.pixels[1], 0xFF0000u);
  set_dac(10, 0, 0, 63);  // a DAC change shows at the next present
  host::present(f);
  EXPECT_EQ(f.pixels[0], 0x0000FFu);
}

TEST_F(Video, DisplayStartThroughTheBios) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  distinct_palette();
  fill_video_memory();
  ASSERT_EQ(vbe(0x4F07, 0x0000, 8, 3), 0x004F);
  host::RealRegs r = bios(0x4F07, 0x0001);
  EXPECT_EQ(r.ecx & 0xFFFF, 8u);
  EXPECT_EQ(r.edx & 0xFFFF, 3u);
  host::Frame f;
  host::present(f);
  // CX is the first pixel and DX the first line, so the top left corner shows byte 3 x 640 + 8 =
  // 1928.
  expect_shows(f, 0, 0, 3 * 640 + 8);
  expect_shows(f, 639, 479, (3 + 479) * 640 + 8 + 639);
  EXPECT_EQ(vbe(0x4F07, 0x0000, 0, 7000), 0x014F);  // beyond video memory
}

TEST_F(Video, ScanLineLengthThroughTheBios) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  distinct_palette();
  fill_video_memory();
  host::RealRegs r = bios(0x4F06, 0x0000, 1920);
  ASSERT_EQ(r.eax & 0xFFFF, 0x004Fu);
  EXPECT_EQ(r.ebx & 0xFFFF, 1920u);
  EXPECT_EQ(r.ecx & 0xFFFF, 1920u);
  EXPECT_EQ(bios(0x4F06, 0x0001).ecx & 0xFFFF, 1920u);
  // Pixel 1280 is the furthest start at which a 640-pixel row still fits in the 1920-byte line.
  ASSERT_EQ(vbe(0x4F07, 0x0000, 1280, 0), 0x004F);
  host::Frame f;
  host::present(f);
  expect_shows(f, 0, 0, 1280);
  expect_shows(f, 5, 2, 2 * 1920 + 1280 + 5);
  EXPECT_EQ(bios(0x4F06, 0x0000, 1090).ecx & 0xFFFF, 1096u);  // whole steps of 8 bytes
}

TEST_F(Video, ScanLineLimits) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  EXPECT_EQ(bios(0x4F06, 0x0003).ecx & 0xFFFF, 2048u);
  host::faults().max_line_pixels = 640;
  EXPECT_EQ(bios(0x4F06, 0x0003).ecx & 0xFFFF, 640u);
  // 02h in AH tells that the hardware cannot do it; the old line length must survive the refusal.
  EXPECT_EQ(vbe(0x4F06, 0x0000, 1920), 0x024F);
  EXPECT_EQ(bios(0x4F06, 0x0001).ecx & 0xFFFF, 640u);
  ASSERT_EQ(vbe(0x4F02, 0x118), 0x004F);  // 3 bytes a pixel, 768 lines in 4 MB
  // The limit goes back up so that memory decides instead: 4 MB / 768 lines is 5461 bytes, rounded
  // down to a multiple of 8, 5456, which is less than 2048 x 3.
  host::faults().max_line_pixels = 2048;
  EXPECT_EQ(bios(0x4F06, 0x0003).ebx & 0xFFFF, 5456u);
}

TEST_F(Video, DisplayStartAndLineWidthThroughTheCrtc) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  distinct_palette();
  fill_video_memory();
  // A word write to 3D4h puts the low byte in the index and the high byte in the register it
  // selects.
  host::outpw(0x3D4, 0x0013 | 240 << 8);  // offset: 240 x 8 bytes
  host::outpw(0x3D4, 0x000C);
  host::outpw(0x3D4, 0x010D);              // start address 1 = byte 4
  host::outp(0x3C0, 0x33);                 // a stray index write ...
  // Port 3C0h takes index and data in turn. Without this read the next 33h would count as data and
  // the panning value as an index.
  host::inp(0x3DA);                        // ... forgotten: the flip-flop is reset
  host::outp(0x3C0, 0x33);
  host::outp(0x3C0, 2);                    // panning 2
  host::Frame f;
  host::present(f);
  // Start address 1 counts four bytes, and panning adds two pixels: byte 6.
  expect_shows(f, 0, 0, 6);
  expect_shows(f, 0, 1, 1920 + 6);
  host::outp(0x3D4, 0x13);
  EXPECT_EQ(host::inp(0x3D5), 240);

  // Whichever path wrote last decides.
  ASSERT_EQ(vbe(0x4F07, 0x0000, 0, 2), 0x004F);
  host::present(f);
  // The BIOS start replaces both the CRTC start and the panning, while the line length set through
  // the CRTC stays.
  expect_shows(f, 0, 0, 2 * 1920);
  host::outpw(0x3D4, 0x020D);
  host::present(f);
  // The CRTC path wins again and brings its panning back: 2 x 4 + 2 = 10.
  expect_shows(f, 0, 0, 10);
}

TEST_F(Video, CrtcProtectBitGuardsTheFirstRegisters) {
  // Bit 7 of register 11h write-protects registers 00h to 07h. The 0Fh read back below shows bits
  // that survived a write of 0.
  host::outpw(0x3D4, 0x8E11);             // protect on
  host::outpw(0x3D4, 0x0007);             // only bit 4 of 07h gets through
  host::outp(0x3D4, 0x07);
  EXPECT_EQ(host::inp(0x3D5), 0x0F);
  host::outpw(0x3D4, 0x0E11);
  host::outpw(0x3D4, 0x0007);
  EXPECT_EQ(host::inp(0x3D5), 0x00);
}

TEST_F(Video, RetraceFollowsTheClockAt70Hz) {
  int edges = 0;
  // Starting as if in retrace keeps a pulse already under way from counting as an edge.
  bool was = true;
  int in_retrace = 0, reads = 0;
  while (host::now_us() < 2000000) {
    bool now = host::inp(0x3DA) & 0x08;
    edges += now && !was;
    in_retrace += now;
    ++reads;
    was = now;
    // Steps of 50 us cannot miss a pulse of 1200 us. Two seconds at 70 Hz give 140 edges.
    host::advance_us(50);
  }
  EXPECT_NEAR(edges, 140, 1);
  EXPECT_NEAR(double(in_retrace) / reads, 1200.0 / 14286, 0.01);
}

TEST_F(Video, AWaitThatIdlesStillSeesTheRetrace) {
  host::advance_us(5000);  // between two retraces
  ASSERT_FALSE(host::inp(0x3DA) & 0x08);
  uint64_t t0 = host::now_us();
  // The cap on polls makes a retrace that never comes fail the test rather than hang it.
  int polls = 0;
  while (!(host::inp(0x3DA) & 0x08) && polls++ < 1000) host::idle();
  EXPECT_TRUE(host::inp(0x3DA) & 0x08);
  EXPECT_LT(host::now_us() - t0, 14286u);
}

// A tight loop on the retrace bit (a read and a clock read apart) needs a
// few reads per change on the virtual clock and ends at the change.
TEST_F(Video, SpinningOnTheRetraceBitEndsAtItsChange) {
  host::advance_us(5000);  // between two retraces
  int reads = 0;
  while (!(host::inp(0x3DA) & 0x08)) {
    ++reads;
    host::poll();
  }
  EXPECT_LE(reads, 4);
  // Time x 70 modulo 1000000 is the place within a refresh period in 70ths of a microsecond, free
  // of rounding. Below 70 means the loop ended in the retrace's first microsecond: at 14286 us the
  // value is 20.
  EXPECT_LT(host::now_us() * 70 % 1000000, 70u) << host::now_us();
  while (host::inp(0x3DA) & 0x08) {
    ++reads;
    host::poll();
  }
  EXPECT_LE(reads, 8);
  const uint64_t phase = host::now_us() * 70 % 1000000;
  // The retrace lasts 1200 us, so its end must be noticed within the next 2 us.
  EXPECT_GE(phase, 1200u * 70);
  EXPECT_LT(phase, 1200u * 70 + 2 * 70);
}

TEST_F(Video, RefreshOffShowsBlack) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  set_dac(1, 63, 63, 63);
  std::memset(host::vram(), 1, 640 * 480);
  host::Frame f;
  // AL = 1 turns the refresh off and 0 turns it on; 12h returned in AL says the function is
  // supported.
  EXPECT_EQ(bios(0x1201, 0x0036).eax & 0xFF, 0x12u);
  host::present(f);
  EXPECT_EQ(f.pixels[1000], 0u);
  bios(0x1200, 0x0036);
  host::present(f);
  EXPECT_EQ(f.pixels[1000], 0xFFFFFFu);
}

TEST_F(Video, Mode13hIsLinearAndTheBiosKeepsTheModeNumber) {
  bios(0x0013);
  EXPECT_EQ(host::peek8(0x449), 0x13);
  host::RealRegs r = bios(0x0F00);
  EXPECT_EQ(r.eax & 0xFFFF, 0x2813u);  // 40 columns, mode 13h
  EXPECT_EQ(host::vga_window(), host::vram());
  set_dac(5, 0, 63, 0);
  host::vga_window()[320 * 10 + 5] = 5;
  // The screen ends at 64000 bytes, so this write lands off screen, at the last byte of the 64 KB
  // window.
  host::vga_window()[0xFFFF] = 5;
  host::Frame f;
  host::present(f);
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  EXPECT_EQ(f.pixels[320 * 10 + 5], 0x00FF00u);
  EXPECT_EQ(f.pixels[320 * 10 + 6], 0u);
  bios(0x0093);  // bit 7: video memory kept
  EXPECT_EQ(host::vram()[320 * 10 + 5], 5);
  EXPECT_EQ(host::peek8(0x449), 0x13);
}

TEST_F(Video, TextModeClearsTheScreenAndShowsBlack) {
  bios(0x0013);
  // An 'A' in yellow on blue, which setting mode 3 must replace with a blank in attribute 07h.
  host::poke16(0xB8000, 0x1E41);
  bios(0x0003);
  EXPECT_EQ(host::peek16(0xB8000), 0x0720);
  EXPECT_EQ(bios(0x0F00).eax & 0xFFFF, 0x5003u);
  host::Frame f;
  host::present(f);
  EXPECT_EQ(f.width, 640);  // 80 x 25 cells of 8 x 16
  EXPECT_EQ(f.height, 400);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), 0u), 640 * 400);
  bios(0x0012);  // remembered, shown black as well
  EXPECT_EQ(bios(0x0F00).eax & 0xFF, 0x12u);
  EXPECT_EQ(vbe(0x4F06, 0x0001), 0x034F);  // no VBE mode
}

// The bytes are in memory order, lowest first; two-byte modes leave the third at zero and it is
// not copied.
struct HiColourCase {
  uint16_t mode;
  uint8_t bytes[3];
  uint32_t rgb;
};

TEST_F(Video, DirectColourThroughTheLinearFrameBuffer) {
  // Short fields widen by repeating their top bits: blue 16 of 31 becomes 84h, and green 1 of 63
  // becomes 04h. The FFFFh case shows that bit 15 of a 15-bit pixel has no effect.
  const HiColourCase cases[] = {
      {0x110, {0xFF, 0x7F}, 0xFFFFFF}, {0x110, {0x00, 0x7C}, 0xFF0000},
      {0x110, {0x10, 0x00}, 0x000084}, {0x110, {0xFF, 0xFF}, 0xFFFFFF},
      {0x111, {0x00, 0xF8}, 0xFF0000}, {0x111, {0xE0, 0x07}, 0x00FF00},
      {0x111, {0x20, 0x00}, 0x000400}, {0x114, {0x1F, 0x00}, 0x0000FF},
      {0x112, {0x11, 0x22, 0x33}, 0x332211}, {0x118, {0xFF, 0x00, 0x80}, 0x8000FF},
  };
  for (const HiColourCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(vbe(0x4F02, uint16_t(0x4000 | c.mode)), 0x004F);
    uintptr_t linear = 0;
    ASSERT_EQ(host::dpmi_map_physical(host::kLfbPhys, 2u << 20, linear), 0);
    auto* lfb = reinterpret_cast<uint8_t*>(linear);
    EXPECT_EQ(lfb, host::vram());
    host::Frame f;
    // The first present supplies the frame width needed to place the pixel; the second one shows
    // it.
    host::present(f);
    int bpp = c.mode == 0x112 || c.mode == 0x118 ? 3 : 2;
    size_t x = 3, y = 2;
    // Lines follow each other without padding: in mode 114h the pixel lies at 2 x 800 x 2 + 3 x 2
    // = 3206.
    std::memcpy(lfb + y * size_t(f.width) * bpp + x * bpp, c.bytes, size_t(bpp));
    host::present(f);
    EXPECT_EQ(f.pixels[y * f.width + x], c.rgb);
    EXPECT_EQ(f.pixels[y * f.width + x + 1], 0u);
    host::dpmi_unmap_physical(linear);
  }
}

TEST_F(Video, DisplayWrapsAtTheEndOfVideoMemory) {
  ASSERT_EQ(vbe(0x4F02, 0x101), 0x004F);
  distinct_palette();
  fill_video_memory();
  uint32_t near_end = uint32_t(host::vram_size()) - 100;
  ASSERT_EQ(vbe(0x4F07, 0x0000, uint16_t(near_end % 640), uint16_t(near_end / 640)), 0x004F);
  host::Frame f;
  host::present(f);
  expect_shows(f, 99, 0, uint32_t(host::vram_size()) - 1);
  expect_shows(f, 100, 0, 0);
}

}  // namespace video_test
