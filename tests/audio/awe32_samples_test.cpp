// The patch list's WAV samples in the AWE32's memory (on the fake chip,
// the Sound Blaster 16 playing the wave output): which samples go there,
// their notes on one borrowed channel as voices of the voice table, the
// end step that hands the channel back, the monitor's line, and the
// selector that lets the music timer lock the driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/soundfont.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/voices.h"
#include "audio/music/awe_samples.h"
#include "audio/music/midi_monitor.h"
#include "audio/music/patchlist.h"
#include "audio/music/sequencer.h"
#include "awe32_fake.h"
#include "host/host.h"
#include "musictest.h"

namespace {

// 2000 points: two BIOS ticks on the card.
constexpr int kPoints = 2000;
constexpr uint8_t kUnsigned = 0xC0;  // signed 40h in the library, 4000h on the card
constexpr int kBorrowed = 15;        // all channels equally idle: the highest

class AweSamples : public Music {
 protected:
  void SetUp() override {
    Music::SetUp();
    fake = std::make_unique<FakeEmu8000>();
    ASSERT_EQ(Start("midi=blaster\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\n16bit=1\r\n"), 1);
    ASSERT_TRUE(Config.awe);
    Write("mono.wav", WavFile(1, 1, 22050, 8, 1, std::vector<uint8_t>(kPoints, kUnsigned)));
    Write("stereo.wav", WavFile(1, 2, 22050, 8, 2, std::vector<uint8_t>(2 * kPoints, kUnsigned)));
  }
  void TearDown() override {
    MidiMonitorOn = 0;
    Music::TearDown();
    fake.reset();
  }
  int Load(const std::string& list) {
    Write("list.txt", list);
    return LoadPatchList("list.txt", nullptr);
  }
  // The regular user of the channel that sampled notes will borrow.
  void ChannelUserPlays(uint8_t program) {
    Channels[kBorrowed].a[kProgram] = program;
    AweProgramChange(program, kBorrowed);
  }
  static void PassBiosTicks(uint16_t n) { host::poke16(0x46C, uint16_t(host::peek16(0x46C) + n)); }
  static bool CardPlaysKey60(int channel) {
    for (int v = 0; v < AweVoiceCount; ++v)
      if (AweVoices[v].owner == (channel << 8 | 60)) return true;
    return false;
  }
  uint16_t Note(int channel = 3) {
    Channels[channel].a[kProgram] = 5;
    return PlaySampledNote(72, channel, 100, 128);
  }
  std::unique_ptr<FakeEmu8000> fake;
};

// A mono sample goes into the next bank slot, its signed bytes turned into
// the card's words; option a and a stereo sample keep it in main memory,
// its bytes as the library had them.
TEST_F(AweSamples, MonoSamplesWithoutOptionAMoveIntoTheCardsMemory) {
  const struct {
    const char* list;
    bool inCard;
  } cases[] = {{"i5 x mono.wav\r\n", true}, {"i5 x a mono.wav\r\n", false}, {"i5 x stereo.wav\r\n", false}};
  for (const auto& c : cases) {
    ASSERT_EQ(Load(c.list), 1) << c.list;
    ASSERT_EQ(PatchCount, 1) << c.list;
    const Patch& p = Patches[0];
    EXPECT_EQ(p.aweNumber, c.inCard ? 1 : 0) << c.list;
    EXPECT_EQ(p.data == nullptr, c.inCard) << c.list;
    if (c.inCard) {
      ASSERT_NE(AweSlots[1], nullptr);
      EXPECT_EQ(fake->Memory(AweSlotStart[1] + 50 + kPoints / 2), 0x4000);
    } else {
      EXPECT_EQ(p.data[0], kUnsigned ^ 0x80) << c.list;
    }
  }
  ASSERT_EQ(Load("i5 x mono.wav\r\ni6 x mono.wav\r\n"), 1);
  EXPECT_EQ(Patches[1].aweNumber, 2);
  EXPECT_EQ(AweSlotStart[2] - AweSlotStart[1], kPoints + 80u) << "two bytes a point and 160";
  ASSERT_EQ(Load("; nothing\r\n"), 1);
  EXPECT_EQ(AweSlots[1], nullptr) << "a new list forgets the samples of the last";
}

// The file's data reach the card converted to 22050 Hz, so every sample
// takes that rate's root pitch whatever rate its file was recorded at.
TEST_F(AweSamples, SamplesOfEveryRateSoundAtTheConvertedRatesPitch) {
  for (uint32_t rate : {11025u, 22050u, 44100u}) {
    Write("rate.wav", WavFile(1, 1, rate, 8, 1, std::vector<uint8_t>(kPoints, kUnsigned)));
    ASSERT_EQ(Load("i5 x rate.wav\r\n"), 1) << rate;
    ASSERT_EQ(Patches[0].aweNumber, 1) << rate;
    AweZoneParams z[4];
    ASSERT_EQ(FindAweZones(1, 0, 0, 60, 100, z), 1) << rate;
    EXPECT_EQ(z[0].g[55], 7200) << rate;
    EXPECT_EQ(z[0].end - z[0].start + 1, uint32_t(kPoints) * 22050 / rate) << rate;
  }
}

// The note borrows a channel, plays the sample's bank preset at key 60 and
// holds a voice slot for the sample's length; volume and pan go to the
// borrowed channel. Once the length has passed the sequencer's end step
// frees the slot and the channel's user gets its program back, even when
// that is program 0, the number the sample's preset has too.
TEST_F(AweSamples, ANoteHoldsAVoiceUntilTheEndStepReturnsTheChannel) {
  ASSERT_EQ(Load("i5 x mono.wav\r\n"), 1);
  ChannelUserPlays(0);
  uint16_t h = Note();
  ASSERT_NE(h, kNoHandle);
  EXPECT_EQ(Voices[h >> 8].kind, kAweVoice);
  ASSERT_EQ(AweSampleChannel, kBorrowed);
  EXPECT_EQ(Channels[kBorrowed].state, 2);
  EXPECT_EQ(AweChannels[kBorrowed].bank, 1);
  EXPECT_TRUE(CardPlaysKey60(kBorrowed));
  EXPECT_EQ(GetVoiceStatus(h), Patches[0].length);
  SetVoiceVolume(h, 90);
  SetVoicePan(h, 20);
  EXPECT_EQ(AweChannels[kBorrowed].volume, 90);
  EXPECT_EQ(AweChannels[kBorrowed].pan, 20);

  PassBiosTicks(1);
  EXPECT_EQ(GetVoiceStatus(h), Patches[0].length);
  PassBiosTicks(1);
  EXPECT_EQ(GetVoiceStatus(h), -1);
  SongsPlaying = 1;
  RunTo(MusicTimer.globalTicks + 1);
  EXPECT_EQ(Voices[h >> 8].data, nullptr);
  EXPECT_EQ(AweSampleChannel, -1);
  EXPECT_EQ(Channels[kBorrowed].state, 0);
  EXPECT_EQ(AweChannels[kBorrowed].bank, 0);
  EXPECT_EQ(AweChannels[kBorrowed].slot, 0) << "the ROM's program 0, not the sample";
  SongsPlaying = 0;
}

// Two notes share the channel; stopping one keys off the card's key 60 and
// frees its slot at once, and the channel stays borrowed while the other
// still sounds.
TEST_F(AweSamples, StopVoiceKeysTheNoteOffAndTheChannelWaitsForTheLastSample) {
  ASSERT_EQ(Load("i5 x mono.wav\r\n"), 1);
  uint16_t first = Note();
  PassBiosTicks(1);
  uint16_t second = Note(4);
  StopVoice(first);
  EXPECT_FALSE(CardPlaysKey60(kBorrowed));
  EXPECT_EQ(GetVoiceStatus(first), -1);
  AweSampleEndStep();
  EXPECT_EQ(AweSampleChannel, kBorrowed) << "the second sample still sounds";
  PassBiosTicks(2);
  AweSampleEndStep();
  EXPECT_EQ(GetVoiceStatus(second), -1);
  EXPECT_EQ(AweSampleChannel, -1);
}

TEST_F(AweSamples, TheMonitorShowsTheNoteInRow21) {
  ASSERT_EQ(Load("i5 x mono.wav\r\n"), 1);
  MidiMonitorOn = 1;
  ASSERT_NE(Note(), kNoHandle);
  EXPECT_EQ(TextRow(21, 39), "    1:01:000 AWE      0   3 100  64    ");
}

// The start that takes the AWE32 sets the selector, so the music timer
// locks the driver's regions with its own.
TEST_F(AweSamples, TheStartThatTakesTheCardLetsTheMusicTimerLockIt) {
  EXPECT_EQ(Config.aweSelector, 1);
  int before = host::open_locks();
  ASSERT_EQ(StartMusicTimer(), 1);
  int withCard = host::open_locks() - before;
  StopMusicTimer();
  Config.aweSelector = 0;
  ASSERT_EQ(StartMusicTimer(), 1);
  EXPECT_GT(withCard, host::open_locks() - before);
  StopMusicTimer();
}

}  // namespace
