// Streamed sound of the setup's older animation player on the Sound
// Blaster 16: two buffers in DOS memory that the card plays in turn by
// single-cycle DMA. Each buffer's end interrupt hands the other buffer to
// the card, refills the one just played from the player's sound output
// buffer and sets the player's display flag, so the sound paces the frames.
#pragma once

#include <cstdint>

// 0, or 1000 when the buffers or the card cannot be had.
int InitAniSound();
void ExitAniSound();

struct AniSoundFormat {
  uint32_t rate;
  bool bits16, stereo;
  const uint8_t* source;       // the sound output buffer of the ring
  uint32_t bytes;              // taken from it per buffer (at most 10240)
  volatile uint8_t* displayDue;
};
// Installs the card's interrupt and plays the first buffer; false when
// the sound was not initialised or the format does not fit the buffers.
bool StartAniSound(const AniSoundFormat& format);
// Waits for the buffer playing to end, then stops the card and puts its
// interrupt back.
void StopAniSound();
// The completion call: the next buffer to the card, the other refilled,
// the display flag set.
void AniSoundBufferDone();
