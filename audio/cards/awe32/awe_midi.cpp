/*
 * Turns MIDI messages into register writes on the EMU8000 voices. SendAweMidi masks the data bytes
 * and hands each message to a handler, which updates the channel's entry in AweChannels and, for
 * volume, bend and modulation, rewrites the voices that channel is sounding. A note on goes
 * through FindAweZones, which walks the preset's and instrument's generators into zone records,
 * then AllocAweVoice picks a voice for each zone and StartVoice programs it. The owner word in
 * AweVoices ties voices back to channel and note for release, the pedal and stealing.
 * ResetAweChannels fills slot 0 and selects programs, so it has to run before notes can find a
 * preset.
 */
#include "audio/cards/awe32/awe_midi.h"

#include <algorithm>
#include <cstring>

#include "audio/cards/awe32/emu8000.h"
#include "audio/cards/awe32/soundfont.h"

// Indexed by the zero-based MIDI channel. SendAweMidi masks its channel to 0-15, but the handlers
// index with what they are given, so a direct caller must stay in that range.
AweChannel AweChannels[16];

namespace {

// Zero-based, so this is MIDI channel 10. It selects kits instead of presets and skips the key
// scaling of envelopes and the velocity scaling of the filter.
constexpr int kDrums = 9;

// Loudness steps indexed by velocity, 0 being loudest. They are added to the volume steps before
// Attenuation turns the sum into the register's scale.
constexpr uint8_t kVelocitySteps[128] = {
    50, 49, 48, 47, 46, 45, 44, 43, 42, 42, 41, 40, 39, 38, 37, 36, 36, 35, 34, 33, 33, 32, 31, 30, 30, 29,
    28, 28, 27, 26, 26, 25, 25, 24, 24, 23, 22, 22, 21, 21, 20, 20, 19, 19, 19, 18, 18, 17, 17, 16, 16, 16,
    15, 15, 15, 14, 14, 14, 13, 13, 13, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10, 9,  9,  9,  9,  9,  8,
    8,  8,  8,  8,  7,  7,  7,  7,  7,  6,  6,  6,  6,  6,  6,  5,  5,  5,  5,  5,  5,  5,  4,  4,  4,  4,
    4,  4,  3,  3,  3,  3,  3,  3,  2,  2,  2,  2,  2,  2,  1,  1,  1,  1,  1,  0,  0,  0,  0,  0};
// Entries 0-10 hold 99, which Attenuation turns into 99 * 8 / 3 = 264 and so into silence; this
// agrees with its separate test for a volume of 10 or less.
constexpr uint8_t kVolumeSteps[128] = {
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 43, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 30, 29,
    28, 27, 27, 26, 25, 25, 24, 23, 23, 22, 22, 21, 21, 20, 20, 19, 19, 19, 18, 18, 17, 17, 17, 16, 16, 16,
    15, 15, 15, 14, 14, 14, 14, 13, 13, 13, 12, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10, 9,  9,  9,
    9,  9,  8,  8,  8,  8,  8,  7,  7,  7,  7,  6,  6,  6,  6,  6,  5,  5,  5,  5,  5,  4,  4,  4,  4,  4,
    3,  3,  3,  3,  3,  2,  2,  2,  2,  2,  2,  1,  1,  1,  1,  1,  1,  1,  0,  0,  0,  0,  0,  0};
// Not added to the other steps: each entry is the share, in 127ths, of the attenuation range still
// left. Entry 0 is 127, which takes all of it and silences the voice.
constexpr uint8_t kExpressionSteps[128] = {
    127, 108, 98, 90, 84, 80, 75, 72, 69, 66, 64, 61, 59, 57, 56, 54, 52, 51, 49, 48, 47, 45, 44, 43, 42, 41,
    40,  39,  38, 37, 36, 36, 35, 34, 33, 33, 32, 31, 30, 30, 29, 29, 28, 27, 27, 26, 26, 25, 24, 24, 23, 23,
    22,  22,  21, 21, 21, 20, 20, 19, 19, 18, 18, 17, 17, 17, 16, 16, 15, 15, 15, 14, 14, 14, 13, 13, 13, 12,
    12,  12,  11, 11, 11, 10, 10, 10, 9,  9,  9,  9,  8,  8,  8,  7,  7,  7,  7,  6,  6,  6,  6,  5,  5,  5,
    4,   4,   4,  4,  4,  3,  3,  3,  3,  2,  2,  2,  2,  1,  1,  1,  1,  1,  0,  0,  0,  0,  0,  0};

struct ChorusMode {
  uint16_t feedback, delayOffset, lfoDepth;
  uint32_t delay, lfoFrequency;
};
constexpr ChorusMode kChorus[8] = {
    {0xE600, 0x03F6, 0xBC2C, 0x00000000, 0x0000006D}, {0xE608, 0x031A, 0xBC6E, 0x00000000, 0x0000017C},
    {0xE610, 0x031A, 0xBC84, 0x00000000, 0x00000083}, {0xE620, 0x0269, 0xBC6E, 0x00000000, 0x0000017C},
    {0xE680, 0x04D3, 0xBCA6, 0x00000000, 0x0000005B}, {0xE6E0, 0x044E, 0xBC37, 0x00000000, 0x00000026},
    {0xE600, 0x0B06, 0xBC00, 0x0006E000, 0x00000083}, {0xE6C0, 0x0B06, 0xBC00, 0x0006E000, 0x00000083}};

// Runs parallel to each row of kReverb: value i of a row goes to register i of this list, so the
// two must be reordered together.
constexpr uint8_t kReverbRegisters[28] = {3,  5,  127, 7,  52, 54, 15, 23, 31, 39, 47, 55, 61, 63,
                                          65, 67, 9,   11, 17, 19, 25, 27, 33, 35, 41, 43, 49, 51};
constexpr uint16_t kReverb[8][28] = {
    {0xB488, 0xA450, 0x9550, 0x84B5, 0x383A, 0x3EB5, 0x72F4, 0x72A4, 0x7254, 0x7204, 0x7204, 0x7204, 0x4416, 0x4516,
     0xA490, 0xA590, 0x842A, 0x852A, 0x842A, 0x852A, 0x8429, 0x8529, 0x8429, 0x8529, 0x8428, 0x8528, 0x8428, 0x8528},
    {0xB488, 0xA458, 0x9558, 0x84B5, 0x383A, 0x3EB5, 0x7284, 0x7254, 0x7224, 0x7224, 0x7254, 0x7284, 0x4448, 0x4548,
     0xA440, 0xA540, 0x842A, 0x852A, 0x842A, 0x852A, 0x8429, 0x8529, 0x8429, 0x8529, 0x8428, 0x8528, 0x8428, 0x8528},
    {0xB488, 0xA460, 0x9560, 0x84B5, 0x383A, 0x3EB5, 0x7284, 0x7254, 0x7224, 0x7224, 0x7254, 0x7284, 0x4416, 0x4516,
     0xA490, 0xA590, 0x842C, 0x852C, 0x842C, 0x852C, 0x842B, 0x852B, 0x842B, 0x852B, 0x842A, 0x852A, 0x842A, 0x852A},
    {0xB488, 0xA470, 0x9570, 0x84B5, 0x383A, 0x3EB5, 0x7284, 0x7254, 0x7224, 0x7224, 0x7254, 0x7284, 0x4448, 0x4548,
     0xA440, 0xA540, 0x842B, 0x852B, 0x842B, 0x852B, 0x842A, 0x852A, 0x842A, 0x852A, 0x8429, 0x8529, 0x8429, 0x8529},
    {0xB488, 0xA470, 0x9570, 0x84B5, 0x383A, 0x3EB5, 0x7254, 0x7234, 0x7224, 0x7254, 0x7264, 0x7294, 0x44C3, 0x45C3,
     0xA404, 0xA504, 0x842A, 0x852A, 0x842A, 0x852A, 0x8429, 0x8529, 0x8429, 0x8529, 0x8428, 0x8528, 0x8428, 0x8528},
    {0xB4FF, 0xA470, 0x9570, 0x84B5, 0x383A, 0x3EB5, 0x7234, 0x7234, 0x7234, 0x7234, 0x7234, 0x7234, 0x4448, 0x4548,
     0xA440, 0xA540, 0x842A, 0x852A, 0x842A, 0x852A, 0x8429, 0x8529, 0x8429, 0x8529, 0x8428, 0x8528, 0x8428, 0x8528},
    {0xB4FF, 0xA470, 0x9500, 0x84B5, 0x333A, 0x39B5, 0x7204, 0x7204, 0x7204, 0x7204, 0x7204, 0x72F4, 0x4400, 0x4500,
     0xA4FF, 0xA5FF, 0x8420, 0x8520, 0x8420, 0x8520, 0x8420, 0x8520, 0x8420, 0x8520, 0x8420, 0x8520, 0x8420, 0x8520},
    {0xB4FF, 0xA490, 0x9590, 0x8474, 0x333A, 0x39B5, 0x7204, 0x7204, 0x7204, 0x7204, 0x7204, 0x72F4, 0x4400, 0x4500,
     0xA4FF, 0xA5FF, 0x8420, 0x8520, 0x8420, 0x8520, 0x8420, 0x8520, 0x8420, 0x8520, 0x8420, 0x8520, 0x8420, 0x8520}};

// One effect parameter, indexed by the NRPN low byte. The generator is what ApplyNrpn overrides in
// new notes. With realTime set, CommitNrpn also rewrites sounding voices, using reg and high to
// find the byte to replace; otherwise those two fields are not read.
struct NrpnEntry {
  uint8_t generator;
  bool realTime;
  AweRegister reg;
  bool high;
};
constexpr NrpnEntry kNrpn[30] = {
    {21, false, 0, false},         {22, true, kAweTremfrq, false}, {23, false, 0, false},
    {24, true, kAweFm2frq2, false}, {25, false, 0, false},          {26, false, 0, false},
    {27, false, 0, false},         {28, false, 0, false},          {29, false, 0, false},
    {30, false, 0, false},         {33, false, 0, false},          {34, false, 0, false},
    {35, false, 0, false},         {36, false, 0, false},          {37, false, 0, false},
    {38, false, 0, false},         {4, true, kAweIp, true},        {5, true, kAweFmmod, true},
    {6, true, kAweFm2frq2, true},  {7, true, kAwePefe, true},      {13, true, kAweTremfrq, true},
    {8, true, kAweIfatn, true},    {9, false, 0, false},           {10, true, kAweFmmod, false},
    {11, true, kAwePefe, false},   {15, false, 0, false},          {16, false, 0, false},
    {17, false, 0, false},         {51, false, 0, false},          {52, false, 0, false}};

// A message template. kAny accepts whatever byte stands there and kEnd closes the pattern; the
// action receives byte 8 of the message, which is why that position is kAny in both patterns.
struct SysExPattern {
  uint8_t bytes[16];
  uint16_t (*action)(uint16_t);
};
constexpr uint8_t kAny = 0xFE, kEnd = 0xFF;
constexpr SysExPattern kSysEx[2] = {
    {{0xF0, 0x41, kAny, 0x42, 0x12, 0x40, 0x01, 0x30, kAny, kAny, 0xF7, kEnd}, SetAweReverbMode},
    {{0xF0, 0x41, kAny, 0x42, 0x12, 0x40, 0x01, 0x38, kAny, kAny, 0xF7, kEnd}, SetAweChorusMode}};

// Set by InitAweNrpn. Until then controllers 98 and 99 answer 1, data entry for effect parameters
// is refused and zones keep the bank's own values.
bool NrpnInstalled = false;

// kMaxZones must match the four-element arrays that FindAweZones fills; kListLength bounds the
// generators held at one moment, not those in the bank.
constexpr int kListLength = 40, kMaxZones = 4;

// Departs: a pitch below the register's range is held at 0, as a wrapped value plays a note octaves too high.
uint16_t Clamp16(int32_t v) { return uint16_t(std::clamp(v, 0, 0xFFFF)); }
// Keeps the low eight bits, so a negative amount lands in a register byte as two's complement: -1
// becomes FFh.
uint8_t Byte(int32_t v) { return uint8_t(v); }
AweRegister At(AweRegister reg, int voice) { return uint16_t(reg + voice); }

// Departs: volume changes touch the channel's notes only, as free and fading voices (FFxxh) read as channel 15.
bool OfChannel(const AweVoice& v, int channel) { return v.owner < kAweReserved && (v.owner >> 8 & 0x0F) == channel; }

// The attenuation of a voice from its loudness steps: 255 is silent.
uint8_t Attenuation(const AweChannel& c, int steps) {
  // Converts steps at 8/3 register units each, then lets expression take part of what remains up
  // to 255. Volume 100 with velocity 127 gives 4 + 0 steps, so a = 10; expression 64 has entry 17
  // and adds 17 * 245 / 127 = 32, giving 42. Scaling the remainder keeps the result within a byte.
  if (c.volume <= 10) return 255;
  int a = steps * 8 / 3;
  if (a >= 255) return 255;
  if (c.expression < 127) a += kExpressionSteps[c.expression] * (255 - a) / 127;
  return uint8_t(a);
}

void SetPitch(int voice, int32_t pitch) { WriteAweWord(Clamp16(pitch), At(kAweIp, voice)); }

// Read, change, write back: two parameters share each word, such as filter cutoff and attenuation
// in kAweIfatn, and the other half must survive.
void SetByte(AweRegister reg, int voice, bool high, int32_t value) {
  uint16_t w = ReadAweWord(At(reg, voice));
  w = high ? uint16_t((w & 0x00FF) | Byte(value) << 8) : uint16_t((w & 0xFF00) | Byte(value));
  WriteAweWord(w, At(reg, voice));
}

// Adds the voice's own depth from its zone to the wheel and pressure depths, and caps the sum at
// 127 because a larger value would turn negative in the signed byte.
void SetModulation(int channel) {
  const AweChannel& c = AweChannels[channel];
  for (int v = 0; v < AweVoiceCount; ++v)
    if (OfChannel(AweVoices[v], channel))
      SetByte(kAweFmmod, v, true, std::min(AweVoices[v].lfoDepth + c.wheelDepth + c.pressureDepth, 127));
}

// Recomputes attenuation from the velocity and zone loudness that StartVoice saved in the voice,
// so a volume or expression change doesn't need the zone again. The cutoff in the high byte stays
// as it is.
void ApplyVolume(int channel) {
  const AweChannel& c = AweChannels[channel];
  for (int v = 0; v < AweVoiceCount; ++v) {
    const AweVoice& voice = AweVoices[v];
    if (!OfChannel(voice, channel)) continue;
    int steps = kVolumeSteps[c.volume] + kVelocitySteps[voice.velocity & 0x7F] + 25 * (127 - voice.volume) / 80;
    SetByte(kAweIfatn, v, false, Attenuation(c, steps));
  }
}

// A low owner byte of FFh marks a note whose key is up but which the pedal holds. MIDI notes end
// at 127, so the mark can't be mistaken for a note.
void ReleaseHeld(int channel) {
  for (int v = 0; v < AweVoiceCount; ++v)
    if (OfChannel(AweVoices[v], channel) && (AweVoices[v].owner & 0xFF) == 0xFF) ReleaseAweVoice(v);
}

// All notes off (or, with hold, marked as held by the pedal).
void EndNotes(int channel, bool hold) {
  for (int v = 0; v < AweVoiceCount; ++v) {
    if (!OfChannel(AweVoices[v], channel)) continue;
    if (hold)
      AweVoices[v].owner |= 0xFF;
    else
      ReleaseAweVoice(v);
  }
}

// The low byte is the lowest key and the high byte the highest, both included: 3C24h accepts keys
// 36 to 60.
bool InRange(int key, int32_t range) { return key >= (range & 0xFF) && key <= (range >> 8 & 0xFF); }

// State of one zone lookup, shared by the preset and instrument walks. The list works as a stack
// of generators in force, from outer to inner level; key starts as the note but a generator may
// replace it; done stops both walks at once.
struct Search {
  const AweBank* bank;
  int channel;
  uint8_t note, velocity;
  int key;
  struct Pair {
    uint8_t generator;
    int16_t amount;
  } list[kListLength];
  int listed = 0, found = 0;
  bool done = false;
  AweZoneParams* out;
};

// Filling the last of the 40 places sets done, which ends the walk before another entry could be
// written past the array. Zones completed by then still count.
void List(Search& s, const AweGenerator& g) {
  s.list[s.listed++] = {g.number, g.amount};
  s.done = s.listed == kListLength;
}

// Stored values are 14-bit with 8192 as the centre, so the conversion gets a signed offset.
// Parameters not set by NRPN leave the zone's value alone.
void ApplyNrpn(AweZoneParams& z, int channel) {
  const AweChannel& c = AweChannels[channel];
  for (int i = 0; i < 30; ++i)
    if (c.nrpnSet[i]) z.g[kNrpn[i].generator] = ConvertAweParameter(4, c.nrpnValue[i] - 8192, kNrpn[i].generator);
}

// Builds a record in layers, each overriding the one before: defaults, the played note and
// velocity, the listed generators in order, then NRPN values. As preset generators are listed
// before instrument ones, the instrument's amount replaces the preset's; they are not summed.
void CompleteZone(Search& s, int sample) {
  AweZoneParams& z = s.out[s.found];
  z = AweZoneParams{};
  for (auto [word, value] : {std::pair{8, 255}, {16, 28}, {17, 64}, {21, 0x8000}, {23, 0x8000}, {25, 0x8000},
                             {33, 0x8000}, {22, 128}, {26, 125}, {27, 127}, {28, 127}, {30, 127}, {34, 125},
                             {38, 127}, {43, 0x7F00}, {44, 0x7F00}, {48, 110}, {58, 60}})
    z.g[word] = value;
  z.g[46] = s.note;
  z.g[47] = s.velocity;
  // Generators 46 and 47 in the list replace the played note and velocity here, which gives a zone
  // a fixed key or a fixed velocity.
  for (int i = 0; i < s.listed; ++i)
    if (s.list[i].generator < kAweZoneWords) z.g[s.list[i].generator] = s.list[i].amount;
  const AweSample& a = s.bank->samples[sample];
  z.start = a.start + z.g[0];
  z.end = a.end + z.g[1];
  z.loopStart = a.loopStart + z.g[2];
  z.loopEnd = a.loopEnd + z.g[3];
  if (NrpnInstalled) ApplyNrpn(z, s.channel);
  s.done = ++s.found == kMaxZones;
}

// Walks zones [first, last) of one level; each zone's generators through
// visit, which names a zone as played by returning true.
template <typename Visit>
void WalkZones(Search& s, std::span<const uint16_t> zones, std::span<const AweGenerator> gens, int first, int last,
               Visit visit) {
  for (int z = first; z < last && !s.done; ++z) {
    // A zone that leads to an instrument or sample drops its generators again at the end. One that
    // doesn't leaves them listed, so they act as defaults for the zones after it on the same
    // level.
    int mark = s.listed;
    bool played = false;
    for (int i = zones[z]; i < zones[z + 1] && !s.done; ++i) {
      const AweGenerator& g = gens[i];
      if (g.number == 43) {
        // A key outside the range abandons the zone at once, without visiting the generator that
        // would play it.
        if (!InRange(s.key, g.amount)) break;
      } else if (!visit(g)) {
        // Later range tests, including those inside the instrument, use the replaced key rather
        // than the note that was played.
        if (g.number == 46) s.key = g.amount;
        List(s, g);
      } else {
        played = true;
      }
    }
    if (played) s.listed = std::min(s.listed, mark);
  }
}

void WalkInstrument(Search& s, int instrument) {
  const AweBank& b = *s.bank;
  // The next instrument's first zone ends this one's, so the table needs an entry after the last
  // playable instrument.
  WalkZones(s, b.instrumentZones, b.instrumentGenerators, b.instruments[instrument], b.instruments[instrument + 1],
            [&](const AweGenerator& g) {
              if (g.number != 53) return false;
              CompleteZone(s, uint16_t(g.amount));
              return true;
            });
}

// Works out the register values from the zone and the channel, saves in the voice what later
// controller changes and the release need, then programs the chip. The zone record is changed on
// the way and can't be used for a second voice.
void StartVoice(AweZoneParams& z, int v, uint8_t note, int channel) {
  const AweChannel& c = AweChannels[channel];
  int32_t* g = z.g;
  WriteAweWord(0xE000, At(kAweIp, v));
  if (channel == kDrums) {
    if (g[26] == 127) g[25] = 0xB7FF;
    if (g[34] == 127) g[33] = 0xB7FF;
  } else if (g[34] < 125) {
    // Softer notes get a lower cutoff, with velocities below 70 counted as 70: cutoff 255 at
    // velocity 64 becomes (255 * 70 + 64) / 127 = 141. The default 125 in generator 34 fails the
    // test, so a zone that doesn't set it keeps its cutoff.
    g[8] = (g[8] * std::max(g[47], 70) + 64) / 127;
  }
  // Distance in cents between the key with its tuning and the sample's own pitch. With generator
  // 46 at 72, 58 at 60, 55 at 6000 and no tuning this is 7200 - 6000 = 1200, one octave up.
  int32_t cents = 100 * (g[46] + g[51]) + g[52] - (100 * g[58] - 6000 + g[55]);
  if (g[56] == 1) cents /= 2;
  int32_t decay = uint16_t(g[36]);
  if (channel != kDrums) {
    // Hold and decay shrink for keys above 60 and grow below it, by the amounts in generators 39
    // and 40 per key. Both are kept from going negative.
    g[35] = std::max(0, g[35] - g[39] * (g[46] - 60));
    decay = std::clamp(decay - g[40] * (g[46] - 60), 0, 0xFFFF);
  }
  // Departs: the hold is held to the register's 0..127, as a hold from the file outside it wrapped into another length.
  g[35] = std::clamp(127 - g[35] / 92, 0, 127);
  g[36] = AweDecayValue(uint32_t(decay));
  uint32_t start = z.start - 46, loopStart, loopEnd, releaseEnd = 0;
  // A looped sample keeps its loop, and only a tail of at least 20 words behind it is worth
  // playing on release. An unlooped one circles in four words just past its end, so it falls
  // silent without stopping; IsAweSamplePlaying recognises that loop by its length of 4.
  if (g[54] & 1) {
    loopStart = z.loopStart;
    loopEnd = z.loopEnd + 1;
    if (z.end - z.loopEnd >= 20) releaseEnd = z.end + 4;
  } else {
    loopStart = z.end + 4;
    loopEnd = z.end + 8;
  }
  AweVoice& voice = AweVoices[v];
  voice.basePitch = CentsToAwePitch(cents - g[4]);
  voice.velocity = Byte(g[47]);
  voice.volume = Byte(g[48]);
  voice.modRelease = Byte(g[30]);
  voice.volRelease = Byte(g[38]);
  voice.lfoDepth = int8_t(g[5]);
  voice.bank = Byte(c.bank);
  voice.program = c.program;
  voice.releaseEnd = releaseEnd;
  int steps = kVelocitySteps[g[47] & 0x7F] + kVolumeSteps[c.volume] + ((3 * (127 - g[48])) >> 3);
  // The register runs opposite to MIDI pan. With the zone at 64, channel pan 64 gives 255 - 128 =
  // 127, pan 0 gives 255 and pan 127 gives 1.
  int pan = 255 - 2 * (g[17] + c.pan - 64);
  pan = pan >= 254 ? 255 : std::clamp(pan, 0, 255);
  // The volume envelope is switched off here and gets its real decay and sustain in the last
  // register write, once pitch, filter, effects and addresses stand. Moving that last write up
  // would let the voice sound half programmed.
  WriteAweWord(0x0080, At(kAweDcysusv, v));
  WriteAweDword(0x0000FFFF, At(kAweVtft, v));
  WriteAweWord(uint16_t(g[33]), At(kAweEnvvol, v));
  WriteAweWord(uint16_t(Byte(g[35]) << 8 | Byte(g[34])), At(kAweAtkhldv, v));
  WriteAweWord(uint16_t(g[25]), At(kAweEnvval, v));
  WriteAweWord(uint16_t(Byte(g[27]) << 8 | Byte(g[26])), At(kAweAtkhld, v));
  WriteAweWord(uint16_t(Byte(g[29]) << 8 | Byte(g[28])), At(kAweDcysus, v));
  SetPitch(v, voice.basePitch + c.bendOffset);
  WriteAweWord(uint16_t(Byte(g[8]) << 8 | Attenuation(c, steps)), At(kAweIfatn, v));
  WriteAweWord(uint16_t(g[21]), At(kAweLfo1val, v));
  WriteAweWord(uint16_t(g[23]), At(kAweLfo2val, v));
  WriteAweWord(uint16_t(Byte(g[7]) << 8 | Byte(g[11])), At(kAwePefe, v));
  int32_t depth = std::min(g[5] + c.wheelDepth + c.pressureDepth, 127);
  WriteAweWord(uint16_t(Byte(depth) << 8 | Byte(g[10])), At(kAweFmmod, v));
  WriteAweWord(uint16_t(Byte(g[13]) << 8 | Byte(g[22])), At(kAweTremfrq, v));
  WriteAweWord(uint16_t(Byte(g[6]) << 8 | Byte(g[24])), At(kAweFm2frq2, v));
  // Only bits 8-15, the reverb send, are replaced; the chip's other bits in this register are
  // kept.
  uint32_t ptrx = ReadAweDword(At(kAwePtrx, v)) & 0xFFFF00FF;
  WriteAweDword(ptrx | uint32_t(std::clamp(c.reverb + g[16], 0, 255)) << 8, At(kAwePtrx, v));
  WriteAweDword(uint32_t(pan) << 24 | (loopStart & 0xFFFFFF), At(kAwePsst, v));
  WriteAweDword(uint32_t(std::clamp(c.chorus + g[15], 0, 255)) << 24 | (loopEnd & 0xFFFFFF), At(kAweCsl, v));
  WriteAweDword(uint32_t(g[9] & 0xF) << 28 | (start & 0xFFFFFF), At(kAweCcca, v));
  WriteAweWord(uint16_t(Byte(g[37]) << 8 | Byte(g[36])), At(kAweDcysusv, v));
  // Only now do the channel's controllers and note off find the voice, as the owner takes its
  // channel and note form after the registers are complete.
  voice.owner = uint16_t(channel << 8 | note);
}

// Returns 1 when no zone covers the note. All voices are allocated before the first is started, so
// the zones of one note begin close together.
uint16_t StartNote(uint8_t velocity, uint8_t note, int channel) {
  const AweChannel& c = AweChannels[channel];
  AweZoneParams zones[kMaxZones];
  int n = FindAweZones(c.slot, channel, c.presetIndex, note, velocity, zones);
  if (n == 0) return 1;
  int voices[kMaxZones];
  for (int i = 0; i < n; ++i) {
    voices[i] = AllocAweVoice(note, channel);
    // AllocAweVoice leaves the owner as channel and note, which its next call could steal again.
    // It passes over owners of 1000h and above other than kAweFree, so the mark has to be set
    // before the next zone asks for a voice.
    AweVoices[voices[i]].owner = kAweStarting;
  }
  for (int i = 0; i < n; ++i) StartVoice(zones[i], voices[i], note, channel);
  return 0;
}

// Presets of a bank over the loaded slots, without the end entries.
template <typename Visit>
void EachPreset(Visit visit) {
  // The last entry of each preset table just closes the zone range of the one before it, hence i +
  // 1.
  for (int s = 0; s < kAweSlots; ++s)
    if (const AweBank* b = AweSlots[s])
      for (size_t i = 0; i + 1 < b->presets.size(); ++i) visit(s, int(i), b->presets[i]);
}

// The first match wins, so a preset in a lower slot hides the same bank and program in a higher
// one. On failure the channel's slot and index are untouched.
bool SelectPreset(AweChannel& c, uint16_t bank) {
  bool found = false;
  EachPreset([&](int slot, int index, const AwePreset& p) {
    if (found || p.bank != bank || p.preset != c.program) return;
    c.slot = uint16_t(slot);
    c.presetIndex = uint16_t(index);
    found = true;
  });
  return found;
}

// Takes the highest kit number not above the program: with kits 0, 8 and 25, program 30 plays 25.
// Equal numbers replace each other, so here the higher slot wins, the reverse of SelectPreset.
bool SelectDrumKit(AweChannel& c) {
  int best = -1;
  EachPreset([&](int slot, int index, const AwePreset& p) {
    if (p.bank != 128 || p.preset > c.program || p.preset < best) return;
    best = p.preset;
    c.slot = uint16_t(slot);
    c.presetIndex = uint16_t(index);
  });
  return best >= 0;
}

uint16_t SelectNrpn(int channel) {
  AweChannel& c = AweChannels[channel];
  int msb = c.nrpn >> 8, lsb = c.nrpn & 0xFF;
  // A high byte of 0 clears all 30 parameters. Both selecting controllers come through here, so a
  // low byte that arrives while the high byte is still 0 clears them as well.
  if (msb == 0) {
    std::fill(std::begin(c.nrpnValue), std::end(c.nrpnValue), 8192);
    std::fill(std::begin(c.nrpnSet), std::end(c.nrpnSet), false);
    return 0;
  }
  if (msb != 127 || lsb >= 30) return 1;
  // Loads the stored value, so that a data entry of just one half changes those seven bits and
  // keeps the others.
  c.data = c.nrpnSet[lsb] ? c.nrpnValue[lsb] : 8192;
  return 0;
}

uint16_t NrpnMsb(uint8_t value, int channel) {
  AweChannel& c = AweChannels[channel];
  c.mode = kAweNrpnMode;
  c.nrpn = uint16_t(value << 8 | (c.nrpn & 0xFF));
  return SelectNrpn(channel);
}

uint16_t NrpnLsb(uint8_t value, int channel) {
  AweChannel& c = AweChannels[channel];
  c.mode = kAweNrpnMode;
  c.nrpn = uint16_t((c.nrpn & 0x7F00) | value);
  return SelectNrpn(channel);
}

// Stores the value for later notes, then applies it to the channel's sounding voices if the entry
// is real-time. The result 1 for other entries doesn't mean the value was lost: it is already
// stored and ApplyNrpn uses it from the next note on.
uint16_t CommitNrpn(int channel) {
  AweChannel& c = AweChannels[channel];
  int lsb = c.nrpn & 0xFF;
  if (c.nrpn >> 8 != 127 || lsb >= 30) return 1;
  c.nrpnSet[lsb] = true;
  c.nrpnValue[lsb] = c.data;
  const NrpnEntry& e = kNrpn[lsb];
  if (!e.realTime) return 1;
  int32_t l = c.data - 8192;
  for (int v = 0; v < AweVoiceCount; ++v) {
    if (!OfChannel(AweVoices[v], channel)) continue;
    if (e.generator == 4)
      SetPitch(v, AweVoices[v].basePitch + l * 4096 / 1200);
    else if (e.generator == 5)
      SetByte(kAweFmmod, v, true, std::min(ConvertAweParameter(4, l, 5) + c.wheelDepth + c.pressureDepth, 127));
    else
      SetByte(e.reg, v, e.high, ConvertAweParameter(4, l, e.generator));
  }
  return 0;
}

uint16_t DataEntry(AweChannel& c, int channel, uint8_t value, bool msb) {
  // RPN 0 sets the bend range in semitones, from the high data byte alone. Sounding notes change
  // with the next AwePitchBend, which is where the range is used.
  if (msb && c.mode == kAweRpnMode && c.rpn == 0) {
    c.bendRange = value;
    return 0;
  }
  if (c.mode != kAweNrpnMode || !NrpnInstalled) return 1;
  // Each half is committed as it arrives, so a high and low pair writes the voices twice. A high
  // byte of 64 with low 0 is the centre, 8192.
  c.data = msb ? uint16_t((c.data & 0x7F) | value << 7) : uint16_t((c.data & 0x3F80) | value);
  return CommitNrpn(channel);
}

// Each value is reset before the call that carries it to the voices. Volume, pan, effect sends,
// bank and program are kept.
void ResetControllers(AweChannel& c, int channel) {
  c.mode = c.rpn = c.nrpn = 0;
  c.wheelDepth = 0;
  c.sustain = 0;
  ReleaseHeld(channel);
  c.expression = 127;
  ApplyVolume(channel);
  AwePitchBend(64, 0, channel);
  c.pressureDepth = 0;
  SetModulation(channel);
  if (NrpnInstalled) NrpnMsb(0, channel);
}

}  // namespace

uint16_t CentsToAwePitch(int32_t cents) {
  // Rounds down for negative cents too, so the rest is 0-1199. E000h is the unshifted pitch: -100
  // gives octave -1 and rest 1100, so E000h - 4096 + 3754 = DEAAh. More than one octave up is
  // folded back into the first, so 2400 gives F000h like 1200.
  int32_t octaves = cents >= 0 ? cents / 1200 : -((-cents + 1199) / 1200);
  int32_t rest = cents - 1200 * octaves;
  return Clamp16(0xE000 + 4096 * std::min(octaves, 1) + rest * 4096 / 1200);
}

// Searches the even voices first, then the odd ones. A voice that has run past its end marker or
// scores 0 is taken at once; otherwise the lowest score wins, the later voice on a tie. If nothing
// qualifies the last voice is taken, so the result is a usable index in each case.
int AllocAweVoice(uint8_t note, int channel) {
  int chosen = -1;
  uint32_t best = UINT32_MAX;
  for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
    for (int v = pass; v < AweVoiceCount; v += 2) {
      const AweVoice& voice = AweVoices[v];
      if (voice.owner != kAweFree && voice.owner >= 0x1000) continue;
      if (voice.endMarker && (ReadAweDword(At(kAweCcca, v)) & 0xFFFFFF) >= voice.endMarker) {
        chosen = v;
        break;
      }
      // The score starts from the high word of kAweVtft. A voice in use adds 200h, one held by the
      // pedal 300h more, and one not yet in its release phase 1000h, so fading voices tend to go
      // first.
      uint32_t score = ReadAweDword(At(kAweVtft, v)) >> 16;
      if (voice.owner != kAweFree) score += 0x200;
      if ((voice.owner & 0xFF) == 0xFF && voice.owner != kAweFree) score += 0x300;
      if (!(ReadAweWord(At(kAweDcysusv, v)) & 0x8000)) score += 0x1000;
      if (score == 0) {
        chosen = v;
        break;
      }
      if (score <= best) {
        best = score;
        // Candidates are stored as -2 - v to tell them from a final choice (0 and up) and from
        // none (-1): voice 5 becomes -7 and is turned back below.
        chosen = -2 - v;
      }
    }
  }
  int v = chosen >= 0 ? chosen : chosen < -1 ? -2 - chosen : AweVoiceCount - 1;
  AweVoices[v].owner = uint16_t(note | channel << 8);
  AweVoices[v].endMarker = 0;
  // Puts the old sound into release with the largest rate value, so it is cut short before
  // StartVoice reprograms the voice.
  WriteAweWord(0x807F, At(kAweDcysusv, v));
  return v;
}

// With a tail behind its loop the voice leaves the loop and ends in the
// silent words after the sample.
void ReleaseAweVoice(int v) {
  AweVoice& voice = AweVoices[v];
  // While the registers change the voice belongs to no channel, so note off and the controller
  // functions pass over it; it becomes free at the very end.
  voice.owner = kAweReserved;
  WriteAweWord(uint16_t(0x8000 | voice.modRelease), At(kAweDcysus, v));
  WriteAweWord(uint16_t(0x8000 | voice.volRelease), At(kAweDcysusv, v));
  voice.endMarker = 0;
  if (voice.releaseEnd) {
    // The loop end is moved before the loop start, so the start doesn't lie behind the end in
    // between. The masks keep the chorus send and the pan in the top bytes.
    uint32_t csl = ReadAweDword(At(kAweCsl, v)) & 0xFF000000;
    WriteAweDword(csl | ((voice.releaseEnd + 4) & 0xFFFFFF), At(kAweCsl, v));
    uint32_t psst = ReadAweDword(At(kAwePsst, v)) & 0xFF000000;
    WriteAweDword(psst | (voice.releaseEnd & 0xFFFFFF), At(kAwePsst, v));
    voice.endMarker = voice.releaseEnd;
  }
  voice.owner = kAweFree;
}

int FindAweZones(int slot, int channel, int presetIndex, uint8_t note, uint8_t velocity, AweZoneParams out[4]) {
  const AweBank* b = slot >= 0 && slot < kAweSlots ? AweSlots[slot] : nullptr;
  // The following preset's first zone ends this preset's range, so the closing entry itself can't
  // be played and counts as no zones.
  if (!b || presetIndex < 0 || size_t(presetIndex) + 1 >= b->presets.size()) return 0;
  Search s{b, channel, note, velocity, note, {}, 0, 0, false, out};
  WalkZones(s, b->presetZones, b->presetGenerators, b->presets[presetIndex].firstZone,
            b->presets[presetIndex + 1].firstZone, [&](const AweGenerator& g) {
              if (g.number != 41) return false;
              WalkInstrument(s, uint16_t(g.amount));
              return true;
            });
  return s.found;
}

uint16_t AweNoteOn(uint8_t velocity, uint8_t note, int channel) {
  if (velocity == 0) return AweNoteOff(note, channel);
  return StartNote(velocity, note, channel);
}

uint16_t AweNoteOff(uint8_t note, int channel) {
  bool hold = AweChannels[channel].sustain;
  for (int v = 0; v < AweVoiceCount; ++v) {
    AweVoice& voice = AweVoices[v];
    // Matches each voice the note started, one per zone. A voice already held by the pedal carries
    // FFh instead of its note, so a second note off leaves it alone.
    if (voice.owner >= kAweReserved || (voice.owner & 0xFFF) != (channel << 8 | note)) continue;
    if (hold)
      voice.owner |= 0xFF;
    else
      ReleaseAweVoice(v);
  }
  return 0;
}

uint16_t AweControlChange(uint8_t value, uint8_t controller, int channel) {
  AweChannel& c = AweChannels[channel];
  switch (controller) {
    case 0:
      // The first bank select after a reset takes effect on the bank at once; later ones wait in
      // pendingBank for the next program change.
      if (c.pendingBank == 0xFFFF) c.bank = value;
      c.pendingBank = value;
      return 0;
    case 1:
      // Reduces 0-127 to depths 0-4.
      c.wheelDepth = value / 30;
      SetModulation(channel);
      return 0;
    case 6: return DataEntry(c, channel, value, true);
    case 7:
      c.volume = value;
      ApplyVolume(channel);
      return 0;
    // Pan, like the reverb and chorus sends below, is read by StartVoice only, so sounding notes
    // keep their old setting.
    case 10: c.pan = value; return 0;
    case 11:
      c.expression = value;
      ApplyVolume(channel);
      return 0;
    case 38: return DataEntry(c, channel, value, false);
    case 64:
      c.sustain = value >= 64;
      if (!c.sustain) ReleaseHeld(channel);
      return 0;
    // Scales to 90 percent, so a value of 40 gives 36, the level a channel has after a reset.
    case 91: c.reverb = uint8_t(value * 90 / 100); return 0;
    case 93: c.chorus = uint8_t(value * 90 / 100); return 0;
    case 98: return NrpnInstalled ? NrpnLsb(value, channel) : 1;
    case 99: return NrpnInstalled ? NrpnMsb(value, channel) : 1;
    case 100:
      c.mode = kAweRpnMode;
      c.rpn = uint16_t((c.rpn & 0xFF00) | value);
      return 0;
    case 101:
      c.mode = kAweRpnMode;
      c.rpn = uint16_t((c.rpn & 0x00FF) | value << 8);
      return 0;
    // Controller 120 releases the notes whatever the pedal does, while 123 leaves them held if it
    // is down.
    case 120: EndNotes(channel, false); return 0;
    case 121: ResetControllers(c, channel); return 0;
    case 123: EndNotes(channel, c.sustain); return 0;
    default: return 1;
  }
}

// Looks in the channel's bank, then in bank 0; the drum channel looks for a kit before bank 0. If
// all fail it returns 1 and the channel points at the first preset of slot 0.
uint16_t AweProgramChange(uint8_t program, int channel) {
  AweChannel& c = AweChannels[channel];
  if (c.pendingBank != 0xFFFF) c.bank = c.pendingBank;
  c.slot = 0;
  c.presetIndex = 0;
  c.program = program;
  if (channel == kDrums) {
    if (SelectDrumKit(c) || SelectPreset(c, 0)) return 0;
  } else if (SelectPreset(c, c.bank) || (c.bank != 0 && SelectPreset(c, 0))) {
    return 0;
  }
  c.slot = 0;
  c.presetIndex = 0;
  return 1;
}

uint16_t AweChannelPressure(uint8_t value, int channel) {
  AweChannels[channel].pressureDepth = value / 30;
  SetModulation(channel);
  return 0;
}

uint16_t AwePolyPressure(uint8_t, uint8_t, int) { return 0; }

uint16_t AwePitchBend(uint8_t msb, uint8_t lsb, int channel) {
  AweChannel& c = AweChannels[channel];
  int32_t range = c.bendRange ? c.bendRange : 2;
  // 341 is about 4096 / 12, the register units of a semitone. With range 2, the top position gives
  // 2 * 341 * 8191 / 8192 = 681. The offset is kept for notes that start later and added to the
  // unbent basePitch, so repeated bends don't accumulate.
  c.bendOffset = int16_t(range * 341 * (lsb + 128 * msb - 8192) / 8192);
  for (int v = 0; v < AweVoiceCount; ++v)
    if (OfChannel(AweVoices[v], channel)) SetPitch(v, AweVoices[v].basePitch + c.bendOffset);
  return 0;
}

// Only the upper half of the status counts; the channel comes separately. The second data byte
// isn't read for program change and channel pressure, so one byte is enough there.
uint16_t SendAweMidi(uint8_t status, int channel, const uint8_t* data) {
  channel &= 0x0F;
  uint8_t a = data[0] & 0x7F;
  switch (status & 0xF0) {
    case 0x80: return AweNoteOff(a, channel);
    case 0x90: return AweNoteOn(data[1] & 0x7F, a, channel);
    case 0xA0: return AwePolyPressure(data[1] & 0x7F, a, channel);
    case 0xB0: return AweControlChange(data[1] & 0x7F, a, channel);
    case 0xC0: return AweProgramChange(a, channel);
    case 0xD0: return AweChannelPressure(a, channel);
    case 0xE0: return AwePitchBend(data[1] & 0x7F, a, channel);
    default: return 0;
  }
}

void ResetAweChannels() {
  // Departs: the reset first lays the ROM bank out anew from the machine's ROM (its samples' addresses and keys, envelopes and drum loops), as the bank's contents are left open and the machine lays out its ROM from a font only once the card is plugged.
  TakeAweRom();
  // Must precede the loop, whose program changes search the slots.
  AweSlots[0] = &AweRomBank;
  for (int ch = 0; ch < 16; ++ch) {
    AweChannel& c = AweChannels[ch];
    AweChannel fresh;
    // Bank and effect parameters outlive the reset; the rest returns to the defaults. The fresh
    // pendingBank of FFFFh makes the program change below keep this bank.
    fresh.bank = c.bank;
    std::copy(std::begin(c.nrpnValue), std::end(c.nrpnValue), fresh.nrpnValue);
    std::copy(std::begin(c.nrpnSet), std::end(c.nrpnSet), fresh.nrpnSet);
    c = fresh;
    AweProgramChange(0, ch);
  }
}

void InitAweNrpn() {
  NrpnInstalled = true;
  for (AweChannel& c : AweChannels) {
    // 8192 is the neutral centre; the 0 that the structure starts with would be the lowest value.
    std::fill(std::begin(c.nrpnValue), std::end(c.nrpnValue), 8192);
    std::fill(std::begin(c.nrpnSet), std::end(c.nrpnSet), false);
  }
}

uint16_t MatchAweSysEx(uint32_t length, const uint8_t* data) {
  for (const SysExPattern& p : kSysEx) {
    // A pattern matches once its kEnd is reached within the message, so at least 11 bytes are
    // needed and byte 8 exists; bytes after F7h are ignored. F0 41 10 42 12 40 01 30 04 00 F7
    // calls SetAweReverbMode(4).
    uint32_t i = 0;
    while (i < length && i < 16 && p.bytes[i] != kEnd && (p.bytes[i] == kAny || p.bytes[i] == data[i])) ++i;
    if (i < 16 && p.bytes[i] == kEnd) return p.action(data[8]);
  }
  return 1;
}

uint16_t SetAweChorusMode(uint16_t mode) {
  if (mode > 7) return 1;
  const ChorusMode& m = kChorus[mode];
  WriteAweWord(m.feedback, kAweInit3 + 9);
  WriteAweWord(m.delayOffset, kAweInit3 + 12);
  WriteAweWord(m.lfoDepth, kAweInit4 + 3);
  WriteAweDword(m.delay, kAweHwcf4);
  WriteAweDword(m.lfoFrequency, kAweHwcf5);
  WriteAweDword(0x8000, kAweHwcf6);
  WriteAweDword(0, kAweHwcf7);
  return 0;
}

uint16_t SetAweReverbMode(uint16_t mode) {
  if (mode > 7) return 1;
  for (int i = 0; i < 28; ++i) WriteAweWord(kReverb[mode][i], AweArrayRegister(kReverbRegisters[i]));
  return 0;
}

uint16_t StopAweSample(uint8_t note, uint8_t program, uint8_t bank, int channel) {
  for (int v = 0; v < AweVoiceCount; ++v) {
    const AweVoice& voice = AweVoices[v];
    // Bank and program are those saved when the note started, so a later program change doesn't
    // hide it. The owner must match exactly, which leaves out notes held by the pedal.
    if (voice.owner == (channel << 8 | note) && voice.bank == bank && voice.program == program) ReleaseAweVoice(v);
  }
  return 0;
}

uint16_t IsAweSamplePlaying(uint8_t note, uint8_t program, uint8_t bank, int channel) {
  for (int v = 0; v < AweVoiceCount; ++v) {
    const AweVoice& voice = AweVoices[v];
    if (voice.owner != (channel << 8 | note) || voice.bank != bank || voice.program != program) continue;
    uint32_t loopStart = ReadAweDword(At(kAwePsst, v)) & 0xFFFFFF;
    uint32_t loopEnd = ReadAweDword(At(kAweCsl, v)) & 0xFFFFFF;
    uint32_t address = ReadAweDword(At(kAweCcca, v)) & 0xFFFFFF;
    // Judges by the first matching voice. It counts as ended when it circles in the four-word loop
    // past its sample and its address has got beyond the loop's start; a sample with a loop of
    // another length counts as playing.
    return loopEnd - loopStart == 4 && address > loopStart ? 0 : 1;
  }
  return 0;
}
