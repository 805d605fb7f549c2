// The window's sound queue between a program that makes its sound on the
// real clock, now and then stalled, and a device that takes whole blocks on
// its own clock: both on one simulated clock, the program putting what fell
// due each millisecond it runs, the device starting once the queue is
// ready. Every frame of every block the device takes is sound; a stall the
// margin covers leaves the sound untouched, a longer one is bridged without
// a click and the sound keeps its time; a device 1 % fast or slow leaves
// the margin where it was, no frame lost and at the pitch the program made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/internal.h"

namespace sound_queue {

using host::detail::kSoundMarginMs;

struct Stall {
  double at_s, length_s;
};

struct QueueRun {
  int rate = 48000;
  int channels = 2;
  size_t block = 2048;
  double device_skew = 0;  // the device plays this much faster than the program makes
  double seconds = 10;
  std::vector<Stall> stalls;
};

struct Heard {
  std::vector<int16_t> samples;  // every block the device took, in order
  int channels = 2;
  double start_s = -1;  // when the device took its first block
  double frame_s = 0;   // a frame's time at the device
  double played_at(double frame) const { return start_s + frame * frame_s; }
};

bool Stalled(const QueueRun& run, double now) {
  return std::any_of(run.stalls.begin(), run.stalls.end(),
                     [now](const Stall& s) { return now >= s.at_s && now < s.at_s + s.length_s; });
}

// The program's frame i is signal(i, rate); its channels alike.
template <class Signal>
Heard Play(const QueueRun& run, Signal signal) {
  host::detail::ring_open(run.rate, run.channels, run.block);
  Heard heard;
  heard.channels = run.channels;
  heard.frame_s = 1 / (run.rate * (1 + run.device_skew));
  std::vector<int16_t> chunk, block(run.block * size_t(run.channels));
  uint64_t made = 0, ms = 0;
  size_t takes = 0;
  while (true) {
    const double tick = double(ms) / 1000;
    const double take = heard.start_s < 0 ? INFINITY : heard.played_at(double(takes * run.block));
    if (tick <= take) {
      if (tick > run.seconds) break;
      ++ms;
      if (Stalled(run, tick)) continue;
      const uint64_t due = uint64_t(tick * run.rate);
      chunk.resize(size_t(due - made) * size_t(run.channels));
      for (int16_t* p = chunk.data(); made < due; ++made) p = std::fill_n(p, run.channels, signal(made, run.rate));
      host::detail::ring_put(chunk.data(), chunk.size());
      if (heard.start_s < 0 && host::detail::ring_ready()) heard.start_s = tick;
    } else {
      host::detail::ring_take(block.data(), run.block);
      heard.samples.insert(heard.samples.end(), block.begin(), block.end());
      ++takes;
    }
  }
  return heard;
}

// A held note over a steady level: never zero.
int16_t Note(uint64_t i, int rate) { return int16_t(12000 + 8000 * std::sin(2 * M_PI * 440 * double(i) / rate)); }
// The note's largest step from one frame to the next.
const double kNoteStep = 8000 * 2 * M_PI * 440 / 48000;

// A comb: a spike every 240 frames over a quiet note, every 20th spike left
// out; the gaps tell when the program made them.
constexpr uint64_t kTooth = 240, kGap = 20 * kTooth;
int16_t Comb(uint64_t i, int rate) {
  if (i % kTooth == 0 && i % kGap != 0) return 32000;
  return int16_t(12000 + 3000 * std::sin(2 * M_PI * 440 * double(i) / rate));
}

size_t ZeroSamples(const Heard& h) { return size_t(std::count(h.samples.begin(), h.samples.end(), int16_t(0))); }

double LargestStep(const Heard& h) {
  double largest = 0;
  const size_t c = size_t(h.channels);
  for (size_t i = c; i < h.samples.size(); ++i) largest = std::max(largest, std::abs(double(h.samples[i]) - h.samples[i - c]));
  return largest;
}

struct CombHeard {
  size_t irregular = 0;  // spacings of neither one nor two spikes: frames lost, repeated or bridged
  std::vector<std::pair<double, double>> gaps;  // when each gap was heard, and how late (s)
};

// The frames at which the comb's spikes were heard, in the first channel.
std::vector<size_t> Spikes(const Heard& h) {
  const size_t c = size_t(h.channels), frames = h.samples.size() / c;
  std::vector<size_t> spikes;
  for (size_t f = 1; f + 1 < frames; ++f) {
    const int16_t v = h.samples[f * c];
    if (v > 21000 && v >= h.samples[(f - 1) * c] && v > h.samples[(f + 1) * c]) spikes.push_back(f);
  }
  return spikes;
}

// The comb's spikes; a spacing within 3 % of one or two spikes' is whole.
CombHeard ReadComb(const Heard& h, int rate) {
  const std::vector<size_t> spikes = Spikes(h);
  CombHeard comb;
  const double gap_s = double(kGap) / rate;
  for (size_t j = 1; j < spikes.size(); ++j) {
    const double spacing = double(spikes[j] - spikes[j - 1]);
    if (std::abs(spacing - kTooth) <= 0.03 * kTooth + 1) continue;
    if (std::abs(spacing - 2 * kTooth) > 0.03 * 2 * kTooth + 1) {
      ++comb.irregular;
      continue;
    }
    const double heard_at = h.played_at(double(spikes[j - 1]) + spacing / 2);
    // How late, counted on from the gap before: a lateness that grows past
    // a gap's period stays apart from the next gap's.
    double late = std::fmod(heard_at, gap_s);
    if (!comb.gaps.empty()) late += gap_s * std::round((comb.gaps.back().second - late) / gap_s);
    comb.gaps.push_back({heard_at, late});
  }
  return comb;
}

// The comb's tooth as heard in [from, to) on the real clock, in seconds:
// the time from the first spike to the last over the teeth between them.
double HeardTooth(const Heard& h, double from, double to) {
  const std::vector<size_t> spikes = Spikes(h);
  size_t first = 0, last = 0;
  double teeth = 0;
  for (size_t j = 1; j < spikes.size(); ++j) {
    if (h.played_at(double(spikes[j - 1])) < from || h.played_at(double(spikes[j])) >= to) continue;
    if (first == 0) first = spikes[j - 1];
    last = spikes[j];
    teeth += std::round(double(spikes[j] - spikes[j - 1]) / kTooth);
  }
  return teeth > 0 ? (h.played_at(double(last)) - h.played_at(double(first))) / teeth : 0;
}

// How late the gaps heard in [from, to) came: least and most.
std::pair<double, double> Lateness(const CombHeard& comb, double from, double to) {
  double least = INFINITY, most = -INFINITY;
  for (const auto& [at, late] : comb.gaps) {
    if (at < from || at >= to) continue;
    least = std::min(least, late);
    most = std::max(most, late);
  }
  return {least, most};
}

// Stalls of one length at several points of the device's block.
std::vector<Stall> Stalls(double length_s) {
  std::vector<Stall> stalls;
  for (int k = 0; k < 6; ++k) stalls.push_back({2 + 1.37 * k, length_s});
  return stalls;
}

const double kMargin = kSoundMarginMs / 1000.0;

struct Device {
  int rate, channels;
  size_t block;
};

TEST(SoundQueue, StallWithinTheMarginLeavesTheSoundUntouched) {
  for (const Device& device : {Device{48000, 2, 2048}, Device{22050, 1, 1024}}) {
    for (const double stall : {0.5 * kMargin, 0.9 * kMargin}) {
      SCOPED_TRACE(std::to_string(device.rate) + " Hz, stalls of " + std::to_string(stall) + " s");
      QueueRun run{device.rate, device.channels, device.block, 0, 11, Stalls(stall)};
      const Heard heard = Play(run, Comb);
      ASSERT_GT(heard.samples.size(), size_t(device.rate) * 10);
      EXPECT_EQ(ZeroSamples(heard), 0u);
      const CombHeard comb = ReadComb(heard, device.rate);
      EXPECT_EQ(comb.irregular, 0u) << "frames lost or repeated";
      const auto [least, most] = Lateness(comb, 0, INFINITY);
      EXPECT_LT(most - least, 0.002);
      EXPECT_GT(comb.gaps.size(), 40u);
    }
  }
}

TEST(SoundQueue, StallBeyondTheMarginIsBridgedWithoutAClick) {
  for (const double beyond : {0.005, 0.02, 0.035}) {
    SCOPED_TRACE("stalls " + std::to_string(beyond) + " s beyond the margin");
    QueueRun run{48000, 2, 2048, 0, 11, Stalls(kMargin + beyond)};
    const Heard heard = Play(run, Note);
    EXPECT_EQ(ZeroSamples(heard), 0u);
    EXPECT_LT(LargestStep(heard), 1.5 * kNoteStep);
  }
}

TEST(SoundQueue, SoundKeepsItsTimeAfterALongStall) {
  for (const double stall : {kMargin + 0.005, kMargin + 0.035, 0.5}) {
    SCOPED_TRACE("a stall of " + std::to_string(stall) + " s");
    QueueRun run{48000, 2, 2048, 0, 6, {{3, stall}}};
    const Heard heard = Play(run, Comb);
    if (stall < 0.1) {
      EXPECT_EQ(ZeroSamples(heard), 0u);
    }
    const CombHeard comb = ReadComb(heard, 48000);
    const auto before = Lateness(comb, 1, 3);
    const auto after = Lateness(comb, 3 + stall + 0.3, INFINITY);
    ASSERT_TRUE(std::isfinite(before.first) && std::isfinite(after.first));
    EXPECT_NEAR(after.first, before.first, 0.002);
    EXPECT_NEAR(after.second, before.second, 0.002);
  }
}

TEST(SoundQueue, MarginHoldsAgainstADeviceOnePercentOff) {
  for (const double skew : {0.01, -0.01}) {
    SCOPED_TRACE("the device " + std::to_string(skew * 100) + " % fast");
    QueueRun run{48000, 2, 2048, skew, 40, {}};
    const Heard heard = Play(run, Comb);
    EXPECT_EQ(ZeroSamples(heard), 0u) << "the queue ran dry";
    const CombHeard comb = ReadComb(heard, 48000);
    const double start = Lateness(comb, 0, 1).first;
    const auto [least, most] = Lateness(comb, 0, INFINITY);
    EXPECT_GT(least, start - 0.5 * kMargin);
    EXPECT_LT(most, start + 0.5 * kMargin);
    EXPECT_GT(comb.gaps.size(), 350u);
  }
}

TEST(SoundQueue, DriftIsTakenUpAtTheMadePitchWithoutAFrameLost) {
  for (const double skew : {0.01, -0.01, 0.001}) {
    SCOPED_TRACE("the device " + std::to_string(skew * 100) + " % fast");
    QueueRun run{48000, 2, 2048, skew, 40, {}};
    const Heard heard = Play(run, Comb);
    EXPECT_EQ(ReadComb(heard, 48000).irregular, 0u) << "frames lost or repeated";
    const double cents = 1200 * std::log2(HeardTooth(heard, 20, 40) / (double(kTooth) / 48000));
    EXPECT_NEAR(cents, 0, 1);
  }
}

}  // namespace sound_queue
