/*
 * Plays the EMU8000 behind the host's port map and gives the AWE32 tests a started driver on top
 * of it. A write to the pointer port picks a register; the next data-port access combines port and
 * pointer into a register code, the key to one map of words. Data writes are logged and stored,
 * and those to the sample address registers also move the address that the sample data register
 * then steps through. The fixture has to build the chip before the driver looks for it.
 */
#include "awe32_fake.h"

#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/soundfont.h"

FakeEmu8000::FakeEmu8000(uint16_t sbPort, bool alternative) {
  data0_ = uint16_t(sbPort + 0x400 + (alternative ? 4 : 0));
  // At base 220h the data ports are 620h, A20h and E20h, or 624h, 628h and 62Ch in the second
  // layout; the pointer port is the third one plus 2.
  data1_ = uint16_t(alternative ? data0_ + 4 : data0_ + 0x400);
  data3_ = uint16_t(alternative ? data0_ + 8 : data0_ + 0x800);
  regs_[kAweHwcf1] = 0x58;
  for (uint16_t base : {data0_, data1_, data3_}) host::map_ports(base, uint16_t(base + 3), this);
}

FakeEmu8000::~FakeEmu8000() { host::unmap_ports(this); }

int FakeEmu8000::Code(uint16_t port) const {
  int index = (port & 3) == 0 ? 0 : 0x200;
  uint16_t base = uint16_t(port & ~3);
  int select = base == data0_ ? 0 : base == data1_ ? 1 : base == data3_ ? 2 : -1;
  if (select < 0 || (select == 2 && index)) return -1;
  // Pointer 25h read through data1_ + 2 gives 1 << 12 | 1 << 10 | 200h | 5 = 1605h.
  return (pointer_ >> 5 & 7) << 12 | select << 10 | index | (pointer_ & 0x1F);
}

uint16_t FakeEmu8000::Word(AweRegister reg) const {
  auto it = regs_.find(reg);
  return it == regs_.end() ? 0 : it->second;
}

uint32_t FakeEmu8000::Dword(AweRegister reg) const {
  return Word(reg) | uint32_t(Word(uint16_t(reg | 0x200))) << 16;
}

void FakeEmu8000::Set(AweRegister reg, uint32_t value) {
  regs_[reg] = uint16_t(value);
  regs_[uint16_t(reg | 0x200)] = uint16_t(value >> 16);
}

int FakeEmu8000::Writes(AweRegister reg) const {
  int n = 0;
  for (const Write& w : writes) n += w.reg == reg;
  return n;
}

uint16_t FakeEmu8000::Memory(uint32_t address) const {
  if (address < kAweRamStart) return address == 2 || address == 3 ? romId[address - 2] : 0;
  uint32_t offset = address - kAweRamStart;
  if (offset >= ramWords) {
    if (!wraps || !ramWords) return 0xFFFF;
    offset %= ramWords;
  }
  auto it = memory_.find(offset);
  return it == memory_.end() ? 0 : it->second;
}

void FakeEmu8000::Store(uint32_t address, uint16_t value) {
  if (address < kAweRamStart) return;
  uint32_t offset = address - kAweRamStart;
  if (offset >= ramWords) {
    if (!wraps || !ramWords) return;
    offset %= ramWords;
  }
  memory_[offset] = value;
}

uint16_t FakeEmu8000::read16(uint16_t port) {
  if (port == data3_ + 2) return ++handshake_ % 2 ? 0x1000 : 0;
  int code = Code(port);
  if (code < 0) return 0xFFFF;
  switch (code) {
    case kAweId: return id;
    case kAweWc:
      ++clockReads;
      return clock_ = uint16_t(clock_ + clockStep);
    case kAweHwcf2: return uint16_t(Word(kAweHwcf2) | 3 | (Word(kAweHwcf3) & 4 ? 0x40 : 0));
    case kAweSmld: {
      uint16_t value = pending_;
      // Each read hands out the word fetched before it and fetches the next, so the first read
      // after an address change gives DEADh.
      pending_ = Memory(readAddress_++);
      return value;
    }
    default: return Word(uint16_t(code));
  }
}

void FakeEmu8000::write16(uint16_t port, uint16_t value) {
  if (port == data3_ + 2) {
    pointer_ = value;
    return;
  }
  int code = Code(port);
  if (code < 0) return;
  writes.push_back({uint16_t(code), value});
  regs_[uint16_t(code)] = value;
  if (code == kAweSmld) Store(writeAddress_++, value);
  // Either half reloads the whole address, so it is right once both are written. The map is
  // updated first so that Dword sees the new half.
  if ((code & ~0x200) == kAweSmalw) writeAddress_ = Dword(kAweSmalw);
  if ((code & ~0x200) == kAweSmalr) {
    readAddress_ = Dword(kAweSmalr);
    pending_ = 0xDEAD;
  }
}

uint8_t FakeEmu8000::read8(uint16_t port) { return uint8_t(read16(uint16_t(port & ~1)) >> (port & 1 ? 8 : 0)); }
void FakeEmu8000::write8(uint16_t, uint8_t) {}

void Awe32::SetUp() {
  Audio::SetUp();
  fake = std::make_unique<FakeEmu8000>();
  ASSERT_EQ(DetectAwe(0x220), 0);
  ASSERT_EQ(InitAwe(), 0);
  for (AweChannel& c : AweChannels) c = AweChannel{};
  ResetAweChannels();
  InitAweNrpn();
  // The tests' own banks answer alone, unshadowed by the ROM's General MIDI set.
  AweSlots[0] = nullptr;
}

void Awe32::TearDown() {
  fake.reset();
  Audio::TearDown();
}
