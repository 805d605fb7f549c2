// The audio library's interface as the engine uses it: start and stop from
// the configuration file, patch lists, mixer levels, MIDI songs played by
// handle and digital voices. Handles are 16-bit; 0xFFFF means none.
#pragma once

#include <cstdint>

constexpr uint16_t kNoHandle = 0xFFFF;
constexpr int32_t kSongEnded = 0x7FFFFFFF;

// 256 bytes of engine memory: bytes 0-127 mark the MIDI programs, 128-255
// the drum notes that loaded songs use; handed over before LoadPatchList.
extern uint8_t* PatchUseTable;
// Master, digital audio, FM, CD, line (0..127), then the Sound Blaster type.
extern uint8_t MixerLevels[6];
// 1: the Sound Blaster 16 output start leaves the treble registers alone.
extern uint16_t BehalteHoehen;
// Timer-chip counts between two MusicTimerTick calls; while not 0 the music
// clock runs from the engine's timer slot and the library does not hook
// interrupt 8 itself.
extern uint32_t HostTimerCount;
// What the started library drives: a wave device (1) or none (0); the MIDI
// device (0 none, 1 FM synthesizer, 2 another); the card mixer's controls
// (bit 0: a master control).
extern uint8_t WaveDevice;
extern uint8_t MidiDevice;
extern uint8_t MixerMask;

// Card menus: 1 when the configuration file was written, 0 otherwise.
uint8_t RunSoundSetup(const char* configFile, int flags);
// 1 when the drivers run, 0 otherwise.
int StartSoundFromConfig(const char* configFile, const char* programPath);
// 0 first list missing, 1 all loaded, 2 some files failed.
int LoadPatchList(const char* first, const char* second);
void SetMixerVolume(int channel, int level);
// Reads a channel's level back from a Sound Blaster mixer into MixerLevels.
void ReadMixerVolume(int channel);
void ResetMidiChannels();
void StopAudioDrivers(const char* configFile);
void FreeSoundMemory();

// 1 on success (the stream in a block of the engine's memory manager).
int LoadSongFile(const char* name, uint8_t** data, int32_t* length, int32_t* division,
                 int32_t* songLength);
void LoadSongPatches();
uint16_t PlaySong(const uint8_t* data, int32_t length, int32_t startTicks, int32_t division);
// Ticks since the song started; kSongEnded when it has ended or is unknown.
int32_t GetSongPosition(uint16_t song);
void StopSong(uint16_t song);
void SetChannelVolumeScale(int channel, int scale);

int LoadSampleFile(const char* name, uint8_t** data, int32_t* length, int32_t* rate,
                   uint8_t* channels, uint8_t* bits);
uint16_t StartVoice(const uint8_t* data, int32_t length, int volume, int pitch, int pan,
                    uint8_t channels, uint8_t bits, int loop);
// -1 when ended or unknown, else a non-negative play count.
int GetVoiceStatus(uint16_t voice);
void StopVoice(uint16_t voice);
void SetVoiceVolume(uint16_t voice, int volume);
void SetVoicePan(uint16_t voice, int pan);

int LockMemory(const void* address, uint32_t size);
int UnlockMemory(const void* address, uint32_t size);
// Buffer size ConvertSampleData needs (0: unsupported form), and the
// conversion in place (new length, 0 on failure).
uint32_t GetConvertedSize(uint32_t length, uint32_t rate, int channels, int bits, int formatTag,
                          int blockAlign, uint32_t* outLength, int* outChannels, int* outBits);
uint32_t ConvertSampleData(uint8_t* buffer, uint32_t length, uint32_t rate, int channels, int bits,
                           int formatTag, int blockAlign, uint32_t bufferSize);

// The music clock, run from the engine's timer slot 0 at interrupt time.
void MusicTimerTick();

// The library's three regions that the engine locks while the library runs:
// its code (up to the end marker SoundCodeEnd), its interrupt-time data and
// its main data.
struct SoundRegion {
  const void* start;
  uint32_t size;
};
void SoundRegions(SoundRegion regions[3]);
