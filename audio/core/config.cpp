#include "audio/core/config.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "audio/audio.h"
#include "audio/cards/wss/wss.h"
#include "audio/core/interrupttime.h"
#include "audio/core/soundmemory.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "audio/music/midi.h"
#include "host/host.h"

SoundConfig Config;
uint8_t MixerLevels[6] = {127, 127, 127, 127, 127, 0};
uint8_t WaveDevice = 0;
uint8_t MidiDevice = 0;
uint8_t MixerMask = 0;

namespace {

using Values = std::map<std::string, std::string>;

constexpr int kLineLimit = 78;  // longer lines are read in pieces
constexpr uint32_t kTuneBuffer = 4096;
constexpr uint32_t kLargestFmSpeed = 16 * 128;

// Every key the library knows; others are ignored. Flags switch on
// whenever they occur.
constexpr const char* kValueKeys[] = {"midi",     "wave",     "blaster",  "mpuio",   "mpuinio",
                                      "mpuinirq", "mpuirq",   "wss_io",   "io",      "irq",
                                      "dma",      "dma1",     "awe",      "sbemul",  "oldirqs",
                                      "mpusynth", "fmspeed",  "tune",     "ram",     "bitmode",
                                      "extrawaitstates",      "ultradir", "ultrasnd", "ultramid"};

bool Known(const std::string& key) {
  for (const char* k : kValueKeys)
    if (key == k) return true;
  return false;
}

// The next line up to the end or a line that starts with Ctrl-Z.
bool NextLine(FILE* f, std::string& line) { return ReadTextLine(f, line, kLineLimit) && line[0] != '\x1A'; }

// Every character before the first "=" but blanks, lower-cased.
std::string KeyOf(const std::string& line) {
  std::string key;
  for (size_t i = 0; i < std::min(line.find('='), line.size()); ++i)
    if (!IsBlankChar(static_cast<unsigned char>(line[i]))) key += line[i];
  return LowerText(key);
}

// Reads the lines; the last value of a key wins. "wss_io" and "io" are one
// setting.
Values ReadFile(FILE* f) {
  Values v;
  std::string line;
  while (NextLine(f, line)) {
    size_t eq = line.find('=');
    std::string key = KeyOf(line), value;
    if (eq != std::string::npos)
      for (size_t i = eq + 1; i < line.size(); ++i)
        if (line[i] != '\r' && line[i] != '\n') value += line[i];
    if (key == "16bit") Config.want16Bit = true;
    else if (key == "noauto") Config.noAuto = true;
    else if (key == "novds") Config.noVds = true;
    // Departs: a value longer than its slot of 19 characters is kept whole, a choice left open, as a BLASTER value would lose its later letters.
    else if (Known(key)) v[key == "io" ? "wss_io" : key] = LowerText(value);
  }
  return v;
}

const std::string* Value(const Values& v, const char* key) {
  auto it = v.find(key);
  return it == v.end() || it->second.empty() ? nullptr : &it->second;
}

// The digits of the base at p, p left behind them; the number keeps its low
// 32 bits, as the reader checks no range.
uint32_t Digits(const char*& p, int base) {
  uint32_t n = 0;
  for (;; ++p) {
    const int c = static_cast<unsigned char>(*p);
    const int d = base == 16 ? HexDigitValue(c) : IsDigitChar(c) ? c - '0' : -1;
    if (d < 0) return n;
    n = n * uint32_t(base) + uint32_t(d);
  }
}

uint32_t Hex(const char*& p) { return Digits(p, 16); }

uint32_t Decimal(const char*& p) { return Digits(p, 10); }

void SkipBlanks(const char*& p) {
  while (*p && IsBlankChar(static_cast<unsigned char>(*p))) ++p;
}

uint32_t HexValue(const std::string& s, bool skipBlanks = true) {
  const char* p = s.c_str();
  if (skipBlanks) SkipBlanks(p);
  return Hex(p);
}

uint32_t DecimalValue(const std::string& s) {
  const char* p = s.c_str();
  SkipBlanks(p);
  return Decimal(p);
}

int32_t SignedValue(const std::string& s) {
  const char* p = s.c_str();
  SkipBlanks(p);
  bool negative = *p == '-';
  if (negative) ++p;
  int32_t n = int32_t(Decimal(p));
  return negative ? -n : n;
}

// The card menus write the synthesiser's name; a number is taken as well.
// Departs: the names the card menus write read as their numbers (general 0, mt32 1, canvas 2); as decimals they read 0, and the MT-32's channel range was lost.
uint8_t SynthValue(const std::string& s) {
  constexpr const char* kNames[] = {"general", "mt32", "canvas"};
  for (uint8_t i = 0; i < 3; ++i)
    if (s == kNames[i]) return i;
  return uint8_t(DecimalValue(s));
}

void ReadBlaster(const std::string& s) {
  bool aweGivenHere = false;
  for (const char* p = s.c_str(); *p;) {
    char letter = char(std::toupper(static_cast<unsigned char>(*p++)));
    switch (letter) {
      case 'A':
        Config.sbPort = uint16_t(Hex(p));
        if (!aweGivenHere) Config.awePort = Config.sbPort;
        break;
      case 'E':
        Config.awePort = uint16_t(Hex(p));
        aweGivenHere = true;
        break;
      case 'D': Config.dma = uint8_t(Decimal(p)); break;
      case 'I': Config.irq = uint8_t(Decimal(p)); break;
      case 'T': MixerLevels[5] = uint8_t(Decimal(p)); break;
      case 'P': Config.mpuPort = uint16_t(Hex(p)); break;
      case 'H': Config.dma16 = uint8_t(Hex(p)); break;
      default: break;
    }
  }
  if (Config.dma16 == 0) Config.dma16 = Config.dma;
}

void ResetConfig() {
  uint16_t awePort = Config.awePort;
  bool want16 = Config.want16Bit, noAuto = Config.noAuto, noVds = Config.noVds;
  Config = SoundConfig{};
  Config.awePort = awePort;
  Config.want16Bit = want16;
  Config.noAuto = noAuto;
  Config.noVds = noVds;
  MixerLevels[5] = 0;
}

// The conversion in its fixed order: "irq", "dma", "dma1" and "mpuio" come
// after "blaster" and override its letters.
void Convert(const Values& v) {
  if (auto* s = Value(v, "ram")) Config.ramSegment = HexValue(*s, false);
  // Departs: the FM speed is held to sixteen times the default, as a larger one stretched each register write's delay to minutes.
  if (auto* s = Value(v, "fmspeed")) Config.fmSpeed = std::min(DecimalValue(*s), kLargestFmSpeed);
  if (auto* s = Value(v, "tune")) Config.tune = int16_t(SignedValue(*s));
  if (auto* s = Value(v, "awe")) {
    Config.aweSelector = uint8_t(DecimalValue(*s));
    Config.aweGiven = true;
  }
  if (auto* s = Value(v, "sbemul")) Config.sbEmul = uint8_t(DecimalValue(*s));
  if (auto* s = Value(v, "mpusynth")) Config.mpuSynth = SynthValue(*s);
  if (auto* s = Value(v, "oldirqs")) Config.oldIrqs = DecimalValue(*s);
  if (auto* s = Value(v, "blaster")) ReadBlaster(*s);
  if (auto* s = Value(v, "mpuio")) Config.mpuPort = uint16_t(HexValue(*s));
  auto* in = Value(v, "mpuinio");
  Config.mpuInPort = in ? uint16_t(HexValue(*in)) : Config.mpuPort;
  auto* inIrq = Value(v, "mpuinirq");
  Config.mpuIrq = inIrq ? uint8_t(DecimalValue(*inIrq)) : 2;
  if (auto* s = Value(v, "wss_io")) Config.wssPort = uint16_t(HexValue(*s));
  if (auto* s = Value(v, "irq")) Config.irq = uint8_t(DecimalValue(*s));
  if (auto* s = Value(v, "dma")) Config.dma = uint8_t(DecimalValue(*s));
  if (auto* s = Value(v, "dma1")) Config.dma16 = uint8_t(DecimalValue(*s));
  auto* bitMode = Value(v, "bitmode");
  Config.bitMode = bitMode ? uint8_t(DecimalValue(*bitMode)) : 16;
  auto* waits = Value(v, "extrawaitstates");
  Config.extraWaitStates = waits ? uint8_t(DecimalValue(*waits)) : 0;
  if (auto* s = Value(v, "ultradir")) Config.ultraDir = *s;
  if (auto* s = Value(v, "ultrasnd")) Config.ultraSnd = *s;
  if (auto* s = Value(v, "ultramid")) Config.ultraMid = *s;
}

bool SelectMusic(const std::string& name) {
  SoundConfig& c = Config;
  if (name == "blaster") {
    c.fm = true;
    c.opl3 = SbType() >= 4;
    c.fmPort = uint16_t(c.opl3 ? c.sbPort : c.sbPort + 8);
  } else if (name == "pas16" || name == "wss" || name == "isp16") {
    c.fm = c.opl3 = true;
    c.fmPort = 0x388;
  } else if (name == "ess") {
    c.fm = c.opl3 = true;
    c.fmPort = c.sbPort;
  } else if (name == "mpu401" || name == "soundman" || name == "soundscape" || name == "rap10") {
    c.mpu401 = true;
  } else if (name == "audiotrix") {
    c.mpu401 = c.audioTrix = c.volumeOnController7 = true;
  } else if (name == "gravis") {
    c.gravis = true;
  } else if (name == "monterey") {
    c.monterey = c.volumeOnController7 = true;
  } else if (name == "none") {
    c.noMusic = true;
  } else {
    return false;
  }
  return true;
}

// A card of the Sound Blaster family, played by the library's own DMA.
void SelectSoundBlasterKind(uint8_t stereo, uint8_t mask, bool allow16) {
  Config.dmaCard = true;
  Config.stereo = stereo;
  Config.mixerMask = mask;
  Config.out16 = allow16 && Config.want16Bit;
  Config.autoInit = !Config.noAuto;
}

bool SelectWave(const std::string& name) {
  SoundConfig& c = Config;
  if (name == "blaster") {
    uint8_t t = SbType();
    bool old = t == 0 || t == 1 || t == 3;
    SelectSoundBlasterKind(t >= 6 ? 2 : old ? 0 : 1, old ? 0 : 0x1F, t >= 6);
    if (c.out16) c.dma = c.dma16;
    c.autoInit = t >= 2 && !c.noAuto;
  } else if (name == "isp16" && c.sbEmul != 0) {
    SelectSoundBlasterKind(1, 0, false);
    c.sbVariant = 2;
  } else if (name == "soundman") {
    SelectSoundBlasterKind(1, 0x1F, true);
    c.soundMan = true;
    c.sbVariant = 1;
    if (c.out16) c.dma = c.dma16;
  } else if (name == "ess") {
    SelectSoundBlasterKind(1, 0x1F, true);
    c.essMode16 = c.want16Bit;
    if (c.essMode16) c.autoInit = true;
  } else if (name == "pas16") {
    SelectSoundBlasterKind(1, 0x1F, true);
    c.pas = true;
    return true;
  } else if (name == "wss" || name == "audiotrix" || name == "isp16") {
    SelectSoundBlasterKind(1, name == "audiotrix" ? 0x1E : 0x12, true);
    c.wss = true;
    GetWssFromWindows(&c.wssPort, &c.dma, &c.irq);  // without Windows they stay as configured
  } else if (name == "soundscape") {
    SelectSoundBlasterKind(1, 0x16, true);
    c.wss = c.soundscape = true;
  } else if (name == "gravis") {
    c.gravisWave = true;
    c.mixerMask = 0x06;
    c.out16 = c.want16Bit;
  } else if (name == "rap10") {
    c.rap10 = true;
    c.stereo = 1;
    c.mixerMask = 0x16;
    c.out16 = c.want16Bit;
  } else if (name == "monterey") {
    c.monterey = true;
    c.stereo = 1;
    c.mixerMask = 0x06;
    c.out16 = c.want16Bit;
  } else if (name == "none") {
    c.noWave = true;
    c.mixerMask = 0;
  } else {
    return false;
  }
  if (c.dmaCard && !c.pas && !c.wss) c.dma16 = 0;
  return true;
}

}  // namespace

uint8_t SbType() { return MixerLevels[5]; }

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

uint32_t ReadDigits(std::string_view text, size_t& i, int base, uint32_t limit, uint32_t value) {
  for (; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    const int d = base == 16 ? HexDigitValue(c) : (IsDigitChar(c) ? c - '0' : -1);
    if (d < 0) break;
    value = uint32_t(std::min<uint64_t>(uint64_t(value) * uint32_t(base) + uint32_t(d), limit));
  }
  return value;
}

int IsDigitChar(int c) { return c >= '0' && c <= '9' ? 1 : 0; }
int IsLetterChar(int c) { return std::tolower(c) >= 'a' && std::tolower(c) <= 'z' ? 1 : 0; }
int IsBlankChar(int c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' ? 1 : 0; }

std::string LowerText(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string UpperText(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool ReadTextLine(FILE* file, std::string& line, int limit) {
  char buffer[200];
  if (!std::fgets(buffer, std::min(limit + 1, int(sizeof buffer)), file)) return false;
  line = buffer;
  return true;
}

// Departs: a path without "\" gives the current directory, and "/" counts as "\", choices left open.
std::string DirectoryOf(const char* path) {
  std::string p = path ? path : "";
  size_t cut = p.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}

int ReadSoundConfig(const char* configPath) {
  WaveDevice = MidiDevice = MixerMask = 0;
  if (RegionDiscarded(kConfigReaderRegion)) return 0;
  uint8_t dosMajor = uint8_t(host::dos_version());
  FILE* f = configPath ? host::dos_fopen(configPath, "rt") : nullptr;
  if (!f) return 0;
  Config.want16Bit = Config.noAuto = Config.noVds = false;
  Values values = ReadFile(f);
  std::fclose(f);
  ResetConfig();
  Config.dosVersionFlag = dosMajor != 0 && dosMajor % 10 == 0;  // OS/2's DOS boxes report 10 and 20
  Convert(values);
  const std::string* midi = Value(values, "midi");
  if (!midi || !SelectMusic(*midi)) return 0;
  const std::string* wave = Value(values, "wave");
  return wave && SelectWave(*wave);
}

int StartSoundFromConfig(const char* configPath, const char* programPath) {
  if (!ReadSoundConfig(configPath) || !StartAudioDrivers(DirectoryOf(programPath).c_str())) return 0;
  WaveDevice = Config.noWave ? 0 : 1;
  MidiDevice = Config.noMusic ? 0 : Config.fm ? 1 : 2;
  MixerMask = Config.mixerMask;
  return 1;
}

namespace {

// The Pro Audio Spectrum's DOS driver takes commands through its device.
void ResetPasDriver() {
  // Departs: opened "r+", not "w", as creating it with no driver loaded would leave a stray file named MVPROAS behind.
  FILE* device = host::dos_fopen("MVPROAS", "r+");
  if (!device) return;
  std::fputs("RESET\n", device);
  std::fclose(device);
}

// The regions the present configuration uses.
uint32_t SelectedRegions() {
  const SoundConfig& c = Config;
  std::pair<bool, uint32_t> uses[] = {
      {c.gravis || c.gravisWave, kGusRegion}, {c.monterey, kMontereyRegion}, {c.soundscape, kSoundscapeRegion},
      {c.wss, kWssRegion},            {c.awe, kAweRegion},           {c.rap10, kRap10Region},
      {c.audioTrix, kAudioTrixRegion}, {c.mpu401, kMpuRegion},       {c.essMode16, kEssRegion}};
  uint32_t regions = 0;
  for (auto [used, region] : uses)
    if (used) regions |= region;
  return regions;
}

}  // namespace

DiscardState Discarded;

bool RegionDiscarded(uint32_t region) { return Discarded.regions & region; }

// Departs: a region given up is marked, not filled with FFh, as the drivers' code is the program's own here and cannot be overwritten.
void DiscardUnusedDrivers(int mask) {
  constexpr uint32_t kDrivers = kGusRegion | kMontereyRegion | kSoundscapeRegion | kWssRegion | kAweRegion |
                                kRap10Region | kAudioTrixRegion | kMpuRegion | kEssRegion;
  if ((mask & 1) && !Discarded.driversDone) {
    Discarded.driversDone = true;
    Discarded.regions |= kDrivers & ~SelectedRegions();
  }
  if ((mask & 2) && !Discarded.setupDone) {
    Discarded.setupDone = true;
    Discarded.regions |= kCardMenusRegion | kConfigReaderRegion;
  }
}

int StartAudioDrivers(const char* directory) {
  // Departs: a configuration that needs a given-up driver does not start and a given-up AWE32 stays out of use as "awe=0" keeps it, as the start would otherwise call into regions filled with FFh.
  if (Discarded.regions & SelectedRegions()) return 0;
  if (RegionDiscarded(kAweRegion)) {
    Config.aweGiven = true;
    Config.aweSelector = 0;
  }
  if (Config.pas) ResetPasDriver();
  if (!Config.noMusic && !StartMidiDevice(directory)) return 0;
  if (Config.noWave) {
    LockWaveRegions();
  } else if (!StartWaveDevice(directory)) {
    // Departs: the music device is stopped again, or its handler and locks outlive the failed start.
    if (!Config.noMusic) StopMidiDevice(directory);
    return 0;
  }
  SequencerMayRun = 1;
  LockProgramStack();
  return 1;
}

int WriteTuneSetting(const char* path) {
  FILE* f = path ? host::dos_fopen(path, "rt") : nullptr;
  if (!f) return 0;
  auto* buffer = static_cast<char*>(SoundAlloc(kTuneBuffer));
  if (!buffer) {
    std::fclose(f);
    return 0;
  }
  const std::string tuneLine = "tune=" + std::to_string(Config.tune) + "\n";
  std::string text, line;
  bool found = false;
  while (NextLine(f, line)) {
    bool tune = KeyOf(line) == "tune";
    found = found || tune;
    if (!tune) text += line;
    else if (Config.tune != 0) text += tuneLine;
  }
  std::fclose(f);
  if (!found && Config.tune != 0) text += tuneLine;
  // Departs: a text beyond the buffer leaves the file as it was and gives 0, a choice left open.
  FILE* out = text.size() <= kTuneBuffer ? host::dos_fopen(path, "wt") : nullptr;
  if (out) {
    std::memcpy(buffer, text.data(), text.size());
    std::fwrite(buffer, 1, text.size(), out);
    std::fclose(out);
  }
  SoundFree(buffer);
  return out ? 1 : 0;
}

void StopAudioDrivers(const char* path) {
  ResetMidiChannels();
  StopAllVoices();
  StopMusicTimer();
  StopMidiDevice(DirectoryOf(path).c_str());
  StopWaveDevice();
  WaveDevice = MidiDevice = MixerMask = 0;
}
