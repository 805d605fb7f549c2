// The two 8259 interrupt controllers: request, mask and in-service
// registers, initialisation words, EOI, and the fully nested priority of a
// PC (0, 1, then 8-15 through the cascade at 2, then 3-7).
#include "host/internal.h"

namespace host {

namespace {

// Requests from the devices are kept as bits in irr until the program can take them. pic_pending
// walks the lines in priority order and names the one to deliver; pic_acknowledge then moves its
// bit from irr to isr, where it holds back itself and the lines below until the program writes an
// EOI. Port writes and the functions below all work on the one g_pic, so a line acknowledged
// without an EOI stays blocked.
struct Chip {
  uint8_t irr = 0, isr = 0, imr = 0;
  uint8_t base = 0;
  int init_step = 0;  // 0 none; 2, 3, 4 expected ICW
  bool icw4 = false;
  bool read_isr = false;
};

class Pic : public Device {
 public:
  Chip chip[2];

  uint8_t read8(uint16_t port) override {
    Chip& c = chip[port >= 0xA0];
    if (port & 1) return c.imr;
    return c.read_isr ? c.isr : c.irr;
  }

  void write8(uint16_t port, uint8_t v) override {
    Chip& c = chip[port >= 0xA0];
    if (port & 1) {
      write_data(c, v);
    } else if (v & 0x10) {  // ICW1
      c.init_step = 2;
      c.icw4 = v & 1;
      c.imr = 0;
      c.isr = 0;
    } else if ((v & 0x18) == 0x08) {  // OCW3
      if (v & 2) c.read_isr = v & 1;
    } else {
      eoi(c, v);
    }
  }

 private:
  static void write_data(Chip& c, uint8_t v) {
    switch (c.init_step) {
      case 2:
        c.base = v & 0xF8;
        c.init_step = 3;
        return;
      case 3:
        c.init_step = c.icw4 ? 4 : 0;
        return;
      case 4:
        c.init_step = 0;
        return;
      default:
        c.imr = v;
    }
  }

  // OCW2: 20h non-specific, 60h+n specific; rotation commands act as EOI.
  static void eoi(Chip& c, uint8_t v) {
    if (!(v & 0x20)) return;
    if (v & 0x40) {
      c.isr &= uint8_t(~(1u << (v & 7)));
      return;
    }
    // The lowest set bit is the chip's highest priority in service, so under nesting it is the
    // handler that started last.
    for (int b = 0; b < 8; ++b) {
      if (c.isr & (1u << b)) {
        c.isr &= uint8_t(~(1u << b));
        return;
      }
    }
  }
};

Pic g_pic;

constexpr int kPriority[15] = {0, 1, 8, 9, 10, 11, 12, 13, 14, 15, 3, 4, 5, 6, 7};

bool in_service(int line) {
  return line < 8 ? g_pic.chip[0].isr & (1u << line) : g_pic.chip[1].isr & (1u << (line - 8));
}

bool requested(int line) {
  if (line < 8) return (g_pic.chip[0].irr & ~g_pic.chip[0].imr) & (1u << line);
  if (g_pic.chip[0].imr & 4) return false;
  return (g_pic.chip[1].irr & ~g_pic.chip[1].imr) & (1u << (line - 8));
}

}  // namespace

void raise_irq(int line) {
  if (line == 2) line = 9;
  if (line < 0 || line > 15) return;
  if (line < 8) g_pic.chip[0].irr |= uint8_t(1u << line);
  else g_pic.chip[1].irr |= uint8_t(1u << (line - 8));
}

void lower_irq(int line) {
  if (line == 2) line = 9;
  if (line < 0 || line > 15) return;
  if (line < 8) g_pic.chip[0].irr &= uint8_t(~(1u << line));
  else g_pic.chip[1].irr &= uint8_t(~(1u << (line - 8)));
}

namespace detail {

int pic_pending() {
  if (!(g_pic.chip[0].irr & ~g_pic.chip[0].imr) && !(g_pic.chip[1].irr & ~g_pic.chip[1].imr)) return -1;
  for (int line : kPriority) {
    if (in_service(line)) return -1;  // it and everything below it wait
    // With the cascade still in service, 8-15 and the later 3-7 wait, even if the second chip has
    // had its EOI; 0 and 1 were tried before.
    if (line >= 8 && (g_pic.chip[0].isr & 4)) return -1;
    if (requested(line)) return line;
  }
  return -1;
}

void pic_acknowledge(int line) {
  if (line < 8) {
    g_pic.chip[0].irr &= uint8_t(~(1u << line));
    g_pic.chip[0].isr |= uint8_t(1u << line);
  } else {
    g_pic.chip[1].irr &= uint8_t(~(1u << (line - 8)));
    g_pic.chip[1].isr |= uint8_t(1u << (line - 8));
    g_pic.chip[0].isr |= 4;
  }
}

uint8_t irq_vector(int line) {
  return line < 8 ? uint8_t(g_pic.chip[0].base + line) : uint8_t(g_pic.chip[1].base + line - 8);
}

void pic_power_on() {
  g_pic.chip[0] = Chip{};
  g_pic.chip[1] = Chip{};
  g_pic.chip[0].base = 0x08;
  g_pic.chip[1].base = 0x70;
  g_pic.chip[0].imr = 0xB8;  // timer, keyboard, cascade, floppy open
  g_pic.chip[1].imr = 0xEF;  // PS/2 mouse open
  map_ports(0x20, 0x21, &g_pic);
  map_ports(0xA0, 0xA1, &g_pic);
}

}  // namespace detail

}  // namespace host
