// A scripted GF1 for the faults the machine's board does not have: one bank
// seen in every bank, a DMA upload that never ends, and voice events
// reported as scripted (the same one twice). Otherwise just enough of the
// board for the driver to open it: detection read-back, registers, memory
// of 1 to 4 banks, uploads through the machine's 8237.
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

  bool mirror = false;
  bool dmaNeverEnds = false;
  // A sample end of the voice, read from register 8Fh (bit 7 clear).
  void SampleEnd(int voice);

 private:
  void RunDma();
  uint32_t DramSlot(uint32_t address) const;
  std::vector<uint8_t> dram_;
  uint16_t voiceReg_[32][16] = {};
  uint16_t globalReg_[16] = {};
  uint8_t status_ = 0;
  std::deque<uint8_t> sources_;  // read from register 8Fh, one per read; C0h when empty
  uint16_t base_;
  int banks_, irq_, dma_;
  uint8_t detect_ = 0xFF, voice_ = 0, reg_ = 0;
  uint32_t dmaNext_ = 0;  // a transfer goes on where the last one ended
  std::vector<uint8_t> dmaBytes_ = std::vector<uint8_t>(0x20000);  // one upload, kept between uploads
};
