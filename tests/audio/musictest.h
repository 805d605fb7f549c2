// Shared by the music tests: the sequencer, channels, FM voices and patches
// back to their start state, an MPU-401 in UART mode whose MIDI bytes the
// host keeps, and a music clock that ticks only when the test says so.
#pragma once

#include <cstdint>
#include <vector>

#include "audiotest.h"

class Music : public Audio {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The MPU-401 as the music device, in UART mode, its log empty.
  void UseMpu();
  // The OPL3 (or an OPL2) at 388h as the music device, started.
  void UseFm(bool opl3);
  // Advances the global tick to `tick`, running the sequencer at each.
  void RunTo(uint32_t tick);
  std::vector<uint8_t> Midi() const;
};
