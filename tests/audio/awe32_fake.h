// A fake EMU8000 for the AWE32 driver's tests: register storage per
// register code, the identification and configuration answers, a wall
// clock that moves per read, sample memory behind the address and data
// registers (with the chip's one-word read delay, RAM of a chosen size
// that floats or wraps beyond its end, ROM words with an identification),
// and the pointer port's handshake bit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "audio/cards/awe32/emu8000.h"
#include "audio/core/config.h"
#include "audiotest.h"
#include "host/host.h"

class FakeEmu8000 : public host::Device {
 public:
  // The chip at the ports of a Sound Blaster base below 300h; alternative
  // puts it at the second layout.
  explicit FakeEmu8000(uint16_t sbPort = 0x220, bool alternative = false);
  ~FakeEmu8000() override;

  uint16_t Word(AweRegister reg) const;
  uint32_t Dword(AweRegister reg) const;
  void Set(AweRegister reg, uint32_t value);  // a double word
  uint16_t Memory(uint32_t address) const;
  // Data-port writes in order, as register code and word.
  struct Write {
    AweRegister reg;
    uint16_t value;
  };
  std::vector<Write> writes;
  int Writes(AweRegister reg) const;

  uint16_t id = 0x000C;
  uint32_t ramWords = 0x40000;
  bool wraps = false;
  uint16_t clockStep = 1;
  int clockReads = 0;
  uint16_t romId[2] = {0x0102, 0x0304};

  uint8_t read8(uint16_t port) override;
  void write8(uint16_t port, uint8_t value) override;
  uint16_t read16(uint16_t port) override;
  void write16(uint16_t port, uint16_t value) override;

 private:
  int Code(uint16_t port) const;  // register code of a data port, -1 for none
  void Store(uint32_t address, uint16_t value);

  uint16_t data0_, data1_, data3_;
  uint16_t pointer_ = 0, clock_ = 0, pending_ = 0;
  uint32_t readAddress_ = 0, writeAddress_ = 0;
  int handshake_ = 0;
  std::map<uint16_t, uint16_t> regs_;
  std::map<uint32_t, uint16_t> memory_;
};

// A detected and started chip with its MIDI channels reset.
class Awe32 : public Audio {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<FakeEmu8000> fake;
};
