// The window's sound device on a PulseAudio server, when one answers
// (pulse.cpp); the window falls back to SDL's device otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The buffer the server holds for the stream, as the server took it (ms;
// 0 without a stream). It grows a step at each underrun and shrinks a step
// after a minute without one, or the while a test sets after pulse_open.
int pulse_buffer_ms();
void pulse_set_quiet_us(uint64_t us);

}  // namespace host::detail
