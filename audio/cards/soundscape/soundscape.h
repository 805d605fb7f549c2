// The Ensoniq Soundscape: its detection and set-up before the wave output
// starts the codec (the gate array routes the codec's interrupt and DMA and
// the synthesiser's interrupt), the routing put back when the output stops,
// and the synthesiser's volume through the card's own processor.
#pragma once

#include <cstdint>

struct SoundscapeState {
  uint8_t type = 0;          // gate array 0, 1 or 2
  uint8_t savedRouting = 0;  // gate register 6 & 80h (type 0)
  uint8_t waveIrqCode = 0;   // 0-3
  uint8_t answer = 0;        // the processor's answer at start
};
extern SoundscapeState Soundscape;

// 1 when the card was found and set up, 0 when not.
int DetectSoundscape();
void StopSoundscape();
// 0, or -1 when the card's processor did not answer in time.
int SetSoundscapeVolume(int level);

// The gate array's code for an interrupt line, by the "oldirqs" setting.
uint8_t SoundscapeIrqCode(int irq);
