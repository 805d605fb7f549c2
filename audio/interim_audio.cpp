// Until the audio library is built: no sound card. Every start fails, so
// the engine runs without sound; handles answer "none".
#include "audio/audio.h"

// Defines the audio interface's globals and functions without touching hardware or allocating
// memory. Loads and starts report failure by return value, stops do nothing, and of the globals
// only the mixer levels can be changed here.
uint8_t* PatchUseTable = nullptr;
uint8_t MixerLevels[6] = {127, 127, 127, 127, 127, 0};
uint16_t BehalteHoehen = 0;
uint32_t HostTimerCount = 0;
uint8_t WaveGeraet = 0;
uint8_t MidiGeraet = 0;
uint8_t MixerMaske = 0;

uint8_t RunSoundSetup(const char*, int) { return 0; }
int StartSoundFromConfig(const char*, const char*) { return 0; }
int LoadPatchList(const char*, const char*) { return 0; }
// Channels 0-4 are accepted and others ignored, so entry 5 keeps its 0. The level is not clamped:
// the cast keeps its low byte, so 300 would be stored as 44.
void SetMixerVolume(int kanal, int pegel) {
  if (kanal >= 0 && kanal < 5) MixerLevels[kanal] = static_cast<uint8_t>(pegel);
}
void ResetMidiChannels() {}
void StopAudioDrivers(const char*) {}
void FreeSoundMemory() {}

// The data pointer is cleared even though the load fails, so a caller testing it finds null rather
// than a stale value; the three numbers stay unwritten.
int LoadSongFile(const char*, uint8_t** daten, int32_t*, int32_t*, int32_t*) {
  if (daten) *daten = nullptr;
  return 0;
}
void LoadSongPatches() {}
uint16_t PlaySong(const uint8_t*, int32_t, int32_t, int32_t) { return kKeinHandle; }
int32_t GetSongPosition(uint16_t) { return kSongEnde; }
void StopSong(uint16_t) {}
void SetChannelVolumeScale(int, int) {}

int LoadSampleFile(const char*, uint8_t** daten, int32_t*, int32_t*, uint8_t*, uint8_t*) {
  if (daten) *daten = nullptr;
  return 0;
}
uint16_t StartVoice(const uint8_t*, int32_t, int, int, int, uint8_t, uint8_t, int) { return kKeinHandle; }
int GetVoiceStatus(uint16_t) { return -1; }
void StopVoice(uint16_t) {}
void SetVoiceVolume(uint16_t, int) {}
void SetVoicePan(uint16_t, int) {}

// Returns 1 because callers such as KeepLockedBuffer take 0 as failure and free their block.
int LockMemory(const void*, uint32_t) { return 1; }
int UnlockMemory(const void*, uint32_t) { return 1; }
// The three output pointers are left unwritten, so only the 0 result may be used.
uint32_t GetConvertedSize(uint32_t, uint32_t, int, int, int, int, uint32_t*, int*, int*) { return 0; }
uint32_t ConvertSampleData(uint8_t*, uint32_t, uint32_t, int, int, int, int, uint32_t) { return 0; }

void MusicTimerTick() {}
