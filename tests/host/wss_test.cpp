// The Windows Sound System board's playback against the virtual clock: the
// samples of the DMA buffer leaving the card in order and form, one interrupt
// each time the count runs out, the 8237 keeping to its 64 KB page, and the
// DAC holding once a single-cycle transfer ends, also in the middle of a
// frame or a sample.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/dma_ports.h"
#include "host/host.h"

namespace {

constexpr uint16_t kBoard = 0x530;
constexpr uint32_t kBuffer = 0x20000;

int g_wssIrqs = 0;
void CountingIrq7() {
  ++g_wssIrqs;
  host::outp(kBoard + 6, 0);  // the codec's status: acknowledged
  host::outp(0x20, 0x67);
}

void Codec(uint8_t reg, uint8_t value) {
  host::outp(kBoard + 4, uint8_t(0x40 | reg));  // within a mode change
  host::outp(kBoard + 5, value);
}

struct Case {
  const char* name;
  uint8_t format;  // register 8: 22050 Hz, 10h stereo, 40h 16-bit
  bool auto_init;
  uint32_t start;        // of the DMA buffer in its page
  uint32_t bytes;
  uint16_t count;        // frames an interrupt
  uint64_t us;           // played
  size_t samples;        // given out afterwards
  int irqs;
};

// The buffer's bytes as the codec turns them into samples: 16-bit signed,
// 8-bit unsigned; the ring starts again at its end, an address past the
// page's end at the page's start.
std::vector<int16_t> Expected(const Case& c) {
  const bool bits16 = c.format & 0x40;
  auto byte = [&c](size_t at) { return host::lin(kBuffer)[(c.start + at % c.bytes) & 0xFFFF]; };
  std::vector<int16_t> out;
  for (size_t i = 0; i < c.samples; ++i) {
    size_t at = bits16 ? 2 * i : i;
    out.push_back(bits16 ? int16_t(byte(at) | byte(at + 1) << 8) : int16_t((byte(at) ^ 0x80) << 8));
  }
  return out;
}

class WssPlayback : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    host::reset();
    ASSERT_TRUE(host::plug_sound_card("wss"));
    g_wssIrqs = 0;
    host::set_pm_vector(0x0F, CountingIrq7);
    host::outp(0x21, uint8_t(host::inp(0x21) & ~0x80));
    for (uint32_t i = 0; i < 0x10000; ++i) host::lin(kBuffer)[i] = uint8_t(i * 7 + i / 256);
  }
};

TEST_P(WssPlayback, TakesTheBufferAtTheRate) {
  const Case& c = GetParam();
  host::outp(kBoard, 0x08 | 0x02);  // IRQ 7, DMA 1
  ProgramDma(1, kBuffer + c.start, c.bytes, c.auto_init);
  Codec(8, c.format);
  Codec(10, 0x02);
  Codec(14, uint8_t((c.count - 1) >> 8));
  Codec(15, uint8_t(c.count - 1));
  Codec(9, 0x01);
  host::advance_us(c.us);
  EXPECT_EQ(host::stream_captured(), Expected(c));
  EXPECT_EQ(g_wssIrqs, c.irqs);
}

// 22050 Hz: 100 ms are 2205 frames.
INSTANTIATE_TEST_SUITE_P(
    Board, WssPlayback,
    ::testing::Values(Case{"StereoSixteenRing", 0x57, true, 0, 4096, 1000, 100000, 2 * 2205, 2},
                      Case{"MonoEightRing", 0x07, true, 0, 999, 500, 100000, 2205, 4},
                      Case{"StereoSixteenEndsInAFrame", 0x57, false, 0, 4098, 400, 100000, 2049, 2},
                      Case{"MonoSixteenEndsInASample", 0x47, false, 0, 1001, 100, 100000, 500, 5},
                      Case{"MonoEightStaysInItsPage", 0x07, true, 0xFF00, 0x300, 500, 100000, 2205, 4},
                      Case{"StereoSixteenStaysInItsPage", 0x57, true, 0xFFF1, 0x400, 300, 50000, 2 * 1102, 3}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A cleared capture takes the stream on from where it stands.
TEST(WssCapture, ClearedCaptureKeepsOnlyLaterSamples) {
  host::reset();
  ASSERT_TRUE(host::plug_sound_card("wss"));
  for (uint32_t i = 0; i < 0x10000; ++i) host::lin(kBuffer)[i] = uint8_t(i);
  host::outp(kBoard, 0x02);
  ProgramDma(1, kBuffer, 0x10000, true);
  Codec(8, 0x07);
  Codec(9, 0x01);
  host::advance_us(10000);
  const size_t first = host::stream_captured().size();
  ASSERT_GT(first, 0u);
  host::clear_captured_audio();
  EXPECT_TRUE(host::stream_captured().empty());
  EXPECT_TRUE(host::audio_captured().empty());
  host::advance_us(10000);
  const auto& later = host::stream_captured();
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later.front(), int16_t((uint8_t(first) ^ 0x80) << 8));
}

}  // namespace
