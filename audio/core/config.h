// The audio configuration: qxsound.cfg read into the library's device state
// (ports, interrupt, DMA channels, options, the music and the sound device,
// the output form), the start and stop of the drivers in their fixed order,
// and the character helpers the library's readers share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

struct SoundConfig {
  uint16_t sbPort = 0x220;
  uint8_t irq = 7, dma = 1, dma16 = 0;
  uint16_t mpuPort = 0x330, mpuInPort = 0x330;
  uint8_t mpuIrq = 2;
  uint16_t awePort = 0x620;  // survives later starts
  uint8_t aweSelector = 0;
  bool aweGiven = false;
  uint16_t wssPort = 0x530, fmPort = 0;
  uint32_t fmSpeed = 128, oldIrqs = 0, ramSegment = 0xD000;
  int16_t tune = 0;
  uint8_t sbEmul = 0, mpuSynth = 0, bitMode = 16, extraWaitStates = 0;
  std::string ultraDir, ultraSnd, ultraMid;
  bool want16Bit = false, noAuto = false, noVds = false;
  bool dosVersionFlag = false;
  // Music device.
  bool fm = false, opl3 = false, mpu401 = false, gravis = false, monterey = false, noMusic = false;
  bool awe = false;  // the AWE32 answered and plays the music
  bool volumeOnController7 = false, audioTrix = false;
  // Sound device.
  bool dmaCard = false, pas = false, wss = false, soundMan = false, soundscape = false, rap10 = false;
  bool essMode16 = false, noWave = false;
  // Departs: the board as wave device has its own flag; a shared one fed FM's controllers to it and kept it open.
  bool gravisWave = false;
  uint8_t sbVariant = 0;  // 0 plain, 1 SoundMan, 2 ISP-16 in Sound Blaster mode
  // Output form.
  uint8_t stereo = 0;  // 0 mono, 1 stereo, 2 stereo of the Sound Blaster 16 kind
  bool out16 = false, autoInit = false;
  uint8_t mixerMask = 0;  // bit 0 master, 1 digital, 2 FM, 3 CD, 4 line
};
extern SoundConfig Config;

constexpr int kMixerChannels = 5;
uint8_t SbType();  // the Sound Blaster type: the sixth byte of MixerLevels

// 1 when the drivers run, 0 otherwise (file missing, a card name unknown or
// missing, a driver that does not start). Prints nothing.
int StartSoundFromConfig(const char* configPath, const char* programPath);
// The reading alone: 1 when Config holds a known music and sound device;
// no card is touched.
int ReadSoundConfig(const char* configPath);
int StartAudioDrivers(const char* driverDirectory);
void StopAudioDrivers(const char* path);
// The regions of the optional drivers and of the set-up code that
// DiscardUnusedDrivers gives up: bit 0 of its mask the drivers the
// configuration did not select, bit 1 the card menus and this reader, each
// once per run. What is given up cannot be reached again: a configuration
// that selects it fails to start.
enum DiscardRegion : uint32_t {
  kGusRegion = 1, kMontereyRegion = 2, kSoundscapeRegion = 4, kWssRegion = 8, kAweRegion = 0x10,
  kRap10Region = 0x20, kAudioTrixRegion = 0x40, kMpuRegion = 0x80, kEssRegion = 0x100,
  kCardMenusRegion = 0x200, kConfigReaderRegion = 0x400
};
struct DiscardState {
  uint32_t regions = 0;
  bool driversDone = false, setupDone = false;
};
extern DiscardState Discarded;
void DiscardUnusedDrivers(int mask);
bool RegionDiscarded(uint32_t region);

// Rewrites the file's "tune=" line from the current tune (no line for 0):
// 1 when the file was rewritten, 0 otherwise.
int WriteTuneSetting(const char* path);

int HexDigitValue(int c);  // 0-15, -1 for anything else (and 0)
// The run of digits of the base (10 or 16) at text[i], i left behind it,
// carried on from `value`; the number stops growing at `limit`.
uint32_t ReadDigits(std::string_view text, size_t& i, int base, uint32_t limit = UINT32_MAX, uint32_t value = 0);
int IsDigitChar(int c);
int IsLetterChar(int c);
int IsBlankChar(int c);

std::string LowerText(std::string text);
std::string UpperText(std::string text);
// One line of at most limit characters (at most 199) as the C library's line
// reader gives it, its end included: a longer line goes on as the next.
// False at the end of the file.
bool ReadTextLine(FILE* file, std::string& line, int limit);

// The directory part of a path: up to and including its last '\' or '/';
// empty (the current directory) when it has none.
std::string DirectoryOf(const char* path);
