// Sound effects streamed through the board, played by its own pacing and
// sample-end interrupts: the halves of a stream's ring carry the sample in
// order, loops join without a gap, the channels and voices run out, and the
// stream volume ramps only when it changes.
#include <algorithm>

#include "audio/audio.h"
#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/start.h"
#include "audio/cards/gus/streams.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "audio/music/fmsynth.h"
#include "audio/music/midi.h"
#include "audio/music/patchlist.h"
#include "gus_test.h"
#include "host/host.h"

namespace {

class GusStream : public Gus1 {
 protected:
  void SetUp() override {
    Gus1::SetUp();
    ASSERT_EQ(Open(), 0);
    Config.gravisWave = true;
    Gus.started = true;
    ASSERT_EQ(StartGusWave(), 1);
    dos = AllocDosMemory(16384, &selector);
    SetGusStreamBuffers(dos);
    Wave.running = true;
    MixerLevels[1] = 100;
    for (int i = 0; i < 4096; ++i) data.push_back(uint8_t(i * 7 + i / 256));
  }
  void TearDown() override {
    StopAllVoices();
    StopGus();
    FreeDosMemory(selector);
    Gus1::TearDown();
  }
  // Lets the board play the stream of voice v until it ends or atMost bytes
  // have started: each half, as it starts, must be filled and hold the next
  // bytes of expect(offset); returns the bytes of the halves that started.
  template <typename Expect>
  uint32_t PlayHalves(int v, uint32_t atMost, Expect expect) {
    uint32_t played = 0;
    int seen = -1;
    for (int ms = 0; ms < 2000 && played < atMost; ++ms) {
      host::advance_us(1000);  // a half lasts 10 ms at least
      const GusStreamVoice& s = GusStreams.voices[v];
      if (!(s.state & 3)) break;
      if (s.playHalf == seen) continue;
      seen = s.playHalf;
      const GusHalf& h = s.half[s.playHalf];
      EXPECT_TRUE(h.flags & kHalfFilled) << played;
      for (uint32_t i = 0; i < h.length; ++i)
        if (GusPeek(h.address + i) != expect(played + i)) {
          ADD_FAILURE() << "half at " << played << " byte " << i;
          return played;
        }
      played += h.length;
    }
    return played;
  }

  uint8_t* dos = nullptr;
  uint16_t selector = 0;
  std::vector<uint8_t> data;
};

// Of 8 and of 16 bits (16-bit output on): the ring holds the sample's bytes
// as they come.
TEST_F(GusStream, AMonoSampleFillsTheHalvesInOrderAndStopsByItself) {
  for (uint8_t bits : {8, 16}) {
    Config.out16 = bits == 16;
    uint16_t handle = StartVoice(data.data(), 3000, 127, 64, 64, 1, bits, 0);
    ASSERT_NE(handle, kNoHandle);
    int v = Voices[handle >> 8].gusVoice;
    EXPECT_EQ(bool(GusStreams.voices[v].mode & kStream8Bit), bits == 8);
    EXPECT_EQ(GusStreams.voices[v].half[0].length, 512u);
    EXPECT_EQ(GusStreams.voices[v].half[0].address, Gus.waveBlocks[0]);
    EXPECT_EQ(PlayHalves(v, 4096, [&](uint32_t i) { return data[i]; }), 3000u) << int(bits);
    EXPECT_EQ(GusStreams.voices[v].state, 0);
    EXPECT_EQ(GetVoiceStatus(handle), -1);
    EXPECT_EQ(GusIrq.busy, 0u) << "main and pacing voices released";
  }
}

TEST_F(GusStream, ALoopPlaysWithoutAGapUntilStopped) {
  uint16_t handle = StartVoice(data.data(), 800, 100, 64, 64, 1, 8, 1);
  ASSERT_NE(handle, kNoHandle);
  int v = Voices[handle >> 8].gusVoice;
  // The halves wrap around the 1 KB ring, which 800 bytes do not divide.
  EXPECT_GE(PlayHalves(v, 4096, [&](uint32_t i) { return data[i % 800]; }), 4096u);
  // Still playing: the status counts the loop's bytes on the board (it was
  // 0 for every voice the board played, which the film's sound took for a
  // voice that never moved on).
  EXPECT_GE(GetVoiceStatus(handle), 0);
  EXPECT_LT(GetVoiceStatus(handle), 800);
  StopVoice(handle);
  EXPECT_EQ(GusStreams.voices[v].state, 0);
  EXPECT_EQ(GetVoiceStatus(handle), -1);
}

// A sample whose last chunk is too short for DMA (22 bytes, or 20 a side
// of a stereo one), which the board takes by programmed I/O without a DMA
// end, plays out all the same: the stream ends and gives back its voices.
TEST_F(GusStream, ASampleWhoseLastChunkIsShortPlaysOut) {
  const struct {
    int channels;
    uint32_t length;
  } cases[] = {{1, 2070}, {2, 2088}};
  for (const auto& c : cases) {
    uint16_t handle = StartVoice(data.data(), c.length, 100, 64, 64, uint8_t(c.channels), 8, 0);
    ASSERT_NE(handle, kNoHandle);
    int v = Voices[handle >> 8].gusVoice;
    for (int ms = 0; ms < 200; ++ms) host::advance_us(1000);
    EXPECT_EQ(GusStreams.voices[v].state, 0) << c.channels;
    EXPECT_EQ(GetVoiceStatus(handle), -1) << c.channels;
    EXPECT_EQ(GusIrq.busy, 0u) << c.channels;
  }
}

// A stereo stream stopped while its left side goes up to the board: the
// next stream, stereo or mono, starts on its own first side. Left at the
// right side, a stereo one put its first chunk's right side into both
// rings' place and a mono one refilled past its guards at every upload's
// end, into halves of no length.
class GusStereoStop : public GusStream {
 protected:
  void StopBetweenSides() {
    uint16_t first = StartVoice(data.data(), 4000, 100, 64, 64, 2, 8, 0);
    ASSERT_NE(first, kNoHandle);
    ASSERT_TRUE(GusStreams.voices[Voices[first >> 8].gusVoice].state & kStreamUploading);
    StopVoice(first);
  }
};

TEST_F(GusStereoStop, TheNextStereoStreamFillsBothRings) {
  std::vector<uint8_t> stereo;
  for (int i = 0; i < 600; ++i) {
    stereo.push_back(uint8_t(i));
    stereo.push_back(uint8_t(255 - i));
  }
  StopBetweenSides();
  uint16_t handle = StartVoice(stereo.data(), uint32_t(stereo.size()), 100, 64, 64, 2, 8, 0);
  ASSERT_NE(handle, kNoHandle);
  const GusStreamVoice& s = GusStreams.voices[Voices[handle >> 8].gusVoice];
  for (int n = 0; n < 100 && (s.state & kStreamUploading); ++n) host::advance_us(100);
  for (uint32_t i = 0; i < 512; ++i) {
    ASSERT_EQ(GusPeek(s.ringStart + i), uint8_t(i)) << i;
    ASSERT_EQ(GusPeek(s.ringStart + s.rightOffset + i), uint8_t(255 - i)) << i;
  }
}

TEST_F(GusStereoStop, TheNextMonoStreamPlaysItsHalvesInOrder) {
  StopBetweenSides();
  uint16_t handle = StartVoice(data.data(), 3000, 127, 64, 64, 1, 8, 0);
  ASSERT_NE(handle, kNoHandle);
  int v = Voices[handle >> 8].gusVoice;
  EXPECT_EQ(PlayHalves(v, 4096, [&](uint32_t i) { return data[i]; }), 3000u);
  EXPECT_EQ(GusStreams.voices[v].state, 0);
  EXPECT_EQ(GusIrq.busy, 0u);
}

TEST_F(GusStream, TheNinthSampleFindsNoChannel) {
  for (int i = 0; i < 8; ++i) EXPECT_NE(StartVoice(data.data(), 4096, 100, 64, 64, 1, 8, 1), kNoHandle) << i;
  EXPECT_EQ(StartVoice(data.data(), 4096, 100, 64, 64, 1, 8, 1), kNoHandle);
  EXPECT_EQ(StartVoice(data.data(), 3, 100, 64, 64, 1, 8, 1), kNoHandle);
}

TEST_F(GusStream, AStereoSampleTakesReleasedNotesButNeverAnotherStream) {
  for (int v = 0; v < 24; ++v) AllocGusVoice(1, nullptr);
  for (int v : {5, 9, 17}) RaiseGusVoicePriority(v, 32);
  uint16_t handle = StartVoice(data.data(), 4096, 100, 64, 64, 2, 8, 0);
  ASSERT_NE(handle, kNoHandle);
  int v = Voices[handle >> 8].gusVoice;
  EXPECT_EQ(v, 5);
  EXPECT_EQ(GusStreams.voices[v].rightVoice, 9);
  EXPECT_EQ(GusStreams.voices[v].pacingVoice, 17);
  StopVoice(handle);
  InitGusVoiceAllocator();
  for (int i = 0; i < 24; ++i) AllocGusVoice(0, nullptr);
  EXPECT_EQ(StartVoice(data.data(), 4096, 100, 64, 64, 2, 8, 0), kNoHandle);
}

TEST_F(GusStream, VolumeRampsToItsLevelAndStaysStillWhenAlreadyThere) {
  EXPECT_EQ(GusStreamVolume(64), 2571);
  EXPECT_EQ(GusStreamVolume(0), 1595);
  ClearGusWrites();
  SetGusStreamVolume(3, GusStreamVolume(64));
  auto ramp = [&] {
    std::vector<std::pair<uint8_t, uint16_t>> r;
    for (auto w : VoiceWrites(3))
      if (w.first == 0x07 || w.first == 0x08) r.push_back(w);
    return r;
  };
  EXPECT_EQ(ramp(), (std::vector<std::pair<uint8_t, uint16_t>>{{0x07, 5}, {0x08, 0xA0}}));
  host::advance_us(5000);
  EXPECT_EQ(GusRegister(3, 0x89), 0xA000) << "the board ramped to the level";
  ClearGusWrites();
  SetGusStreamVolume(3, GusStreamVolume(64));
  EXPECT_TRUE(ramp().empty());
}

// What the library's voice operations report of a stream: the status
// counts the sample's bytes on the board, the position those the board has
// played, both multiples of 4 and, for a looping sample, within its length.
// The board plays 22056 frames a second (439/512 of its 25725 Hz), as the
// host's output takes them: within a per cent of the virtual clock.
class GusStreamProgress : public GusStream {
 protected:
  static constexpr double kFramesPerMs = 22.056;
  static void Wait(int ms) {
    for (int i = 0; i < ms; ++i) host::advance_us(1000);
  }
  std::vector<uint8_t> long_;
};

// In each form, from 20 ms on the position moves by the frames played
// times the bytes of a frame, and the status runs ahead of it by at most
// what the ring holds.
TEST_F(GusStreamProgress, StatusAndPositionFollowTheBoardInEveryForm) {
  const struct {
    int bits, channels;
  } forms[] = {{8, 1}, {16, 1}, {8, 2}, {16, 2}};
  for (const auto& f : forms) {
    SCOPED_TRACE(std::to_string(f.bits) + " bits, " + std::to_string(f.channels) + " channels");
    Config.out16 = f.bits == 16;
    const int frame = f.bits / 8 * f.channels;
    long_.assign(size_t(3308 * frame), 0x11);  // 150 ms
    uint16_t handle = StartVoice(long_.data(), int32_t(long_.size()), 100, 64, 64, uint8_t(f.channels),
                                 uint8_t(f.bits), 0);
    ASSERT_NE(handle, kNoHandle);
    EXPECT_EQ(GetVoicePosition(handle), 0);
    Wait(20);
    int32_t before = GetVoicePosition(handle);
    Wait(80);
    int32_t position = GetVoicePosition(handle), status = GetVoiceStatus(handle);
    EXPECT_NEAR(double(position - before) / frame, 80 * kFramesPerMs, 0.01 * 80 * kFramesPerMs);
    EXPECT_EQ(position % 4, 0);
    EXPECT_EQ(status % 4, 0);
    EXPECT_GE(status, position);
    EXPECT_LE(status, position + 1024);
    StopVoice(handle);
    EXPECT_EQ(GetVoiceStatus(handle), -1);
  }
}

// An 800-byte loop: read every millisecond, the position stays below the
// length and, counted on over each pass, keeps pace with the board; the
// status stays below the length too.
TEST_F(GusStreamProgress, ALoopsPositionStaysWithinItsLengthAndKeepsPace) {
  uint16_t handle = StartVoice(data.data(), 800, 100, 64, 64, 1, 8, 1);
  ASSERT_NE(handle, kNoHandle);
  int32_t last = 0, passes = 0;
  for (int ms = 1; ms <= 200; ++ms) {
    Wait(1);
    int32_t position = GetVoicePosition(handle), status = GetVoiceStatus(handle);
    ASSERT_GE(position, 0);
    ASSERT_LT(position, 800) << ms;
    ASSERT_LT(status, 800) << ms;
    if (position < last) ++passes;
    last = position;
    ASSERT_NEAR(passes * 800 + position, kFramesPerMs * ms, 8 + 0.01 * kFramesPerMs * ms) << ms;
  }
}

// A sample joined behind the one its stream plays counts from its own
// first byte: 150 ms after the start of 3000 bytes, it has played 308.
TEST_F(GusStreamProgress, AFollowUpCountsFromItsOwnStart) {
  std::vector<uint8_t> next(1000, 0x22);
  uint16_t first = StartVoice(data.data(), 3000, 100, 64, 64, 1, 8, 0);
  uint16_t queued = QueueSample(first, next.data(), 1000, 100, 64, 64, 1, 8, 0);
  ASSERT_NE(queued, kNoHandle);
  Wait(150);
  EXPECT_EQ(GetVoiceStatus(first), -1) << "its stream has gone on";
  EXPECT_NEAR(GetVoicePosition(queued), 150 * kFramesPerMs - 3000, 8 + 0.01 * 150 * kFramesPerMs);
  EXPECT_GE(GetVoiceStatus(queued), GetVoicePosition(queued));
  EXPECT_LE(GetVoiceStatus(queued), 1000);
}

class GusStreamAsWritten : public GusStream {};

// The block's 1024 bytes: the left side's ring of 512, then the right
// side's, each with the copy of its last sample before it, where the
// voices go on from the ring's end; the left ring begins a byte early, in
// the block's spare head, to leave that byte free before the right one.
// Turned from rings that looped back to their first sample: on a board
// that goes on from the loop's start on reaching the end address, they
// lost a sample a pass.
TEST_F(GusStreamAsWritten, AStereoSampleSplitsIntoTheLeftAndRightHalvesOfTheRing) {
  std::vector<uint8_t> stereo;
  for (int i = 0; i < 600; ++i) {
    stereo.push_back(uint8_t(i));
    stereo.push_back(uint8_t(255 - i));
  }
  uint16_t handle = StartVoice(stereo.data(), uint32_t(stereo.size()), 100, 64, 64, 2, 8, 0);
  ASSERT_NE(handle, kNoHandle);
  int v = Voices[handle >> 8].gusVoice;
  const GusStreamVoice& s = GusStreams.voices[v];
  const uint32_t left = Gus.waveBlocks[0] - 1, right = Gus.waveBlocks[0] + 512;
  EXPECT_EQ(s.capacity, 512u);
  EXPECT_EQ(s.ringStart, left);
  EXPECT_EQ(s.rightOffset, 513u);
  EXPECT_EQ(GusRegister(v, 0x82), GusAddressImage(left - 1) >> 16) << "the left side loops to before its ring";
  EXPECT_EQ(GusRegister(v, 0x83), GusAddressImage(left - 1) & 0xFFFF);
  EXPECT_EQ(GusRegister(s.rightVoice, 0x83), GusAddressImage(right - 1) & 0xFFFF);
  // Both sides of both halves go up by DMA before the first half's 12 ms
  // have played.
  for (int n = 0; n < 100 && (s.state & kStreamUploading); ++n) host::advance_us(100);
  EXPECT_EQ(s.state, kStreamPlaying);
  for (uint32_t i = 0; i < 512; ++i) {
    ASSERT_EQ(GusPeek(left + i), uint8_t(i)) << i;
    ASSERT_EQ(GusPeek(right + i), uint8_t(255 - i)) << i;
  }
  // The ring's last half plays with the first refilled behind it.
  for (int n = 0; n < 300 && !(s.playHalf == 1 && (s.half[0].flags & kHalfFilled)); ++n) host::advance_us(100);
  EXPECT_EQ(GusPeek(left - 1), uint8_t(511));
  EXPECT_EQ(GusPeek(right - 1), uint8_t(255 - 511));
}

// A sample of the same form and level queued behind a playing one is
// joined into the stream's last portion: the ring carries both back to back.
TEST_F(GusStream, AQueuedSampleOfTheSameLevelJoinsTheLastPortion) {
  std::vector<uint8_t> next(1000);
  for (size_t i = 0; i < next.size(); ++i) next[i] = uint8_t(200 - i);
  uint16_t first = StartVoice(data.data(), 3000, 100, 64, 64, 1, 8, 0);
  uint16_t queued = QueueSample(first, next.data(), 1000, 100, 64, 64, 1, 8, 0);
  ASSERT_NE(queued, kNoHandle);
  EXPECT_EQ(Voices[queued >> 8].kind, kQueuedGusVoice);
  int v = Voices[first >> 8].gusVoice;
  auto both = [&](uint32_t i) { return i < 3000 ? data[i] : next[i - 3000]; };
  EXPECT_EQ(PlayHalves(v, 8192, both), 4000u);
  EXPECT_EQ(GetVoiceStatus(first), -1);
  EXPECT_EQ(GetVoiceStatus(queued), -1) << "played out on the first one's stream";
}

// Of another level, it starts a portion of its own, and its volume and pan
// come with the half that holds its first byte.
TEST_F(GusStream, AQueuedSampleOfAnotherLevelBringsItsLevelWithItsFirstHalf) {
  std::vector<uint8_t> next(1000, 0x33);
  uint16_t first = StartVoice(data.data(), 3000, 100, 64, 64, 1, 8, 0);
  ASSERT_NE(QueueSample(first, next.data(), 1000, 50, 64, 120, 1, 8, 0), kNoHandle);
  int v = Voices[first >> 8].gusVoice;
  const GusStreamVoice& s = GusStreams.voices[v];
  auto both = [&](uint32_t i) {
    if (i == 2999) {
      EXPECT_EQ(s.volume, GusStreamVolume(100));
    }
    if (i == 3000) {
      EXPECT_EQ(s.volume, GusStreamVolume(50));
      EXPECT_EQ(s.pan, 120 / 8);
      EXPECT_EQ(GusRegister(v, 0x8C), 120 / 8);
    }
    return i < 3000 ? data[i] : uint8_t(0x33);
  };
  EXPECT_EQ(PlayHalves(v, 8192, both), 4000u);
}

// Another form waits for the tick after the first sample's time (3000 bytes
// at 22050 Hz: under three ticks) and starts a stream of its own; a queued
// sample that finds every channel taken is dropped.
TEST_F(GusStream, AQueuedSampleOfAnotherFormStartsFromTheTickWhenItsTimeHasCome) {
  uint16_t first = StartVoice(data.data(), 3000, 100, 64, 64, 1, 8, 0);
  uint16_t stereo = QueueSample(first, data.data(), 2000, 100, 64, 64, 2, 8, 0);
  ASSERT_NE(stereo, kNoHandle);
  const Voice& q = Voices[stereo >> 8];
  EXPECT_EQ(q.delayTicks, 3);
  host::advance_us(2 * 54925);
  RunGusTick();
  EXPECT_EQ(q.kind, kQueuedGusVoice);
  host::advance_us(54925);
  RunGusTick();
  ASSERT_EQ(q.kind, kGusVoice);
  EXPECT_TRUE(GusStreams.voices[q.gusVoice].mode & kStreamStereo);
  EXPECT_EQ(GetVoiceStatus(stereo), 0);

  // Behind a loop, whose channel stays taken (one that ends by then gives
  // its channel to the sample queued behind it).
  StopAllVoices();
  first = StartVoice(data.data(), 3000, 100, 64, 64, 1, 8, 1);
  uint16_t dropped = QueueSample(first, data.data(), 2000, 100, 64, 64, 2, 8, 0);
  for (int i = 0; i < 7; ++i) ASSERT_NE(StartVoice(data.data(), 4096, 100, 64, 64, 1, 8, 1), kNoHandle);
  host::advance_us(3 * 54925);
  RunGusTick();
  EXPECT_EQ(GetVoiceStatus(dropped), -1);
}

// Behind a handle that has ended the sample starts at once.
TEST_F(GusStream, ASampleQueuedBehindAnEndedVoiceStartsAtOnce) {
  uint16_t handle = QueueSample(kNoHandle, data.data(), 2000, 100, 64, 64, 1, 8, 0);
  ASSERT_NE(handle, kNoHandle);
  EXPECT_EQ(Voices[handle >> 8].kind, kGusVoice);
}

class GusWaveDevice : public Gus1 {};

TEST_F(GusWaveDevice, SoundAndMusicStartOnTheBoardAndStopCleanly) {
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, inst\n");
  Write("ultra/midi/inst.pat", PatchFile({{PatchWave{}}}));
  ASSERT_EQ(Start("midi=gravis\nwave=gravis\nultrasnd=220,1,1,11,7\nultradir=C:\\ULTRA\nultramid=-l-m110\n"), 1);
  std::vector<uint8_t> sound(2000, 0x90), longer(20000, 0x90);
  uint16_t handle = StartVoice(sound.data(), 2000, 100, 64, 64, 1, 8, 0);
  EXPECT_NE(handle, kNoHandle);
  // Its first half is on the board (the status was 0 for every voice the
  // board played).
  EXPECT_EQ(GetVoiceStatus(handle), 512);
  // The BIOS tick runs the queue: a stereo sample behind it (0.45 s) starts
  // on its own after the first one's 91 ms.
  uint16_t queued = QueueSample(handle, longer.data(), 20000, 100, 64, 64, 2, 8, 0);
  host::advance_us(200000);
  EXPECT_EQ(Voices[queued >> 8].kind, kGusVoice);
  EXPECT_GT(GetVoicePosition(queued), 0) << "playing";
  EXPECT_GE(GetVoiceStatus(queued), GetVoicePosition(queued));
  Stop();
  EXPECT_FALSE(Gus.flags & kGusOpen);
  EXPECT_EQ(GetVoiceStatus(handle), -1);
}

// The board as wave device beside no music or beside the FM synthesiser (a
// configuration written by hand): the board plays no music, the FM
// synthesiser's notes are silenced at the stop, and the board closes with
// the wave device: its handler gone, IRQ 11 masked, nothing locked.
class GusWaveBesideOtherMusic : public Gus1 {
 protected:
  // At 240h, clear of the Sound Blaster's ports and its synthesiser at 220h.
  void Plug(uint16_t, int banks) override { Gus1::Plug(0x240, banks); }
};

TEST_F(GusWaveBesideOtherMusic, TheBoardPlaysNoMusicAndClosesWithTheWaveDevice) {
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, inst\n");
  Write("ultra/midi/inst.pat", PatchFile({{PatchWave{}}}));
  std::vector<uint8_t> bank(40, 0);
  bank[32] = 1;
  const uint8_t organ[24] = {0, 0, 0x01, 0x10, 0xF0, 0x77, 0x02, 0x30, 0x01, 0x00, 0xF0, 0x77};
  bank.insert(bank.end(), organ, organ + 24);
  Write("bank.fm", bank);
  for (std::string midi : {"none", "blaster"}) {
    host::Isr vector = host::get_pm_vector(0x73);
    ASSERT_EQ(Start("midi=" + midi + "\nwave=gravis\nblaster=A220 I5 D1 T6\nawe=0\nultrasnd=240,1,1,11,7\n"
                    "ultradir=C:\\ULTRA\nultramid=-l-m110\n"),
              1)
        << midi;
    ASSERT_TRUE(Gus.started) << midi;
    EXPECT_EQ(MessageDriven, 0) << midi;
    ASSERT_EQ(LoadPatchForMapEntry(0), 0);
    const uint8_t program[1] = {0}, note[2] = {60, 100};
    SendMidiMessage(0xC0, 0, program);
    SendMidiMessage(0x90, 0, note);
    for (const GusMidiVoice& v : GusMidi.voices) EXPECT_FALSE(v.state & kMidiInUse) << midi;
    if (midi == "blaster") {
      ASSERT_EQ(LoadFmBank("bank.fm", 0), 1);
      PlayMidiNote(60, 0, 100);
      auto sounding = [](const FmVoice& v) { return v.channel == 0; };
      EXPECT_TRUE(std::any_of(std::begin(FmVoices), std::end(FmVoices), sounding));
      ResetMidiChannels();
      for (const FmVoice& v : FmVoices) EXPECT_LT(v.channel, 0) << "the FM note is silenced";
    }
    Stop();
    EXPECT_FALSE(Gus.flags & kGusOpen) << midi;
    EXPECT_FALSE(Gus.started) << midi;
    EXPECT_EQ(host::get_pm_vector(0x73), vector) << midi;
    EXPECT_TRUE(host::inp(0xA1) & 0x08) << midi << ": IRQ 11 masked";
    EXPECT_EQ(host::open_locks(), 0) << midi;
  }
}

}  // namespace
