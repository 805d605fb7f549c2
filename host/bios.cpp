// The host BIOS's timer handler: the tick count at 46Ch with its midnight
// wrap, the user tick (int 1Ch), and the EOI.
#include "host/internal.h"

namespace host::detail {

namespace {
constexpr uint32_t kTicksPerDay = 0x1800B0;
}

void bios_int8() {
  uint32_t ticks = uint32_t(peek16(0x46C)) | uint32_t(peek16(0x46E)) << 16;
  if (++ticks >= kTicksPerDay) {
    ticks = 0;
    poke8(0x470, 1);
  }
  poke16(0x46C, uint16_t(ticks));
  poke16(0x46E, uint16_t(ticks >> 16));
  call_int(0x1C);
  outp(0x20, 0x20);
}

}  // namespace host::detail
