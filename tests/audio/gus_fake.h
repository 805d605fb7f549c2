// A GF1 board for the driver's tests: detection read-back, the latch and
// mixer writes, 32 voices of registers, the global registers, on-board
// memory of 1 to 4 banks (or one bank seen in every bank), uploads by
// DMA through the machine's 8237, and scripted interrupt sources.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "host/host.h"

class FakeGf1 : public host::Device {
 public:
  FakeGf1(uint16_t base, int banks, int irq, int dma);
  ~FakeGf1() override;

  uint8_t read8(uint16_t port) override;
  void write8(uint16_t port, uint8_t value) override;
  uint16_t read16(uint16_t port) override;
  void write16(uint16_t port, uint16_t value) override;

  // Every write to a board port, in order.
  std::vector<host::PortAccess> writes;
  std::vector<uint8_t> dram;
  bool mirror = false;
  bool dmaNeverEnds = false;
  uint16_t voiceReg[32][16] = {};
  uint16_t globalReg[16] = {};
  uint8_t status = 0;
  // Values read from register 8Fh, one per read; C0h when empty.
  std::deque<uint8_t> sources;
  int dmaUploads = 0;

  // A voice event: sample end (bit 7 clear) or ramp end (bit 6 clear).
  void SampleEnd(int voice);
  void RampEnd(int voice);
  // Register writes of one voice, in order: (register, value).
  std::vector<std::pair<uint8_t, uint16_t>> VoiceWrites(int voice) const;
  void ClearWrites() { writes.clear(); }

 private:
  void RunDma();
  uint32_t DramSlot(uint32_t address) const;
  uint16_t base_;
  int banks_, irq_, dma_;
  uint8_t detect_ = 0xFF, voice_ = 0, reg_ = 0;
  std::vector<uint8_t> dmaBytes_ = std::vector<uint8_t>(0x20000);  // one upload, kept between uploads
};
