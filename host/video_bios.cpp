// The video BIOS (int 10h) of the card: set and get the BIOS mode, display
// refresh on and off, and the VESA BIOS Extensions 4F00h-4F07h (controller
// and mode information, mode set, bank windows, scan line length, display
// start). The fault settings turn parts of it off for failure tests.
#include <algorithm>
#include <cstring>

#include "host/video.h"

namespace host::detail {

namespace {

constexpr uint16_t kVbeOk = 0x004F;
constexpr uint16_t kVbeFailed = 0x014F;
constexpr uint16_t kVbeNotSupported = 0x024F;
constexpr uint16_t kVbeInvalidInMode = 0x034F;

uint8_t lo8(uint32_t reg) { return uint8_t(reg); }
uint8_t hi8(uint32_t reg) { return uint8_t(reg >> 8); }
void set16(uint32_t& reg, uint16_t v) { reg = (reg & 0xFFFF0000u) | v; }
void set_lo8(uint32_t& reg, uint8_t v) { reg = (reg & 0xFFFFFF00u) | v; }
void set_hi8(uint32_t& reg, uint8_t v) { reg = (reg & 0xFFFF00FFu) | uint32_t(v) << 8; }

void put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, uint16_t(v));
  put16(p + 2, uint16_t(v >> 16));
}

// The caller's buffer at ES:DI in conventional memory.
uint8_t* es_di(const RealRegs& r, uint32_t size) {
  uint32_t a = uint32_t(r.es) * 16 + (r.edi & 0xFFFF);
  return lin(a + size - 1) ? lin(a) : nullptr;
}

// A far pointer to ES:(DI + offset), for pointers into the caller's block.
void put_far(uint8_t* p, const RealRegs& r, uint16_t offset) {
  put16(p, uint16_t(r.edi + offset));
  put16(p + 2, r.es);
}

bool text_mode(uint8_t mode) { return mode <= 3 || mode == 7; }
uint16_t columns(uint8_t mode) {
  return mode <= 1 || mode == 4 || mode == 5 || mode == 0x0D || mode == 0x13 ? 40 : 80;
}

// Function 00h: modes up to 13h; mode 13h is the one graphics mode shown,
// the others are kept as the current mode. Bit 7 keeps video memory.
void set_bios_mode(uint8_t al) {
  uint8_t mode = al & 0x7F;
  bool keep = al & 0x80;
  if (mode > 0x13) return;
  vga_set_mode(mode == 0x13 ? find_mode(0x13) : nullptr, mode, keep);
  poke8(0x449, mode);
  poke8(0x487, uint8_t((peek8(0x487) & 0x7F) | (al & 0x80)));
  poke16(0x44A, columns(mode));
  poke16(0x44E, 0);
  poke8(0x462, 0);
  poke8(0x484, 24);
  if (text_mode(mode) && !keep) {
    uint32_t base = mode == 7 ? 0xB0000 : 0xB8000;
    for (uint32_t a = base; a < base + 0x8000; a += 2) poke16(a, 0x0720);
  }
}

void get_bios_mode(RealRegs& r) {
  set_lo8(r.eax, uint8_t(peek8(0x449) | (peek8(0x487) & 0x80)));
  set_hi8(r.eax, uint8_t(peek16(0x44A)));
  set_hi8(r.ebx, peek8(0x462));
}

// Function 12h BL 36h: AL 0 switches the refresh on, 1 off (sequencer
// clocking mode bit 5, as the card does it).
void refresh_control(RealRegs& r) {
  uint8_t& clocking = vga().seq[1];
  clocking = lo8(r.eax) ? uint8_t(clocking | 0x20) : uint8_t(clocking & ~0x20);
  set_lo8(r.eax, 0x12);
}

bool has_lfb(const VideoMode& m) { return m.vbe() && faults().vbe_version >= 0x200; }

void controller_info(RealRegs& r) {
  uint8_t* b = es_di(r, 256);
  if (!b) return set16(r.eax, kVbeFailed);
  std::memset(b, 0, 256);
  if (!faults().bad_vbe_signature) std::memcpy(b, "VESA", 4);
  put16(b + 0x04, faults().vbe_version);
  put_far(b + 0x06, r, 0x80);
  put_far(b + 0x0E, r, 0x22);
  put16(b + 0x12, uint16_t(vram_size() >> 16));
  uint8_t* list = b + 0x22;
  for (const VideoMode* m = modes_begin(); m != modes_end(); ++m) {
    if (m->vbe()) {
      put16(list, m->number);
      list += 2;
    }
  }
  put16(list, 0xFFFF);
  std::memcpy(b + 0x80, "Virtual SVGA", 13);
  if (faults().vbe_version >= 0x200) {
    put16(b + 0x14, 0x0100);
    std::memcpy(b + 0x90, "Host", 5);
    std::memcpy(b + 0x98, "1.0", 4);
    put_far(b + 0x16, r, 0x90);
    put_far(b + 0x1A, r, 0x80);
    put_far(b + 0x1E, r, 0x98);
  }
  set16(r.eax, kVbeOk);
}

void mode_info(RealRegs& r) {
  const VideoMode* m = find_mode(uint16_t(r.ecx & 0x3FFF));
  uint8_t* b = es_di(r, 256);
  if (!m || !b || faults().mode_info_fails) return set16(r.eax, kVbeFailed);
  bool lfb = has_lfb(*m);
  uint32_t pitch = uint32_t(m->width) * m->bytes_per_pixel();
  std::memset(b, 0, 256);
  // Supported, optional fields present, colour, graphics; bit 7 the LFB.
  put16(b + 0x00, uint16_t(0x1B | (lfb ? 0x80 : 0)));
  b[0x02] = 0x07;  // window A: relocatable, readable, writable
  put16(b + 0x04, faults().win_granularity_kb);
  put16(b + 0x06, 64);
  put16(b + 0x08, 0xA000);
  put16(b + 0x10, uint16_t(pitch));
  put16(b + 0x12, m->width);
  put16(b + 0x14, m->height);
  b[0x16] = 8;
  b[0x17] = m->height >= 400 ? 16 : 8;
  b[0x18] = 1;
  b[0x19] = m->bits;
  b[0x1A] = 1;
  b[0x1B] = m->bits == 8 ? 4 : 6;  // packed pixel, direct colour
  b[0x1D] = uint8_t(std::min<size_t>(vram_size() / (pitch * m->height) - 1, 255));
  b[0x1E] = 1;
  const uint8_t fields[8] = {m->red_size,   m->red_pos,  m->green_size, m->green_pos,
                             m->blue_size, m->blue_pos, m->rsvd_size,  m->rsvd_pos};
  std::memcpy(b + 0x1F, fields, sizeof fields);
  put32(b + 0x28, lfb ? kLfbPhys : 0);
  set16(r.eax, kVbeOk);
}

void set_vbe_mode(RealRegs& r) {
  uint16_t bx = uint16_t(r.ebx);
  uint16_t number = bx & 0x3FFF;
  bool want_lfb = bx & 0x4000;
  bool keep = bx & 0x8000;
  if (faults().mode_set_fails) return set16(r.eax, kVbeFailed);
  if (number < 0x100) {
    if (want_lfb) return set16(r.eax, kVbeFailed);
    set_bios_mode(uint8_t(number | (keep ? 0x80 : 0)));
    return set16(r.eax, kVbeOk);
  }
  const VideoMode* m = find_mode(number);
  if (!m || (want_lfb && !has_lfb(*m))) return set16(r.eax, kVbeFailed);
  vga_set_mode(m, uint16_t(number | (want_lfb ? 0x4000 : 0)), keep);
  set16(r.eax, kVbeOk);
}

const VideoMode* vbe_mode_now() {
  const VideoMode* m = vga().mode;
  return m && m->vbe() ? m : nullptr;
}

void window_control(RealRegs& r) {
  uint8_t window = lo8(r.ebx), op = hi8(r.ebx);
  if (!vbe_mode_now()) return set16(r.eax, kVbeInvalidInMode);
  if (window > 1 || op > 1) return set16(r.eax, kVbeFailed);
  if (op == 0 && !vga_set_window(window, uint16_t(r.edx))) return set16(r.eax, kVbeFailed);
  if (op == 1) set16(r.edx, uint16_t(vga().window[window] / window_granularity()));
  set16(r.eax, kVbeOk);
}

void report_scan_line(RealRegs& r, uint32_t bytes, int bpp) {
  set16(r.ebx, uint16_t(bytes));
  set16(r.ecx, uint16_t(bytes / bpp));
  set16(r.edx, uint16_t(std::min<size_t>(vram_size() / std::max<uint32_t>(bytes, 1), 0xFFFF)));
  set16(r.eax, kVbeOk);
}

// Lengths are kept in steps of 8 bytes (the CRTC offset unit), at least the
// mode's width, at most the fault setting's pixels and what video memory
// holds for the mode's height.
void scan_line(RealRegs& r) {
  const VideoMode* m = vbe_mode_now();
  if (!m) return set16(r.eax, kVbeInvalidInMode);
  int bpp = m->bytes_per_pixel();
  uint32_t max_bytes =
      uint32_t(std::min<size_t>(size_t(faults().max_line_pixels) * bpp, vram_size() / m->height)) & ~7u;
  uint32_t request = uint16_t(r.ecx);
  switch (lo8(r.ebx)) {
    case 0: request *= bpp; break;
    case 2: break;
    case 1: return report_scan_line(r, vga().pitch, bpp);
    case 3: return report_scan_line(r, max_bytes, bpp);
    default: return set16(r.eax, kVbeFailed);
  }
  uint32_t bytes = (std::max<uint32_t>(request, uint32_t(m->width) * bpp) + 7) & ~7u;
  if (bytes > max_bytes) return set16(r.eax, kVbeNotSupported);
  vga_set_pitch(bytes);
  report_scan_line(r, bytes, bpp);
}

void display_start(RealRegs& r) {
  const VideoMode* m = vbe_mode_now();
  if (!m) return set16(r.eax, kVbeInvalidInMode);
  const VgaState& s = vga();
  int bpp = m->bytes_per_pixel();
  switch (lo8(r.ebx)) {
    case 0x00:
    case 0x80: {
      uint64_t byte = uint64_t(uint16_t(r.edx)) * s.pitch + uint64_t(uint16_t(r.ecx)) * bpp;
      if (byte >= vram_size()) return set16(r.eax, kVbeFailed);
      vga_set_start(uint32_t(byte));
      break;
    }
    case 0x01:
      set_hi8(r.ebx, 0);
      set16(r.ecx, uint16_t(s.pitch ? s.start % s.pitch / bpp : s.start / bpp));
      set16(r.edx, uint16_t(s.pitch ? s.start / s.pitch : 0));
      break;
    default: return set16(r.eax, kVbeFailed);
  }
  set16(r.eax, kVbeOk);
}

void current_vbe_mode(RealRegs& r) {
  set16(r.ebx, vga().mode_number);
  set16(r.eax, kVbeOk);
}

// Without a VBE BIOS (or for 4F04h and other functions the card leaves out)
// AX comes back as it went in.
void vbe(RealRegs& r) {
  if (faults().no_vbe) return;
  switch (lo8(r.eax)) {
    case 0x00: return controller_info(r);
    case 0x01: return mode_info(r);
    case 0x02: return set_vbe_mode(r);
    case 0x03: return current_vbe_mode(r);
    case 0x05: return window_control(r);
    case 0x06: return scan_line(r);
    case 0x07: return display_start(r);
    default: return;
  }
}

}  // namespace

int video_bios(RealRegs& r) {
  switch (hi8(r.eax)) {
    case 0x00: set_bios_mode(lo8(r.eax)); break;
    case 0x0F: get_bios_mode(r); break;
    case 0x12:
      if (lo8(r.ebx) == 0x36) refresh_control(r);
      break;
    case 0x4F: vbe(r); break;
    default: break;
  }
  return 0;
}

}  // namespace host::detail
