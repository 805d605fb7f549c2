// The FM synthesiser: MIDI notes played on an OPL2 (9 voices) or OPL3 (18
// voices, six pairs of which join into four-operator voices) from FM bank
// files: register access with its delays, chip detection and set-up, voice
// choice and stealing, levels, pitch, pan, sustain and the short release.
#pragma once

#include <cstdint>

constexpr int kFmVoices = 18;
constexpr int kFmBankSlots = 16;
constexpr int kFmRecord = 24;
constexpr int kFmBankHeader = 40;
constexpr int kFmReleaseTicks = 6;

struct FmVoice {
  const uint8_t* instrument = nullptr;  // the record last written
  int8_t channel = -1;                  // -1: no note
  uint8_t note = 0, velocity = 0;
  bool held = false;
  bool releasing = false;    // keyed off, not yet silenced
  int32_t releaseStart = 0;  // BIOS ticks
  uint8_t role = 0;          // 0 two operators, 1 and 2 first and second of a pair
  uint8_t key = 0;           // block and F-number bits 8-9 of B0h
  uint8_t pan = 0;           // output bits written with the instrument
};
extern FmVoice FmVoices[kFmVoices];

struct FmBank {
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  const uint8_t* melodic = nullptr;
  const uint8_t* drums = nullptr;
  uint16_t melodicCount = 0;
  uint8_t firstDrum = 0, drumCount = 0;
};
extern FmBank FmBanks[kFmBankSlots];

void WriteOplRegister(uint8_t reg, uint8_t value);
void WriteOplBank(uint8_t reg, uint8_t value, int bank);
// 0 a chip answers, 1 its timer flags do not clear, 2 timer 1 does not fire.
int DetectOpl();
int StartFmSynth();
// OPL3: no four-operator pairs, OPL3 mode off.
void StopFmSynth();

void PlayMidiNote(int note, int channel, int velocity);
void FmNoteRelease(int note, int channel);
void FmReleaseHeld(int channel);
void FmAllNotesOff(int channel);
void FmUpdateLevels(int channel);
void FmUpdatePitch(int channel);
void FmReleaseStep();
// Every sounding voice keyed off and every release cut short.
void FmSilenceAll();

int LoadFmBank(const char* path, int slot);
void FreeFmBanks();
int FmLevel(int velocity, int channel);

// Block and F-number for a note and a bend in 1/4096 semitone: the key
// value (block << 2 | F-number bits 8-9) and the F-number.
void NoteFrequency(int note, int32_t bend, uint8_t* key, uint16_t* fnumber);
