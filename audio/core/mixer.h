// The software mixer: on each user tick (INT 1Ch) the part of the DMA ring
// the card has played since the last tick is cleared to silence and every
// voice is mixed into it, so the ring always holds one length of sound ahead
// of the card. One kernel per output and sample form, soft clipping through
// tables on 8-bit output and saturation on 16-bit output.
#pragma once

#include <array>
#include <cstdint>

struct MixState {
  uint8_t* ring = nullptr;     // the DMA buffer
  uint32_t size = 0;           // S, bytes
  int32_t periodicPos = -1;    // the card's ring offset at the last periodic step
  uint32_t globalMixEnd = 0;   // copy of it taken when a voice starts
  uint32_t silence = 0x80808080u;
  int reentry = 0;
  uint64_t outputPassed = 0;   // output bytes the card has played, as seen by the periodic steps
};
extern MixState Mix;

// T1: a sum 0-510 of an unsigned buffer byte and a biased sample to a
// soft-clipped byte; T2[j mod 256] = T1[2j + 128] for half-scale sums.
extern const std::array<uint8_t, 512> SoftClip;
extern const std::array<uint8_t, 256> HalfClip;

void PeriodicMix();
void UserTickHandler();
void HookUserTick();
// Another handler on the user tick (the same saved vector and unhook).
void HookUserTickWith(void (*handler)());
void CallSavedUserTick();
void UnhookUserTick();
// The card's read offset in the ring, or -1 when the output does not run;
// also takes the global mix end from the last periodic step.
int32_t DmaReadPosition();
// The current count of the output DMA channel (FFFFh once a transfer ended).
uint16_t ReadDmaCount();
void FillSilence(uint32_t planeOffset, uint32_t from, uint32_t to);
void MixAllVoices(uint32_t target);
void MixVoiceTick(int slot, uint32_t target);
// Sample bytes left unmixed.
uint32_t MixVoice(uint32_t ringPos, const uint8_t* sample, uint32_t bytes, uint32_t mixEnd, int volume,
                  int pan, int channels, int bits);
// The new sample offset.
uint32_t MixLooped(uint32_t ringPos, uint32_t bytes, const uint8_t* sample, uint32_t offset, uint32_t length,
                   uint32_t mixEnd, int volume, int pan, int channels, int bits);

// Output bytes per frame, and the size conversions between output bytes
// and bytes of a sample of the given form.
uint32_t FrameBytes();
uint32_t OutputToSample(uint32_t outputBytes, int channels, int bits);
uint32_t SampleToOutput(uint32_t sampleBytes, int channels, int bits);
// Whether a kernel mixes this sample form into the present output form.
bool HasKernel(int channels, int bits);
// Distance from one ring offset forward to another.
uint32_t RingDistance(uint32_t from, uint32_t to);
uint32_t RingWrap(uint32_t offset);
