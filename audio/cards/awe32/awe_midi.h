// MIDI on the AWE32: 16 MIDI channels over the chip's voice channels, each
// note through up to four zones of a bank preset; sustain, volume,
// expression, pan, effect sends, pitch bend with its range, modulation and
// pressure, program and bank selection, the 30 effect parameters set by
// NRPN, the chorus and reverb types, and voice allocation and release.
#pragma once

#include <cstdint>

constexpr int kAweZoneWords = 59;  // generators 0-58

// One matched zone: its generator values and the sample's four addresses.
struct AweZoneParams {
  int32_t g[kAweZoneWords] = {};
  uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
};

struct AweChannel {
  uint16_t presetIndex = 0;
  uint8_t program = 0, sustain = 0, reverb = 36, chorus = 0, pan = 64, expression = 127, volume = 100;
  uint8_t wheelDepth = 0, pressureDepth = 0, bendRange = 2;
  int16_t bendOffset = 0;
  uint16_t slot = 0, bank = 0, pendingBank = 0xFFFF;
  uint16_t mode = 0, rpn = 0, nrpn = 0, data = 0;
  uint16_t nrpnValue[30] = {};
  bool nrpnSet[30] = {};
};

constexpr uint16_t kAweRpnMode = 256, kAweNrpnMode = 512;

extern AweChannel AweChannels[16];

uint16_t SendAweMidi(uint8_t status, int channel, const uint8_t* data);
uint16_t AweNoteOn(uint8_t velocity, uint8_t note, int channel);
uint16_t AweNoteOff(uint8_t note, int channel);
uint16_t AweControlChange(uint8_t value, uint8_t controller, int channel);
uint16_t AweProgramChange(uint8_t program, int channel);
uint16_t AweChannelPressure(uint8_t value, int channel);
uint16_t AwePolyPressure(uint8_t value, uint8_t note, int channel);
uint16_t AwePitchBend(uint8_t msb, uint8_t lsb, int channel);
void ResetAweChannels();
void InitAweNrpn();
uint16_t MatchAweSysEx(uint32_t length, const uint8_t* data);
uint16_t SetAweChorusMode(uint16_t mode);
uint16_t SetAweReverbMode(uint16_t mode);
uint16_t StopAweSample(uint8_t note, uint8_t program, uint8_t bank, int channel);
uint16_t IsAweSamplePlaying(uint8_t note, uint8_t program, uint8_t bank, int channel);

// A chip channel for a note (stealing when all are busy), and its release.
int AllocAweVoice(uint8_t note, int channel);
void ReleaseAweVoice(int voice);

// Up to four zone records for a note of a preset in a slot; the count.
int FindAweZones(int slot, int channel, int presetIndex, uint8_t note, uint8_t velocity, AweZoneParams out[4]);
// The pitch register value for a pitch in cents, 0-FFFFh.
uint16_t CentsToAwePitch(int32_t cents);
