// The sequencer against the MPU-401's byte log and a clock that ticks by
// hand: starting at an offset, loops, positions, the shared tempo,
// borrowed channels and their hand-back, the MT-32 channel range, no
// device, the volume scale and stale handles.
#include <gtest/gtest.h>

#include <vector>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/music/midi.h"
#include "audio/music/midifile.h"
#include "host/host.h"
#include "musictest.h"

namespace {

using Bytes = std::vector<uint8_t>;
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

Bytes Song(Bytes events) {
  events.insert(events.end(), kEnd.begin(), kEnd.end());
  return events;
}

int Count(const Bytes& log, const Bytes& message) {
  int n = 0;
  for (size_t i = 0; i + message.size() <= log.size(); ++i)
    if (std::equal(message.begin(), message.end(), log.begin() + long(i))) ++n;
  return n;
}

class Sequencer : public Music {
 protected:
  uint16_t Play(const Bytes& stream, int32_t offset = 0) {
    uint16_t h = PlaySong(stream.data(), int32_t(stream.size()), offset, 96);
    EXPECT_NE(h, kNoHandle);
    return h;
  }
};

TEST_F(Sequencer, AnOffsetStartSkipsNotesButNotControllersAndLoopsOnce) {
  UseMpu();
  const Bytes s = Song({0x00, 0xC0, 0x05, 0x00, 0xB0, 0x74, 0x03, 0x00, 0xB0, 0x07, 0x50, 0x00, 0x90, 0x3C, 0x40,
                        0x02, 0xB0, 0x75, 0x40, 0x08, 0x80, 0x3C, 0x00, 0x0A, 0x90, 0x3E, 0x40});
  uint16_t h = Play(s, 15);
  SequencerTick();
  EXPECT_EQ(Midi(), (Bytes{0xC0, 0x05, 0xB0, 0x07, 0x50}));
  EXPECT_EQ(GetSongPosition(h), 15);
  RunTo(MusicTimer.globalTicks + 5);
  EXPECT_EQ(Midi(), (Bytes{0xC0, 0x05, 0xB0, 0x07, 0x50, 0x90, 0x3E, 0x40}));
  EXPECT_EQ(GetSongPosition(h), kSongEnded);
}

// Loop start value n and loop end value v: how often the section plays.
TEST_F(Sequencer, LoopsPlayTheirSectionAsOftenAsTheyAsk) {
  UseMpu();
  const struct {
    uint8_t passes, end;
    int plays;
  } cases[] = {{2, 64, 2}, {1, 127, 1}, {3, 63, 1}, {5, 64, 5}};
  for (const auto& c : cases) {
    host::clear_mpu_log();
    const Bytes s = Song({0x00, 0xB0, 0x74, c.passes, 0x0A, 0x90, 0x3C, 0x40, 0x00, 0xB0, 0x75, c.end});
    Play(s);
    RunTo(MusicTimer.globalTicks + 200);
    EXPECT_EQ(Count(Midi(), {0x90, 0x3C, 0x40}), c.plays) << int(c.passes) << "/" << int(c.end);
    EXPECT_EQ(SongsPlaying, 0);
  }
}

TEST_F(Sequencer, ALoopOfZeroRepeatsUntilStoppedAndThePositionStaysInside) {
  UseMpu();
  const Bytes s = Song({0x05, 0xB0, 0x74, 0x00, 0x0A, 0x90, 0x3C, 0x40, 0x00, 0xB0, 0x75, 0x7F});
  uint16_t h = Play(s);
  uint32_t start = MusicTimer.globalTicks;
  RunTo(start + 1000);
  EXPECT_EQ(Count(Midi(), {0x90, 0x3C, 0x40}), 99);  // at 15, 25, ... 995
  int32_t pos = GetSongPosition(h);
  EXPECT_GE(pos, 5);
  EXPECT_LE(pos, 15);
  StopSong(h);
  EXPECT_EQ(GetSongPosition(h), kSongEnded);
  EXPECT_EQ(MusicTimer.started, 0);
}

// A loop without end whose section takes no time would spin inside the
// timer interrupt; it closes instead.
TEST_F(Sequencer, ALoopThatTakesNoTimeEnds) {
  UseMpu();
  const Bytes s = Song({0x00, 0xB0, 0x74, 0x00, 0x00, 0xC0, 0x01, 0x00, 0xB0, 0x75, 0x7F, 0x0A, 0x90, 0x3C, 0x40});
  Play(s);
  RunTo(MusicTimer.globalTicks + 20);
  EXPECT_EQ(Midi(), (Bytes{0xC0, 0x01, 0x90, 0x3C, 0x40}));
  EXPECT_EQ(SongsPlaying, 0);
}

// Four loops nest; a fifth start is ignored and its end closes the fourth.
TEST_F(Sequencer, AFifthNestedLoopIsIgnored) {
  UseMpu();
  Bytes events;
  for (int i = 0; i < 5; ++i) events.insert(events.end(), {0x00, 0xB0, 0x74, 0x02});
  events.insert(events.end(), {0x01, 0x90, 0x3C, 0x40, 0x00, 0xB0, 0x75, 0x40});
  const Bytes s = Song(events);
  Play(s);
  RunTo(MusicTimer.globalTicks + 100);
  // The innermost end repeats the fourth loop's section once more, then the
  // song ends with three loops still open.
  EXPECT_EQ(Count(Midi(), {0x90, 0x3C, 0x40}), 2);
  EXPECT_EQ(SongsPlaying, 0);
}

TEST_F(Sequencer, TempoDivisorFromMicrosecondsPerQuarter) {
  const struct {
    uint32_t us;
    uint16_t tpq, divisor;
  } cases[] = {{500000, 100, 5950}, {500000, 96, 6197}, {0, 96, 1}, {16000000, 24, 0xFFFF}};
  for (const auto& c : cases) EXPECT_EQ(TempoDivisor(c.us, c.tpq), c.divisor) << c.us << "/" << c.tpq;
}

TEST_F(Sequencer, ATempoEventOfOneSongPacesAll) {
  UseMpu();
  const Bytes slow = Song({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x64, 0x90, 0x3C, 0x40});
  const Bytes other = Song({0x64, 0x90, 0x3E, 0x40});
  Play(other);
  Play(slow);
  RunTo(MusicTimer.globalTicks + 1);
  EXPECT_EQ(MusicTimer.tempoDivisor, 1000000u * 119 / (96 * 100));
}

// A tempo event sets the tempo from its first three bytes, also when it
// carries more; a shorter one, and any in a song of 0 ticks a quarter,
// leave the tempo as it was.
class TempoEvents : public Sequencer {};

TEST_F(TempoEvents, TakeTheirFirstThreeBytesAndNeedTicksPerQuarter) {
  const Bytes four = Song({0x00, 0xFF, 0x51, 0x04, 0x0F, 0x42, 0x40, 0x09});
  const Bytes two = Song({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x05, 0xB0, 0x07, 0x20});
  Play(four);
  RunTo(MusicTimer.globalTicks + 1);
  EXPECT_EQ(MusicTimer.tempoDivisor, 1000000u * 119 / (96 * 100));
  Play(two);
  RunTo(MusicTimer.globalTicks + 10);
  EXPECT_EQ(MusicTimer.tempoDivisor, 1000000u * 119 / (96 * 100));
  EXPECT_EQ(SongsPlaying, 0);  // the short event was skipped by its size
  const Bytes tempo = Song({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  ASSERT_NE(PlaySong(tempo.data(), int32_t(tempo.size()), 0, 0), kNoHandle);
  RunTo(MusicTimer.globalTicks + 1);
  EXPECT_EQ(MusicTimer.tempoDivisor, 1000000u * 119 / (96 * 100));
}

// A song channel borrowed twice keeps its first device channel; returned,
// no channel stays borrowed.
class BorrowTwice : public Sequencer {};

TEST_F(BorrowTwice, KeepsTheFirstDeviceChannel) {
  UseMpu();
  const Bytes s = Song({0x00, 0xB3, 0x6E, 0x7F, 0x01, 0xB3, 0x6E, 0x7F, 0x01, 0x93, 0x3C, 0x40, 0x01, 0xB3, 0x6E, 0x00});
  Play(s);
  RunTo(MusicTimer.globalTicks + 2);
  int borrowed = 0;
  for (const DeviceChannel& c : Channels) borrowed += c.state == 2;
  EXPECT_EQ(borrowed, 1);
  RunTo(MusicTimer.globalTicks + 2);
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(Channels[ch].state, 0) << ch;
}

// Song A borrows device channel 3 from song B: B's notes there are silent,
// its volume and program are kept and reach the device when A returns it.
TEST_F(Sequencer, ABorrowedChannelIsHandedBackAsItsUserLeftIt) {
  UseMpu();
  for (int ch = 0; ch < 16; ++ch)
    if (ch != 2) Channels[ch].state = 1;
  const Bytes b = Song({0x00, 0xC2, 0x07, 0x00, 0xB2, 0x07, 0x64, 0x0A, 0x92, 0x3C, 0x40, 0x00, 0xB2, 0x07, 0x28,
                        0x00, 0xC2, 0x09, 0x28, 0x92, 0x3E, 0x40});
  const Bytes a = Song({0x05, 0xB5, 0x6E, 0x7F, 0x00, 0xC5, 0x10, 0x00, 0x95, 0x30, 0x40, 0x0F, 0xB5, 0x6E, 0x00});
  Play(b);
  Play(a);
  RunTo(MusicTimer.globalTicks + 4);
  host::clear_mpu_log();
  RunTo(MusicTimer.globalTicks + 15);
  // The take-over silences the channel; then only A plays on it.
  EXPECT_EQ(Midi(), (Bytes{0xB2, 0x7B, 0x00, 0xC2, 0x10, 0x92, 0x30, 0x40}));
  host::clear_mpu_log();
  RunTo(MusicTimer.globalTicks + 31);
  EXPECT_EQ(Midi(), (Bytes{0xB2, 0x07, 0x28, 0xC2, 0x09, 0x92, 0x3E, 0x40}));
  EXPECT_EQ(Channels[2].state, 0);
}

TEST_F(Sequencer, AnMt32BorrowsOnlyChannelsTwoToNine) {
  UseMpu();
  for (uint8_t synth : {0, 1}) {
    for (DeviceChannel& c : Channels) c = DeviceChannel{};
    Config.mpuSynth = synth;
    std::vector<int> got;
    for (int ch; (ch = BorrowChannel()) >= 0;) got.push_back(ch);
    std::vector<int> expected;
    for (int ch = synth ? 8 : 15; ch >= (synth ? 1 : 0); --ch)
      if (ch != 9) expected.push_back(ch);
    EXPECT_EQ(got, expected) << int(synth);
  }
}

TEST_F(Sequencer, WithoutADeviceASongStillAdvancesLoopsAndEnds) {
  Config.noMusic = true;
  const Bytes s = Song({0x00, 0xB0, 0x74, 0x02, 0x0A, 0x90, 0x3C, 0x40, 0x00, 0xB0, 0x75, 0x40});
  uint16_t h = Play(s);
  uint32_t start = MusicTimer.globalTicks;
  RunTo(start + 15);
  EXPECT_EQ(GetSongPosition(h), 5);  // the second pass, five ticks in
  RunTo(start + 20);
  EXPECT_EQ(GetSongPosition(h), kSongEnded);
  EXPECT_TRUE(host::mpu_log().empty());
}

TEST_F(Sequencer, AVolumeScaleActsAtOnceAndOnLaterMessages) {
  UseMpu();
  const Bytes s = Song({0x00, 0xB0, 0x0B, 0x64, 0x0A, 0xB0, 0x0B, 0x50});
  Play(s);
  RunTo(MusicTimer.globalTicks + 1);
  SetChannelVolumeScale(0, 8);
  RunTo(MusicTimer.globalTicks + 10);
  SetChannelVolumeScale(0, 16);
  // A scale far above 16 must not make a data byte of 128 or more.
  SetChannelVolumeScale(0, 127);
  SetChannelVolumeScale(0, 128);
  SetChannelVolumeScale(16, 8);
  EXPECT_EQ(Midi(), (Bytes{0xB0, 0x0B, 0x64, 0xB0, 0x0B, 0x32, 0xB0, 0x0B, 0x28, 0xB0, 0x0B, 0x50, 0xB0, 0x0B, 0x7F}));
}

TEST_F(Sequencer, TheScaleActsOnTheVolumeForAudiotrixAndMonterey) {
  UseMpu();
  Config.volumeOnController7 = true;
  const Bytes s = Song({0x00, 0xB0, 0x07, 0x64, 0x00, 0xB0, 0x0B, 0x64});
  Play(s);
  SetChannelVolumeScale(0, 8);
  RunTo(MusicTimer.globalTicks + 1);
  EXPECT_EQ(Midi(), (Bytes{0xB0, 0x07, 0x3F, 0xB0, 0x07, 0x32, 0xB0, 0x0B, 0x64}));
}

TEST_F(Sequencer, StaleHandlesAreIgnored) {
  Config.noMusic = true;
  const Bytes s = Song({0x64, 0x90, 0x3C, 0x40});
  uint16_t first = Play(s);
  StopSong(first);
  uint16_t second = Play(s);
  EXPECT_EQ(second & 0xFF, first & 0xFF);  // the same slot, a new serial
  EXPECT_NE(second, first);
  StopSong(first);
  StopSong(kNoHandle);
  StopSong(0x0009);
  EXPECT_EQ(GetSongPosition(first), kSongEnded);
  EXPECT_EQ(GetSongPosition(kNoHandle), kSongEnded);
  EXPECT_EQ(GetSongPosition(second), 0);
  for (int i = 1; i < kSongSlots; ++i) Play(s);
  EXPECT_EQ(PlaySong(s.data(), int32_t(s.size()), 0, 96), kNoHandle);
}

// The library's own song: loading another (or none) stops the one playing
// before its stream is freed.
TEST_F(Sequencer, TheLibrarysOwnSongStopsBeforeItsStreamIsFreed) {
  Config.noMusic = true;
  Write("a.mid", MidiFile(0, 96, {{0x00, 0xC0, 0x01, 0x60, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00}}));
  uint16_t first = PlaySongFile("a", 0);
  ASSERT_NE(first, 0);
  ASSERT_NE(first, kNoHandle);
  RunTo(MusicTimer.globalTicks + 10);
  uint16_t second = PlaySongFile("A.MID", 0);
  EXPECT_EQ(GetSongPosition(first), kSongEnded);
  EXPECT_EQ(GetSongPosition(second), 0);
  EXPECT_EQ(PlaySongFile("missing", 0), 0);
  EXPECT_EQ(GetSongPosition(second), kSongEnded);
  EXPECT_EQ(PlaySongFile(nullptr, 0), 0);
  RunTo(MusicTimer.globalTicks + 200);
  EXPECT_EQ(SongsPlaying, 0);
}

}  // namespace
