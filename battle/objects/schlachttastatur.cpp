#include "battle/objects/schlachttastatur.h"

#include <cstdint>

#include "host/host.h"

namespace {

constexpr uint32_t kKopf = 0x41A, kEnde = 0x41C;
constexpr uint32_t kTastenFlags = 0x417;
constexpr uint8_t kNumLock = 0x20;
constexpr uint16_t kDacIndex = 0x3C8, kDacDaten = 0x3C9;
// The POST port, where nothing answers: a write there is the PC's usual
// short pause on the bus.
constexpr uint16_t kPausenport = 0x80;

}  // namespace

// Departs: the BIOS buffer's head is set to its tail, as the machine here has no DOS keyboard call (int 21h 0Ch), which empties that same buffer.
void LeereTastaturpuffer() {
  host::cli();
  host::poke16(kKopf, host::peek16(kEnde));
  host::sti();
}

void NumLockAn() {
  host::cli();
  host::poke8(kTastenFlags, host::peek8(kTastenFlags) | kNumLock);
  host::sti();
}

void NumLockAus() {
  host::cli();
  host::poke8(kTastenFlags, host::peek8(kTastenFlags) & ~kNumLock);
  host::sti();
}

// A short pause before each colour byte gives the DAC its time.
void SchwarzePalette() {
  host::outp(kDacIndex, 0);
  for (int i = 0; i < 768; ++i) {
    host::outp(kPausenport, 0);
    host::outp(kDacDaten, 0);
  }
}
