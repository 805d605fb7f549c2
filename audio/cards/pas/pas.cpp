/*
 * Programs the Pro Audio Spectrum's registers directly and asks its DOS driver, through real-mode
 * interrupts, for the card's settings and mixer changes. DetectPasDevice comes first, since it
 * obtains the state table into which Out copies the registers it writes. SetPasRate must precede
 * StartPas, which loads the stored divisor into the rate timer, and SetPasLevel relies on the
 * vector set by HookPasEntryPoints.
 */
#include "audio/cards/pas/pas.h"

#include <algorithm>
#include <cstring>

#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/waveout.h"
#include "host/host.h"

namespace {

constexpr uint16_t kInterruptStatus = 0x0B89, kFilter = 0x0B8A, kInterruptControl = 0x0B8B;
constexpr uint16_t kCrossChannel = 0x0F8A, kRateTimer = 0x1388, kBufferCounter = 0x1389;
constexpr uint16_t kTimerControl = 0x138B, kConfig2 = 0x8389;

struct PasState {
  uint8_t* table = nullptr;  // the driver's state table
  uint16_t divisor = 0;
  uint32_t savedVector66 = 0;
  bool hooked = false;
} g_pas;

// The driver keeps a copy of every register it owns.
int TableOffset(uint16_t port, bool high) {
  switch (port) {
    case kInterruptStatus: return 0x0D;
    case kFilter: return 0x0E;
    case kInterruptControl: return 0x0F;
    case kCrossChannel: return 0x12;
    case kRateTimer: return high ? 0x15 : 0x14;
    case kBufferCounter: return high ? 0x17 : 0x16;
    case kTimerControl: return 0x1A;
    default: return -1;
  }
}

// Both halves of a 16-bit counter go through one port, so high picks the table byte for the second
// half. Ports without a table offset, and writes before detection, reach only the card.
void Out(uint16_t port, uint8_t value, bool high = false) {
  WritePortByte(port, value);
  int at = TableOffset(port, high);
  if (g_pas.table && at >= 0) g_pas.table[at] = value;
}

void OutWord(uint16_t port, uint16_t value) {
  Out(port, uint8_t(value));
  Out(port, uint8_t(value >> 8), true);
}

uint8_t* FarPointer(uint16_t segment, uint16_t offset) {
  return host::lin(uint32_t(segment) * 16 + offset);
}

host::RealRegs Multiplex(uint16_t ax, uint16_t bx = 0) {
  host::RealRegs r;
  r.eax = ax;
  r.ebx = bx;
  host::dpmi_real_int(0x2F, r);
  return r;
}

bool Stereo() { return Config.stereo != 0; }

void DriverCall(uint16_t si, uint16_t bx, uint16_t cx, uint16_t dx) {
  host::RealRegs r;
  r.esi = si;
  r.ebx = bx;
  r.ecx = cx;
  r.edx = dx;
  host::dpmi_real_int(0x66, r);
}

}  // namespace

uint16_t DetectPasDevice() {
  host::RealRegs r = Multiplex(0xBC00, 0x3F3F);
  // The driver counts as present when the low words of BX, CX and DX combine by XOR to this value.
  if (((r.ebx ^ r.ecx ^ r.edx) & 0xFFFF) != 0x4D56) return 0;
  r = Multiplex(0xBC02);
  g_pas.table = FarPointer(uint16_t(r.edx), uint16_t(r.ebx));
  r = Multiplex(0xBC04);
  Config.irq = uint8_t(r.ecx);
  Config.dma = uint8_t(r.ebx);
  Out(kInterruptControl, uint8_t(ReadPortByte(kInterruptControl) | 0x08));
  return 0x0200;
}

// The first two far pointers of the driver's function table go into the
// stub, whose int 66h entry then calls them by SI.
void HookPasEntryPoints() {
  if (!Wave.stub) return;
  host::RealRegs r = Multiplex(0xBC03);
  if (const uint8_t* table = FarPointer(uint16_t(r.edx), uint16_t(r.ebx))) {
    std::memcpy(Wave.stub + 0x16, table, 8);
  }
  int64_t phys = host::phys(Wave.stub);
  g_pas.savedVector66 = host::get_rm_vector(0x66);
  // The stub must start on a paragraph: a physical address of 0x12340 gives the vector 1234:0003.
  // The old vector has to be read before this for UnhookPasEntryPoints.
  host::set_rm_vector(0x66, uint32_t(phys >> 4) << 16 | 3);
  g_pas.hooked = true;
}

void UnhookPasEntryPoints() {
  if (!g_pas.hooked) return;
  host::set_rm_vector(0x66, g_pas.savedVector66);
  g_pas.hooked = false;
}

// Departs: a tune that would carry the divisor past its 16 bits stops at their ends, as it wrapped to the far end of the rates.
void SetPasRate(uint32_t rate) {
  // A mono rate of 22050 gives 1193180 / 22050 = 54 before the tune; stereo uses half the base and
  // gets 27. A rate of 0 counts as 1.
  uint32_t base = Stereo() ? 596590u : 1193180u;
  g_pas.divisor = uint16_t(std::clamp(int(base / std::max(rate, 1u)) + Config.tune, 1, 0xFFFF));
}

void StartPas() {
  uint8_t cross = Stereo() ? 0x99 : 0xB9;
  Out(kCrossChannel, cross);
  UnmaskDmaChannel();
  Out(kTimerControl, 0x36);
  OutWord(kRateTimer, g_pas.divisor);
  Out(kTimerControl, 0x74);
  // The counter takes dmaCount plus one, except that 0xFFFF stays, as adding one would wrap it to
  // 0.
  uint16_t count = Wave.dmaCount == 0xFFFF ? Wave.dmaCount : uint16_t(Wave.dmaCount + 1);
  OutWord(kBufferCounter, count);
  uint8_t config2 = uint8_t((ReadPortByte(kConfig2) & 0xF3) | 0x03 | (Config.out16 ? 0x04 : 0));
  WritePortByte(kConfig2, config2);
  Out(kCrossChannel, cross);
  Out(kCrossChannel, uint8_t(cross | 0x40));
  Out(kFilter, 0xE9);
}

void HaltPasDma() {
  // Interrupts stay off until running is false, so that a handler does not meet a half-halted
  // transfer.
  DisableInterrupts();
  Out(kFilter, 0x29);
  Out(kCrossChannel, 0x99);
  MaskDmaChannel();
  Out(kCrossChannel, 0x39);
  Wave.running = false;
  EnableInterrupts();
}

bool AckPasInterrupt() {
  uint8_t status = ReadPortByte(kInterruptStatus);
  if (!(status & 0x08)) return false;
  Out(kInterruptStatus, status);
  return true;
}

void SetPasLevel(int channel, int level) {
  uint16_t l = uint16_t(std::min(level, 100));
  if (channel == 0) {
    DriverCall(1, l, 4, 0);
    DriverCall(1, l, 5, 0);
    return;
  }
  // The channel must be 0 to 4; row 0 only fills the index, since channel 0 has returned above.
  constexpr uint16_t kInputs[5][2] = {{0, 0}, {6, 13}, {1, 8}, {4, 11}, {2, 9}};
  DriverCall(0, l, 0xFF, kInputs[channel][0]);
  DriverCall(0, l, 0, kInputs[channel][1]);
}

uint8_t* PasStateTable() { return g_pas.table; }
