// MIDI on the AWE32 against the fake chip and small banks built here: the
// registers of a note, note off with and without the pedal, volume, program
// and bank selection with their fallbacks, pitch bend, the release into a
// sample's tail, the zone limit, voice stealing, NRPN and GS effect types.
#include <algorithm>
#include <array>
#include <memory>

#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/emu8000.h"
#include "audio/cards/awe32/soundfont.h"
#include "audiotest.h"
#include "awe32_fake.h"
#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/music/midi.h"
#include "musictest.h"

namespace {

using Zone = std::vector<AweGenerator>;

// A bank of presets with one zone each, each on an instrument of its own.
struct TestBank {
  // Each index table says where an entry's run begins in the next table, and the run ends where
  // the following entry's begins: presets into presetZones, those into presetGenerators, and
  // likewise from instruments down to instrumentGenerators.
  std::vector<AwePreset> presets;
  std::vector<uint16_t> presetZones, instruments, instrumentZones;
  std::vector<AweGenerator> presetGenerators, instrumentGenerators;
  std::vector<AweSample> samples;
  AweBank bank;

  void Add(uint8_t program, uint8_t bankNumber, const std::vector<Zone>& zones) {
    presets.push_back({program, bankNumber, uint16_t(presetZones.size())});
    presetZones.push_back(uint16_t(presetGenerators.size()));
    // Generator 41 links the preset's only zone to the instrument that is pushed next, so its
    // index is the table's size before that push.
    presetGenerators.push_back({41, int16_t(instruments.size())});
    instruments.push_back(uint16_t(instrumentZones.size()));
    for (const Zone& z : zones) {
      instrumentZones.push_back(uint16_t(instrumentGenerators.size()));
      instrumentGenerators.insert(instrumentGenerators.end(), z.begin(), z.end());
    }
  }
  // Closes each index table with an end entry, so that the last real run has an end too, and puts
  // the bank in the slot. Fill the samples and make every Add first: a later Add would land behind
  // the end entry. One preset with one zone of three generators leaves instrumentZones as {0, 3}.
  void Put(int slot) {
    presets.push_back({0, 0xFF, uint16_t(presetZones.size())});
    presetZones.push_back(uint16_t(presetGenerators.size()));
    instruments.push_back(uint16_t(instrumentZones.size()));
    instrumentZones.push_back(uint16_t(instrumentGenerators.size()));
    bank = {presets, presetZones, presetGenerators, instruments, instrumentZones, instrumentGenerators, samples};
    AweSlots[slot] = &bank;
  }
};

// Sample 0 loops with a short tail, sample 1 with a long one.
constexpr AweSample kShortTail{0x300000, 0x300100, 0x300010, 0x3000F0};
// 20h words follow the loop here, against 10h in kShortTail; the release test relies on the driver
// treating the two differently.
constexpr AweSample kLongTail{0x301000, 0x301100, 0x301010, 0x3010E0};
// Generator 55 holds the root pitch in cents, so key 60 plays at E000h; 54 set to 1 loops the
// sample, and 53 is its index in the bank.
const Zone kLooped = {{55, 6000}, {54, 1}, {53, 0}};

class Awe32Midi : public Awe32 {
 protected:
  void SetUp() override {
    Awe32::SetUp();
    bank.samples = {kShortTail, kLongTail};
  }
  // The chip channel that plays a note of a MIDI channel, -1 for none.
  static int VoiceOf(int channel, uint8_t note) {
    // The owner word is channel << 8 | note. Its top four bits are masked off for the match, so
    // the second test is what keeps out the codes from kAweReserved up.
    for (int v = 0; v < AweVoiceCount; ++v)
      if ((AweVoices[v].owner & 0xFFF) == (channel << 8 | note) && AweVoices[v].owner < kAweReserved) return v;
    return -1;
  }
  // A voice's registers lie at the base code plus its number, because the pointer's low five bits
  // end up as the low bits of the code.
  uint16_t Word(AweRegister r, int v) const { return fake->Word(uint16_t(r + v)); }
  uint32_t Dword(AweRegister r, int v) const { return fake->Dword(uint16_t(r + v)); }
  // Gives the lowest-numbered voice on that note, so a test with several zones or a repeated key
  // must look through AweVoices itself.
  int Play(uint8_t note, uint8_t velocity = 127, int channel = 0) {
    EXPECT_EQ(AweNoteOn(velocity, note, channel), 0);
    return VoiceOf(channel, note);
  }
  TestBank bank;
};

// The pitch register counts 1000h to the octave around E000h, the sample's own rate: key 66 is
// half an octave up, hence E800h. The low byte of kAweIfatn is attenuation, so a larger number is
// quieter.
TEST_F(Awe32Midi, NoteWritesPitchLoudnessPanAndAddresses) {
  bank.Add(10, 0, {kLooped});
  bank.Put(1);
  ASSERT_EQ(AweProgramChange(10, 0), 0);
  int v = Play(60);
  ASSERT_GE(v, 0);
  EXPECT_EQ(Word(kAweIp, v), 0xE000);
  EXPECT_EQ(Word(kAweIfatn, v), 0xFF1A) << "velocity 127, volume 100, expression 127";
  EXPECT_EQ(Word(kAweAtkhldv, v), 0x7F7D);
  EXPECT_EQ(Word(kAweDcysusv, v), 0x007F);
  // The reverb send sits in bits 8 to 15: 36 + 28 = 64 = 40h.
  EXPECT_EQ(Dword(kAwePtrx, v) & 0xFF00, 0x4000u) << "reverb 36 + 28";
  EXPECT_EQ(Dword(kAwePsst, v), 0x7F000000u | kShortTail.loopStart);
  EXPECT_EQ(Dword(kAweCsl, v), kShortTail.loopEnd + 1);
  EXPECT_EQ(Dword(kAweCcca, v), kShortTail.start - 46);
  EXPECT_EQ(Word(kAweIp, Play(72)), 0xF000);
  EXPECT_EQ(Word(kAweIp, Play(84)), 0xF000) << "at most one octave up";
  EXPECT_EQ(Word(kAweIp, Play(66)), 0xE800);
  EXPECT_EQ(Word(kAweIp, Play(48)), 0xD000);
  // The arguments are value, controller, channel. Pan 0 is hard left, which the chip's pan byte
  // shows as 255, with 7Fh for the middle.
  AweControlChange(0, 10, 0);
  AweControlChange(64, 11, 0);
  int left = Play(61, 1);
  EXPECT_EQ(Dword(kAwePsst, left) >> 24, 255u);
  EXPECT_EQ(Word(kAweIfatn, left) & 0xFF, 0xAA) << "velocity 1 at expression 64";
}

// The channel reset puts the ROM's General MIDI set back into slot 0: each
// program plays the ROM sample of the key's range at the key's pitch from
// that sample's root, looped; each drum note its own sample into the
// silence behind it.
TEST_F(Awe32Midi, TheRomsSetPlaysEveryProgramAndDrumFromItsSample) {
  ResetAweChannels();
  struct Case {
    int channel;
    uint8_t program, note;
    int sample;
    uint16_t pitch;
  };
  // Drum samples follow the program samples, so adding a key to this offset gives the sample's
  // index directly.
  const int drums = host::kAweRomProgramSamples - host::kAweRomFirstDrum;
  auto zone = [](int program, int z) { return program * host::kAweRomZones + z; };
  // At its root key a ROM sample plays at D000h, an octave below E000h. Key 67 in a zone with root
  // 72 is 500 cents lower: -500 * 4096 / 1200 = -1706.7, rounded down to -1707, which gives C955h.
  const Case cases[] = {{0, 0, 60, zone(0, 2), 0xD000},     {1, 33, 36, zone(33, 0), 0xD000},
                        {2, 48, 72, zone(48, 3), 0xD000},   {3, 127, 67, zone(127, 3), 0xC955},
                        {4, 43, 65, zone(43, 2), 0xD6AA},   {5, 43, 66, zone(43, 3), 0xC800},
                        {6, 43, 20, zone(43, 0), 0xBAAA},   {7, 43, 108, zone(43, 4), 0xF000},
                        {9, 0, 36, drums + 36, 0xD000},     {9, 25, 42, drums + 42, 0xD000},
                        {9, 0, 87, drums + 87, 0xD000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    ASSERT_EQ(AweProgramChange(c.program, c.channel), 0);
    const int v = Play(c.note, 100, c.channel);
    ASSERT_GE(v, 0);
    // The key ranges do not overlap: one voice a note.
    EXPECT_EQ(std::count_if(AweVoices, AweVoices + AweVoiceCount,
                            [&](const AweVoice& voice) { return voice.owner == (c.channel << 8 | c.note); }),
              1);
    const host::AweRomSample s = host::awe_rom_sample(c.sample);
    // A drum loops where the ROM gives it a loop after its head.
    const bool looped = c.channel != 9 || s.loop_start > s.start;
    EXPECT_EQ(Word(kAweIp, v), c.pitch);
    EXPECT_EQ(Dword(kAweCcca, v) & 0xFFFFFF, s.start - 46);
    // A sample without a loop still gets one, over the silent words from end + 4 to end + 8, where
    // the voice idles once the sample is over. The mask drops the pan byte above the 24-bit
    // address.
    EXPECT_EQ(Dword(kAwePsst, v) & 0xFFFFFF, looped ? s.loop_start : s.end + 4);
    EXPECT_EQ(Dword(kAweCsl, v) & 0xFFFFFF, looped ? s.loop_end + 1 : s.end + 8);
    AweNoteOff(c.note, c.channel);
  }
}

struct PitchCase {
  int32_t cents;
  uint16_t pitch;
};

// The result is E000h + cents * 4096 / 1200, rounded down and held between 0 and F000h. One cent
// down is -3.4, which becomes -4 and so DFFCh; cutting the fraction off would give DFFDh.
TEST(Awe32Pitch, CentsBecomePitchWithinTheRegister) {
  const PitchCase cases[] = {{0, 0xE000},     {1200, 0xF000}, {2400, 0xF000}, {600, 0xE800},
                             {-1200, 0xD000}, {-1, 0xDFFC},   {-100000, 0}};
  for (const PitchCase& c : cases) EXPECT_EQ(CentsToAwePitch(c.cents), c.pitch) << c.cents;
}

TEST_F(Awe32Midi, NoteOffReleasesUnlessThePedalHoldsIt) {
  bank.Add(10, 0, {kLooped});
  bank.Put(1);
  AweProgramChange(10, 0);
  int v = Play(60);
  // A note on with velocity 0 has to act as a note off, as MIDI defines it.
  const uint8_t off[2] = {60, 0};
  SendAweMidi(0x90, 0, off);
  EXPECT_EQ(AweVoices[v].owner, kAweFree);
  // Bit 15 of kAweDcysusv starts the release; the low bits keep the sustain setup the note was
  // started with.
  EXPECT_EQ(Word(kAweDcysusv, v), 0x807F);

  v = Play(62);
  AweControlChange(127, 64, 0);
  AweNoteOff(62, 0);
  // A note off under the pedal swaps the note byte for FFh and leaves the channel in place. The
  // voice sounds on, VoiceOf no longer finds it by key, and lifting the pedal can still tell whose
  // it is.
  EXPECT_EQ(AweVoices[v].owner, 0x00FF);
  EXPECT_EQ(Word(kAweDcysusv, v) & 0x8000, 0);
  AweControlChange(0, 64, 0);
  EXPECT_EQ(AweVoices[v].owner, kAweFree);
  EXPECT_EQ(Word(kAweDcysusv, v), 0x807F);
}

// The cut lies between volume 10, which forces the attenuation byte to its maximum of 255, and 11,
// which makes the note that is still sounding audible again without a new note on.
TEST_F(Awe32Midi, QuietChannelVolumeSilencesNewAndSoundingNotes) {
  bank.Add(10, 0, {kLooped});
  bank.Put(1);
  AweProgramChange(10, 0);
  int sounding = Play(60);
  AweControlChange(10, 7, 0);
  EXPECT_EQ(Word(kAweIfatn, sounding), 0xFFFF);
  EXPECT_EQ(Word(kAweIfatn, Play(64)) & 0xFF, 255);
  AweControlChange(11, 7, 0);
  EXPECT_LT(Word(kAweIfatn, sounding) & 0xFF, 255);
}

// A drum channel without the exact kit takes the nearest lower one across the slots: 26 finds kit
// 25 in slot 2, and 7 finds kit 0 in slot 1. A melodic program missing from its selected bank
// falls back to bank 0, as 40 does from bank 5. Program 41 exists nowhere, so the call returns 1.
TEST_F(Awe32Midi, ProgramsFallBackToTheDrumKitBelowAndToBankZero) {
  for (uint8_t p : {0, 8, 16}) bank.Add(p, 128, {kLooped});
  bank.Add(40, 0, {kLooped});
  bank.Put(1);
  TestBank later;
  later.samples = bank.samples;
  later.Add(25, 128, {kLooped});
  later.Add(40, 3, {kLooped});
  later.Put(2);
  struct Case {
    int channel, bankSelect;
    uint8_t program;
    uint16_t result, slot, preset;
  };
  const Case cases[] = {
      {9, -1, 26, 0, 2, 0}, {9, -1, 7, 0, 1, 0},  {9, -1, 16, 0, 1, 2}, {0, 3, 40, 0, 2, 1},
      {1, 5, 40, 0, 1, 3},  {2, -1, 41, 1, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.bankSelect >= 0) AweControlChange(uint8_t(c.bankSelect), 0, c.channel);
    EXPECT_EQ(AweProgramChange(c.program, c.channel), c.result) << int(c.program);
    EXPECT_EQ(AweChannels[c.channel].slot, c.slot) << int(c.program);
    EXPECT_EQ(AweChannels[c.channel].presetIndex, c.preset) << int(c.program);
  }
}

TEST_F(Awe32Midi, PitchBendFollowsItsRange) {
  bank.Add(10, 0, {kLooped});
  bank.Put(1);
  AweProgramChange(10, 0);
  int v = Play(60);
  struct Case {
    int range;
    uint8_t msb, lsb;
    uint16_t pitch;
  };
  // The figures fit 341 pitch units per semitone. Full bend up is 16383 - 8192 = 8191, so range 2
  // gives 8191 * 2 * 341 / 8192 = 681 and range 12 gives 4091; full bend down is the whole -8192,
  // hence 682. A range of 0 bends as 2 does.
  const Case cases[] = {{0, 127, 127, 0xE000 + 681}, {2, 127, 127, 0xE000 + 681}, {2, 0, 0, 0xE000 - 682},
                        {12, 64, 0, 0xE000},           {12, 127, 127, 0xE000 + 4091}};
  for (const Case& c : cases) {
    // Controllers 101 and 100 at zero select the bend range, which the data entry on controller 6
    // then sets. The bend is sent afterwards so that it is worked out with the new range.
    AweControlChange(0, 101, 0);
    AweControlChange(0, 100, 0);
    ASSERT_EQ(AweControlChange(uint8_t(c.range), 6, 0), 0);
    AwePitchBend(c.msb, c.lsb, 0);
    EXPECT_EQ(Word(kAweIp, v), c.pitch) << c.range << " " << int(c.msb);
  }
  // The bend is added after the limit of one octave up, so the register can pass F000h; F000h +
  // 4091 still fits in 16 bits.
  EXPECT_EQ(Word(kAweIp, Play(72)), 0xF000 + 4091) << "new notes start bent";
}

// With the long tail, the release moves the loop to the silent words behind the sample, so the
// voice plays out of its old loop, through the tail and into silence. endMarker keeps that address
// for the allocator; 0 means the voice stayed in its loop.
TEST_F(Awe32Midi, ReleaseLeavesTheLoopOnlyWithALongTail) {
  bank.Add(10, 0, {kLooped});
  bank.Add(11, 0, {{{55, 6000}, {54, 1}, {53, 1}}});
  bank.Put(1);
  AweProgramChange(10, 0);
  AweProgramChange(11, 1);
  int shortTail = Play(60, 127, 0), longTail = Play(60, 127, 1);
  AweNoteOff(60, 0);
  AweNoteOff(60, 1);
  EXPECT_EQ(Dword(kAwePsst, shortTail) & 0xFFFFFF, kShortTail.loopStart);
  EXPECT_EQ(AweVoices[shortTail].endMarker, 0u);
  EXPECT_EQ(Dword(kAwePsst, longTail), 0x7F000000u | (kLongTail.end + 4));
  EXPECT_EQ(Dword(kAweCsl, longTail) & 0xFFFFFF, kLongTail.end + 8);
  EXPECT_EQ(AweVoices[longTail].endMarker, kLongTail.end + 4);
  // Once its address reaches the silent words, the voice is taken first.
  for (int v = 0; v < 30; ++v) fake->Set(uint16_t(kAweVtft + v), 0x00100000);
  // All voices have the same level by now, so the address alone can make the allocator prefer this
  // one.
  fake->Set(uint16_t(kAweCcca + longTail), kLongTail.end + 4);
  EXPECT_EQ(AllocAweVoice(70, 2), longTail);
}

// Five identical zones match the key, but the lookup stops at the four entries that the caller's
// array holds.
TEST_F(Awe32Midi, AtMostFourZonesSound) {
  std::vector<Zone> zones(5, kLooped);
  bank.Add(10, 0, zones);
  bank.Put(1);
  AweProgramChange(10, 0);
  AweZoneParams z[4];
  EXPECT_EQ(FindAweZones(1, 0, 0, 60, 100, z), 4);
  ASSERT_EQ(AweNoteOn(100, 60, 0), 0);
  int sounding = 0;
  for (const AweVoice& v : AweVoices) sounding += v.owner == 60;
  EXPECT_EQ(sounding, 4);
}

// Generator 43 packs a key range with the highest key in the high byte: 3C00h covers 0 to 60 and
// 7F3Dh covers 61 to 127. Keys 60 and 61 therefore test both sides of the border.
TEST_F(Awe32Midi, KeyRangesAndListedGeneratorsShapeTheZones) {
  // The first zone has no sample: its pan reaches the zones after it.
  bank.Add(0, 0, {{{17, 10}}, {{43, 0x3C00}, {55, 6000}, {53, 0}}, {{43, 0x7F3D}, {55, 7200}, {53, 1}}});
  bank.Put(1);
  AweZoneParams z[4];
  ASSERT_EQ(FindAweZones(1, 0, 0, 60, 100, z), 1);
  EXPECT_EQ(z[0].g[17], 10);
  EXPECT_EQ(z[0].start, kShortTail.start);
  ASSERT_EQ(FindAweZones(1, 0, 0, 61, 100, z), 1);
  EXPECT_EQ(z[0].g[55], 7200);
  EXPECT_EQ(z[0].g[17], 10);
  // Preset 1 is the end entry that Put added.
  EXPECT_EQ(FindAweZones(1, 0, 1, 61, 100, z), 0) << "the end entry is no preset";
}

// The level is the high word of kAweVtft. Among free voices at equal level a single quieter one
// wins; when nothing sets the busy voices apart, or all are reserved, the last is taken, so the
// call still yields a voice.
TEST_F(Awe32Midi, AllocationStealsTheQuietestEvenFirst) {
  auto fill = [](uint32_t value) {
    std::array<uint32_t, 30> a;
    a.fill(value);
    return a;
  };
  struct Case {
    const char* name;
    std::array<uint32_t, 30> level;
    std::array<uint16_t, 30> owner;
    int chosen;
  };
  std::array<uint16_t, 30> busy;
  busy.fill(0x0040);
  std::array<uint16_t, 30> reserved;
  reserved.fill(kAweReserved);
  std::array<uint16_t, 30> free;
  free.fill(kAweFree);
  std::vector<Case> cases = {
      {"free and silent", fill(0), free, 0},
      {"quietest", fill(0x100), free, 7},
      {"equal: the later odd one", fill(0x100), busy, 29},
      {"all reserved: the last", fill(0), reserved, 29},
  };
  cases[1].level[7] = 0x80;
  for (const Case& c : cases) {
    for (int v = 0; v < 30; ++v) {
      // The case before left an owner on its chosen voice, and this clears it together with the
      // other fields.
      AweVoices[v] = AweVoice{};
      AweVoices[v].owner = c.owner[size_t(v)];
      fake->Set(uint16_t(kAweVtft + v), c.level[size_t(v)] << 16);
    }
    EXPECT_EQ(AllocAweVoice(50, 1), c.chosen) << c.name;
    // The owner is channel 1 << 8 | note 50, which is 0132h.
    EXPECT_EQ(AweVoices[c.chosen].owner, 0x0132) << c.name;
  }
}

// Controllers 99 and 98 pick the parameter, 6 and 38 carry the high and low seven bits of its
// value, and 8192 stands for no change. 73 * 128 + 48 = 9392, or 1200 cents up, moves the sounding
// note from E000h to F000h.
TEST_F(Awe32Midi, NrpnChangesPitchAtOnceAndTuningAtTheNextNote) {
  bank.Add(10, 0, {kLooped});
  bank.Put(1);
  AweProgramChange(10, 0);
  int v = Play(60);
  AweControlChange(127, 99, 0);
  AweControlChange(16, 98, 0);
  EXPECT_EQ(AweControlChange(73, 6, 0), 0);
  EXPECT_EQ(AweControlChange(48, 38, 0), 0);  // 8192 + 1200 cents
  EXPECT_EQ(Word(kAweIp, v), 0xF000);
  AweControlChange(0, 99, 0);  // all parameters back to unset
  AweControlChange(127, 99, 0);
  AweControlChange(28, 98, 0);
  EXPECT_EQ(AweControlChange(64, 6, 0), 1) << "coarse tune waits for the next note";
  // 64 * 128 + 12 is 12 above the middle, so key 48 plays like the root key 60.
  AweControlChange(12, 38, 0);
  EXPECT_EQ(Word(kAweIp, Play(48)), 0xE000) << "twelve semitones up";
  AweControlChange(0, 99, 0);
  // The reset took the coarse tuning away again. Key 50 is ten semitones below the root, which is
  // 200 cents above D000h.
  EXPECT_EQ(Word(kAweIp, Play(50)), 0xD000 + 200 * 4096 / 1200);
  EXPECT_EQ(AweControlChange(5, 99, 0), 1);
  EXPECT_EQ(AweControlChange(0, 2, 0), 1) << "breath controller";
}

// A return of 0 means the message was taken, 1 that it was not. The type is the byte after the
// address 40 01 30 for reverb or 40 01 38 for chorus, and device bytes 10h and 7Fh are both
// accepted.
TEST_F(Awe32Midi, GsEffectMessagesChooseTheTypes) {
  const uint8_t reverb4[11] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 4, 0x0B, 0xF7};
  EXPECT_EQ(MatchAweSysEx(11, reverb4), 0);
  EXPECT_EQ(fake->Word(AweArrayRegister(61)), 0x44C3);
  const uint8_t chorus2[11] = {0xF0, 0x41, 0x7F, 0x42, 0x12, 0x40, 0x01, 0x38, 2, 0x05, 0xF7};
  EXPECT_EQ(MatchAweSysEx(11, chorus2), 0);
  EXPECT_EQ(fake->Dword(kAweHwcf5), 0x83u);
  // The log is emptied here so that the last check proves the refused messages wrote nothing to
  // the chip.
  fake->writes.clear();
  // The checksum of this one is right, 80h - (40h + 1 + 30h + 8) = 7, so it is the type 8 that
  // gets it refused.
  const uint8_t reverb8[11] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30, 8, 0x07, 0xF7};
  EXPECT_EQ(MatchAweSysEx(11, reverb8), 1);
  EXPECT_EQ(MatchAweSysEx(9, reverb4), 1) << "cut short";
  const uint8_t other[11] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x31, 4, 0x0B, 0xF7};
  EXPECT_EQ(MatchAweSysEx(11, other), 1);
  EXPECT_TRUE(fake->writes.empty());
}

// The zone has no generator 54, so the sample plays once and then circles in the silent words. The
// queries take note, program, bank and channel, and each has to match before a sound counts as
// playing or is stopped.
TEST_F(Awe32Midi, SampledSoundsStopByProgramAndEndInTheirSilentTail) {
  bank.Add(10, 0, {{{55, 6000}, {53, 0}}});
  bank.Put(1);
  AweProgramChange(10, 15);
  int v = Play(60, 100, 15);
  EXPECT_EQ(Dword(kAwePsst, v) & 0xFFFFFF, kShortTail.end + 4);
  EXPECT_EQ(IsAweSamplePlaying(60, 10, 0, 15), 1);
  EXPECT_EQ(IsAweSamplePlaying(60, 11, 0, 15), 0);
  // The voice still has its owner here; passing end + 4 is enough for the sound to count as over.
  fake->Set(uint16_t(kAweCcca + v), kShortTail.end + 5);
  EXPECT_EQ(IsAweSamplePlaying(60, 10, 0, 15), 0) << "in the silent words";
  StopAweSample(60, 10, 1, 15);
  EXPECT_EQ(AweVoices[v].owner, 15 << 8 | 60) << "another bank";
  StopAweSample(60, 10, 0, 15);
  EXPECT_EQ(AweVoices[v].owner, kAweFree);
}

class Awe32Song : public Music {};

// In a song file the F0h is followed by a length, here 0Ah for the ten bytes from 41h to F7h, so
// the player must put the F0h back in front before the driver can match the message. The register
// then holds 44C3h, as when reverb type 4 is sent directly.
TEST_F(Awe32Song, SongsHandGsMessagesToTheChipWhole) {
  // The Music fixture has no chip of its own, so it is built, detected and started here before the
  // song begins.
  FakeEmu8000 chip;
  ASSERT_EQ(DetectAwe(0x220), 0);
  ASSERT_EQ(InitAwe(), 0);
  Config.awe = Config.mpu401 = true;
  MessageDriven = 1;
  const std::vector<uint8_t> song = {0x00, 0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x30,
                                     0x04, 0x0B, 0xF7, 0x00, 0xFF, 0x2F, 0x00};
  ASSERT_NE(PlaySong(song.data(), int32_t(song.size()), 0, 96), kNoHandle);
  // The message has a delta time of 0, so a single tick is enough to send it.
  SequencerTick();
  EXPECT_EQ(chip.Word(AweArrayRegister(61)), 0x44C3);
  // The MPU-401 is switched on as well, so an empty output shows that the message went to the chip
  // alone.
  EXPECT_TRUE(Midi().empty());
}

}  // namespace
