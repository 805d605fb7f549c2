// The 64 digital voices and their handles (slot << 8 | serial, FFFFh for
// none): start, status, position, stop, volume, pan and stop-all. A voice
// is mixed into the DMA ring at once, ahead of the card, and afterwards by
// the periodic mixer; it ends when output time has passed over it.
#pragma once

#include <cstdint>

constexpr int kVoices = 64;
constexpr uint8_t kMixedVoice = 1, kAweVoice = 2, kGusVoice = 3, kQueuedGusVoice = 4;
constexpr uint32_t kStartLeadFrames = 40;
constexpr uint32_t kInsertionLimitFrames = 4096;
constexpr uint32_t kTickLimitFrames = 4096;

struct Voice {
  const uint8_t* data = nullptr;  // null free, kReservedVoice while being set up
  uint8_t loop = 0;
  uint32_t length = 0;  // bytes, a multiple of 4
  uint8_t pitch = 64, channels = 1, bits = 8;
  uint8_t volume = 0, pan = 64;
  uint8_t kind = 0;
  uint8_t serial = 0;
  int32_t progress = 0;  // sample bytes mixed so far (negative during a start delay)
  uint32_t mixEnd = 0;   // ring offset up to which the voice is mixed
  int32_t playPos = 0;   // sample bytes that output time has passed over
  // Output bytes played when the voice's first frame plays; for a Gravis
  // UltraSound slot, the bytes its stream carried before its first.
  uint64_t origin = 0;
  uint8_t gusVoice = 0;  // the board's stream voice of a Gravis UltraSound slot
  uint16_t patch = 0;    // an AWE32 sample: its patch, start and length in BIOS ticks
  int32_t startTick = 0, ticks = 0;
  // Gravis UltraSound: BIOS ticks when the slot started (a queued one: when
  // the slot it follows started) and its reference time; a queued slot
  // starts delayTicks after startTicks unless its stream takes it earlier.
  int32_t startTicks = 0, referenceTicks = 0, delayTicks = 0;
  int8_t follows = -1;       // the slot a queued one plays behind
  bool hasFollower = false;  // a queued slot waits behind this one
};
extern Voice Voices[kVoices];
extern const uint8_t* const kReservedVoice;

// The first free slot, reserved; -1 when none.
int ClaimVoiceSlot();
// The level the mixer uses for a start volume 0-127.
int VolumeCurve(int volume);
// The gain the card gives a voice at volume 0-127 beside one at 127: the
// mixer's in steps of 6 dB (linear on 8-bit output), the UltraSound's on
// its logarithmic scale.
double VoiceVolumeGain(int volume);

uint16_t StartMixedVoice(const uint8_t* data, uint32_t length, int volume, int pitch, int pan, int channels,
                         int bits, int loop);
// A voice that starts where the mixed voice in slot `after` ends (or at
// once when that end has passed).
uint16_t QueueMixedVoiceBehind(int after, const uint8_t* data, uint32_t length, int volume, int pitch, int pan,
                               int channels, int bits, int loop);
uint16_t QueueVoice(uint32_t mixEnd, uint32_t startPos, uint32_t delay, const uint8_t* data, uint32_t length,
                    int volume, int pitch, int pan, int channels, int bits, int loop);
// Play position in bytes (a multiple of 4), 0 while being set up, -1 for a
// handle that is not current.
int32_t GetVoicePosition(uint16_t handle);
void StopAllVoices();
// BIOS ticks since a tick count (over midnight too); -1 gives -1.
int32_t TicksSince(int32_t ticks);
// A wait of some BIOS ticks that the PC's clock ends as well (two ticks
// late), so that a BIOS tick that stopped cannot hold the program for ever.
struct BiosWait {
  int32_t start, ticks;
  uint64_t untilUs;
};
BiosWait StartBiosWait(int32_t ticks);
bool BiosWaitOver(const BiosWait& wait);
// Waits (idling) until ticks BIOS ticks have passed.
void WaitBiosTicks(int32_t ticks);
