// The voice table on the Sound Blaster 16 model: handles, limits, the start
// volume curve, status timing against output time, and stop-all.
#include <vector>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/mixer.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "audio/music/patchlist.h"
#include "audiotest.h"
#include "host/host.h"

namespace {

constexpr char kSbPro[] = "midi=none\nwave=blaster\nblaster=A220 I5 D1 T4\n";

class Voices16 : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    ASSERT_EQ(Start(kSb16), 1);
    sample.assign(40000, 0);
    for (size_t i = 0; i < sample.size(); ++i) sample[i] = uint8_t(i * 7);
  }
  uint16_t Play(int32_t length, int loop = 0, int volume = 100) {
    return StartVoice(sample.data(), length, volume, 64, 64, 1, 8, loop);
  }
  std::vector<uint8_t> sample;
};

TEST_F(Voices16, HandlesAndLimits) {
  EXPECT_EQ(Play(3), kNoHandle);
  uint16_t h = Play(1001);
  ASSERT_NE(h, kNoHandle);
  EXPECT_EQ(Voices[h >> 8].length, 1000u);
  EXPECT_EQ(Voices[h >> 8].volume, 114);  // the 16-bit volume curve
  SetVoiceVolume(h, 100);
  EXPECT_EQ(Voices[h >> 8].volume, 100);
  SetVoiceVolume(h, 300);  // a level above 127 would wrap in the mixer
  EXPECT_EQ(Voices[h >> 8].volume, 127);
  for (int i = 1; i < kVoices; ++i) ASSERT_NE(Play(4000), kNoHandle) << i;
  EXPECT_EQ(Play(4000), kNoHandle);  // the 65th
  StopVoice(h);
  EXPECT_EQ(GetVoiceStatus(h), -1);
  uint16_t again = Play(4000);
  ASSERT_EQ(again >> 8, h >> 8);  // the same slot, a new serial
  EXPECT_NE(again, h);
  StopVoice(h);  // stale: ignored
  EXPECT_GE(GetVoiceStatus(again), 0);
  StopVoice(kNoHandle);
  EXPECT_EQ(GetVoiceStatus(kNoHandle), -1);
  EXPECT_EQ(GetVoiceStatus(uint16_t(70 << 8)), -1);  // no such slot
  SetVoicePan(uint16_t(70 << 8), 3);
}

TEST_F(Voices16, FormsWithoutAKernelAreRefused) {
  Stop();
  ASSERT_EQ(Start(kSbPro), 1);  // 8-bit stereo output
  EXPECT_EQ(Config.out16, false);
  EXPECT_EQ(StartVoice(sample.data(), 4000, 100, 64, 64, 1, 16, 0), kNoHandle);
  uint16_t h = StartVoice(sample.data(), 4000, 100, 64, 64, 2, 8, 0);
  ASSERT_NE(h, kNoHandle);
  EXPECT_EQ(Voices[h >> 8].volume, 86);  // the 8-bit volume curve
}

// A voice of N frames reports its end once output time has passed over
// it: after N frames of output, within one user tick, not when its last
// byte was mixed ahead of the card.
TEST_F(Voices16, StatusEndsWithOutputTime) {
  for (uint32_t frames : {2000u, 30000u}) {
    host::advance_us(200000);
    uint16_t h = Play(int32_t(frames));
    ASSERT_NE(h, kNoHandle);
    uint64_t t0 = host::now_us();
    while (GetVoiceStatus(h) != -1) host::advance_us(1000);
    double played = double(host::now_us() - t0) * kOutputRate / 1e6;
    EXPECT_GT(played, frames) << frames;
    EXPECT_LT(played, frames + 1300) << frames;  // a user tick is 1212 frames
  }
}

TEST_F(Voices16, LoopingVoicePlaysUntilStopped) {
  uint16_t h = Play(4000, 1);
  host::advance_us(2000000);
  EXPECT_GE(GetVoiceStatus(h), 0);
  EXPECT_LT(GetVoicePosition(h), 4000);
  EXPECT_LT(GetVoiceStatus(h), 4000);
  StopAllVoices();
  EXPECT_EQ(GetVoiceStatus(h), -1);
  for (uint32_t i = 0; i < Mix.size; ++i) ASSERT_EQ(Mix.ring[i], 0) << i;
}

// With the BIOS tick stopped (here: interrupts off) the PC's clock ends the
// wait two ticks late instead of never.
TEST_F(Audio, AWaitOnStoppedBiosTicksEndsByTheClock) {
  host::cli();
  const uint64_t before = host::now_us();
  WaitBiosTicks(3);
  const uint64_t waited = host::now_us() - before;
  host::sti();
  EXPECT_GE(waited, 5u * 54925);
  EXPECT_LT(waited, 6u * 54925);
}

// Lengths of the runs of positive, then negative, then silent left samples
// from the first sound on.
std::vector<size_t> SignRuns(const std::vector<int16_t>& out, size_t from) {
  size_t i = from & ~size_t(1);
  while (i < out.size() && out[i] == 0) i += 2;
  std::vector<size_t> runs;
  for (int sign : {1, -1, 0}) {
    size_t n = 0;
    for (; i < out.size() && (sign == 0 ? out[i] == 0 : out[i] * sign > 0); i += 2) ++n;
    runs.push_back(n);
  }
  return runs;
}

// A sample queued behind a playing voice is heard from the frame where that
// voice ends, without a gap or an overlap; behind a voice that has ended it
// starts at once.
TEST_F(Voices16, AQueuedSampleFollowsThePlayingVoiceWithoutAGap) {
  std::vector<uint8_t> high(4410, 0x40), low(2000, 0xC0);
  host::advance_us(100000);
  size_t before = host::stream_captured().size();
  uint16_t first = StartVoice(high.data(), 4410, 127, 64, 64, 1, 8, 0);
  host::advance_us(60000);
  uint16_t queued = QueueSample(first, low.data(), 2000, 127, 64, 64, 1, 8, 0);
  ASSERT_NE(queued, kNoHandle);
  host::advance_us(500000);
  std::vector<size_t> runs = SignRuns(host::stream_captured(), before);
  // The first voice sounds for about its length and the queued one follows
  // it with no frame between (a gap or an overlap would put silence there).
  EXPECT_NEAR(double(runs[0]), 4410, 4);
  EXPECT_EQ(runs[1], 2000u);
  EXPECT_GT(runs[2], 1000u);
  EXPECT_EQ(GetVoiceStatus(queued), -1);

  before = host::stream_captured().size();
  ASSERT_NE(QueueSample(first, low.data(), 2000, 127, 64, 64, 1, 8, 0), kNoHandle);
  host::advance_us(200000);
  runs = SignRuns(host::stream_captured(), before);
  EXPECT_EQ(runs[0], 0u);
  EXPECT_EQ(runs[1], 2000u);
}

TEST_F(Voices16, TicksSinceWrapsAtMidnight) {
  host::poke16(0x46C, 5);
  host::poke16(0x46E, 0);
  EXPECT_EQ(TicksSince(0x1800B0 - 10), 15);
  EXPECT_EQ(TicksSince(2), 3);
  EXPECT_EQ(TicksSince(-1), -1);
}

}  // namespace
