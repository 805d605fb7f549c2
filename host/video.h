// Between the video units of the host: the state of the emulated VGA/SVGA
// card that the port device (vga.cpp), the video BIOS (video_bios.cpp), the
// presenter (present.cpp) and the window (sdl/window.cpp) share.
#pragma once

#include "host/internal.h"

namespace host::detail {

// A graphics mode the card can show: BIOS mode 13h or a VBE mode. Direct
// colour modes carry their colour fields; 8-bit modes go through the DAC.
struct VideoMode {
  uint16_t number;
  uint16_t width, height;
  uint8_t bits;  // 8, 15, 16 or 24
  uint8_t red_size, red_pos, green_size, green_pos, blue_size, blue_pos;
  uint8_t rsvd_size, rsvd_pos;
  int bytes_per_pixel() const { return (bits + 7) / 8; }
  bool vbe() const { return number >= 0x100; }
};

// The card's graphics modes (13h first, then the VBE modes); null for a
// number the card does not know.
const VideoMode* find_mode(uint16_t number);
const VideoMode* modes_begin();
const VideoMode* modes_end();

struct VgaState {
  const VideoMode* mode = nullptr;  // null: a text or other BIOS mode
  uint16_t mode_number = 3;         // BIOS mode, or VBE mode with bit 14 = LFB
  uint32_t pitch = 0;               // bytes from one scan line to the next
  uint32_t start = 0;               // video memory byte shown top left
  uint32_t window[2] = {};          // VBE windows A and B: video memory offset
  int copied_first = 0, copied_width = 0;  // the wider picture scrolled by copying (scrolled_by_copy)

  uint8_t dac[256][3] = {};         // 6-bit red, green, blue
  uint8_t dac_write = 0, dac_read = 0, dac_part = 0;
  bool dac_reading = false;
  uint8_t pel_mask = 0xFF;

  uint8_t misc = 0x67;              // bit 0: CRTC at 3Dxh
  uint8_t seq_index = 0, seq[256] = {};
  uint8_t gc_index = 0, gc[256] = {};
  uint8_t crtc_index = 0, crtc[256] = {};
  uint8_t attr_index = 0, attr[32] = {};
  bool attr_data_next = false;      // the attribute controller's flip-flop
  // The last read of the input status: when, whether it saw the retrace,
  // and how many reads in a row came close after each other with it.
  uint64_t status_read_us = 0;
  bool status_retrace = false;
  int status_streak = 0;
};
VgaState& vga();

// Mode change as the BIOS does it: geometry, display start 0, windows at 0,
// CRTC defaults, display on; video memory cleared unless keep_memory.
void vga_set_mode(const VideoMode* mode, uint16_t number, bool keep_memory);
// The scan line length and display start as the VBE BIOS sets them; the
// last write through the BIOS or the CRTC ports is what the monitor uses.
void vga_set_pitch(uint32_t bytes);
void vga_set_start(uint32_t byte);
// Window granularity in bytes (the fault setting; 0 counts as 64 KB).
uint32_t window_granularity();
// Places window w (0 = A, 1 = B) at pos granules; false when the 64 KB
// window would reach beyond video memory.
bool vga_set_window(int w, uint32_t pos);
// Video memory as the card's own units read it (no program is given it).
const uint8_t* vram_bytes();
// Whether the program may have written bytes offset..offset+n-1 of video
// memory since the window last looked (vram_looked).
bool vram_written(uint32_t offset, uint32_t n);
void vram_looked();
// Sequencer clocking mode bit 5 (screen off, int 10h 12h BL 36h) clear.
bool display_enabled();

// A text mode is set: the monitor shows the character cells.
bool text_mode_shown();
void present_text(Frame& out);

// The frame the monitor scans at us (70 a second, counted from 0).
uint64_t display_frame(uint64_t us);

// Lines first..last-1 of the picture of an 8-bit mode, shown with display
// on, into a frame that present() made for that mode.
void present_lines(int first, int last, Frame& out);

// What the window shows now, at the window's size; false without a window.
bool window_read(Frame& out);
// The box of a program's last words over the frame, centred, in the text
// font; lines too long for the frame wrap, and below them a line says how
// to close. A frame too small for it becomes a black 640 x 400 one.
void draw_note(Frame& out, const std::string& text);

}  // namespace host::detail
