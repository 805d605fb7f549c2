// Sound effects streamed through the board: the halves of a stream's ring
// carry the sample in order, loops join without a gap, the channels and
// voices run out, and the stream volume ramps only when it changes.
#include "audio/audio.h"
#include "audio/cards/gus/gus.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "gus_test.h"
#include "host/host.h"

namespace {

class GusStream : public Gus1 {
 protected:
  void SetUp() override {
    Gus1::SetUp();
    ASSERT_EQ(Open(), 0);
    Config.gravis = true;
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
  void Interrupt() {
    host::raise_irq(11);
    host::poll();
  }
  // Plays the stream of voice v half by half: each half that starts must
  // hold the next bytes of expect(offset); returns the bytes played.
  template <typename Expect>
  uint32_t PlayHalves(int v, int maxHalves, Expect expect) {
    uint32_t played = 0;
    for (int n = 0; n < maxHalves && (GusStreams.voices[v].state & 3); ++n) {
      const GusStreamVoice& s = GusStreams.voices[v];
      const GusHalf& h = s.half[s.playHalf];
      EXPECT_TRUE(h.flags & kHalfFilled) << n;
      for (uint32_t i = 0; i < h.length; ++i)
        if (board->dram[h.address + i] != expect(played + i)) {
          ADD_FAILURE() << "half " << n << " byte " << i;
          return played;
        }
      played += h.length;
      board->SampleEnd(s.pacingVoice);
      board->SampleEnd(v);
      Interrupt();
    }
    return played;
  }

  uint8_t* dos = nullptr;
  uint16_t selector = 0;
  std::vector<uint8_t> data;
};

TEST_F(GusStream, AMonoSampleFillsTheHalvesInOrderAndStopsByItself) {
  uint16_t handle = StartVoice(data.data(), 3000, 127, 64, 64, 1, 8, 0);
  ASSERT_NE(handle, kKeinHandle);
  int v = Voices[handle >> 8].gusVoice;
  EXPECT_EQ(GusStreams.voices[v].half[0].length, 512u);
  EXPECT_EQ(GusStreams.voices[v].half[0].address, Gus.waveBlocks[0]);
  EXPECT_EQ(PlayHalves(v, 20, [&](uint32_t i) { return data[i]; }), 3000u);
  EXPECT_EQ(GusStreams.voices[v].state, 0);
  EXPECT_EQ(GetVoiceStatus(handle), -1);
  EXPECT_EQ(GusIrq.busy, 0u) << "main and pacing voices released";
}

TEST_F(GusStream, ALoopPlaysWithoutAGapUntilStopped) {
  uint16_t handle = StartVoice(data.data(), 800, 100, 64, 64, 1, 8, 1);
  ASSERT_NE(handle, kKeinHandle);
  int v = Voices[handle >> 8].gusVoice;
  // Halves of 512, 288 and 224 bytes as the writes wrap around the 1 KB ring.
  EXPECT_EQ(PlayHalves(v, 12, [&](uint32_t i) { return data[i % 800]; }), 4096u);
  EXPECT_EQ(GetVoiceStatus(handle), 0) << "still playing";
  StopVoice(handle);
  EXPECT_EQ(GusStreams.voices[v].state, 0);
  EXPECT_EQ(GetVoiceStatus(handle), -1);
}

TEST_F(GusStream, TheNinthSampleFindsNoChannel) {
  for (int i = 0; i < 8; ++i) EXPECT_NE(StartVoice(data.data(), 4096, 100, 64, 64, 1, 8, 1), kKeinHandle) << i;
  EXPECT_EQ(StartVoice(data.data(), 4096, 100, 64, 64, 1, 8, 1), kKeinHandle);
  EXPECT_EQ(StartVoice(data.data(), 3, 100, 64, 64, 1, 8, 1), kKeinHandle);
}

TEST_F(GusStream, AStereoSampleTakesReleasedNotesButNeverAnotherStream) {
  for (int v = 0; v < 24; ++v) AllocGusVoice(1, nullptr);
  for (int v : {5, 9, 17}) RaiseGusVoicePriority(v, 32);
  uint16_t handle = StartVoice(data.data(), 4096, 100, 64, 64, 2, 8, 0);
  ASSERT_NE(handle, kKeinHandle);
  int v = Voices[handle >> 8].gusVoice;
  EXPECT_EQ(v, 5);
  EXPECT_EQ(GusStreams.voices[v].rightVoice, 9);
  EXPECT_EQ(GusStreams.voices[v].pacingVoice, 17);
  StopVoice(handle);
  InitGusVoiceAllocator();
  for (int i = 0; i < 24; ++i) AllocGusVoice(0, nullptr);
  EXPECT_EQ(StartVoice(data.data(), 4096, 100, 64, 64, 2, 8, 0), kKeinHandle);
}

TEST_F(GusStream, VolumeRampsToItsLevelAndStaysStillWhenAlreadyThere) {
  EXPECT_EQ(GusStreamVolume(64), 2571);
  EXPECT_EQ(GusStreamVolume(0), 1595);
  board->ClearWrites();
  SetGusStreamVolume(3, GusStreamVolume(64));
  auto ramp = [&] {
    std::vector<std::pair<uint8_t, uint16_t>> r;
    for (auto w : board->VoiceWrites(3))
      if (w.first == 0x07 || w.first == 0x08) r.push_back(w);
    return r;
  };
  EXPECT_EQ(ramp(), (std::vector<std::pair<uint8_t, uint16_t>>{{0x07, 5}, {0x08, 0xA0}}));
  board->voiceReg[3][0x09] = 0xA000;
  board->ClearWrites();
  SetGusStreamVolume(3, GusStreamVolume(64));
  EXPECT_TRUE(ramp().empty());
}

TEST_F(GusStream, AStereoSampleSplitsIntoTheLeftAndRightHalvesOfTheRing) {
  std::vector<uint8_t> stereo;
  for (int i = 0; i < 600; ++i) {
    stereo.push_back(uint8_t(i));
    stereo.push_back(uint8_t(255 - i));
  }
  uint16_t handle = StartVoice(stereo.data(), uint32_t(stereo.size()), 100, 64, 64, 2, 8, 0);
  ASSERT_NE(handle, kKeinHandle);
  const GusStreamVoice& s = GusStreams.voices[Voices[handle >> 8].gusVoice];
  EXPECT_EQ(s.capacity, 512u);
  EXPECT_EQ(s.rightOffset, 512u);
  EXPECT_EQ(s.state & 3, kStreamPlaying);
  for (uint32_t i = 0; i < 512; ++i) {
    ASSERT_EQ(board->dram[s.ringStart + i], uint8_t(i)) << i;
    ASSERT_EQ(board->dram[s.ringStart + 512 + i], uint8_t(255 - i)) << i;
  }
}

class GusWaveDevice : public Gus1 {};

TEST_F(GusWaveDevice, SoundAndMusicStartOnTheBoardAndStopCleanly) {
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, inst\n");
  Write("ultra/midi/inst.pat", PatchFile({{PatchWave{}}}));
  ASSERT_EQ(Start("midi=gravis\nwave=gravis\nultrasnd=220,1,1,11,7\nultradir=C:\\ULTRA\nultramid=-l-m110\n"), 1);
  std::vector<uint8_t> sound(2000, 0x90);
  uint16_t handle = StartVoice(sound.data(), 2000, 100, 64, 64, 1, 8, 0);
  EXPECT_NE(handle, kKeinHandle);
  EXPECT_EQ(GetVoiceStatus(handle), 0);
  Stop();
  EXPECT_FALSE(Gus.flags & kGusOpen);
  EXPECT_EQ(GetVoiceStatus(handle), -1);
}

}  // namespace
