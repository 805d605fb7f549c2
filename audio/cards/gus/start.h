// The Gravis UltraSound's start and stop (start.cpp): the configuration
// texts, the board's resources and state, the mixer-control bits, locking,
// and the GF1 register access every other unit of the driver goes through.
// The board plays once OpenGusFromConfig has started it: MIDI messages then
// go to GusMidiMessage (midi.h), and the library's voices to PlayGusSample
// (streams.h) when the wave device has added StartGusWave,
// SetGusStreamBuffers and HookGusTick.
#pragma once

#include <cstdint>
#include <string>

#include "audio/core/interrupttime.h"

struct GusResources {
  uint16_t voices = 0, port = 0;
  uint8_t gf1Irq = 0, midiIrq = 0, recordDma = 0, playDma = 0;
};

struct UltramidSwitches {
  bool keep16 = false;  // -16
  int master = 127;     // -m
  bool preload = false;  // -c
  std::string dir;      // -d
  std::string iniName = "ULTRAMID.INI";  // -n
  bool lineIn = false;  // -l
};

constexpr uint16_t kGusOpen = 1, kGusDeferred = 2, kGusForceDma = 4;
constexpr int kGusWaveBlocks = 8;

struct GusState {
  GusResources res;
  uint16_t flags = 0;
  int32_t openCount = 0;
  uint8_t mix = 0, irqLatch = 0, dmaLatch = 0;
  uint16_t activeVoices = 14;
  CardInterrupt interrupt;
  uint8_t* relay = nullptr;
  uint16_t relaySelector = 0;
  bool started = false;
  uint32_t waveBlocks[kGusWaveBlocks] = {};
};
extern GusState Gus;
extern UltramidSwitches GusSwitches;

// Error codes of the driver.
constexpr int kGusNoConfig = -1, kGusNoDirectory = -2, kGusBadPort = 1, kGusBadIrq = 2, kGusBadDma = 3,
              kGusNotOpen = 5, kGusNoMemory = 6, kGusNoSlot = 8, kGusBusy = 9, kGusNoBoard = 10;

// 1 started (or already), 0 failed; the board is closed again on failure.
int OpenGusFromConfig();
int StartGusMidi(const std::string& ultrasnd, const std::string& ultradir);
int OpenGus(const GusResources& res);
int CloseGus();
int StartGusWave();
// The eight blocks of the sample streams, those not yet taken.
void TakeGusWaveBlocks();
// Closes the board, frees what its start took and marks it not started.
void StopGus();
// false when the text lacks a value (the record is left partly filled).
bool ParseUltrasnd(const std::string& text, GusResources& res);
void ApplyUltramid(const std::string& text, UltramidSwitches& sw);
void GusLineIn(bool on);
void GusLineOut(bool on);
void GusMicrophone(bool on);
int LockGusRegions();
void UnlockGusRegions();

// GF1 output rate of an active voice count (14..24).
uint32_t GusOutputRate(int voices);
uint32_t GusOutputRate();

// Register access: voice select, then register select and data.
uint16_t GusPort(int offset);
void SelectGusVoice(int voice);
void WriteGus8(uint8_t reg, uint8_t value);
void WriteGus16(uint8_t reg, uint16_t value);
uint8_t ReadGus8(uint8_t reg);
uint16_t ReadGus16(uint8_t reg);
// Until the selected voice's volume ramp has stopped (bounded).
void WaitRampStopped();
void GusDelay();
// Written, then again after the delay (voice and volume control).
void WriteGusTwice(uint8_t reg, uint8_t value);
void WriteGusAddress(uint8_t highReg, uint32_t image);  // high word to reg, low to reg + 1
void ResetGf1(int voices);
