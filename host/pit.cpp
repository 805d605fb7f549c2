// The 8253 timer: channel 0 drives IRQ 0 at 1193182 Hz / divisor; channel 2
// and port 61h (speaker gate) are kept; counters can be latched and read.
#include "host/internal.h"

namespace host {

namespace {

constexpr uint64_t kPitHz = 1193182;

struct Channel {
  uint32_t divisor = 0x10000;
  uint16_t latch = 0;
  bool latched = false;
  bool low_next = true;   // which byte of the reload the next write gives
  bool read_low = true;   // which byte of the latch the next read gives
  uint8_t access = 3;     // 1 low, 2 high, 3 low then high
  uint16_t pending = 0;
};

class Pit : public Device {
 public:
  Channel ch[3];
  uint8_t port61 = 0;
  uint64_t start_ns = 0;  // when channel 0 was loaded
  uint64_t next_ns = 0;   // when it fires next

  uint64_t period_ns() const { return ch[0].divisor * 1000000000ull / kPitHz; }

  uint8_t read8(uint16_t port) override {
    if (port == 0x61) {
      port61 ^= 0x10;  // refresh toggle, which timing loops watch
      return port61;
    }
    if (port == 0x43) return 0xFF;
    Channel& c = ch[port - 0x40];
    uint16_t value = c.latched ? c.latch : current(port - 0x40);
    uint8_t out = c.read_low ? uint8_t(value) : uint8_t(value >> 8);
    if (c.access == 3) c.read_low = !c.read_low;
    if (c.access != 3 || c.read_low) c.latched = false;
    return out;
  }

  void write8(uint16_t port, uint8_t v) override {
    if (port == 0x61) {
      port61 = v;
      return;
    }
    if (port == 0x43) {
      command(v);
      return;
    }
    load(port - 0x40, v);
  }

  void reload0() {
    start_ns = now_us() * 1000;
    next_ns = start_ns + period_ns();
  }

 private:
  uint16_t current(int n) const {
    if (n != 0) return uint16_t(ch[n].divisor);
    uint64_t now = now_us() * 1000;
    uint64_t elapsed = now > start_ns ? (now - start_ns) % period_ns() : 0;
    return uint16_t(ch[0].divisor - elapsed * ch[0].divisor / period_ns());
  }

  void command(uint8_t v) {
    int n = v >> 6;
    if (n == 3) return;  // read-back: not on an 8253
    Channel& c = ch[n];
    uint8_t access = (v >> 4) & 3;
    if (access == 0) {
      c.latch = current(n);
      c.latched = true;
      c.read_low = true;
      return;
    }
    c.access = access;
    c.low_next = access != 2;
    c.read_low = access != 2;
  }

  void load(int n, uint8_t v) {
    Channel& c = ch[n];
    if (c.access == 3 && c.low_next) {
      c.pending = v;
      c.low_next = false;
      return;
    }
    uint16_t value = c.access == 1 ? v : c.access == 2 ? uint16_t(v << 8) : uint16_t(c.pending | v << 8);
    c.low_next = c.access != 2;
    c.divisor = value ? value : 0x10000;
    if (n == 0) reload0();
  }
};

Pit g_pit;

}  // namespace

namespace detail {

uint64_t pit_next_due() { return g_pit.next_ns / 1000; }

// Every tick comes: across a stall the catch-up (cpu.cpp) delivers each at
// its own time, and ticks that fall due while interrupts are off fold into
// the one the PIC keeps.
void pit_fired() { g_pit.next_ns += g_pit.period_ns(); }

void pit_power_on() {
  g_pit.ch[0] = g_pit.ch[1] = g_pit.ch[2] = Channel{};
  g_pit.port61 = 0;
  g_pit.reload0();
  map_still_ports(0x40, 0x43, &g_pit);
  map_still_ports(0x61, 0x61, &g_pit);
}

}  // namespace detail

}  // namespace host
