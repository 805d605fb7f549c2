// Shared by the Gravis UltraSound tests: a fake board at 220h (IRQ 11,
// DMA 1) with 1 MB, the driver's state back to power-on, and patch files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audiotest.h"
#include "gus_fake.h"

class Gus1 : public Audio {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the board from an ultrasnd text; the driver's result.
  int Open(const std::string& ultrasnd = "220,1,1,11,7");
  void Plug(uint16_t base, int banks = 4);

  std::unique_ptr<FakeGf1> board;
};

// The machine's own GF1 at 220h with 1 MB in place of the fake, for what
// the board does by itself; the fake stays for what only it can stage.
class GusModel : public Gus1 {
 protected:
  void SetUp() override;
};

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
