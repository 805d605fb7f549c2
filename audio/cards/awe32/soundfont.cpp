#include "audio/cards/awe32/soundfont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/emu8000.h"
#include "audio/core/soundnotice.h"
#include "basis/bytefolge.h"
#include "host/host.h"

const AweBank* AweSlots[kAweSlots];
uint32_t AweSlotStart[kAweSlots + 1];

namespace {

// The General MIDI set of the card's ROM as the machine lays it out: a
// preset for each program with looped zones over five ranges of keys, and
// a drum kit of one zone a note, each at its own key.
// Departs: the tables' counts follow the machine's 4 MB ROM (five samples a program, one a drum note), and its samples' addresses are the machine's layout, not the card maker's 1 MB set, whose contents are left open.
constexpr int kRomPrograms = host::kAweRomPrograms, kRomDrums = host::kAweRomDrums;
constexpr int kRomInstrumentCount = kRomPrograms + 1;  // the kit last
constexpr int kRomZones = host::kAweRomProgramSamples + kRomDrums;

constexpr auto kRomPresets = [] {
  std::array<AwePreset, kRomInstrumentCount + 1> t{};
  for (int p = 0; p < kRomPrograms; ++p) t[size_t(p)] = {uint8_t(p), 0, uint16_t(p)};
  t[kRomPrograms] = {0, 128, uint16_t(kRomPrograms)};
  t[kRomInstrumentCount] = {0, 0xFF, uint16_t(kRomInstrumentCount)};
  return t;
}();
constexpr auto kRomPresetZones = [] {
  std::array<uint16_t, kRomInstrumentCount + 1> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = uint16_t(i);
  return t;
}();
constexpr auto kRomPresetGenerators = [] {
  std::array<AweGenerator, kRomInstrumentCount> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = {41, int16_t(i)};
  return t;
}();
constexpr int16_t KeyRange(int low, int high) { return int16_t(low | high << 8); }

// The instruments' zones, as the machine's ROM lays them out (TakeAweRom):
// for a program sample a zone of its sound over its range of keys, whose
// generators the zones after it keep, then a zone of the sample for each
// run of keys in that range that the font sounds; a drum's at its key.
// Departs: each zone's volume envelope is the one the machine's ROM was made with (fitted to its font's note), a drum that rings long loops its tail under it, and a program's zones leave out the keys its font does not sound and play each key at the volume its font's note has there, as the tables' contents are left open.
struct RomTables {
  std::vector<uint16_t> instruments, zones;
  std::vector<AweGenerator> generators;
  std::array<AweSample, kRomZones> samples{};
};
RomTables Rom;

// A ROM zone's sound: its level, volume envelope, root and sample mode.
constexpr size_t kRomSoundGens = 11;
std::array<AweGenerator, kRomSoundGens> RomSound(int sample, int root, bool loops, bool tail = false) {
  const std::array<int16_t, 7> e = AweRomEnvelopeAmounts(sample, tail);
  return {{{48, 127}, {33, e[0]}, {34, e[1]}, {35, e[2]}, {36, e[3]}, {37, e[4]}, {38, e[5]}, {40, e[6]},
           {58, int16_t(root)}, {55, host::kAweRomRootCents}, {54, int16_t(loops)}}};
}

// A zone over the keys from low to high: the sound (or a run's volume),
// then the sample where it has one.
void AddRomZone(int low, int high, std::span<const AweGenerator> sound, int sample) {
  Rom.zones.push_back(uint16_t(Rom.generators.size()));
  Rom.generators.push_back({43, KeyRange(low, high)});
  Rom.generators.insert(Rom.generators.end(), sound.begin(), sound.end());
  if (sample >= 0) Rom.generators.push_back({53, int16_t(sample)});
}

// The most keys a range holds, and runs of keys it can hold (each key a
// run of its own: a level of its own, or every other key sounding).
constexpr int WidestRomRange() {
  int widest = 0;
  for (int z = 0; z < host::kAweRomZones; ++z)
    widest = std::max(widest, host::awe_rom_zone_high(z) - host::awe_rom_zone_low(z) + 1);
  return widest;
}
constexpr int MostRomRuns() {
  int runs = 0;
  for (int z = 0; z < host::kAweRomZones; ++z) runs += host::awe_rom_zone_high(z) - host::awe_rom_zone_low(z) + 1;
  return runs;
}
static_assert(WidestRomRange() <= 64, "a range's keys fit a sample's 64 bits");
// However the font's keys and levels lie, the tables' 16-bit indexes reach
// every zone and generator: a sample's sound is written once, a run takes three.
static_assert(2 * kRomPrograms * (host::kAweRomZones + MostRomRuns()) + kRomDrums <= 0xFFFF,
              "the zones of every program's second voices too");
static_assert(kRomPrograms * (host::kAweRomZones * (1 + kRomSoundGens) + 3 * MostRomRuns()) +
                  kRomDrums * (kRomSoundGens + 2) <=
              0xFFFF);

// A program sample's zones (its second voice's with `tail`): its sound,
// then a run of the keys it sounds at one volume each.
void AddRomProgramZones(int sample, bool tail = false) {
  const int zone = sample % host::kAweRomZones, low = host::awe_rom_zone_low(zone);
  const int high = host::awe_rom_zone_high(zone);
  auto sounds = [&](int key) { return AweRomSounds(sample, key, tail); };
  bool first = true;
  for (int key = low; key <= high; ++key) {
    if (!sounds(key)) continue;
    if (first) AddRomZone(low, high, RomSound(sample, host::kAweRomRootKeys[zone], true, tail), -1);
    first = false;
    const int from = key;
    const int16_t volume = AweRomKeyVolume(sample, key, tail);
    while (sounds(key + 1) && AweRomKeyVolume(sample, key + 1, tail) == volume) ++key;
    const AweGenerator level[] = {{48, volume}};
    AddRomZone(from, key, level, sample);
  }
}

// The generators a program's zones take at the most, and a second voice's.
constexpr size_t kMostProgramGenerators = host::kAweRomZones * (1 + kRomSoundGens) + 3 * size_t(MostRomRuns());
constexpr size_t kMostTailGenerators = 1 + kRomSoundGens + 3 * size_t(WidestRomRange());

// A program's second voices, after its zones, for the samples that have
// one: each where the generators' 16-bit indexes still reach the zones of
// the programs and drums after it however they lie (a font whose levels
// step at every key may leave the last programs without).
void AddRomTails(int program) {
  const size_t after = size_t(kRomPrograms - 1 - program) * kMostProgramGenerators + kRomDrums * (kRomSoundGens + 2);
  for (int z = 0; z < host::kAweRomZones; ++z) {
    const int sample = program * host::kAweRomZones + z;
    if (host::awe_rom_envelope(sample).tail_decay_ms > 0 && Rom.generators.size() + kMostTailGenerators + after <= 0xFFFF)
      AddRomProgramZones(sample, true);
  }
}

struct BankTables {
  std::vector<AwePreset> presets;
  std::vector<uint16_t> presetZones, instruments, instrumentZones;
  std::vector<AweGenerator> presetGenerators, instrumentGenerators;
  std::vector<AweSample> samples;
  AweBank bank;
};
BankTables Tables[kAweSlots];

struct Upload {
  uint32_t position = 0, total = 0;
  int32_t filter[4] = {};  // last input first
};
Upload Transfer;

constexpr int kTransferVoices = 15, kRomIdVoices = 4;
constexpr uint32_t kBlockWords = 4096, kHeaderBytes = 8192;
constexpr uint32_t kSlotLead = 48, kSampleLead = 50;

bool Id(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

uint32_t SlotWords(int slot) { return AweSlotStart[slot + 1] - AweSlotStart[slot]; }

// g(n) of the chip's rate scale: n up to 32, then runs of 16 whose step doubles.
int RateScale(int n) {
  if (n <= 32) return n;
  int run = (n - 33) / 16;
  return (32 << run) + (2 << run) * (n - 32 - 16 * run);
}

int16_t FilterStep(int32_t x) {
  int32_t* s = Transfer.filter;
  int32_t sum = 6 * s[1] - s[0] - s[2];
  int32_t y = sum > 0x1FFFC ? 0x7FFF : sum < -0x20000 ? -0x8000 : sum >> 2;
  if (s[1] == 0 && ((x == 0 && s[0] == 0) || (s[2] == 0 && s[3] == 0))) y = 0;
  s[3] = s[2];
  s[2] = s[1];
  s[1] = s[0];
  s[0] = x;
  return int16_t(y);
}

int16_t InputSample(const uint8_t* data, uint32_t i, int bits) {
  if (bits == 16) return int16_t(LiesLe16(data + 2 * i));
  return int16_t(uint16_t((data[i] ^ 0x80) << 8));
}

void TakeVoices(int* voices, int n, uint32_t ccca) {
  for (int i = 0; i < n; ++i) {
    int v = voices[i] = AllocAweVoice(0, 0);
    AweVoices[v].owner = kAweReserved;
    WriteAweWord(0x0080, uint16_t(kAweDcysusv + v));
    for (AweRegister r : {kAweVtft, kAweCvcf, kAwePsst, kAweCsl}) WriteAweDword(0, uint16_t(r + v));
    WriteAweDword(0x40000000, uint16_t(kAwePtrx + v));
    WriteAweDword(0x40000000, uint16_t(kAweCpf + v));
    WriteAweDword(ccca, uint16_t(kAweCcca + v));
  }
}

void GiveVoicesBack(const int* voices, int n) {
  for (int i = 0; i < n; ++i) {
    WriteAweDword(0, uint16_t(kAweCcca + voices[i]));
    WriteAweWord(0x807F, uint16_t(kAweDcysusv + voices[i]));
    AweVoices[voices[i]].owner = kAweFree;
  }
}

// The INFO list: an ifil of 1.00, an irom either empty or at least 4 bytes.
// Returns 0, 2, or 4 for another ROM.
uint16_t CheckInfo(const uint8_t* p, uint32_t listSize) {
  uint32_t at = 24, end = 20 + listSize;
  const uint8_t* rom = nullptr;
  while (at < end) {
    // Departs: a list whose sub-chunks do not add up to its size is refused with 2, where the choice is left open.
    if (end - at < 8) return 2;
    uint32_t size = LiesLe32(p + at + 4);
    if (size > end - at - 8) return 2;
    const uint8_t* body = p + at + 8;
    if (Id(p + at, "ifil")) {
      if (size != 4 || LiesLe16(body) != 1 || LiesLe16(body + 2) != 0) return 2;
    } else if (Id(p + at, "irom")) {
      if (size >= 1 && size <= 3) return 2;
      if (size) rom = body;
    }
    at += 8 + size;
  }
  if (rom) {
    uint8_t id[4];
    ReadAweRomId(id);
    if (std::memcmp(id, rom, 4) != 0) return 4;
  }
  return 0;
}

// A table of fixed-size records from one chunk.
template <typename T, typename F>
bool Records(const uint8_t* body, uint32_t size, uint32_t recordSize, std::vector<T>& out, F convert) {
  if (size % recordSize) return false;
  out.clear();
  for (uint32_t at = 0; at < size; at += recordSize) out.push_back(convert(body + at));
  return true;
}

// Index table t points into a table of n things: rising and in range.
bool Rising(const std::vector<uint16_t>& t, size_t n) {
  return !t.empty() && std::is_sorted(t.begin(), t.end()) && t.back() <= n;
}

bool GeneratorsFit(const std::vector<AweGenerator>& gens, uint8_t reference, size_t n) {
  return std::all_of(gens.begin(), gens.end(),
                     [&](const AweGenerator& g) { return g.number != reference || uint16_t(g.amount) < n; });
}

// Departs: a bank whose zones, instruments, generators or samples are indexed outside their tables, or whose index tables lack their closing record, is refused with 1, as the note search would read past them.
bool Consistent(const BankTables& t) {
  std::vector<uint16_t> presetStarts;
  for (const AwePreset& p : t.presets) presetStarts.push_back(p.firstZone);
  return Rising(presetStarts, t.presetZones.size() - 1) &&
         Rising(t.presetZones, t.presetGenerators.size()) && Rising(t.instruments, t.instrumentZones.size() - 1) &&
         Rising(t.instrumentZones, t.instrumentGenerators.size()) &&
         GeneratorsFit(t.presetGenerators, 41, t.instruments.size() - 1) &&
         GeneratorsFit(t.instrumentGenerators, 53, t.samples.size());
}

// The sample headers: ROM samples until the first that starts at 0, then
// RAM samples relative to the slot, which must lie inside what was uploaded.
// Departs: a RAM sample address beyond the uploaded words refuses the bank with 1, as its voice would play other slots' memory.
bool PlaceSamples(std::vector<AweSample>& samples, uint32_t slotStart) {
  samples.push_back({});
  bool ram = false;
  for (AweSample& s : samples) {
    ram = ram || s.start == 0;
    if (!ram) continue;
    for (uint32_t* a : {&s.start, &s.end, &s.loopStart, &s.loopEnd}) {
      if (*a > Transfer.total) return false;
      *a += slotStart + kSampleLead;
    }
  }
  return true;
}

void Publish(int slot) {
  BankTables& t = Tables[slot];
  t.bank = {t.presets, t.presetZones, t.presetGenerators, t.instruments,
            t.instrumentZones, t.instrumentGenerators, t.samples};
  AweSlots[slot] = &t.bank;
}

AweGenerator Generator(const uint8_t* p) {
  return {uint8_t(LiesLe16(p)), ConvertAweParameter(1, int16_t(LiesLe16(p + 2)), LiesLe16(p))};
}

uint16_t RootPitch(uint32_t rate) {
  return uint16_t(std::lround(6000 + 1200 * std::log2(44100.0 / rate)));
}

}  // namespace

AweBank AweRomBank = {kRomPresets, kRomPresetZones, kRomPresetGenerators, {}, {}, {}, {}};

std::array<int16_t, 7> AweRomEnvelopeAmounts(int sample, bool tail) {
  host::AweRomEnvelope e = host::awe_rom_envelope(sample);
  auto ms = [](int v) { return int16_t(std::clamp(v, 0, 0x7FFF)); };
  // The delay register spans 23.7 s.
  const int delay = std::clamp(e.delay_ms, 0, 0x8000 * 725 / 1000);
  // The note's decay less the key's distance from 60 times generator 40:
  // the root's decay at the root.
  const int root = sample < host::kAweRomProgramSamples ? host::kAweRomRootKeys[sample % host::kAweRomZones] : 60;
  if (tail && e.tail_decay_ms > 0) {
    e.decay_key_ms = host::awe_rom_tail_decay_key_ms(e, root);
    e.decay_ms = e.tail_decay_ms;
    e.sustain_cb = e.tail_sustain_cb;
    e.hold_ms = e.tail_hold_ms;
  }
  const int decay = std::clamp(e.decay_ms + e.decay_key_ms * (root - 60), 0, 0xFFFF);
  return {ConvertAweParameter(1, delay, 33), ConvertAweParameter(1, ms(e.attack_ms), 34), ms(e.hold_ms),
          int16_t(uint16_t(decay)), int16_t(std::clamp(127 - (e.sustain_cb * 2 + 7) / 15, 0, 127)),
          ConvertAweParameter(1, std::clamp(e.release_ms, 1, 0xFFFF), 38),
          int16_t(std::clamp(e.decay_key_ms, -0x8000, 0x7FFF))};
}

bool AweRomSounds(int sample, int key, bool tail) {
  if (sample < 0 || sample >= host::kAweRomProgramSamples) return false;
  const int zone = sample % host::kAweRomZones, low = host::awe_rom_zone_low(zone);
  const int high = host::awe_rom_zone_high(zone);
  if (key < low || key > high) return false;
  // A second voice only near the root, and at the keys the bank can make
  // as much quieter as it is meant to be: beyond, it would sound on over
  // the first.
  const host::AweRomEnvelope e = host::awe_rom_envelope(sample);
  if (tail && (e.tail_decay_ms <= 0 || key > host::kAweRomRootKeys[zone] + host::kAweRomTailKeys)) return false;
  const int below = tail ? e.tail_cb : 0;
  const host::AweRomSample s = host::awe_rom_sample(sample);
  return (s.keys >> (key - low) & 1) && s.quieter_cb[size_t(key - low)] + below <= host::kAweRomMostQuieter;
}

int16_t AweRomKeyVolume(int sample, int key, bool tail) {
  if (sample < 0 || sample >= host::kAweRomProgramSamples) return 127;
  const int low = host::awe_rom_zone_low(sample % host::kAweRomZones);
  if (key < low || key - low >= 64) return 127;
  // A volume v attenuates by ((3 x (127 - v)) >> 3) x 8 / 3 steps of 0.375 dB at note on.
  const int below = tail ? host::awe_rom_envelope(sample).tail_cb : 0;
  const double steps = (host::awe_rom_sample(sample).quieter_cb[size_t(key - low)] + below) / 3.75;
  int16_t best = 127;
  for (int v = 127; v >= 0; --v)
    if (std::fabs((3 * (127 - v) >> 3) * 8 / 3 - steps) < std::fabs((3 * (127 - best) >> 3) * 8 / 3 - steps))
      best = int16_t(v);
  return best;
}

void TakeAweRom() {
  Rom = {};
  for (int i = 0; i < kRomZones; ++i) {
    const host::AweRomSample s = host::awe_rom_sample(i);
    Rom.samples[size_t(i)] = {s.start, s.end, s.loop_start, s.loop_end};
  }
  for (int p = 0; p < kRomPrograms; ++p) {
    Rom.instruments.push_back(uint16_t(Rom.zones.size()));
    for (int z = 0; z < host::kAweRomZones; ++z) AddRomProgramZones(p * host::kAweRomZones + z);
    AddRomTails(p);
  }
  Rom.instruments.push_back(uint16_t(Rom.zones.size()));
  for (int d = 0; d < kRomDrums; ++d) {
    const int key = host::kAweRomFirstDrum + d, sample = host::kAweRomProgramSamples + d;
    // A drum loops where its tail is a loop after its head.
    const bool loops = Rom.samples[size_t(sample)].loopStart > Rom.samples[size_t(sample)].start;
    AddRomZone(key, key, RomSound(sample, key, loops), sample);
  }
  Rom.instruments.push_back(uint16_t(Rom.zones.size()));
  Rom.zones.push_back(uint16_t(Rom.generators.size()));
  AweRomBank = {kRomPresets, kRomPresetZones, kRomPresetGenerators, Rom.instruments,
                Rom.zones,   Rom.generators,  Rom.samples};
}

int AweAttackTime(int k) {
  int g = RateScale(k);
  return (11878 + g / 2) / g;
}

int AweDecayTime(int k) {
  if (k == 1) return 23756;
  int g = RateScale(k + 1);
  return (47513 + g / 2) / g;
}

int AweDecayValue(uint32_t ms) {
  for (int k = 0; k < 128; ++k)
    if (uint32_t(AweDecayTime(k)) < ms) return k;
  return 127;
}

int16_t ConvertAweParameter(int scale, int32_t value, int generator) {
  switch (generator) {
    case 5: case 6: case 7: return int16_t(std::clamp(value, -127, 127));
    case 8: case 10: case 11: case 13: case 22: case 24: return int16_t(value * 2);
    case 9: case 14: return int16_t(value / 8);
    case 21: case 23: case 25: case 33: return int16_t(0x8000 - scale * value * 1000 / 725);
    case 26: case 34: {
      if (value <= 6) return 127;
      for (int k = 1; k < 128; ++k)
        if (AweAttackTime(k) < value) return int16_t(k);
      return 127;
    }
    case 27: return int16_t(std::clamp(127 - value / 92, 0, 127));
    case 28: case 30: case 38: {
      uint16_t t = uint16_t(scale * value);
      return int16_t(t == 0 ? 127 : AweDecayValue(t));
    }
    case 29: case 37: return int16_t(std::clamp(value * 100 / 75, 0, 127));
    case 36: return int16_t(scale * value);
    default: return int16_t(value);
  }
}

void ClearAweSlots() { std::fill(std::begin(AweSlots), std::end(AweSlots), nullptr); }

uint16_t GetAweMemorySize(AweBankRequest& request) {
  request.memoryBytes = AweMemoryWords * 2;
  return 0;
}

uint16_t SetAweSlots(uint16_t count, const uint32_t* sizes) {
  if (count > kAweSlots) return 1;
  uint64_t bytes = 0;
  uint32_t starts[kAweSlots + 1];
  for (int i = 0; i <= kAweSlots; ++i) {
    starts[i] = uint32_t(kAweRamStart + std::min<uint64_t>(bytes / 2, 0x7FFFFFFF));
    if (i < count) bytes += sizes[i];
  }
  if (bytes / 2 > AweMemoryWords) return 2;
  std::copy(std::begin(starts), std::end(starts), AweSlotStart);
  return 0;
}

void ReadAweRomId(uint8_t id[4]) {
  int voices[kRomIdVoices];
  TakeVoices(voices, kRomIdVoices, 0x04000000);
  WriteAweDword(2, kAweSmalr);
  ReadAweWord(kAweSmld);
  for (int i = 0; i < 2; ++i) {
    uint16_t w = ReadAweWord(kAweSmld);
    id[2 * i] = uint8_t(w >> 8);
    id[2 * i + 1] = uint8_t(w);
  }
  GiveVoicesBack(voices, kRomIdVoices);
}

void UploadAweSample(uint32_t count, uint32_t position, uint32_t slotStart, int bits, const uint8_t* data) {
  int voices[kTransferVoices];
  TakeVoices(voices, kTransferVoices, 0x06000000);
  if (position == 0) {
    std::fill(std::begin(Transfer.filter), std::end(Transfer.filter), 0);
    WriteAweDword(slotStart, kAweSmalw);
    for (uint32_t i = 0; i < kSlotLead; ++i) WriteAweWord(0, kAweSmld);
  } else {
    WriteAweDword(slotStart + kSlotLead + position, kAweSmalw);
  }
  host::outpw(AwePointerPort(), 0x003A);
  uint16_t port = AweDataPort(kAweSmld);
  if (bits) {
    for (uint32_t i = 0; i < count; ++i) host::outpw(port, uint16_t(FilterStep(InputSample(data, i, bits))));
  } else {
    for (int i = 0; i < 2; ++i) host::outpw(port, uint16_t(FilterStep(0)));
    for (uint32_t i = 0; i < count; ++i) host::outpw(port, 0);
  }
  GiveVoicesBack(voices, kTransferVoices);
}

uint16_t LoadSoundFontBank(AweBankRequest& r) {
  if (r.slot >= kAweSlots) return 4;
  const uint8_t* p = r.fileData;
  uint32_t have = std::min(r.fileDataSize, std::min(r.fileSize, kHeaderBytes));
  if (have < 24 || !Id(p, "RIFF") || !(Id(p + 8, "sfbk") || Id(p + 8, "SFBK")) || !Id(p + 12, "LIST") ||
      !Id(p + 20, "INFO"))
    return 2;
  uint32_t listSize = LiesLe32(p + 16);
  if (listSize < 4 || listSize > 8176 || 40 + listSize > have) return 2;
  uint16_t info = CheckInfo(p, listSize);
  if (info == 2 || !Id(p + 32 + listSize, "snam")) return 2;
  if (info) return info;
  uint64_t riffEnd = uint64_t(LiesLe32(p + 4)) + 8, samples = LiesLe32(p + 24 + listSize);
  uint64_t names = LiesLe32(p + 36 + listSize);
  uint64_t sampleOffset = 48 + listSize + names, presetOffset = 40 + listSize + samples;
  uint64_t words = samples >= 20 + names ? (samples - 20 - names) / 2 : 0;
  // Departs: a bank whose RIFF size, samples or preset data reach past the file is refused with 2, as the upload and the conversion would read beyond it.
  if (riffEnd > r.fileSize || presetOffset >= riffEnd || sampleOffset + 2 * words > r.fileSize) return 2;
  Transfer = {};
  Transfer.total = uint32_t(words);
  r.blocks = uint16_t((words + kBlockWords - 1) / kBlockWords);
  r.sampleOffset = uint32_t(sampleOffset);
  r.presetOffset = uint32_t(presetOffset);
  r.presetLength = uint32_t(riffEnd - presetOffset);
  return SlotWords(r.slot) < words + kSampleLead ? 3 : 0;
}

namespace {

// The version its INFO list's ifil gives, as "2.01"; empty without one.
std::string BankVersion(const uint8_t* p, uint32_t have) {
  if (have < 24 || !Id(p + 12, "LIST") || !Id(p + 20, "INFO")) return "";
  uint32_t end = std::min<uint32_t>(have, 20 + std::min<uint32_t>(LiesLe32(p + 16), have));
  for (uint32_t at = 24; at + 8 <= end;) {
    uint32_t size = LiesLe32(p + at + 4);
    if (Id(p + at, "ifil") && size >= 4 && at + 12 <= end) {
      char text[16];
      std::snprintf(text, sizeof text, "%u.%02u", LiesLe16(p + at + 8), LiesLe16(p + at + 10));
      return text;
    }
    if (size > end - at - 8) break;
    at += 8 + size;
  }
  return "";
}

}  // namespace

std::string WhyBankRefused(const AweBankRequest& r, uint16_t result) {
  if (r.slot >= kAweSlots) return "no bank slot is left on the card";
  if (result == 4) return "the bank is made for another sample ROM than the card's";
  if (result == 3)
    return "its samples take " + Kilobytes(2 * uint64_t(Transfer.total)) + ", more than the " +
           Kilobytes(2 * uint64_t(SlotWords(r.slot))) + " of sample memory left on the card";
  const uint8_t* p = r.fileData;
  uint32_t have = std::min(r.fileDataSize, std::min(r.fileSize, kHeaderBytes));
  if (have < 12 || !Id(p, "RIFF") || !(Id(p + 8, "sfbk") || Id(p + 8, "SFBK"))) return "not a SoundFont bank";
  std::string version = BankVersion(p, have);
  if (!version.empty() && version != "1.00")
    return "a SoundFont of version " + version + "; the card takes banks of version 1.00 only";
  return "damaged: its header is not that of a SoundFont 1.00 bank";
}

uint16_t UploadSoundFontBlock(AweBankRequest& r) {
  if (Transfer.position >= Transfer.total || r.slot >= kAweSlots) return 1;
  uint32_t count = std::min(kBlockWords, Transfer.total - Transfer.position);
  if (r.fileDataSize < 2 * count) return 1;
  if (Transfer.position == 0) AweSlots[r.slot] = nullptr;
  UploadAweSample(count, Transfer.position, AweSlotStart[r.slot], 16, r.fileData);
  Transfer.position += count;
  return 0;
}

uint16_t ConvertSoundFontPresets(AweBankRequest& r) {
  if (r.slot >= kAweSlots) return 1;
  BankTables& t = Tables[r.slot];
  t = {};
  unsigned seen = 0;
  const uint8_t* p = r.presetData;
  auto index = [](const uint8_t* q) { return LiesLe16(q); };
  for (uint32_t at = 0; at < r.presetLength;) {
    if (r.presetLength - at < 8) return 1;
    const uint8_t* id = p + at;
    uint32_t size = LiesLe32(p + at + 4);
    if (size > r.presetLength - at - 8) return 1;
    const uint8_t* body = p + at + 8;
    bool ok = true;
    unsigned bit = 0;
    if (Id(id, "phdr")) {
      ok = Records(body, size, 38, t.presets, [&](const uint8_t* q) {
        return AwePreset{uint8_t(LiesLe16(q + 20)), uint8_t(LiesLe16(q + 22) + r.slot), LiesLe16(q + 24)};
      });
      if (ok && !t.presets.empty()) t.presets.back().bank = 0xFF;
      bit = 1;
    } else if (Id(id, "pbag")) {
      ok = Records(body, size, 4, t.presetZones, index), bit = 2;
    } else if (Id(id, "pgen")) {
      ok = Records(body, size, 4, t.presetGenerators, Generator), bit = 4;
    } else if (Id(id, "inst")) {
      ok = Records(body, size, 22, t.instruments, [](const uint8_t* q) { return LiesLe16(q + 20); }), bit = 8;
    } else if (Id(id, "ibag")) {
      ok = Records(body, size, 4, t.instrumentZones, index), bit = 16;
    } else if (Id(id, "igen")) {
      ok = Records(body, size, 4, t.instrumentGenerators, Generator), bit = 32;
    } else if (Id(id, "shdr")) {
      ok = Records(body, size, 16, t.samples, [](const uint8_t* q) {
        return AweSample{LiesLe32(q), LiesLe32(q + 4), LiesLe32(q + 8), LiesLe32(q + 12)};
      });
      ok = ok && PlaceSamples(t.samples, AweSlotStart[r.slot]), bit = 64;
    } else if (!Id(id, "pmod") && !Id(id, "imod")) {
      return 1;
    }
    if (!ok) return 1;
    seen |= bit;
    at += 8 + size;
  }
  if (seen != 127 || !Consistent(t)) return 1;
  r.convertedSize = uint32_t(4 * t.presets.size() + 2 * t.presetZones.size() + 3 * t.presetGenerators.size() +
                             2 * t.instruments.size() + 2 * t.instrumentZones.size() +
                             3 * t.instrumentGenerators.size() + 16 * t.samples.size() + 28);
  Publish(r.slot);
  return 0;
}

uint16_t CheckAweWave(AweWaveRequest& w) {
  if (w.slot >= kAweSlots) return 4;
  if (w.kind != kAweWavePlain && w.kind != kAweWaveLooped) return 1;
  // Departs: a rate of 0 or a sample width the transfer cannot read is refused too, as unsafe input.
  if (w.channels > 1 || w.rate == 0 || (w.bits != 8 && w.bits != 16)) return 2;
  if (uint64_t(w.samples) + kSampleLead > SlotWords(w.slot)) return 3;
  Transfer = {};
  Transfer.total = w.samples;
  w.bankBytes = 88;
  w.blocks = uint16_t((w.samples + 8191) / 8192 * (w.bits == 16 ? 2 : 1));
  return 0;
}

uint16_t UploadAweWave(AweWaveRequest& w) {
  if (Transfer.position >= Transfer.total) return 1;
  AweSlots[w.slot] = nullptr;
  UploadAweSample(Transfer.total, 0, AweSlotStart[w.slot], w.bits, w.data);
  UploadAweSample(10, Transfer.total, AweSlotStart[w.slot], 0, nullptr);
  Transfer.position = Transfer.total;
  return 0;
}

// The caller refills the data with the next block between calls.
uint16_t UploadAweWaveBlock(AweWaveRequest& w) {
  if (Transfer.position >= Transfer.total) return 1;
  if (Transfer.position == 0) AweSlots[w.slot] = nullptr;
  uint32_t count = std::min<uint32_t>(w.bits == 16 ? 4096 : 8192, Transfer.total - Transfer.position);
  UploadAweSample(count, Transfer.position, AweSlotStart[w.slot], w.bits, w.data);
  Transfer.position += count;
  if (Transfer.position == Transfer.total) UploadAweSample(10, Transfer.total, AweSlotStart[w.slot], 0, nullptr);
  return 0;
}

// Departs: any rate plays at its own pitch, the root pitch following from the rate, as a rate outside the common four left the slot silent while the load reported success.
uint16_t BuildAweWavePreset(AweWaveRequest& w) {
  if (w.slot >= kAweSlots) return 4;
  BankTables& t = Tables[w.slot];
  t = {};
  uint32_t start = AweSlotStart[w.slot] + kSampleLead;
  int16_t release = w.kind == kAweWaveLooped ? ConvertAweParameter(1, w.release * 4, 38) : 127;
  t.presets = {{0, uint8_t(w.slot), 0}, {0, 0xFF, 1}};
  t.presetZones = {0, 1};
  t.presetGenerators = {{41, 0}};
  t.instruments = {0, 1};
  t.instrumentZones = {0, 7};
  t.instrumentGenerators = {{48, 127}, {37, 127}, {38, release}, {36, 0x7FFF},
                            {55, int16_t(RootPitch(w.rate))}, {54, int16_t(w.loop)}, {53, 0}};
  AweSample s{start, start + w.samples - 1, start, start + w.samples - 4};
  if (w.kind == kAweWaveLooped && w.loop) {
    // Departs: loop points past the sample are held to its end, as the voice would loop through the memory beyond it.
    s.loopStart = start + std::min(w.loopStart, w.samples);
    s.loopEnd = start + std::min(w.loopEnd, w.samples);
  }
  t.samples = {s};
  Publish(w.slot);
  return 0;
}

uint16_t FreeAweSlot(uint16_t slot) {
  if (slot >= kAweSlots) return 1;
  AweSlots[slot] = nullptr;
  for (int ch = 0; ch < kAweChannels; ++ch) {
    if ((AweVoices[ch].owner & 0xFF00) == 0xFF00) continue;
    uint32_t address = ReadAweDword(uint16_t(kAweCcca + ch)) & 0xFFFFFF;
    if (address >= AweSlotStart[slot] && address < AweSlotStart[slot + 1]) {
      WriteAweWord(0x807F, uint16_t(kAweDcysusv + ch));
      AweVoices[ch].owner = kAweFree;
    }
  }
  return 0;
}

void FreeAllAweSlots() {
  for (uint16_t s = 0; s < kAweSlots; ++s) FreeAweSlot(s);
}
