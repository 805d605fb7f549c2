// General MIDI on the GF1 voices (midi.cpp): messages, notes, controllers,
// pitch bend and the volumes.
#pragma once

#include <cstdint>

#include "audio/cards/gus/patches.h"

// Separate bits, so one state byte can hold several of them at once.
constexpr uint8_t kMidiInUse = 1, kMidiHeld = 2, kMidiReleased = 4, kMidiFinishing = 8;
// Negative because 0 is a valid index into the patch table; LoadGusPatch turns down any index
// below 0.
constexpr int kGusPatchNone = -1;

struct GusMidiVoice {
  // Wave records live in a patch's table, which eviction frees. FreeGusPatch therefore stops the
  // patch's voices before its board memory and table go.
  const GusWave* wave = nullptr;
  int32_t progress = 0;
  uint16_t fc = 0, bentFc = 0;
  int16_t vibratoAmplitude = 0;
  uint8_t tremoloLow = 0, tremoloHigh = 0, tremoloRate = 0;
  uint16_t gain = 255;
  uint8_t state = 0, voiceControl = 0, volumeControl = 0x40, pendingStage = 0;
  uint8_t vibratoStep = 0, vibratoQuarter = 0, stepsPerQuarter = 1, vibratoSweepLeft = 0;
  uint8_t stage = 0, velocity = 127, channel = 0, releaseLevel = 0, target = 0, start = 0;
  bool vibrato = false;
};

struct GusNoteOwner {
  bool valid = false, releasePending = false;
  uint8_t note = 0, channel = 0;
};

struct GusMidiChannel {
  uint8_t flags = 0;  // bit 0 sustain pedal down
  uint8_t volume = 100;
  uint16_t bendFactor = 1024;
  int patch = kGusPatchNone;
  uint8_t pan = 16;
  uint8_t modDepth = 0, modRate = 0, modSweep = 0, tremoloDepth = 0, tremoloRate = 0;
  // In MIDI, registered parameter 0,0 is the pitch bend range, so these zeros name a real
  // parameter; none would be 127,127.
  uint8_t bendRange = 2, rpnMsb = 0, rpnLsb = 0, volumeController = 100, expression = 127;
};

constexpr int kGusMidiVoices = 32;
// Cannot be mistaken for a voice, whose indexes run from 0 to 31.
constexpr uint16_t kNoSibling = 0xFFFF;

struct GusMidiState {
  GusMidiVoice voices[kGusMidiVoices];
  GusNoteOwner owners[kGusMidiVoices];
  uint16_t siblings[kGusMidiVoices][kGusLayers];
  GusMidiChannel channels[16];
  int master = 127;
  int vibratoVoices = 0;
};
extern GusMidiState GusMidi;

int InitGusMidi();
void GusMidiMessage(uint8_t status, uint8_t data1, uint8_t data2);
void GusNoteOn(int patch, int note, int velocity, int channel);
void GusNoteOff(int note, int channel);
void GusController(int channel, int controller, int value);
// MIDI splits the bend into two 7-bit halves: lsb 0 and msb 64 give 64 * 128 + 0 = 8192, the
// centre.
void GusPitchBend(int channel, int lsb, int msb);
void GusSetMasterVolume(int volume);
void GusSetChannelVolume(int channel, int volume);
// Fades and frees the voices that play the patch and takes it from the channels.
void StopGusPatchVoices(const GusPatchEntry& entry);
// A4, note 69, is 440 Hz or 440000 here, already too large for 16 bits.
uint32_t GusNoteFrequency(int note);  // millihertz
uint16_t GusBendFactor(int range, int lsb, int msb);
