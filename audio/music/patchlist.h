// The patch list and the sampled instruments: the text file that names the
// WAV samples played for MIDI programs and drum notes, the FM bank files and
// the SoundFont banks loaded into the AWE32;
// a note with a sample plays it as a digital voice instead of on the music
// device. Also the library's memory release at shutdown.
#pragma once

#include <cstdint>

constexpr int kMaxPatches = 256;

struct Patch {
  uint8_t* data = nullptr;
  int32_t length = 0;
  int16_t root = 60, volume = 128, pan = 128;
  uint8_t channels = 1, bits = 8;
  uint8_t aweNumber = 0;  // its slot in AWE32 memory (no data here then), 0 none
};
extern Patch Patches[kMaxPatches];
extern int PatchCount;
// Patch number + 1 per program and per drum note; 0 no sample.
extern uint16_t ProgramMap[128];
extern uint16_t DrumMap[128];

// A voice handle, or FFFFh when the note has no sample or there is no wave
// device.
uint16_t PlaySampledNote(int note, int channel, int velocity, int pan);
// The same note, or any sample, to play right after the voice of a handle
// ends; started at once when that voice has ended or plays on the AWE32.
uint16_t QueueSampledNote(uint16_t handle, int note, int channel, int velocity, int pan);
uint16_t QueueSample(uint16_t handle, const uint8_t* data, int32_t length, int volume, int pitch, int pan,
                     int channels, int bits, int loop);
