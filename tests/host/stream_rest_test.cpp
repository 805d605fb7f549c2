// The DSP's stream resting in silence: its converter is not asked while it
// would give exact silence, and starts from silence again when sound comes.
// Bursts of a tone after silences shorter than the converter's filter, as
// long and longer: each heard whole, from its first sample to its last at
// the same lag as the others (within an output frame), at their level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/dma_ports.h"
#include "host/host.h"

namespace stream_rest {

constexpr int kRate = 22050;
constexpr uint32_t kDspBuffer = 0x20000;
constexpr size_t kBurst = 600;  // samples of a 3 kHz tone
constexpr int kLoud = 3000;

struct Gap {
  const char* name;
  size_t samples;  // of silence before the burst
};

// Around the filter's span (65 samples at 22050 Hz into 48000 Hz).
const std::vector<Gap> kGaps = {{"under", 40},     {"just_under", 64}, {"span", 65},  {"just_over", 66},
                                {"over", 70},      {"twice", 130},     {"long", 2000}};

struct Heard {
  double start = NAN, end = NAN, energy = 0;
};

// The stream's buffer: silence, a burst after each gap, silence after.
std::vector<int16_t> Stream(std::vector<size_t>& starts) {
  std::vector<int16_t> s(2000, 0);
  for (const Gap& g : kGaps) {
    s.insert(s.end(), g.samples, 0);
    starts.push_back(s.size());
    for (size_t i = 0; i < kBurst; ++i) s.push_back(int16_t(std::lround(12000 * std::sin(2 * M_PI * 3000 * double(i) / kRate))));
  }
  s.insert(s.end(), 2000, 0);
  return s;
}

// Each burst as heard in the output's left side, its frames set against
// where its samples lay in the stream.
std::vector<Heard> Play(const std::vector<int16_t>& s, const std::vector<size_t>& starts) {
  host::reset();
  std::memcpy(host::lin(kDspBuffer), s.data(), s.size() * 2);
  host::outp(0x226, 1);
  host::outp(0x226, 0);
  Dsp({0x41, uint8_t(kRate >> 8), uint8_t(kRate & 255)});
  ProgramDma(5, kDspBuffer, uint32_t(s.size() * 2), false);
  const auto last = uint16_t(s.size() - 1);
  Dsp({0xB0, 0x10, uint8_t(last), uint8_t(last >> 8)});
  for (int ms = 0; ms < int(s.size() * 1000 / kRate) + 200; ++ms) host::advance_us(1000);
  const std::vector<int16_t>& out = host::audio_captured();
  const double ratio = double(host::output_rate()) / kRate;
  // The output's lag: where the first loud frame came after the stream's
  // opening silence.
  size_t first = 0;
  while (first < out.size() / 2 && std::abs(out[2 * first]) <= kLoud) ++first;
  const double lag = double(first) - double(starts[0]) * ratio;
  std::vector<Heard> heard(starts.size());
  for (size_t b = 0; b < starts.size(); ++b) {
    // The burst's frames lie between the middles of the silences either side.
    const double after = b + 1 < starts.size() ? double(kGaps[b + 1].samples) / 2 : 500;
    const auto from = size_t((double(starts[b]) - double(kGaps[b].samples) / 2) * ratio + lag);
    const auto to = std::min(out.size() / 2, size_t((double(starts[b] + kBurst) + after) * ratio + lag));
    for (size_t f = from; f < to; ++f) {
      const double x = out[2 * f];
      heard[b].energy += x * x;
      if (std::abs(x) <= kLoud) continue;
      if (std::isnan(heard[b].start)) heard[b].start = double(f) - double(starts[b]) * ratio;
      heard[b].end = double(f) - double(starts[b] + kBurst) * ratio;
    }
  }
  return heard;
}

TEST(StreamRest, EveryBurstAfterSilenceIsHeardWholeAtItsLevel) {
  std::vector<size_t> starts;
  const std::vector<int16_t> s = Stream(starts);
  const std::vector<Heard> heard = Play(s, starts);
  const Heard& first = heard.back();  // after the longest silence
  for (size_t b = 0; b < heard.size(); ++b) {
    SCOPED_TRACE(kGaps[b].name);
    ASSERT_FALSE(std::isnan(heard[b].start)) << "not heard";
    EXPECT_NEAR(heard[b].start, first.start, 1.5);
    EXPECT_NEAR(heard[b].end, first.end, 1.5);
    EXPECT_NEAR(10 * std::log10(heard[b].energy / first.energy), 0, 0.1);
  }
}

}  // namespace stream_rest
