#include "audio/music/patchlist.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/audio.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/streams.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/mixer.h"
#include "audio/core/soundmemory.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "audio/music/awe_samples.h"
#include "audio/music/fmsynth.h"
#include "audio/music/midi_monitor.h"
#include "audio/music/midifile.h"
#include "audio/music/sequencer.h"
#include "host/host.h"

Patch Patches[kMaxPatches];
int PatchCount = 0;
uint16_t ProgramMap[128];
uint16_t DrumMap[128];

namespace {

constexpr int kLineLength = 256;  // 255 characters and the terminator

bool g_loaded = false;

// The options of one line of the list.
struct Line {
  std::string file;
  int root = 60, volume = 128, pan = 128;
  bool fmBank = false;  // f: an FM bank file for slot bank
  int bank = 0;
  bool soundFont = false, soundDir = false, secondDir = false, ifUsed = false, anyDevice = false;
  bool named = false, used = false;
  bool noAwe = false;  // a: never into AWE32 memory
};

bool Blank(char c) { return IsBlankChar(static_cast<unsigned char>(c)) != 0; }

bool Used(int entry) { return !PatchUseTable || PatchUseTable[entry]; }

// The digits and minus signs behind an option letter; the character that
// ends them is skipped too.
// Departs: a number stops growing at 2^20, as a longer run of digits would overflow the arithmetic of root, volume and pan.
int Number(const std::string& s, size_t& i) {
  bool negative = false;
  uint32_t value = 0;
  for (;;) {
    value = ReadDigits(s, i, 10, 1 << 20, value);
    if (i >= s.size() || s[i] != '-') break;
    negative = true;
    ++i;
  }
  ++i;
  return negative ? -int(value) : int(value);
}

// Departs: a program or drum note outside the maps is ignored, a choice left open.
void MapEntry(uint16_t* map, int n, int tableBase, int patch, Line& line) {
  if (n < 0 || n >= 128) return;
  map[n] = uint16_t(patch + 1);
  line.named = true;
  line.used = line.used || Used(tableBase + n);
}

void ParseOptions(const std::string& s, int patch, Line& line) {
  size_t i = 0;
  while (i < s.size()) {
    char c = char(std::tolower(static_cast<unsigned char>(s[i++])));
    switch (c) {
      case 't':
      case ';': return;
      case 'e': line.soundDir = true; break;
      case 'l': line.secondDir = true; break;
      case 's': line.ifUsed = true; break;
      case 'x': line.anyDevice = true; break;
      case 'a': line.noAwe = true; break;
      case 'i': MapEntry(ProgramMap, Number(s, i), 0, patch, line); break;
      case 'd': MapEntry(DrumMap, Number(s, i), 128, patch, line); break;
      case 'o': line.root = Number(s, i); break;
      case 'v': line.volume = Number(s, i); break;
      case 'p': line.pan = Number(s, i); break;
      case 'b':
        Number(s, i);
        line.soundFont = true;
        break;
      case 'f':
        line.fmBank = true;
        line.bank = Number(s, i);
        break;
      default:
        if (std::strchr("cghjkmnqrwyz", c) && c != 0) Number(s, i);
        break;
    }
  }
}

// The file name is the last word; everything before it holds options.
bool ParseLine(std::string text, int patch, Line& line) {
  while (!text.empty() && Blank(text.back())) text.pop_back();
  size_t cut = text.size();
  while (cut > 0 && !Blank(text[cut - 1])) --cut;
  line.file = text.substr(cut);
  if (line.file.empty()) return false;
  ParseOptions(text.substr(0, cut), patch, line);
  return true;
}

std::string Directory(const Line& line, const std::string& first, const std::string& second) {
  if (line.soundDir) {
    const char* sound = host::getenv("SOUND");
    return sound ? std::string(sound) + "\\SFBANK\\" : std::string();
  }
  return line.secondDir ? second : first;
}

void ClearEntries(uint16_t* map, int patch) {
  for (int n = 0; n < 128; ++n)
    if (map[n] == patch + 1) map[n] = 0;
}

void FreePatches() {
  std::fill(std::begin(ProgramMap), std::end(ProgramMap), uint16_t(0));
  std::fill(std::begin(DrumMap), std::end(DrumMap), uint16_t(0));
  for (int k = 0; k < PatchCount; ++k) {
    Patch& p = Patches[k];
    if (p.data) {
      UnlockMemory(p.data, uint32_t(p.length));
      SoundFree(p.data);
    }
    p = Patch{};
  }
  PatchCount = 0;
  FreeFmBanks();
}

// A sample for the software mixer or the AWE32; false when its file fails.
bool LoadSample(const std::string& path, const Line& line) {
  Patch& p = Patches[PatchCount];
  int32_t rate = 0;
  if (!LoadSampleFile(path.c_str(), &p.data, &p.length, &rate, &p.channels, &p.bits)) {
    p = Patch{};
    return false;
  }
  p.root = line.root;
  p.volume = line.volume;
  p.pan = line.pan;
  // Departs: the card gets the converted data's rate, not the file's, which put 11025/44100 Hz an octave off.
  if (Config.awe && !line.noAwe) PlaceSampleInAwe(p, kOutputRate);
  ++PatchCount;
  return true;
}

// One line of the list: 0 when it failed, 1 otherwise.
int LoadLine(const Line& line, const std::string& path) {
  // Departs: a SoundFont bank that fails makes the result 2 as a failed sample does, as the result said all went well.
  if (line.soundFont) return !Config.awe || LoadAweBank(path) ? 1 : 0;
  if (line.fmBank) return LoadFmBank(path.c_str(), line.bank);
  bool wanted = line.named && (line.anyDevice || Config.fm) && (!line.ifUsed || line.used);
  if (!wanted) return 1;
  return LoadSample(path, line) ? 1 : 0;
}

int ReadList(FILE* f, const std::string& firstDir, const std::string& secondDir) {
  int result = 1;
  char text[kLineLength];
  while (PatchCount < kMaxPatches && std::fgets(text, sizeof text, f)) {
    int k = PatchCount;
    Line line;
    if (!ParseLine(text, k, line)) continue;
    if (!LoadLine(line, Directory(line, firstDir, secondDir) + line.file)) result = 2;
    if (PatchCount == k) {
      ClearEntries(ProgramMap, k);
      ClearEntries(DrumMap, k);
    }
  }
  return result;
}

}  // namespace

int LoadPatchList(const char* first, const char* second) {
  uint8_t mayRun = SequencerMayRun;
  SequencerMayRun = 0;
  FILE* f = first ? host::dos_fopen(first, "rt") : nullptr;
  if (first && !f) {
    SequencerMayRun = mayRun;
    return 0;
  }
  if (Config.awe) ResetAweMemory();
  if (g_loaded) FreePatches();
  g_loaded = false;
  if (!f) {
    SequencerMayRun = mayRun;
    EnableInterrupts();
    return 1;
  }
  int result = ReadList(f, DirectoryOf(first), DirectoryOf(second));
  std::fclose(f);
  if (PatchUseTable) {
    for (int n = 0; n < 128; ++n) {
      if (ProgramMap[n]) PatchUseTable[n] = 0;
      if (DrumMap[n]) PatchUseTable[128 + n] = 0;
    }
  }
  g_loaded = true;
  SequencerMayRun = mayRun;
  EnableInterrupts();
  return result;
}

namespace {

struct SampledNote {
  const Patch* patch = nullptr;
  int entry = 0, level = 0, pitch = 64, pan = 64;
};

// The sample, level, pitch and pan of a note; no patch when it has no sample
// or there is no wave device.
SampledNote ResolveSampledNote(int note, int channel, int velocity, int pan) {
  note &= 127;
  channel &= 15;
  uint16_t entry = channel == kDrumChannel ? DrumMap[note] : ProgramMap[Channels[channel].a[kProgram] & 127];
  if (entry == 0 || !Wave.running) return {};
  const Patch& p = Patches[entry - 1];
  if (pan == 128) pan = p.pan == 128 ? Channels[channel].a[kPan] : p.pan;
  int pitch = channel == kDrumChannel ? 64 : 64 + note - p.root;
  int level = FmLevel(velocity, channel);
  if (p.volume != 128) level = level * p.volume / 128;
  // Departs: a level above 127 (volume factors above 128) stops at 127, a choice left open, as the AWE32 takes it as a note's velocity byte.
  level = std::min(level / 2, 127);
  return {&p, entry, level, pitch, pan};
}

}  // namespace

uint16_t PlaySampledNote(int note, int channel, int velocity, int pan) {
  SampledNote n = ResolveSampledNote(note, channel, velocity, pan);
  if (!n.patch) return kNoHandle;
  const Patch& p = *n.patch;
  if (p.aweNumber) return PlayAweSampledNote(n.entry - 1, channel & 15, velocity, n.level, n.pan);
  uint16_t handle = StartVoice(p.data, p.length, n.level, n.pitch, n.pan, p.channels, p.bits, 0);
  if (handle != kNoHandle) PrintMidiTrace(21, "WAV   ", n.entry - 1, channel & 15, velocity, n.pan);
  return handle;
}

uint16_t QueueSampledNote(uint16_t handle, int note, int channel, int velocity, int pan) {
  SampledNote n = ResolveSampledNote(note, channel, velocity, pan);
  if (!n.patch) return kNoHandle;
  const Patch& p = *n.patch;
  return QueueSample(handle, p.data, p.length, n.level, n.pitch, n.pan, p.channels, p.bits, 0);
}

uint16_t QueueSample(uint16_t handle, const uint8_t* data, int32_t length, int volume, int pitch, int pan,
                     int channels, int bits, int loop) {
  if (Wave.running && data && length >= 4 && GetVoiceStatus(handle) >= 0) {
    int slot = handle >> 8;
    uint8_t kind = Voices[slot].kind;
    uint32_t bytes = uint32_t(length) & ~3u;
    if (Config.gravisWave && (kind == kGusVoice || kind == kQueuedGusVoice))
      return QueueGusSample(slot, data, bytes, volume, pitch, pan, channels, bits, loop);
    if (!Config.gravisWave && kind == kMixedVoice && Mix.ring)
      return QueueMixedVoiceBehind(slot, data, bytes, volume, pitch, pan, channels, bits, loop);
  }
  return StartVoice(data, length, volume, pitch, pan, uint8_t(channels), uint8_t(bits), loop);
}

void FreeSoundMemory() {
  LoadPatchList(nullptr, nullptr);
  FreeFmBanks();
  FreePrivateSong();
  FreeWaveBuffers();
  UnlockProgramStack();
}

// Patches the song does not use stay on the board until a load needs the room.
void LoadSongPatches() {
  if (!Config.gravis || !PatchUseTable) return;
  uint8_t mayRun = SequencerMayRun;
  SequencerMayRun = 0;
  MarkAllPatchesDiscardable();
  for (int i = 0; i < 255; ++i)
    if (PatchUseTable[i]) LoadPatchForMapEntry(i);
  SequencerMayRun = mayRun;
}
