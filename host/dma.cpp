// The two 8237 DMA controllers of a PC/AT: channels 0-3 move bytes (ports
// 00h-0Fh), channels 4-7 words (ports C0h-DEh, even only), each with its page
// register (81h-8Fh). Base and current address and count, the byte pointer
// flip-flop, mode (auto-init, direction), masks, and the terminal-count bits
// of the status register. Cards take data through dma_pull as they play.
#include <algorithm>
#include <cstring>

#include "host/internal.h"

namespace host {

namespace {

struct Channel {
  uint16_t base_addr = 0, base_count = 0;
  uint16_t addr = 0, count = 0;
  uint8_t page = 0;
  uint8_t mode = 0;
  bool masked = true;
};

constexpr uint8_t kAutoInit = 0x10;
constexpr uint8_t kDecrement = 0x20;

// Page register port of each channel; the other ports of 81h-8Fh are spare
// page registers that only keep what is written.
constexpr uint16_t kPagePort[8] = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};

class Dma : public Device {
 public:
  Channel ch[8];
  bool high_byte[2] = {};  // the flip-flop of each controller
  uint8_t tc_bits[2] = {};
  uint8_t spare_pages[16] = {};

  void clear() {
    for (Channel& c : ch) c = Channel{};
    high_byte[0] = high_byte[1] = false;
    tc_bits[0] = tc_bits[1] = 0;
    for (uint8_t& p : spare_pages) p = 0;
  }

  uint8_t read8(uint16_t port) override {
    if (port >= 0x81 && port <= 0x8F) return page_read(port);
    int ctl = port >= 0xC0;
    int reg = ctl ? (port - 0xC0) / 2 : port;
    if (ctl && (port & 1)) return 0xFF;
    if (reg < 8) return read_word_half(ch[ctl * 4 + reg / 2], ctl, reg & 1);
    if (reg == 8) {  // status: terminal counts, cleared by reading
      uint8_t v = tc_bits[ctl];
      tc_bits[ctl] = 0;
      return v;
    }
    return reg == 13 ? 0 : 0xFF;  // the temporary register reads 0
  }

  void write8(uint16_t port, uint8_t v) override {
    if (port >= 0x81 && port <= 0x8F) return page_write(port, v);
    int ctl = port >= 0xC0;
    if (ctl && (port & 1)) return;
    int reg = ctl ? (port - 0xC0) / 2 : port;
    if (reg < 8) return write_word_half(ch[ctl * 4 + reg / 2], ctl, reg & 1, v);
    Channel* c = &ch[ctl * 4];
    switch (reg) {
      case 10:  // single mask bit
        c[v & 3].masked = (v & 4) != 0;
        break;
      case 11:  // mode
        c[v & 3].mode = v;
        break;
      case 12:  // clear the flip-flop
        high_byte[ctl] = false;
        break;
      case 13:  // master clear
        high_byte[ctl] = false;
        tc_bits[ctl] = 0;
        for (int i = 0; i < 4; ++i) c[i].masked = true;
        break;
      case 14:  // clear all masks
        for (int i = 0; i < 4; ++i) c[i].masked = false;
        break;
      case 15:  // write all masks
        for (int i = 0; i < 4; ++i) c[i].masked = (v >> i) & 1;
        break;
      default:  // command and request registers: nothing to model
        break;
    }
  }

  // Moves up to units transfer units of channel n into out (bytes for 0-3,
  // little-endian words for 4-7); stops at terminal count in single mode.
  size_t pull(int n, uint8_t* out, size_t units) {
    Channel& c = ch[n];
    size_t done = 0;
    while (done < units && !c.masked) {
      const size_t run = run_length(c, units - done);
      copy_units(n, c, out + done * (n >= 4 ? 2 : 1), run);
      done += run;
      c.addr = uint16_t(c.mode & kDecrement ? c.addr - run : c.addr + run);
      const bool terminal = run == size_t(c.count) + 1;
      c.count = uint16_t(c.count - run);
      if (!terminal) continue;
      tc_bits[n / 4] |= uint8_t(1u << (n & 3));
      if (c.mode & kAutoInit) {
        c.addr = c.base_addr;
        c.count = c.base_count;
      } else {
        c.masked = true;  // count stays at FFFFh
      }
    }
    return done;
  }

 private:
  uint8_t read_word_half(const Channel& c, int ctl, bool count_reg) {
    uint16_t v = count_reg ? c.count : c.addr;
    bool high = high_byte[ctl];
    high_byte[ctl] = !high;
    return high ? uint8_t(v >> 8) : uint8_t(v);
  }

  void write_word_half(Channel& c, int ctl, bool count_reg, uint8_t v) {
    uint16_t& base = count_reg ? c.base_count : c.base_addr;
    bool high = high_byte[ctl];
    high_byte[ctl] = !high;
    base = high ? uint16_t((base & 0x00FF) | v << 8) : uint16_t((base & 0xFF00) | v);
    (count_reg ? c.count : c.addr) = base;
  }

  uint8_t page_read(uint16_t port) {
    for (int n = 0; n < 8; ++n)
      if (kPagePort[n] == port) return ch[n].page;
    return spare_pages[port & 15];
  }

  void page_write(uint16_t port, uint8_t v) {
    for (int n = 0; n < 8; ++n)
      if (kPagePort[n] == port) {
        ch[n].page = v;
        return;
      }
    spare_pages[port & 15] = v;
  }

  // Units moved in one copy: counting up, as far as the terminal count or
  // the end of the page; counting down, one.
  static size_t run_length(const Channel& c, size_t units) {
    if (c.mode & kDecrement) return 1;
    return std::min({units, size_t(c.count) + 1, size_t(0x10000) - c.addr});
  }

  // Bytes stay in their 64 KB page; words in their 128 KB page (both below
  // 16 MB, inside physical memory).
  static void copy_units(int n, const Channel& c, uint8_t* out, size_t units) {
    if (n < 4) {
      std::memcpy(out, lin(uint32_t(c.page) << 16 | c.addr), units);
      return;
    }
    std::memcpy(out, lin(uint32_t(c.page & 0xFE) << 16 | uint32_t(c.addr) << 1), 2 * units);
  }
};

Dma g_dma;

}  // namespace

namespace detail {

size_t dma_pull(int channel, uint8_t* out, size_t units) {
  if (channel < 0 || channel > 7) return 0;
  return g_dma.pull(channel, out, units);
}

void dma_power_on() {
  g_dma.clear();
  map_still_ports(0x00, 0x0F, &g_dma);
  map_still_ports(0x81, 0x8F, &g_dma);
  map_still_ports(0xC0, 0xDF, &g_dma);
}

}  // namespace detail

}  // namespace host
