// Instrument patches of the board (patches.cpp): the patch-name file, the
// patch table and program map, the reader of patch files, and loading and
// evicting patches.
#pragma once

#include <cstdint>
#include <string>

constexpr int kGusLayers = 4;

struct GusWave {
  uint32_t loopStart = 0, loopEnd = 0, lowFreq = 0, highFreq = 0, rootFreq = 0, address = 0;
  uint16_t scaleFreq = 60, sampleRate = 0, scaleFactor = 1024;
  uint16_t startImage[2] = {}, loopStartImage[2] = {}, loopEndImage[2] = {}, endImage[2] = {};
  uint16_t rateRatio = 0;
  uint32_t size = 0;
  uint8_t fractions = 0, balance = 7;
  uint8_t envRate[6] = {}, envOffset[6] = {};
  uint8_t tremoloSweep = 0, tremoloRate = 0, tremoloDepth = 0;
  uint8_t vibratoSweep = 0, vibratoRate = 0, vibratoDepth = 0;
  uint8_t modes = 0;
};
constexpr uint8_t kWave16 = 1, kWaveUnsigned = 2, kWaveLoop = 4, kWaveBidi = 8, kWaveBackward = 16,
                  kWaveSustain = 32, kWaveEnvelope = 64, kWaveFastRelease = 128;

constexpr uint8_t kPatchLoaded = 1, kPatchNeeded = 2, kPatchDiscardable = 4;

struct GusPatchEntry {
  uint16_t layers = 0;
  GusWave* firstWave[kGusLayers] = {};
  uint16_t waveCount[kGusLayers] = {};
  char name[8] = {};
  uint8_t flags = 0;
  uint16_t wavesLoaded = 0;
  GusWave* table = nullptr;
  uint8_t said = 0;          // why it did not load has been said
  uint32_t uncovered[4] = {};  // notes no wave covers that have been said
};

extern GusPatchEntry* GusPatches;
extern int GusPatchCount;
extern uint8_t GusProgramMap[256];

int ReadUltramidIni(const std::string& name, int memoryClass, const std::string& ultradir);
int LoadGusPatch(int index);
// Loads the patch the program map gives the program or drum note.
int LoadPatchForMapEntry(int mapIndex);
// Loads every patch of the table at start, in its order; those that fail
// are left out.
void PreloadGusPatches();
void MarkAllPatchesDiscardable();
// Loads every patch marked as needed; first marks all discardable when the
// one-shot flag is set.
void LoadNeededPatches();
extern bool GusDiscardBeforeNeeded;
void EvictDiscardablePatches();
void FreeGusPatch(GusPatchEntry& entry);
void FreeGusPatchTable();
// 0, or 14 short / not valid, 15 too old, 16 not found, 17 more layers
// than an entry holds.
int ReadGusPatchHeader(const std::string& file, uint8_t header[192]);
// One line on the console, "UltraSound: " and the text.
void GusNotice(const std::string& text);
// The patch file an entry names: its name and ".pat".
std::string GusPatchFileName(const GusPatchEntry& entry);
