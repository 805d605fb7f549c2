// Shared by the Gravis UltraSound tests: the machine's GF1 at 220h (IRQ 11,
// DMA 1) with 1 MB, the driver's state back to power-on, the driver's
// writes to the board read from the port trace, and patch files.
//
// The scripted fake (GusFake) stays only for faults the GF1 model does not
// have: a board whose banks mirror the first, a DRAM DMA that never ends,
// and a source register that reports one voice event twice.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audiotest.h"
#include "gus_fake.h"
#include "host/host.h"

class Gus1 : public Audio {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the board from an ultrasnd text; the driver's result.
  int Open(const std::string& ultrasnd = "220,1,1,11,7");
  // A board at base with banks of memory, the port trace started afresh.
  virtual void Plug(uint16_t base, int banks = 4);
};

// The scripted board in place of the model, for the faults only it stages.
class GusFake : public Gus1 {
 protected:
  void TearDown() override;
  void Plug(uint16_t base, int banks = 4) override;

  std::unique_ptr<FakeGf1> board;
};

// The writes to the ports of a board at base since the last plug or clear.
std::vector<host::PortAccess> GusWrites(uint16_t base = 0x220);
inline void ClearGusWrites() { host::clear_port_trace(); }
// One voice's register writes among them, in order: (register, value).
std::vector<std::pair<uint8_t, uint16_t>> VoiceWrites(int voice, uint16_t base = 0x220);
// A register as the board reads it now (voice registers 80h-8Fh, global ones).
uint16_t GusRegister(int voice, uint8_t reg);

struct PatchWave {
  uint32_t size = 64;
  uint16_t rate = 44100;
  uint32_t root = 261626, low = 0, high = 20000000;
  uint8_t modes = 0;
  uint32_t loopStart = 0, loopEnd = 0;
  uint8_t envOffset0 = 250;
  std::vector<uint8_t> data;  // size bytes of a ramp when empty
};

// A patch file: "GF1PATCH", the version, the wave count, one layer per list.
std::vector<uint8_t> PatchFile(const std::vector<std::vector<PatchWave>>& layers, const char* version = "110",
                               int waveCountField = -1);
