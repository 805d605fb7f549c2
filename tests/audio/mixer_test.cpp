// The software mixer: the soft-clipping tables, the kernels of each output
// and sample form as one table, saturation, and the periodic step against a
// scripted DMA controller.
#include <cstring>

#include "audio/core/config.h"
#include "audio/core/mixer.h"
#include "audio/core/waveout.h"
#include "audiotest.h"
#include "host/host.h"

namespace {

TEST_F(Audio, SoftClipTablesHoldTheirRows) {
  const int rows[][2] = {{0, 0},     {2, 1},     {32, 2},    {64, 8},    {96, 18},   {128, 32},
                         {160, 50},  {192, 72},  {224, 98},  {240, 113}, {255, 127}, {256, 128},
                         {271, 143}, {272, 143}, {288, 158}, {320, 184}, {352, 206}, {384, 224},
                         {416, 238}, {448, 248}, {480, 254}, {489, 255}, {511, 255}};
  for (const auto& r : rows) EXPECT_EQ(SoftClip[size_t(r[0])], r[1]) << r[0];
  for (size_t i = 1; i < 512; ++i) ASSERT_LE(SoftClip[i - 1], SoftClip[i]) << i;
  for (int j = -64; j < 192; ++j) ASSERT_EQ(HalfClip[size_t(j & 255)], SoftClip[size_t(2 * j + 128)]) << j;
}

struct KernelRow {
  const char* what;
  bool out16;
  uint8_t stereoOut;
  int channels, bits, volume, pan;
  int s[2];    // sample values (one per channel)
  int d;       // every buffer value before
  int want[2]; // left (or mono) and right after
};

void Fill(uint8_t* ring, const KernelRow& r) {
  for (int i = 0; i < 16; ++i) {
    if (r.out16) {
      int16_t v = int16_t(r.d);
      std::memcpy(ring + 2 * i, &v, 2);
    } else {
      ring[i] = uint8_t(r.d);
    }
  }
}

int Out(const uint8_t* ring, const KernelRow& r, int side) {
  if (!r.out16) return ring[side];
  int16_t v;
  std::memcpy(&v, ring + 2 * side, 2);
  return v;
}

TEST_F(Audio, KernelTable) {
  const KernelRow rows[] = {
      {"8m full", false, 0, 1, 8, 127, 64, {0x7F}, 0x80, {SoftClip[383]}},
      {"8m 120 unscaled", false, 0, 1, 8, 120, 64, {64}, 0x80, {SoftClip[320]}},
      {"8m 119 scaled", false, 0, 1, 8, 119, 64, {64}, 0x80, {SoftClip[2 * (64 + (64 * 119 >> 8)) + 128]}},
      {"8s stereo sample", false, 1, 2, 8, 127, 64, {-20, 30}, 0x80, {SoftClip[108 + 128], SoftClip[158 + 128]}},
      {"8s centre full", false, 1, 1, 8, 112, 64, {40}, 0x80, {SoftClip[296], SoftClip[296]}},
      {"8s pan 0", false, 1, 1, 8, 127, 0, {100}, 0x80, {HalfClip[(64 + (100 * 127 >> 8)) & 255], 128}},
      // 8-bit samples fill half the 16-bit word (s x 128 at full volume).
      {"16 8m centre", true, 2, 1, 8, 127, 64, {-3}, 5, {5 - 384, 5 - 384}},
      {"16 8m pan 0", true, 2, 1, 8, 64, 0, {3}, 0, {48, 0}},
      {"16 8m pan 127", true, 2, 1, 8, 127, 127, {3}, 0, {0, 384}},
      {"16 8s", true, 2, 2, 8, 32, 64, {3, -2}, 0, {12, -8}},
      {"16 16m quiet", true, 2, 1, 16, 48, 64, {1600}, 0, {100, 100}},
      {"16 16m volume 0", true, 2, 1, 16, 0, 64, {1600}, 7, {7, 7}},
      {"16 16s", true, 2, 2, 16, 127, 64, {1000, -1000}, 0, {1000, -1000}},
      {"16 saturates up", true, 2, 1, 16, 127, 64, {0x7000}, 0x7000, {0x7FFF, 0x7FFF}},
      {"16 saturates down", true, 2, 2, 16, 127, 64, {-0x7000, -0x7000}, -0x7000, {-0x8000, -0x8000}},
  };
  for (const KernelRow& r : rows) {
    uint8_t ring[32];
    Fill(ring, r);
    Config.out16 = r.out16;
    Config.stereo = r.stereoOut;
    Mix.ring = ring;
    Mix.size = 32;
    uint8_t sample[4] = {};
    for (int c = 0; c < r.channels; ++c) {
      if (r.bits == 8) sample[c] = uint8_t(int8_t(r.s[c]));
      else {
        int16_t v = int16_t(r.s[c]);
        std::memcpy(sample + 2 * c, &v, 2);
      }
    }
    uint32_t bytes = uint32_t(r.channels * r.bits / 8);
    EXPECT_EQ(MixVoice(0, sample, bytes, 0, r.volume, r.pan, r.channels, r.bits), 0u) << r.what;
    EXPECT_EQ(Out(ring, r, 0), r.want[0]) << r.what;
    if (r.stereoOut) {
      EXPECT_EQ(Out(ring, r, 1), r.want[1]) << r.what;
    }
  }
  Mix.ring = nullptr;
}

// On 16-bit output an 8-bit sample at full volume fills half the word
// (s x 128), 6 dB below a 16-bit sample of the same wave: room for the
// voices mixed beside it. The same on the ring and on the RAP-10's planes.
class EightBitLevel : public Audio {};

TEST_F(EightBitLevel, IsHalfTheWordOfA16BitSample) {
  for (bool rap10 : {false, true}) {
    SCOPED_TRACE(rap10);
    Config.out16 = true;
    Config.stereo = 2;
    Config.rap10 = rap10;
    uint8_t ring[64];
    Mix.ring = ring;
    Mix.size = 32;
    const uint8_t eight[1] = {100};
    const int16_t sixteen[1] = {100 * 256};
    int16_t left[2] = {};
    std::memset(ring, 0, sizeof ring);
    MixVoice(0, eight, 1, 0, 127, 64, 1, 8);
    std::memcpy(&left[0], ring, 2);
    std::memset(ring, 0, sizeof ring);
    MixVoice(0, reinterpret_cast<const uint8_t*>(sixteen), 2, 0, 127, 64, 1, 16);
    std::memcpy(&left[1], ring, 2);
    EXPECT_EQ(left[0], 100 * 128);
    EXPECT_EQ(left[1], 100 * 256);
  }
  Config.rap10 = false;
  Mix.ring = nullptr;
}

// A sample that runs past the ring's end goes on at its start up to the mix
// end; what does not fit is given back.
TEST_F(Audio, MixVoiceWrapsAtTheRingEnd) {
  uint8_t ring[16];
  std::memset(ring, 0x80, sizeof ring);
  Config.out16 = false;
  Config.stereo = 0;
  Mix.ring = ring;
  Mix.size = 16;
  uint8_t sample[20];
  std::memset(sample, 10, sizeof sample);
  EXPECT_EQ(MixVoice(12, sample, 20, 8, 127, 64, 1, 8), 8u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ring[i], i < 8 || i >= 12 ? SoftClip[266] : 0x80) << i;
  Mix.ring = nullptr;
}

class PeriodicStep : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    host::map_ports(0x00, 0x0F, &dma);
    Config.dma = 1;
    Config.out16 = false;
    Config.stereo = 0;
    std::memset(ring, 0x11, sizeof ring);
    Mix.ring = ring;
    Mix.size = sizeof ring;
    Mix.silence = 0x80808080u;
    Mix.periodicPos = 0;
    Wave.running = Wave.mixing = true;
  }
  void TearDown() override {
    Wave.running = false;
    Mix.ring = nullptr;
    Audio::TearDown();
  }
  void Count(uint16_t remaining) { dma.on_read(3, {uint8_t(remaining), uint8_t(remaining >> 8)}); }
  host::ScriptedDevice dma;
  uint8_t ring[256];
};

TEST_F(PeriodicStep, ClearsWhatTheCardPlayed) {
  Count(256 - 98);  // read position 98, rounded to 96
  PeriodicMix();
  EXPECT_EQ(Mix.periodicPos, 96);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(ring[i], i < 96 ? 0x80 : 0x11) << i;
  std::memset(ring, 0x11, sizeof ring);
  Count(256 - 40);  // wrapped past the end: 96..255 and 0..40
  PeriodicMix();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(ring[i], i < 40 || i >= 96 ? 0x80 : 0x11) << i;
}

TEST_F(PeriodicStep, ReenteredOrEndedDoesNothing) {
  Mix.reentry = 1;
  PeriodicMix();
  EXPECT_EQ(Mix.reentry, 1);
  Mix.reentry = 0;
  Count(0xFFFF);  // the transfer ended
  PeriodicMix();
  for (uint8_t b : ring) ASSERT_EQ(b, 0x11);
  EXPECT_EQ(Mix.periodicPos, 0);
}

}  // namespace
