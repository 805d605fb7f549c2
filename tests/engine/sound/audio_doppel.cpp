/*
 * Answers the engine's sound calls in tests without playing anything. Most calls that matter leave
 * a line of text in Audio.aufrufe, which a test searches with Zaehle and Enthaelt, and switches in
 * Audio decide whether starting and loading succeed. Songs and voices are just numbers from two
 * counters, kept in a set while they run. Nothing ends by itself: a test has to stop a number or
 * take it out of the set. Loaded data comes from the engine's memory manager, so its block count
 * covers it too.
 */
#include "audio_doppel.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/speicher.h"

AudioDoppel Audio;

uint8_t* PatchUseTable = nullptr;
// One level for each of six channels, so SetMixerVolume needs a channel from 0 to 5.
uint8_t MixerLevels[6] = {100, 90, 80, 70, 60, 0};
uint16_t BehalteHoehen = 0;
uint32_t HostTimerCount = 0;
uint8_t WaveDevice = 1;
uint8_t MidiDevice = 1;
uint8_t MixerMask = 1;

// Assigning a fresh object resets the log, switches, counters and sets together. The globals
// above, MixerLevels among them, are not part of it and keep what the last test left.
void AudioDoppel::Zuruecksetzen() { *this = AudioDoppel{}; }

// Counts the lines that begin with the text, so a number needs its following blank: "PlaySong 1"
// would also count song 10, "PlaySong 1 " would not.
int AudioDoppel::Zaehle(const std::string& anfang) const {
  return int(std::count_if(aufrufe.begin(), aufrufe.end(),
                           [&](const std::string& a) { return a.rfind(anfang, 0) == 0; }));
}

// Compares whole lines, unlike Zaehle, so the numbers must be given as well.
bool AudioDoppel::Enthaelt(const std::string& aufruf) const {
  return std::find(aufrufe.begin(), aufrufe.end(), aufruf) != aufrufe.end();
}

namespace {
void Log(const std::string& s) { Audio.aufrufe.push_back(s); }
std::string Z(long v) { return std::to_string(v); }
}  // namespace

uint8_t RunSoundSetup(const char* konfiguration, int flags) {
  Log(std::string("RunSoundSetup ") + konfiguration + " " + Z(flags));
  return Audio.konfigurationSchreiben;
}
int StartSoundFromConfig(const char* konfiguration, const char*) {
  Log(std::string("StartSoundFromConfig ") + konfiguration);
  return Audio.startGeht;
}
int LoadPatchList(const char*, const char*) {
  Log("LoadPatchList");
  return Audio.patchesGehen;
}
void SetMixerVolume(int kanal, int pegel) {
  Log("SetMixerVolume " + Z(kanal) + " " + Z(pegel));
  MixerLevels[kanal] = uint8_t(pegel);
}
void ResetMidiChannels() { Log("ResetMidiChannels"); }
void StopAudioDrivers(const char*) { Log("StopAudioDrivers"); }
void FreeSoundMemory() { Log("FreeSoundMemory"); }

int LoadSongFile(const char* name, uint8_t** daten, int32_t* laenge, int32_t* division, int32_t* songLaenge) {
  Log(std::string("LoadSongFile ") + name);
  // A failed load returns 0 and leaves the caller's variables untouched. On success the caller
  // owns the 16 bytes and has to return them to the memory manager; their content is not filled
  // in.
  if (!Audio.ladenGeht) return 0;
  *daten = static_cast<uint8_t*>(SpeicherHolen(16));
  *laenge = 16;
  *division = 96;
  *songLaenge = 1000;
  return 1;
}
void LoadSongPatches() { Log("LoadSongPatches"); }
// The number joins the running set before it is returned, so a position query right after the
// start finds it.
uint16_t PlaySong(const uint8_t*, int32_t, int32_t start, int32_t) {
  uint16_t h = Audio.naechstesLied++;
  Audio.laufendeLieder.insert(h);
  Log("PlaySong " + Z(h) + " start=" + Z(start));
  return h;
}
// A running song stands at 10 for good; a number not in the set, stopped or never given out, reads
// as ended.
int32_t GetSongPosition(uint16_t song) { return Audio.laufendeLieder.count(song) ? 10 : kSongEnded; }
void StopSong(uint16_t song) {
  Log("StopSong " + Z(song));
  Audio.laufendeLieder.erase(song);
}
// Kept in mixerSkala and not logged, so a test has to look there.
void SetChannelVolumeScale(int kanal, int skala) { Audio.mixerSkala[kanal] = skala; }

// Follows the same rules as LoadSongFile, with a block of 64 bytes described as one channel of 8
// bits at 22050 Hz.
int LoadSampleFile(const char* name, uint8_t** daten, int32_t* laenge, int32_t* rate, uint8_t* k, uint8_t* b) {
  Log(std::string("LoadSampleFile ") + name);
  if (!Audio.ladenGeht) return 0;
  *daten = static_cast<uint8_t*>(SpeicherHolen(64));
  *laenge = 64;
  *rate = 22050;
  *k = 1;
  *b = 8;
  return 1;
}
uint16_t StartVoice(const uint8_t*, int32_t, int lautstaerke, int, int pan, uint8_t, uint8_t, int schleife) {
  uint16_t h = Audio.naechsteStimme++;
  Audio.laufendeStimmen.insert(h);
  // Volume, pan and loop are logged as they arrive, so a test can check what the engine worked out
  // for them.
  Log("StartVoice " + Z(h) + " vol=" + Z(lautstaerke) + " pan=" + Z(pan) + " loop=" + Z(schleife));
  return h;
}
// 0 means that the voice is running, -1 that it is not.
int GetVoiceStatus(uint16_t stimme) { return Audio.laufendeStimmen.count(stimme) ? 0 : -1; }
void StopVoice(uint16_t stimme) {
  Log("StopVoice " + Z(stimme));
  Audio.laufendeStimmen.erase(stimme);
}
void SetVoiceVolume(uint16_t stimme, int v) { Log("SetVoiceVolume " + Z(stimme) + " " + Z(v)); }
void SetVoicePan(uint16_t stimme, int p) { Log("SetVoicePan " + Z(stimme) + " " + Z(p)); }

int LockMemory(const void*, uint32_t) { return 1; }
// Only unlocking is logged; LockMemory succeeds without a trace, so the two can't be balanced
// through the log.
int UnlockMemory(const void*, uint32_t) {
  Log("UnlockMemory");
  return 1;
}
// Reports that the format stays as it is, with the same length, channels and bits. That agrees
// with ConvertSampleData, which leaves the data alone and returns the length it got.
uint32_t GetConvertedSize(uint32_t laenge, uint32_t, int kanaele, int bits, int, int, uint32_t* endLaenge,
                          int* endKanaele, int* endBits) {
  *endLaenge = laenge;
  *endKanaele = kanaele;
  *endBits = bits;
  return laenge;
}
uint32_t ConvertSampleData(uint8_t*, uint32_t laenge, uint32_t, int, int, int, int, uint32_t) { return laenge; }
void MusicTimerTick() {}

namespace {
// These only provide addresses and sizes for SoundRegions; their content is not used here.
uint8_t codeEnde, interruptDaten[100], hauptDaten[200];
}  // namespace
// The caller must pass room for three entries. The first has length 0, so code that walks the
// regions meets an empty one as well.
void SoundRegions(SoundRegion regionen[3]) {
  regionen[0] = {&codeEnde, 0};
  regionen[1] = {interruptDaten, sizeof interruptDaten};
  regionen[2] = {hauptDaten, sizeof hauptDaten};
}
