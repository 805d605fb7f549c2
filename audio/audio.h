// The audio library's interface as the engine uses it: start and stop from
// the configuration file, patch lists, mixer levels, MIDI songs played by
// handle and digital voices. Handles are 16-bit; 0xFFFF means none.
#pragma once

#include <cstdint>

constexpr uint16_t kKeinHandle = 0xFFFF;
constexpr int32_t kSongEnde = 0x7FFFFFFF;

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
extern uint8_t WaveGeraet;
extern uint8_t MidiGeraet;
extern uint8_t MixerMaske;

// Card menus: 1 when the configuration file was written, 0 otherwise.
uint8_t RunSoundSetup(const char* konfiguration, int flags);
// 1 when the drivers run, 0 otherwise.
int StartSoundFromConfig(const char* konfiguration, const char* programm);
// 0 first list missing, 1 all loaded, 2 some files failed.
int LoadPatchList(const char* erste, const char* zweite);
void SetMixerVolume(int kanal, int pegel);
// Reads a channel's level back from a Sound Blaster mixer into MixerLevels.
void ReadMixerVolume(int kanal);
void ResetMidiChannels();
void StopAudioDrivers(const char* konfiguration);
void FreeSoundMemory();

// 1 on success (the stream in a block of the engine's memory manager).
int LoadSongFile(const char* name, uint8_t** daten, int32_t* laenge, int32_t* division,
                 int32_t* songLaenge);
void LoadSongPatches();
uint16_t PlaySong(const uint8_t* daten, int32_t laenge, int32_t startTicks, int32_t division);
// Ticks since the song started; kSongEnde when it has ended or is unknown.
int32_t GetSongPosition(uint16_t song);
void StopSong(uint16_t song);
void SetChannelVolumeScale(int kanal, int skala);

int LoadSampleFile(const char* name, uint8_t** daten, int32_t* laenge, int32_t* rate,
                   uint8_t* kanaele, uint8_t* bits);
uint16_t StartVoice(const uint8_t* daten, int32_t laenge, int lautstaerke, int tonhoehe, int pan,
                    uint8_t kanaele, uint8_t bits, int schleife);
// -1 when ended or unknown, else a non-negative play count.
int GetVoiceStatus(uint16_t stimme);
void StopVoice(uint16_t stimme);
void SetVoiceVolume(uint16_t stimme, int lautstaerke);
void SetVoicePan(uint16_t stimme, int pan);

int LockMemory(const void* adresse, uint32_t groesse);
int UnlockMemory(const void* adresse, uint32_t groesse);
// Buffer size ConvertSampleData needs (0: unsupported form), and the
// conversion in place (new length, 0 on failure).
uint32_t GetConvertedSize(uint32_t laenge, uint32_t rate, int kanaele, int bits, int formatTag,
                          int blockAlign, uint32_t* endLaenge, int* endKanaele, int* endBits);
uint32_t ConvertSampleData(uint8_t* puffer, uint32_t laenge, uint32_t rate, int kanaele, int bits,
                           int formatTag, int blockAlign, uint32_t puffergroesse);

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
