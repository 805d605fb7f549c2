// The Gravis UltraSound family: the board's start from the configuration
// (start.cpp), its on-board memory, uploads and instrument patches
// (memory.cpp, patches.cpp), its interrupt service, timers and voice
// allocator (interrupts.cpp), General MIDI on its GF1 voices (midi.cpp) and
// sound effects streamed through rings in its memory (streams.cpp). The
// board plays once OpenGusFromConfig has started it: MIDI messages then go
// to GusMidiMessage, and the library's voices to PlayGusSample when the
// wave device has added StartGusWave, SetGusStreamBuffers and HookGusTick.
#pragma once

#include <cstdint>
#include <string>

#include "audio/core/interrupttime.h"
#include "host/host.h"

// ------------------------------------------------------------ start (start.cpp)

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

// ------------------------------------------------- memory and uploads (memory.cpp)

constexpr uint32_t kGusBank = 0x40000;
constexpr uint32_t kGusNone = 0xFFFFFFFFu;

struct GusBlockHeader {
  uint32_t size = 0, next = kGusNone, prev = kGusNone;
  uint8_t flags = 0;
};

struct GusUploadState {
  bool busy = false;
  const uint8_t* source = nullptr;
  uint32_t left = 0, segment = 0, done = 0;
  uint8_t control = 0;
  uint16_t flagWord = 0;
};
extern GusUploadState GusUploadNow;
extern uint16_t GusBankMask;

int InitGusMemory();
uint32_t GusMemAlloc(uint32_t size);
void GusMemFree(uint32_t address);
uint32_t GusMemFreeTotal();
GusBlockHeader ReadGusBlock(uint32_t block);
uint8_t GusPeek(uint32_t address);
void GusPoke(uint32_t address, uint8_t value);
void GusPokeBlock(const uint8_t* source, uint32_t address, uint32_t count, uint8_t mode);
uint32_t GusAddress16(uint32_t address);
int InitGusUploadDma();
int GusUpload(const uint8_t* source, uint32_t count, uint32_t address, uint8_t mode, uint16_t flagWord);
int WaitGusUpload();
int GusUploadIdle();
void AbortGusUpload();

// ------------------------------------------------------------ patches (patches.cpp)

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
  uint8_t refused = 0;  // the load's result once the file is known never to load
};

extern GusPatchEntry* GusPatches;
extern int GusPatchCount;
extern uint8_t GusProgramMap[256];

int ReadUltramidIni(const std::string& name, int memoryClass, const std::string& ultradir);
int LoadGusPatch(int index);
// Loads the program's or drum note's patch; when it cannot load, the
// program plays a loaded substitute for a smaller board where the
// patch-name file offers one.
int LoadPatchForMapEntry(int mapIndex);
// Loads every patch of the table at start, those a smaller board keeps
// first; programs whose patch did not fit play a substitute.
void PreloadGusPatches();
void MarkAllPatchesDiscardable();
// Loads every patch marked as needed; first marks all discardable when the
// one-shot flag is set.
void LoadNeededPatches();
extern bool GusDiscardBeforeNeeded;
void EvictDiscardablePatches();
void FreeGusPatch(GusPatchEntry& entry);
void FreeGusPatchTable();
// 0, or 14 short / not valid, 15 too old, 16 not found.
int ReadGusPatchHeader(const std::string& file, uint8_t header[192]);

// ------------------------------------------------------- interrupts (interrupts.cpp)

using GusHandler = int (*)(int);

struct GusVoiceRecord {
  uint32_t age = 0, priority = 0;
  void (*steal)(int) = nullptr;
};

struct GusIrqState {
  uint16_t nesting = 0;
  GusHandler dma[2] = {}, wave[2] = {}, ramp[2] = {}, timer[2] = {};
  uint8_t timerControl = 0, timerStart = 0;
  GusVoiceRecord voices[32];
  uint32_t busy = 0, counter = 0;
};
extern GusIrqState GusIrq;

constexpr uint8_t kGusTimer1 = 0x04, kGusTimer2 = 0x08, kGusSampleEnd = 0x20, kGusRampEnd = 0x40, kGusDmaEnd = 0x80;

void EnterGusCritical();
void LeaveGusCritical();
void GusBoardInterrupt();
void ServiceGusInterrupt();
uint8_t ReadGusIrqStatus();
int AddGusDmaHandler(GusHandler h);
int AddGusWaveHandler(GusHandler h);
int AddGusRampHandler(GusHandler h);
int SetGusTimerHandler(int timer, GusHandler h);
int StartGusTimer2(GusHandler h, uint8_t count);
void StopGusTimer2();
void ClearGusCallbacks();
int AllocGusVoice(uint32_t priority, void (*steal)(int));
void ReleaseGusVoice(int voice);
void RaiseGusVoicePriority(int voice, uint32_t amount);
void InitGusVoiceAllocator();

// ------------------------------------------------------------ MIDI (midi.cpp)

constexpr uint8_t kMidiInUse = 1, kMidiHeld = 2, kMidiReleased = 4, kMidiFinishing = 8;
constexpr int kGusPatchNone = -1;

struct GusMidiVoice {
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
  uint8_t bendRange = 2, rpnMsb = 0, rpnLsb = 0, volumeController = 100, expression = 127;
};

constexpr int kGusMidiVoices = 32;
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
void GusPitchBend(int channel, int lsb, int msb);
void GusSetMasterVolume(int volume);
void GusSetChannelVolume(int channel, int volume);
// Fades and frees the voices that play the patch and takes it from the channels.
void StopGusPatchVoices(const GusPatchEntry& entry);
uint32_t GusNoteFrequency(int note);  // millihertz
uint16_t GusBendFactor(int range, int lsb, int msb);

// ------------------------------------------------- sample streams (streams.cpp)

constexpr int kGusStreamChannels = 8;
constexpr uint32_t kGusPortion = 1024;
constexpr uint8_t kStreamNone = 0xFF;
constexpr uint8_t kStream8Bit = 1, kStreamUnsigned = 4, kStreamStereo = 8;
constexpr uint16_t kStreamPlaying = 1, kStreamStarted = 2, kStreamUploading = 4, kStreamWaiting = 8,
                   kStreamRestart = 0x10, kStreamPacing = 0x20;
// kHalfLevel: the half starts a follow-up whose volume and pan it carries.
constexpr uint8_t kHalfFilled = 1, kHalfLast = 2, kHalfLevel = 4;

struct GusHalf {
  uint32_t address = 0, length = 0;
  uint8_t flags = 0;
  uint16_t volume = 0, pan = 0;
};

struct GusStreamVoice {
  uint16_t state = 0;
  uint8_t mode = 0, uploadMode = 0;
  const uint8_t *source = nullptr, *sourceStart = nullptr;
  uint16_t rate = 0;
  uint32_t left = 0, total = 0, halfSize = 0;
  uint8_t* transfer = nullptr;
  uint32_t ringStart = 0, ringEnd = 0, capacity = 0, queued = 0;
  uint16_t playHalf = 0, writeHalf = 0;
  uint32_t writePos = 0, rightOffset = 0;
  uint8_t voiceControl = 0, volumeControl = 3;
  uint16_t rightVoice = 0, pacingVoice = 0;  // a pacing voice's record holds its main voice here
  GusHalf half[2];
  uint16_t volume = 0, appliedVolume = 0, pan = 0;
  // A follow-up's level, for the next half filled.
  bool levelPending = false;
  uint16_t nextVolume = 0, nextPan = 0;
};

// What a stream plays of its library voice slot.
struct GusSampleStream {
  const uint8_t* source = nullptr;  // next data of the pass; null: idle
  uint32_t left = 0;
  uint8_t* joining = nullptr;
  uint32_t loopLength = 0;
  const uint8_t* loopSource = nullptr;
  bool loopOnce = false;  // the loop data is a follow-up that plays once
  int channel = -1, slot = -1;
};

struct GusStreamChannel {
  uint32_t block = 0;
  uint8_t *joining = nullptr, *transfer = nullptr;
  bool settingUp = false;
};

struct GusStreamState {
  GusStreamVoice voices[32];
  GusSampleStream samples[32];
  GusStreamChannel channels[kGusStreamChannels];
  int servedVoice = -1;
  int stereoToggle = 0;
  bool pacing = false;
  int refillDivisor = 3;
  uint8_t* dosBlock = nullptr;  // 8 joining buffers, then 8 transfer buffers
};
extern GusStreamState GusStreams;

int InitGusStreams();
// The channels' blocks and buffers: the wave blocks of StartGusWave in the
// 16 KB DOS block of the wave device.
void SetGusStreamBuffers(uint8_t* dosBlock);
uint16_t PlayGusSample(const uint8_t* data, uint32_t length, int volume, int pitch, int pan, int channels,
                       int bits, int loop);
uint8_t StartGusSampleChannel(const uint8_t* data, uint32_t length, int volume, int pan, int channels, int bits,
                              int loop);
int StartGusStream(uint32_t priority, const uint8_t* first, uint32_t size, uint32_t block, uint16_t volume,
                   uint16_t pan, uint16_t rate, uint8_t mode, uint8_t* transfer);
void StopGusStream(int voice);
void SetGusStreamVolume(int voice, uint16_t volume);
void SetGusVoicePan(int voice, int pan);
void SetGusStreamRate(int voice, uint32_t rate);
int GusStreamRefill(int request, int voice, const uint8_t** source, uint32_t* count);
void ReapGusSlots();
uint16_t GusStreamVolume(int volume);
// The library's voice operations on a slot that a stream plays.
void StopGusVoiceSlot(int slot);
void SetGusSlotVolume(int slot, int volume);
void SetGusSlotPan(int slot, int pan);
uint32_t GusAddressImage(uint32_t address);
// A sample queued behind the slot a stream plays (or that is queued itself):
// the stream takes it on without a gap when its form fits, else the tick
// service starts it once the slot ahead has had its time.
uint16_t QueueGusSample(int after, const uint8_t* data, uint32_t length, int volume, int pitch, int pan,
                        int channels, int bits, int loop);
// Starts the queued samples whose time has come.
void GusTickService();
void HookGusTick();
// The tick's service without the chain to the previous tick handler.
void RunGusTick();
