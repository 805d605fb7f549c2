// The pacing of the setup's older animation player: the flag that says a
// frame is due, raised by a timer slot at the file's frame rate or, when
// the frames' sound plays, by the sound's buffer interrupts.
#pragma once

#include <cstdint>

#include "setup/anifile.h"

extern volatile uint8_t AniDisplayDue;

// Starts the pacing for the file: the sound from the ring's sound output
// when `bySound`, else the timer; false when it cannot start.
bool StartAniPacing(const AniFile& f, bool bySound, const uint8_t* soundOut);
void StopAniPacing();
