// The window's sound device on a PulseAudio server, when one answers
// (pulse.cpp); the window falls back to SDL's device otherwise.
#pragma once

#include <cstddef>

namespace host::detail {

// The stream's thread hands the server its sound in pieces of this many
// frames (about 21 ms at 48000 Hz).
constexpr size_t kPulsePieceFrames = 1024;

// A stream of frames of channels at rate, corked, its thread taking from
// the sound queue; first_call runs on that thread before its first take.
// False when no server answers (nothing is left open).
bool pulse_open(int rate, int channels, void (*first_call)());
// The stream plays from now on.
void pulse_play();
void pulse_close();

}  // namespace host::detail
