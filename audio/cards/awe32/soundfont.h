// The AWE32's sample memory and banks: 64 bank slots over the on-board RAM,
// the upload of sample data through the chip's transfer channels and its
// filter, SoundFont 1.00 banks read into a slot, a WAV sample as a
// one-preset bank, the built-in bank of the card's ROM sounds, and the
// conversion of generator amounts into the chip's units.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

constexpr int kAweSlots = 64;

struct AwePreset {
  uint8_t preset = 0, bank = 0;  // bank FFh: the end entry
  uint16_t firstZone = 0;
};
struct AweGenerator {
  uint8_t number = 0;
  int16_t amount = 0;  // in the chip's units
};
struct AweSample {
  uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;  // word addresses
};

// A bank in memory. Each index table has one entry more than the things it
// indexes; every index was checked against the table it points into.
struct AweBank {
  std::span<const AwePreset> presets;  // the last is the end entry
  std::span<const uint16_t> presetZones;
  std::span<const AweGenerator> presetGenerators;
  std::span<const uint16_t> instruments;
  std::span<const uint16_t> instrumentZones;
  std::span<const AweGenerator> instrumentGenerators;
  std::span<const AweSample> samples;
};

extern const AweBank* AweSlots[kAweSlots];
extern uint32_t AweSlotStart[kAweSlots + 1];
// The built-in bank, filled by TakeAweRom.
extern AweBank AweRomBank;
// The volume envelope of the ROM's sample as the built-in bank's
// generators 33 to 38 and 40 (in the chip's units, hold and decay in ms,
// the decay as at key 60 and its change a key); the bank taking every
// sample's addresses, keys and envelope, and whether a drum loops, from
// the machine's ROM.
// With tail: the envelope of the sample's second voice.
std::array<int16_t, 7> AweRomEnvelopeAmounts(int sample, bool tail = false);
// The volume (generator 48) a program sample's zone plays the key at: the
// step that makes it quieter by as near as the ROM gives for the key.
// With tail: its second voice's, quieter by the tail's level.
int16_t AweRomKeyVolume(int sample, int key, bool tail = false);
// Whether the bank sounds a program sample (or its second voice) at the key.
bool AweRomSounds(int sample, int key, bool tail = false);
void TakeAweRom();

struct AweBankRequest {
  uint16_t slot = 0;
  uint16_t slotCount = 0;
  const uint32_t* slotSizes = nullptr;  // bytes
  const uint8_t* fileData = nullptr;    // the first 8192 bytes, then each sample block
  uint32_t fileDataSize = 0;            // bytes valid in fileData
  uint32_t fileSize = 0;                // the whole bank file
  const uint8_t* presetData = nullptr;  // the preset-data chunks
  uint32_t memoryBytes = 0;
  uint16_t blocks = 0;
  uint32_t sampleOffset = 0;
  uint32_t presetOffset = 0;
  uint32_t presetLength = 0;
  uint32_t convertedSize = 0;
};

constexpr uint16_t kAweWavePlain = 0x100, kAweWaveLooped = 0x101;

struct AweWaveRequest {
  uint16_t kind = kAweWavePlain;
  uint16_t bankBytes = 0;
  uint16_t blocks = 0;
  uint16_t slot = 0;
  const uint8_t* data = nullptr;
  uint32_t samples = 0;
  uint32_t rate = 0;
  uint8_t bits = 16, channels = 1, loop = 0;
  uint32_t loopStart = 0, loopEnd = 0;
  uint16_t release = 0;
};

uint16_t GetAweMemorySize(AweBankRequest& request);
// 1 for more than 64 slots, 2 when they do not fit the memory, else 0.
uint16_t SetAweSlots(uint16_t count, const uint32_t* sizes);
uint16_t LoadSoundFontBank(AweBankRequest& request);
// Why LoadSoundFontBank refused the request's bank with its result: a line
// for the player (the bank's version when it is another than 1.00, the
// memory its samples need).
std::string WhyBankRefused(const AweBankRequest& request, uint16_t result);
uint16_t UploadSoundFontBlock(AweBankRequest& request);
uint16_t ConvertSoundFontPresets(AweBankRequest& request);
uint16_t CheckAweWave(AweWaveRequest& request);
uint16_t UploadAweWave(AweWaveRequest& request);
uint16_t UploadAweWaveBlock(AweWaveRequest& request);
uint16_t BuildAweWavePreset(AweWaveRequest& request);
uint16_t FreeAweSlot(uint16_t slot);
void FreeAllAweSlots();
void ClearAweSlots();

// Writes count samples (bits 16, 8, or 0 for a tail of zeros) to the slot at
// the position in words.
void UploadAweSample(uint32_t count, uint32_t position, uint32_t slotStart, int bits, const uint8_t* data);
void ReadAweRomId(uint8_t id[4]);
int16_t ConvertAweParameter(int scale, int32_t value, int generator);
// Milliseconds of the chip's envelope rates.
int AweAttackTime(int k);
int AweDecayTime(int k);
// The smallest decay register value whose time is below ms, else 127.
int AweDecayValue(uint32_t ms);
