// The VGA/SVGA card: 4 MB of video memory, the CPU window at A0000h, the
// graphics modes the card knows, and its registers on the port bus
// (attribute controller, sequencer, DAC, graphics controller, CRTC, input
// status with a vertical retrace that follows the clock at 70 Hz).
#include <bitset>
#include <cstring>
#include <iterator>

#include "host/video.h"

namespace host {

namespace detail {

namespace {

constexpr size_t kVramSize = 4u << 20;
constexpr uint32_t kWindowSize = 64u << 10;

// Frame timing: 70 frames a second of 449 lines. The retrace part is as long
// as the vertical blank of such a frame (about 1.2 ms), longer than the idle
// quantum, so a wait loop that idles between reads cannot step over it.
constexpr uint64_t kFrameRate = 70;
constexpr uint64_t kRetraceUs = 1200;
constexpr uint64_t kLinesPerFrame = 449;

constexpr VideoMode kModes[] = {
    {0x013, 320, 200, 8, 0, 0, 0, 0, 0, 0, 0, 0},
    {0x101, 640, 480, 8, 0, 0, 0, 0, 0, 0, 0, 0},
    {0x103, 800, 600, 8, 0, 0, 0, 0, 0, 0, 0, 0},
    {0x105, 1024, 768, 8, 0, 0, 0, 0, 0, 0, 0, 0},
    {0x110, 640, 480, 15, 5, 10, 5, 5, 5, 0, 1, 15},
    {0x111, 640, 480, 16, 5, 11, 6, 5, 5, 0, 0, 0},
    {0x112, 640, 480, 24, 8, 16, 8, 8, 8, 0, 0, 0},
    {0x113, 800, 600, 15, 5, 10, 5, 5, 5, 0, 1, 15},
    {0x114, 800, 600, 16, 5, 11, 6, 5, 5, 0, 0, 0},
    {0x115, 800, 600, 24, 8, 16, 8, 8, 8, 0, 0, 0},
    {0x116, 1024, 768, 15, 5, 10, 5, 5, 5, 0, 1, 15},
    {0x117, 1024, 768, 16, 5, 11, 6, 5, 5, 0, 0, 0},
    {0x118, 1024, 768, 24, 8, 16, 8, 8, 8, 0, 0, 0},
};

// The 16 colours of the text modes, 6-bit.
constexpr uint8_t kTextColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

uint8_t* const g_vram = map_zeroed(kVramSize);

// What the program may have written of video memory since the window last
// looked: the pages of each window it was given, and the window it holds
// still (its pointer good until the next bank switch or mode set). Video
// memory given whole (vram(), the linear frame buffer) may be written at
// any time until the machine starts again.
constexpr size_t kPageSize = 4096;
struct Given {
  std::bitset<kVramSize / kPageSize> pages;
  uint32_t held_first = 0, held_end = 0;
  bool whole = false;
};
Given g_given;

void give(uint32_t first, uint32_t end) {
  for (size_t p = first / kPageSize; p < (end + kPageSize - 1) / kPageSize; ++p) g_given.pages.set(p);
}

// The window held is given up: its pages count as written until the look.
void drop_held() {
  give(g_given.held_first, g_given.held_end);
  g_given.held_first = g_given.held_end = 0;
}

bool colour_ports() { return vga().misc & 1; }

// Reads of the input status closer together than this, with the retrace bit
// unchanged, a few times in a row, are a program spinning on the bit: on the
// virtual clock the time it would burn up to the bit's next change passes at
// once; the real clock sleeps until then.
constexpr uint64_t kSpinUs = 20;
constexpr int kSpinReads = 3;

bool retrace_at(uint64_t us) { return us * kFrameRate % 1000000 < kRetraceUs * kFrameRate; }

// Microseconds from us until the retrace bit changes.
uint64_t until_retrace_changes(uint64_t us) {
  uint64_t phase = us * kFrameRate % 1000000;  // millionths of a frame
  uint64_t end = retrace_at(us) ? kRetraceUs * kFrameRate : 1000000;
  return (end - phase + kFrameRate - 1) / kFrameRate;
}

// Vertical retrace (bit 3) and display disabled (bit 0: retrace or the
// horizontal blank at the end of each line).
uint8_t input_status() {
  VgaState& s = vga();
  uint64_t now = now_us();
  bool close = s.status_streak > 0 && now - s.status_read_us <= kSpinUs && retrace_at(now) == s.status_retrace;
  s.status_streak = close ? s.status_streak + 1 : 1;
  uint64_t retrace_start = 0;  // slept for on the real clock
  if (!in_interrupt() && s.status_streak > kSpinReads) {
    uint64_t change = now + until_retrace_changes(now);
    if (clock_is_virtual()) {
      advance_us(change - now);
    } else {
      sleep_until(change);
      if (!retrace_at(now)) retrace_start = change;
    }
    now = now_us();
    s.status_streak = 1;
  }
  uint64_t phase = now * kFrameRate % 1000000;
  // A sleep that overslept the short retrace still shows it to the program
  // that waited for it, so no frame is lost.
  bool retrace = retrace_at(now) || (retrace_start && now >= retrace_start && now - retrace_start < 1000000 / kFrameRate);
  bool hblank = phase * kLinesPerFrame % 1000000 >= 800000;
  s.attr_data_next = false;
  s.status_read_us = now;
  s.status_retrace = retrace;
  return uint8_t((retrace ? 0x08 : 0) | (retrace || hblank ? 0x01 : 0));
}

// The display start as the CRTC start address (units of 4 bytes) and the
// horizontal panning make it. Panning counts bytes, so x mod 4 shows the
// display from exactly pixel x in the 8-bit modes.
void start_from_crtc() {
  VgaState& s = vga();
  s.start = (uint32_t(s.crtc[0x0C]) << 8 | s.crtc[0x0D]) * 4 + (s.attr[0x13] & 3);
}

void crtc_write(uint8_t value) {
  VgaState& s = vga();
  uint8_t i = s.crtc_index;
  // With the protect bit of index 11h set, indexes 0-7 take no writes except
  // the line compare bit 8 in index 07h.
  if (i <= 7 && (s.crtc[0x11] & 0x80)) {
    if (i == 7) s.crtc[7] = uint8_t((s.crtc[7] & ~0x10) | (value & 0x10));
    return;
  }
  s.crtc[i] = value;
  if (i == 0x0C || i == 0x0D) start_from_crtc();
  if (i == 0x13) s.pitch = uint32_t(value) * 8;
}

void attr_write(uint8_t value) {
  VgaState& s = vga();
  if (!s.attr_data_next) {
    s.attr_index = value & 0x3F;
  } else {
    uint8_t i = s.attr_index & 0x1F;
    s.attr[i] = value;
    if (i == 0x13) start_from_crtc();
  }
  s.attr_data_next = !s.attr_data_next;
}

void dac_data_write(uint8_t value) {
  VgaState& s = vga();
  s.dac[s.dac_write][s.dac_part] = value & 0x3F;
  if (++s.dac_part == 3) {
    s.dac_part = 0;
    ++s.dac_write;
  }
}

uint8_t dac_data_read() {
  VgaState& s = vga();
  uint8_t v = s.dac[s.dac_read][s.dac_part];
  if (++s.dac_part == 3) {
    s.dac_part = 0;
    ++s.dac_read;
  }
  return v;
}

class VgaCard : public Device {
 public:
  uint8_t read8(uint16_t port) override {
    VgaState& s = vga();
    switch (port) {
      case 0x3C0: return s.attr_index;
      case 0x3C1: return s.attr[s.attr_index & 0x1F];
      case 0x3C2: return 0x00;
      case 0x3C4: return s.seq_index;
      case 0x3C5: return s.seq[s.seq_index];
      case 0x3C6: return s.pel_mask;
      case 0x3C7: return s.dac_reading ? 0x03 : 0x00;
      case 0x3C8: return s.dac_write;
      case 0x3C9: return dac_data_read();
      case 0x3CC: return s.misc;
      case 0x3CE: return s.gc_index;
      case 0x3CF: return s.gc[s.gc_index];
      default: break;
    }
    uint16_t base = colour_ports() ? 0x3D0 : 0x3B0;
    if (port == base + 4) return s.crtc_index;
    if (port == base + 5) return s.crtc[s.crtc_index];
    if (port == base + 0xA) return input_status();
    return 0xFF;
  }

  void write8(uint16_t port, uint8_t value) override {
    VgaState& s = vga();
    switch (port) {
      case 0x3C0: attr_write(value); return;
      case 0x3C2: s.misc = value; return;
      case 0x3C4: s.seq_index = value; return;
      case 0x3C5: s.seq[s.seq_index] = value; return;
      case 0x3C6: s.pel_mask = value; return;
      case 0x3C7:
        s.dac_read = value;
        s.dac_part = 0;
        s.dac_reading = true;
        return;
      case 0x3C8:
        s.dac_write = value;
        s.dac_part = 0;
        s.dac_reading = false;
        return;
      case 0x3C9: dac_data_write(value); return;
      case 0x3CE: s.gc_index = value; return;
      case 0x3CF: s.gc[s.gc_index] = value; return;
      default: break;
    }
    uint16_t base = colour_ports() ? 0x3D0 : 0x3B0;
    if (port == base + 4) s.crtc_index = value;
    if (port == base + 5) crtc_write(value);
  }
};

VgaCard g_card;

}  // namespace

const VideoMode* find_mode(uint16_t number) {
  for (const VideoMode& m : kModes) {
    if (m.number == number) return &m;
  }
  return nullptr;
}
const VideoMode* modes_begin() { return std::begin(kModes); }
const VideoMode* modes_end() { return std::end(kModes); }

VgaState& vga() {
  static VgaState s;
  return s;
}

void vga_set_mode(const VideoMode* mode, uint16_t number, bool keep_memory) {
  VgaState& s = vga();
  s.mode = mode;
  s.mode_number = number;
  s.window[0] = s.window[1] = 0;
  s.attr[0x13] = 0;
  s.attr_data_next = false;
  s.seq[1] &= uint8_t(~0x20);
  s.crtc[0x07] = 0x1F;
  s.crtc[0x09] = mode ? (mode->vbe() ? 0x40 : 0x41) : 0x4F;
  s.crtc[0x11] = 0x8E;
  s.crtc[0x18] = 0xFF;
  s.crtc[0x0C] = s.crtc[0x0D] = 0;
  s.start = 0;
  s.copied_first = s.copied_width = 0;
  vga_set_pitch(mode ? uint32_t(mode->width) * mode->bytes_per_pixel() : 160);
  drop_held();
  if (keep_memory) return;
  clear_mapped(g_vram, kVramSize);
  give(0, kVramSize);
}

void vga_set_pitch(uint32_t bytes) {
  vga().pitch = bytes;
  vga().crtc[0x13] = uint8_t(bytes / 8);
}

void vga_set_start(uint32_t byte) { vga().start = byte; }

uint32_t window_granularity() {
  uint32_t kb = faults().win_granularity_kb;
  return (kb ? kb : 64) << 10;
}

bool vga_set_window(int w, uint32_t pos) {
  uint64_t offset = uint64_t(pos) * window_granularity();
  if (offset + kWindowSize > kVramSize) return false;
  vga().window[w] = uint32_t(offset);
  if (w == 0) drop_held();
  return true;
}

bool display_enabled() { return !(vga().seq[1] & 0x20); }

uint64_t retrace_next_change(uint64_t now) { return now + until_retrace_changes(now); }

uint64_t display_frame(uint64_t us) { return us * kFrameRate / 1000000; }

void video_power_on() {
  vga() = VgaState{};
  std::memcpy(vga().dac, kTextColours, sizeof kTextColours);
  clear_mapped(g_vram, kVramSize);
  g_given = Given{};
  give(0, kVramSize);
  map_still_ports(0x3B0, 0x3DF, &g_card);
  RealRegs r;
  r.eax = faults().initial_bios_mode;
  video_bios(r);
}

const uint8_t* vram_bytes() { return g_vram; }

bool vram_written(uint32_t offset, uint32_t n) {
  const uint32_t end = offset + n;
  if (g_given.whole || (offset < g_given.held_end && end > g_given.held_first)) return true;
  for (size_t p = offset / kPageSize; p < (end + kPageSize - 1) / kPageSize && p < g_given.pages.size(); ++p)
    if (g_given.pages.test(p)) return true;
  return false;
}

void vram_looked() { g_given.pages.reset(); }

}  // namespace detail

uint8_t* vram() {
  detail::g_given.whole = true;
  return detail::g_vram;
}
size_t vram_size() { return detail::kVramSize; }

uint8_t* vga_window() {
  const detail::VgaState& s = detail::vga();
  const uint32_t at = s.mode && s.mode->vbe() ? s.window[0] : 0;
  if (detail::g_given.held_first != at || detail::g_given.held_end == 0) {
    detail::drop_held();
    detail::g_given.held_first = at;
    detail::g_given.held_end = at + detail::kWindowSize;
  }
  return detail::g_vram + at;
}

}  // namespace host
