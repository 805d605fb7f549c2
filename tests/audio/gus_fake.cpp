/*
 * Emulates a GF1 board's ports over a plain byte array, so that driver code can run against it. A
 * driver selects a voice at base + 102h and a register at base + 103h, then moves data through
 * 104h and 105h; these selections persist between accesses. Port 107h reaches the DRAM byte
 * addressed by global registers 43h and 44h. Sample ends and finished DMA runs set status bits,
 * which stay set until the driver reads the matching register.
 */
#include "gus_fake.h"

#include "host/internal.h"

namespace {
constexpr uint32_t kBank = 0x40000;
constexpr uint32_t kAbsent = 0xFFFFFFFFu;
}  // namespace

FakeGf1::FakeGf1(uint16_t base, int banks, int irq, int dma)
    : dram_(4 * kBank, 0), base_(base), banks_(banks), irq_(irq), dma_(dma) {
  host::map_ports(base, uint16_t(base + 0x0F), this);
  host::map_ports(uint16_t(base + 0x100), uint16_t(base + 0x107), this);
}

FakeGf1::~FakeGf1() { host::unmap_ports(this); }

// With mirror set, address 40010h lands on slot 10h; otherwise it is bank 1, absent on a one-bank
// board, where reads give FFh and writes are dropped.
uint32_t FakeGf1::DramSlot(uint32_t address) const {
  address &= 0xFFFFF;
  int bank = int(address / kBank);
  if (mirror) return address % kBank;  // a 256 KB board that ignores the bank bits
  return bank < banks_ ? address : kAbsent;
}

void FakeGf1::SampleEnd(int voice) {
  sources_.push_back(uint8_t(0x40 | voice));
  status_ |= 0x20;
}

uint8_t FakeGf1::read8(uint16_t port) {
  uint16_t off = uint16_t(port - base_);
  switch (off) {
    case 0x06: return status_;
    case 0x0A: return detect_;
    case 0x105: {
      // Each read takes one queued voice, so a driver must read until E0h; the status bits fall
      // only with the last entry.
      if (reg_ == 0x8F) {
        if (sources_.empty()) {
          status_ &= uint8_t(~0x60);
          return 0xE0;
        }
        uint8_t v = sources_.front();
        sources_.pop_front();
        if (sources_.empty()) status_ &= uint8_t(~0x60);
        return v;
      }
      if (reg_ == 0x41) {
        // Bit 40h means data width when written but DMA finished when read, so the stored bit is
        // masked out first.
        uint8_t v = uint8_t(globalReg_[1] & ~0x40);
        if (status_ & 0x80) v |= 0x40;
        status_ &= uint8_t(~0x80);
        return v;
      }
      if (reg_ == 0x8D) return uint8_t(voiceReg_[voice_][0x0D] | 1);  // ramps end at once
      if (reg_ >= 0x80 && reg_ < 0x90) return uint8_t(voiceReg_[voice_][reg_ & 0x0F]);
      if (reg_ >= 0x40 && reg_ < 0x50) return uint8_t(globalReg_[reg_ & 0x0F]);
      return 0;
    }
    case 0x107: {
      uint32_t a = uint32_t(globalReg_[4] & 0xFF) << 16 | globalReg_[3];
      uint32_t slot = DramSlot(a);
      return slot == kAbsent ? 0xFF : dram_[slot];
    }
    default: return 0xFF;
  }
}

uint16_t FakeGf1::read16(uint16_t port) {
  uint16_t off = uint16_t(port - base_);
  if (off == 0x104 && reg_ >= 0x80 && reg_ < 0x90) return voiceReg_[voice_][reg_ & 0x0F];
  return uint16_t(read8(port) | read8(uint16_t(port + 1)) << 8);
}

void FakeGf1::write16(uint16_t port, uint16_t value) {
  uint16_t off = uint16_t(port - base_);
  if (off != 0x104) return;
  if (reg_ < 0x10) voiceReg_[voice_][reg_] = value;
  else if (reg_ >= 0x40 && reg_ < 0x50) globalReg_[reg_ & 0x0F] = value;
  if (reg_ == 0x42) dmaNext_ = uint32_t(value) << 4;
}

void FakeGf1::write8(uint16_t port, uint8_t value) {
  uint16_t off = uint16_t(port - base_);
  switch (off) {
    case 0x08: detect_ = value; break;
    case 0x102: voice_ = value & 0x1F; break;
    case 0x103: reg_ = value; break;
    case 0x105:
      if (reg_ < 0x10) {
        voiceReg_[voice_][reg_] = value;
        if (reg_ == 0x0E) globalReg_[0x0E] = value;  // the active voice count is the board's
      } else if (reg_ >= 0x40 && reg_ < 0x50) {
        // 16-bit global registers keep their low word; the DRAM high byte is its own.
        globalReg_[reg_ & 0x0F] = value;
        if (reg_ == 0x41 && (value & 1)) RunDma();
        // Writing 04h clears status bit 08h and leaves bit 04h pending.
        if (reg_ == 0x45) status_ &= uint8_t(~(0x0C & ~value));  // a cleared enable acknowledges
      }
      break;
    case 0x107: {
      uint32_t a = uint32_t(globalReg_[4] & 0xFF) << 16 | globalReg_[3];
      uint32_t slot = DramSlot(a);
      if (slot != kAbsent) dram_[slot] = value;
      break;
    }
    default: break;
  }
}

void FakeGf1::RunDma() {
  if (dmaNeverEnds) return;
  uint8_t control = uint8_t(globalReg_[1]);
  uint32_t address = dmaNext_;
  std::vector<uint8_t>& bytes = dmaBytes_;
  // Channels above 3 count in 16-bit units, so asking for half the buffer's size keeps the doubled
  // byte count within it.
  size_t units = host::detail::dma_pull(dma_, bytes.data(), bytes.size() / 2);
  size_t n = dma_ > 3 ? units * 2 : units;
  for (size_t i = 0; i < n; ++i) {
    uint8_t v = bytes[i];
    // Flips the sign bit: of every byte for 8-bit data, but only of the odd, high bytes for 16-bit
    // data.
    if ((control & 0x80) && (!(control & 0x40) || (i & 1))) v ^= 0x80;
    uint32_t slot = DramSlot(address + uint32_t(i));
    if (slot != kAbsent) dram_[slot] = v;
  }
  dmaNext_ += uint32_t(n);
  status_ |= 0x80;
  host::raise_irq(irq_);
}
