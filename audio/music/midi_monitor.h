// The MIDI monitor: a debugging trace of the music path. When switched on,
// the sequencer, the FM synthesiser and the sampled instruments write one
// line per event straight into the colour text screen. Off at start, and
// nothing in the system turns it on.
#pragma once

#include <cstdint>

extern uint8_t MidiMonitorOn;
// Set by the sequencer while a song seeks: nothing is written then.
extern uint8_t MidiTraceSeeking;

// Rows: device channel + 2 (sequencer), FM voice + 2 (FM synthesiser), 1
// (voice overflow), 21 (sampled instruments).
void PrintMidiTrace(int row, const char* label, int a, int b, int c, int d);
