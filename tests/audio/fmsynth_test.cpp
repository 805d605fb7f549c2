// The FM synthesiser against the OPL model's register log: detection and
// start, a note's registers, pitch, levels, pan, voice choice and stealing,
// sustain, protection, the release, four-operator pairs and bank files.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/music/fmsynth.h"
#include "audio/music/midi_monitor.h"
#include "audio/music/sequencer.h"
#include "host/host.h"
#include "musictest.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Writes = std::vector<std::pair<uint16_t, uint8_t>>;

// A two-operator organ: modulator level 10h, carrier at full level.
Bytes Organ() {
  return {0, 0, 0x01, 0x10, 0xF0, 0x77, 0x02, 0x30, 0x01, 0x00, 0xF0, 0x77, 0x00,
          0, 0, 0,    0,    0,    0,    0,    0,    0,    0,    0};
}

Bytes FourOperators() {
  Bytes r = Organ();
  r[0] = 1;
  for (int i = 13; i < 24; ++i) r[size_t(i)] = r[size_t(i - 11)];
  return r;
}

Bytes Empty() {
  Bytes r = Organ();
  r[0] = 0xFF;
  return r;
}

// A bank file: its melodic records, then drums from note firstDrum on.
Bytes Bank(const std::vector<Bytes>& melodic, uint8_t firstDrum, const std::vector<Bytes>& drums) {
  Bytes f(40, 0);
  f[32] = uint8_t(melodic.size());
  f[33] = uint8_t(melodic.size() >> 8);
  f[34] = uint8_t(drums.size());
  f[38] = firstDrum;
  for (const auto& r : melodic) f.insert(f.end(), r.begin(), r.end());
  for (const auto& r : drums) f.insert(f.end(), r.begin(), r.end());
  return f;
}

Writes Log() {
  Writes w;
  for (const host::OplWrite& o : host::opl_log()) w.push_back({o.reg, o.value});
  return w;
}

int KeyOns() {
  int n = 0;
  for (const auto& [reg, value] : Log())
    if ((reg & 0xF0) == 0xB0 && (reg & 0xFF) != 0xBD && (value & 0x20)) ++n;
  return n;
}

class FmSynth : public Music {
 protected:
  void Load(const Bytes& bank, int slot = 0) {
    Write("bank.fm", bank);
    ASSERT_EQ(LoadFmBank("bank.fm", slot), 1);
    host::clear_opl_log();
  }
  // One note on each of the channels, all at once.
  void Fill(const std::vector<int>& channels) {
    for (int ch : channels) PlayMidiNote(60, ch, 100);
  }
};

TEST_F(FmSynth, DetectionAndStartWriteTheirRegisters) {
  const Writes detection = {{0x001, 0x00}, {0x004, 0x60}, {0x004, 0x80}, {0x002, 0xFF},
                            {0x004, 0x21}, {0x004, 0x60}, {0x004, 0x80}};
  const struct {
    bool opl3;
    Writes start;
  } cases[] = {
      {true, {{0x001, 0x00}, {0x105, 0x01}, {0x104, 0x00}, {0x0BD, 0xC0}, {0x008, 0x40}}},
      {false, {{0x001, 0x20}, {0x0BD, 0xC0}, {0x008, 0x40}}},
  };
  for (const auto& c : cases) {
    host::clear_opl_log();
    Config.fm = true;
    Config.opl3 = c.opl3;
    Config.fmPort = 0x388;
    ASSERT_EQ(StartFmSynth(), 1);
    Writes expected = detection;
    expected.insert(expected.end(), c.start.begin(), c.start.end());
    EXPECT_EQ(Log(), expected) << c.opl3;
  }
  Config.fmPort = 0x300;  // nothing there
  EXPECT_EQ(DetectOpl(), 1);
  EXPECT_EQ(StartFmSynth(), 0);
  EXPECT_FALSE(Config.fm);
  EXPECT_FALSE(Config.opl3);
}

TEST_F(FmSynth, ANoteWritesItsRecordThenFrequencyAndKeyOn) {
  UseFm(false);
  Load(Bank({Organ()}, 35, {}));
  PlayMidiNote(60, 0, 127);
  const Writes expected = {{0x020, 0x01}, {0x040, 0x10}, {0x060, 0xF0}, {0x080, 0x77}, {0x0E0, 0x02},
                           {0x0C0, 0x30}, {0x023, 0x01}, {0x043, 0x00}, {0x063, 0xF0}, {0x083, 0x77},
                           {0x0E3, 0x00}, {0x0A0, 0x59}, {0x0B0, 0x31}};
  EXPECT_EQ(Log(), expected);
  // The same instrument again: only its levels and the frequency.
  FmNoteRelease(60, 0);
  host::advance_us(400000);
  FmReleaseStep();
  host::clear_opl_log();
  Channels[0].volume = 0;
  Channels[0].expression = 64;
  PlayMidiNote(62, 0, 64);  // level 26: the carrier at 7 of 63
  const Writes again = {{0x040, 0x10}, {0x043, 0x38}, {0x0A0, 0x83}, {0x0B0, 0x31}};
  EXPECT_EQ(Log(), again);
}

TEST_F(FmSynth, NotesAndBendsGiveBlockAndFNumber) {
  const struct {
    int note;
    int32_t bend;
    uint8_t key;
    uint16_t fnumber;
  } cases[] = {
      {60, 0, 0x11, 345},     // middle C, block 4
      {60, 8191, 0x11, 386},  // just under two semitones up (D is 387)
      {60, 8192, 0x11, 387},
      {60, -4096, 0x0E, 651},  // B below, block 3
      {0, 0, 0x01, 345},
      {127, 0, 0x1E, 517},  // block 7 at most
  };
  for (const auto& c : cases) {
    uint8_t key = 0;
    uint16_t fnumber = 0;
    NoteFrequency(c.note, c.bend, &key, &fnumber);
    EXPECT_EQ(key, c.key) << c.note << " " << c.bend;
    EXPECT_EQ(fnumber, c.fnumber) << c.note << " " << c.bend;
  }
}

TEST_F(FmSynth, LevelFollowsVelocityVolumeAndExpression) {
  EXPECT_EQ(FmLevel(127, 0), 255);
  Channels[1].volume = 100;
  EXPECT_EQ(FmLevel(64, 1), (64 + 150) * 127 / 157);
  Channels[1].expression = 0;
  EXPECT_EQ(FmLevel(127, 1), 0);
}

// On an OPL2 the tenth note steals the voice of the highest channel; a
// note of a channel above every voice's is dropped.
TEST_F(FmSynth, TheTenthNoteStealsFromTheHighestChannel) {
  UseFm(false);
  Load(Bank({Organ()}, 35, {}));
  Fill({0, 1, 2, 3, 4, 5, 6, 7, 8});
  PlayMidiNote(64, 0, 100);
  EXPECT_EQ(FmVoices[8].channel, 0);
  EXPECT_EQ(FmVoices[8].note, 64);
  host::clear_opl_log();
  PlayMidiNote(64, 15, 100);
  EXPECT_EQ(KeyOns(), 0);
  for (int v = 0; v < 9; ++v) EXPECT_NE(FmVoices[v].channel, 15);
}

TEST_F(FmSynth, AHeldVoiceGoesBeforeAnyIsStolen) {
  UseFm(false);
  Load(Bank({Organ()}, 35, {}));
  Fill({0, 1, 2, 3, 4, 5, 6, 7, 8});
  Channels[3].a[kSustain] = 1;
  FmNoteRelease(60, 3);
  EXPECT_TRUE(FmVoices[3].held);
  PlayMidiNote(64, 0, 100);
  EXPECT_EQ(FmVoices[3].channel, 0);
  EXPECT_EQ(FmVoices[8].channel, 8);
}

TEST_F(FmSynth, AProtectedChannelKeepsItsVoices) {
  UseFm(false);
  Load(Bank({Organ()}, 35, {}));
  Fill({0, 1, 2, 3, 4, 5, 6, 7, 8});
  Channels[8].a[kProtection] = 1;
  PlayMidiNote(64, 0, 100);
  EXPECT_EQ(FmVoices[8].channel, 8);
  EXPECT_EQ(FmVoices[7].channel, 0);
}

// The pan picks the output bits; between the ranges a note sounds on two
// voices, the far side weaker.
TEST_F(FmSynth, PanSoundsLeftRightBothOrOnTwoVoices) {
  UseFm(true);
  Load(Bank({Organ()}, 35, {}));
  const struct {
    int pan;
    std::vector<std::pair<uint8_t, uint8_t>> voices;  // output bits, carrier level
  } cases[] = {
      {64, {{0x30, 0x00}}}, {0, {{0x10, 0x00}}}, {127, {{0x20, 0x00}}}, {32, {{0x20, 0x1F}, {0x10, 0x00}}}};
  for (const auto& c : cases) {
    for (FmVoice& v : FmVoices) v = FmVoice{};
    host::clear_opl_log();
    Channels[0].a[kPan] = int16_t(c.pan);
    PlayMidiNote(60, 0, 127);
    std::vector<std::pair<uint8_t, uint8_t>> got;
    uint8_t out = 0;
    for (const auto& [reg, value] : Log()) {
      if ((reg & 0xF0) == 0xC0) out = value & 0x30;
      if ((reg & 0xFF) >= 0x43 && (reg & 0xFF) <= 0x55 && ((reg & 0xFF) - 0x43) % 8 < 3) got.push_back({out, value});
    }
    EXPECT_EQ(got, c.voices) << c.pan;
  }
}

TEST_F(FmSynth, NotesWithoutAnInstrumentMakeNoSound) {
  UseFm(false);
  Load(Bank({Organ(), Empty(), FourOperators()}, 35, {Organ()}));
  const struct {
    const char* what;
    int program, note, channel;
  } cases[] = {
      {"a drum below the bank's drums", 0, 34, kDrumChannel},
      {"a drum above the bank's drums", 0, 36, kDrumChannel},
      {"an empty record", 1, 60, 0},
      {"a four-operator record on an OPL2", 2, 60, 0},
      {"a program beyond the bank's records", 3, 60, 0},
  };
  for (const auto& c : cases) {
    host::clear_opl_log();
    Channels[c.channel].a[kProgram] = int16_t(c.program);
    PlayMidiNote(c.note, c.channel, 100);
    EXPECT_TRUE(Log().empty()) << c.what;
  }
  PlayMidiNote(35, kDrumChannel, 100);
  EXPECT_EQ(KeyOns(), 1);
}

TEST_F(FmSynth, AReleasedVoiceFallsSilentAfterSixTicks) {
  UseFm(false);
  Load(Bank({Organ()}, 35, {}));
  PlayMidiNote(60, 0, 127);
  FmNoteRelease(60, 0);
  EXPECT_EQ(FmVoices[0].channel, -1);
  host::clear_opl_log();
  FmReleaseStep();
  EXPECT_TRUE(Log().empty());
  host::advance_us(300000);  // five and a half ticks
  FmReleaseStep();
  EXPECT_TRUE(Log().empty());
  host::advance_us(100000);
  FmReleaseStep();
  EXPECT_EQ(Log(), (Writes{{0x040, 0x3F}, {0x043, 0x3F}}));
  EXPECT_FALSE(FmVoices[0].releasing);
}

TEST_F(FmSynth, AFourOperatorNoteJoinsAPairAndATwoOperatorNoteSplitsIt) {
  UseFm(true);
  Load(Bank({FourOperators(), Organ()}, 35, {}));
  PlayMidiNote(60, 0, 127);
  Writes log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), (std::pair<uint16_t, uint8_t>{0x104, 0x01}));
  EXPECT_EQ(log.size(), 1u + 22 + 2);
  EXPECT_EQ(FmVoices[0].role, 1);
  EXPECT_EQ(FmVoices[3].role, 2);
  // Two-operator notes fill the other voices, then take the pair's.
  Channels[1].a[kProgram] = 1;
  for (int i = 0; i < 16; ++i) PlayMidiNote(40 + i, 1, 100);
  EXPECT_EQ(FmVoices[0].role, 1);
  host::clear_opl_log();
  FmNoteRelease(60, 0);
  PlayMidiNote(70, 1, 100);
  EXPECT_EQ(FmVoices[0].role, 0);
  EXPECT_EQ(FmVoices[3].role, 0);
  bool cleared = false;
  for (const auto& [reg, value] : Log()) cleared = cleared || (reg == 0x104 && value == 0);
  EXPECT_TRUE(cleared);
}

// A pair qualifies for stealing when each voice is held by the pedal or
// plays on a channel no lower than the best pair's so far; the last to
// qualify is taken, here the pair with a held voice on channel 1.
TEST_F(FmSynth, AFourOperatorNoteStealsTheLastPairThatQualifies) {
  UseFm(true);
  Load(Bank({FourOperators(), Organ()}, 35, {}));
  // Two-operator notes in the choice order 17, 16, 15, 8, 7, 6, 14, 11, then
  // the pairs' other voices: 14 plays on channel 8, 11 on channel 1, the
  // first five pairs on channel 5.
  const int channels[18] = {6, 6, 6, 6, 6, 6, 8, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  for (int i = 0; i < 18; ++i) {
    Channels[channels[i]].a[kProgram] = 1;
    PlayMidiNote(40 + i, channels[i], 100);
  }
  ASSERT_EQ(FmVoices[11].channel, 1);
  ASSERT_EQ(FmVoices[14].channel, 8);
  Channels[1].a[kSustain] = 1;
  FmNoteRelease(47, 1);
  ASSERT_TRUE(FmVoices[11].held);
  PlayMidiNote(60, 0, 100);
  EXPECT_EQ(FmVoices[11].channel, 0);
  EXPECT_EQ(FmVoices[11].role, 1);
  EXPECT_EQ(FmVoices[10].channel, 5) << "the pair of key 5 plays on";
}

// The pair a four-operator note steals: its held voice is keyed off, the
// voice that still plays only silenced (as a two-operator steal leaves it),
// and both fall to the weakest level.
class FourOperatorSteal : public FmSynth {};

TEST_F(FourOperatorSteal, KeysOffTheHeldVoiceAndSilencesBoth) {
  UseFm(true);
  Load(Bank({FourOperators(), Organ()}, 35, {}));
  const int channels[18] = {6, 6, 6, 6, 6, 6, 8, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  for (int i = 0; i < 18; ++i) {
    Channels[channels[i]].a[kProgram] = 1;
    PlayMidiNote(40 + i, channels[i], 100);
  }
  Channels[1].a[kSustain] = 1;
  FmNoteRelease(47, 1);
  ASSERT_TRUE(FmVoices[11].held);
  host::clear_opl_log();
  PlayMidiNote(60, 0, 100);
  ASSERT_EQ(FmVoices[11].role, 1);
  const Writes log = Log();
  // Voice 11 is bank 1's channel 2, voice 14 its channel 5 (operators 0Ah and 0Dh).
  const auto at = [&](uint16_t reg) {
    return std::find_if(log.begin(), log.end(), [reg](const auto& w) { return w.first == reg; });
  };
  ASSERT_NE(at(0x1B2), log.end());
  EXPECT_EQ(at(0x1B2)->second & 0x20, 0) << "the held voice is keyed off first";
  EXPECT_EQ(at(0x1B5), log.end()) << "the playing voice is not keyed off";
  ASSERT_NE(at(0x14D), log.end());
  EXPECT_EQ(at(0x14D)->second & 0x3F, 0x3F);
}

TEST_F(FmSynth, BankFilesLoadIntoTheirSlots) {
  UseFm(false);
  Write("bank.fm", Bank({Organ()}, 35, {}));
  EXPECT_EQ(LoadFmBank("bank.fm", 1), 1);  // odd slots of an OPL2 are skipped
  EXPECT_EQ(FmBanks[1].buffer, nullptr);
  EXPECT_EQ(LoadFmBank("bank.fm", 2), 1);
  Channels[0].a[kFmBank] = 3;  // bank 3 is bank 2 on an OPL2
  host::clear_opl_log();
  PlayMidiNote(60, 0, 100);
  EXPECT_EQ(KeyOns(), 1);
  EXPECT_EQ(LoadFmBank("bank.fm", 16), 0);
  EXPECT_EQ(LoadFmBank(nullptr, 0), 0);
  EXPECT_EQ(LoadFmBank("missing.fm", 0), 0);
  Bytes truncated = Bank({Organ(), Organ()}, 35, {});
  truncated.resize(truncated.size() - 1);
  Write("short.fm", truncated);
  EXPECT_EQ(LoadFmBank("short.fm", 0), 0);
  Write("empty.fm", Bytes{});
  EXPECT_EQ(LoadFmBank("empty.fm", 0), 0);
  Config.fm = false;
  EXPECT_EQ(LoadFmBank("missing.fm", 0), 1);  // nothing to load without FM
}

// With the monitor on, a note's voice shows in the voice's row from its
// start to its release, and a note without an instrument in row 1.
TEST_F(FmSynth, TheMonitorFollowsANotesVoice) {
  UseFm(true);
  Load(Bank({Organ()}, 35, {}));
  MidiMonitorOn = 1;
  PlayMidiNote(60, 0, 100);
  int voice = -1;
  for (int v = 0; v < kFmVoices; ++v)
    if (FmVoices[v].channel == 0) voice = v;
  ASSERT_GE(voice, 0);
  EXPECT_EQ(TextRow(voice + 2, 39).substr(13, 6), "FM \x0E  ");
  FmNoteRelease(60, 0);
  EXPECT_EQ(TextRow(voice + 2, 39).substr(13, 18), "FM ___   0  60 100") << TextRow(voice + 2, 39);
  Channels[1].a[kProgram] = 7;  // the bank has one program
  PlayMidiNote(62, 1, 90);
  EXPECT_EQ(TextRow(1, 42).substr(13), "Invalid note    1  62   7   0");
  MidiMonitorOn = 0;
}

}  // namespace
