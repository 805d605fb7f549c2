/*
 * Paces the animation by raising AniDisplayDue, either from a timer slot's tick or from the sound
 * playback, which is handed the flag's address.
 */
#include "setup/anipace.h"

#include <algorithm>

#include "engine/platform/dpmi.h"
#include "engine/platform/zeit.h"
#include "setup/anisound.h"

volatile uint8_t AniDisplayDue = 0;

namespace {

struct Pacing {
  int timerSlot = -1;
  bool soundRunning = false;
};
Pacing AniPacing;

void FrameTick() { AniDisplayDue = 1; }

// From 256 up, perFrame divides the rate (22050 and 2205 give 100 tenths); below that it counts as
// frames a second itself, so 15 gives 150.
bool StartFrameTimer(const AniFile& f) {
  // A file's rate may be any int: the product needs 64 bits, the quotient fits.
  const int64_t tenths = f.perFrame >= 256 ? int64_t(f.rate) * 10 / f.perFrame : int64_t(f.perFrame) * 10;
  AniPacing.timerSlot = FreierZeitslot();
  if (AniPacing.timerSlot < 0 || tenths <= 0) return false;
  SperreSpeicher(const_cast<const uint8_t*>(&AniDisplayDue), sizeof AniDisplayDue);
  return SetzeZeitslot(AniPacing.timerSlot, unsigned(tenths), FrameTick) == 0;
}

void StopFrameTimer() {
  if (AniPacing.timerSlot >= 0) LoescheZeitslot(AniPacing.timerSlot);
  AniPacing.timerSlot = -1;
}

}  // namespace

// Call StopAniPacing before a second start, which would overwrite the slot number and leave the
// first timer running.
bool StartAniPacing(const AniFile& f, bool bySound, const uint8_t* soundOut) {
  if (!bySound) return StartFrameTimer(f);
  AniPacing.soundRunning = StartAniSound({uint32_t(std::max(f.rate, 0)), f.Sound16(),
                                          (f.trackInfo & 0x40000000) != 0, soundOut, uint32_t(f.soundBytes),
                                          &AniDisplayDue});
  return AniPacing.soundRunning;
}

// Each half checks its own state, so a repeated call does nothing.
void StopAniPacing() {
  StopFrameTimer();
  if (AniPacing.soundRunning) StopAniSound();
  AniPacing.soundRunning = false;
}
