// Sound effects streamed through rings in the board's memory (streams.cpp),
// and the library's voice operations on the slots the streams play.
#pragma once

#include <cstdint>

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
  // Bytes of data uploaded, and of the halves played out, since the start.
  uint64_t onBoard = 0, played = 0;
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
  uint64_t handedOut = 0;  // bytes handed to the stream since its start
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
// The gain of a stream at volume 0-127 beside one at 127.
double GusStreamGain(int volume);
// The library's voice operations on a slot that a stream plays.
void StopGusVoiceSlot(int slot);
void SetGusSlotVolume(int slot, int volume);
void SetGusSlotPan(int slot, int pan);
// Bytes of the slot's sample its stream has put on the board (the status)
// and that the board has played (the position), multiples of 4: a looping
// sample's within its length, another's at most its length.
int32_t GusSlotProgress(int slot);
int32_t GusSlotPosition(int slot);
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
