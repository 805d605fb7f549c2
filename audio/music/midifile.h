// The MIDI file reader: a Standard MIDI File merged into the library's own
// song stream (delta time, then a channel message with running status, a
// tempo, a system-exclusive block or the end), with the programs and drum
// notes it uses marked in the PatchUseTable; and the library's own song,
// loaded and played by name.
#pragma once

#include <cstdint>

// Tracks a file may announce, and the longest name once ".mid" is added.
// Departs: a file that announces more tracks, or a longer name, is refused, a choice left open.
constexpr int kMaxTracks = 258;
constexpr int kMaxSongName = 79;
// Departs: larger files are refused, as their stream would not fit the engine's memory and its exhaustion ends the program.
constexpr uint32_t kMaxMidiFile = 4u << 20;

// The new stream in a block of the engine's memory, or null.
uint8_t* ReadMidiFile(const char* name, uint16_t* division, int32_t* length, int32_t* lastTick);
// Frees the library's own song and, with a name, loads and plays it: the
// song handle, or 0.
uint16_t PlaySongFile(const char* name, int32_t startOffset);
// Unlocks and frees the library's own song.
void FreePrivateSong();

// Variable-length quantities of the stream: 7 bits a byte, most
// significant first. Reading stops after five bytes or at end.
uint32_t ReadVarLen(const uint8_t*& p, const uint8_t* end);
