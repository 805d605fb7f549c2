// The music side as the wave side and the driver start see it: the music
// device's start and stop, the sequencer's flags and its run from the music
// timer.
#pragma once

#include <cstdint>

// 1 when the configured music device started.
int StartMidiDevice(const char* driverDirectory);
void StopMidiDevice(const char* driverDirectory);
// Set last at the driver start: the sequencer may run.
extern uint8_t SequencerMayRun;
// Set while songs play; the music timer then runs the sequencer.
extern uint8_t SongsPlaying;
void SequencerTick();
