// The patch list's side of the AWE32: the layout of its sample memory in
// bank slots, SoundFont banks and WAV samples moved into it, and sampled
// notes played from there on one borrowed MIDI channel. Each such note
// holds a slot of the voice table until its length has passed; the end
// step, run after each sequencer tick, frees those slots and hands the
// channel back once none sounds.
#pragma once

#include <cstdint>
#include <string>

struct Patch;

// Forgets what earlier lists put into the card and lays out the empty slot 0.
void ResetAweMemory();
// A SoundFont bank into the next slot; false when it failed.
bool LoadAweBank(const std::string& path);
// Moves a loaded sample into the card's memory when it fits there; the patch
// then keeps only its AWE32 number. False when it stays in main memory.
bool PlaceSampleInAwe(Patch& patch, uint32_t rate);

// A sampled note of a patch held by the card (level 0-127); a voice handle,
// or FFFFh when no voice slot or no channel is free.
uint16_t PlayAweSampledNote(int patch, int channel, int velocity, int level, int pan);
void AweSampleEndStep();
// The borrowed channel of the AWE32's sampled notes, -1 while none sounds.
extern int AweSampleChannel;

// The voice table's operations on a slot of an AWE32 sample.
int AweVoiceStatus(int slot);
void StopAweVoice(int slot);
// Volume (7) or pan (10) of the card's sampled notes.
void SendAweVoiceController(uint8_t controller, int value);
