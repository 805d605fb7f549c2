// The window's sound queue between a program that makes its sound on the
// real clock, now and then stalled, and a device that takes whole blocks on
// its own clock: both on one simulated clock, the program putting what fell
// due each millisecond it runs, the device starting once the queue is
// ready. Every frame of every block the device takes is sound; a stall the
// margin covers leaves the sound untouched, a longer one is bridged without
// a click and the sound keeps its time; a device 1 % fast or slow leaves
// the margin where it was, no frame lost and at the pitch the program made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/queue_device.h"

namespace sound_queue {

using host::detail::kSoundMarginMs;

struct Heard : DeviceClock {
  std::vector<int16_t> samples;  // every block the device took, in order
  int channels = 2;
};

Heard Play(const QueueRun& run, Signal signal) {
  Heard heard;
  heard.channels = run.channels;
  Program put{run, signal};
  const auto took = [&](const std::vector<int16_t>& block) {
    heard.samples.insert(heard.samples.end(), block.begin(), block.end());
  };
  static_cast<DeviceClock&>(heard) = Drive(run, put, took);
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

size_t ZeroSamples(const Heard& h) { return Zeros(h.samples); }

double LargestStep(const Heard& h) {
  double largest = 0;
  const size_t c = size_t(h.channels);
  for (size_t i = c; i < h.samples.size(); ++i) largest = std::max(largest, std::abs(double(h.samples[i]) - h.samples[i - c]));
  return largest;
}

struct CombHeard {
  size_t irregular = 0;  // spacings of neither one nor two spikes: frames lost, repeated or bridged
  std::vector<double> irregular_at = {};  // when each was heard
  std::vector<std::pair<double, double>> gaps;  // when each gap was heard, and how late (s)
};

// The frames at which the comb's spikes were heard, in the first channel.
std::vector<size_t> Spikes(const Heard& h) {
  SpikeFinder finder;
  finder.add(h.samples.data(), h.samples.size() / size_t(h.channels), h.channels);
  return finder.spikes;
}

// The comb's spikes heard on the device's clock; a spacing within 3 % of
// one or two spikes' is whole.
CombHeard ReadComb(const std::vector<size_t>& spikes, const DeviceClock& clock, int rate) {
  CombHeard comb;
  const double gap_s = double(kGap) / rate;
  for (size_t j = 1; j < spikes.size(); ++j) {
    const double spacing = double(spikes[j] - spikes[j - 1]);
    if (std::abs(spacing - kTooth) <= 0.03 * kTooth + 1) continue;
    if (std::abs(spacing - 2 * kTooth) > 0.03 * 2 * kTooth + 1) {
      ++comb.irregular;
      comb.irregular_at.push_back(clock.played_at(double(spikes[j - 1])));
      continue;
    }
    const double heard_at = clock.played_at(double(spikes[j - 1]) + spacing / 2);
    // How late, counted on from the gap before: a lateness that grows past
    // a gap's period stays apart from the next gap's.
    double late = std::fmod(heard_at, gap_s);
    if (!comb.gaps.empty()) late += gap_s * std::round((comb.gaps.back().second - late) / gap_s);
    comb.gaps.push_back({heard_at, late});
  }
  return comb;
}

CombHeard ReadComb(const Heard& h, int rate) { return ReadComb(Spikes(h), h, rate); }

// The comb's tooth as heard in [from, to) on the real clock, in seconds:
// the time from the first spike to the last over the teeth between them.
double HeardTooth(const std::vector<size_t>& spikes, const DeviceClock& clock, double from, double to) {
  const auto heard_before = [&clock](size_t spike, double t) { return clock.played_at(double(spike)) < t; };
  const auto first = std::lower_bound(spikes.begin(), spikes.end(), from, heard_before);
  const auto end = std::lower_bound(first, spikes.end(), to, heard_before);
  if (end - first < 2) return 0;
  double teeth = 0;
  for (auto j = first + 1; j != end; ++j) teeth += std::round(double(*j - *(j - 1)) / kTooth);
  return (clock.played_at(double(*(end - 1))) - clock.played_at(double(*first))) / teeth;
}

double HeardTooth(const Heard& h, double from, double to) { return HeardTooth(Spikes(h), h, from, to); }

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

// A ramp over four seconds: the heard value tells which frame was made,
// whatever the lag.
constexpr uint64_t kRampS = 4;
int16_t Ramp(uint64_t i, int rate) {
  const uint64_t period = kRampS * uint64_t(rate);
  return int16_t(-30000 + 60000 * double(i % period) / double(period));
}

// The lag of the ramp heard in [from, to) s on the device's clock, least
// and most (s): the frame made against the time heard, every 10 ms away
// from the ramp's wraps.
std::pair<double, double> RampLag(const Heard& h, int rate, double from, double to) {
  const double period = double(kRampS) * rate;
  double least = INFINITY, most = -INFINITY, lag = NAN, before = NAN;
  const size_t c = size_t(h.channels);
  for (size_t f = 0; f < h.samples.size() / c; f += size_t(rate) / 100) {
    const double at = h.played_at(double(f));
    const double phase = (double(h.samples[f * c]) + 30000) / 60000 * period;
    if (phase < 0.01 * rate || phase > period - 0.01 * rate) continue;
    // The pass of the ramp that keeps the lag nearest the last one; a lag
    // counts once the next frame agrees with it (a bridge's fade does not).
    const double expected = (at - (std::isnan(lag) ? 0 : lag)) * rate;
    const double now = at - (phase + period * std::round((expected - phase) / period)) / rate;
    const bool agrees = std::abs(now - before) < 0.002;
    before = now;
    if (!agrees) continue;
    lag = now;
    if (at < from || at >= to) continue;
    least = std::min(least, lag);
    most = std::max(most, lag);
  }
  return {least, most};
}

// A program that makes its stall's sound up at three times its pace: the
// queue plays on when the first of it comes, and skips back to its margin
// at once as the rest comes in, so that the sound keeps its time.
TEST(SoundQueue, SoundMadeUpInPiecesKeepsItsTime) {
  for (const double stall : {0.6, 1.2}) {
    SCOPED_TRACE("a stall of " + std::to_string(stall) + " s");
    QueueRun run{48000, 2, 2048, 0, 12, {{4, stall}}};
    run.catch_up = 3;
    const Heard heard = Play(run, Ramp);
    const auto before = RampLag(heard, 48000, 1, 4);
    const auto after = RampLag(heard, 48000, 4 + stall * 1.5 + 1, INFINITY);
    ASSERT_TRUE(std::isfinite(before.first) && std::isfinite(after.first));
    EXPECT_NEAR(after.first, before.first, 0.003);
    EXPECT_NEAR(after.second, before.second, 0.003);
  }
}

// Real clocks lie within 0.1 % of each other, where the queue follows them.
TEST(SoundQueue, MarginHoldsAgainstADeviceATenthOfAPercentOff) {
  for (const double skew : {0.001, -0.001}) {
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
  for (const double skew : {0.001, -0.001, 0.0001}) {
    SCOPED_TRACE("the device " + std::to_string(skew * 1e6) + " ppm fast");
    QueueRun run{48000, 2, 2048, skew, 40, {}};
    const Heard heard = Play(run, Comb);
    EXPECT_EQ(ReadComb(heard, 48000).irregular, 0u) << "frames lost or repeated";
    const double cents = 1200 * std::log2(HeardTooth(heard, 20, 40) / (double(kTooth) / 48000));
    EXPECT_NEAR(cents, 0, 0.3);
  }
}

// The pitch heard second by second, in cents from the comb's as made.
std::vector<double> CentsBySecond(const std::vector<size_t>& spikes, const DeviceClock& clock, double from,
                                  double to) {
  std::vector<double> cents;
  for (double t = from; t + 1 <= to; t += 1)
    cents.push_back(1200 * std::log2(HeardTooth(spikes, clock, t, t + 1) / (double(kTooth) / 48000)));
  return cents;
}

// A device whose callbacks come late on a busy machine, the program putting
// its sound every 10 ms: the pitch holds within two cents every second, and
// however late a callback (up to 150 ms), no frame is lost or repeated.
TEST(SoundQueue, LateCallbacksNeitherBendThePitchNorDropSound) {
  struct Case {
    double late_most_s, skew;
  };
  for (const Case c : {Case{0.06, 0}, Case{0.06, 1e-4}, Case{0.06, -1e-4}, Case{0.15, 0}}) {
    SCOPED_TRACE("callbacks up to " + std::to_string(c.late_most_s) + " s late, the device " +
                 std::to_string(c.skew * 1e6) + " ppm fast");
    QueueRun run{48000, 2, 2048, c.skew, 30, {}, c.late_most_s, 10};
    const Heard heard = Play(run, Comb);
    EXPECT_EQ(ZeroSamples(heard), 0u) << "the queue ran dry";
    EXPECT_EQ(ReadComb(heard, 48000).irregular, 0u) << "frames lost or repeated";
    const std::vector<double> cents = CentsBySecond(Spikes(heard), heard, 1, 30);
    ASSERT_GT(cents.size(), 25u);
    const auto [low, high] = std::minmax_element(cents.begin(), cents.end());
    EXPECT_GT(*low, -2);
    EXPECT_LT(*high, 2);
  }
}

// A device up to 1 % off from its first block on, its callbacks on time or
// up to 10, 60 or 150 ms late, in blocks of 256 or 1024 frames, the
// program putting every 10 ms: in the first 15 s no frame is lost, repeated
// or left silent, the pitch is never further off than the device's own
// clock would put it, and it is true within two cents from the second by
// which the takes tell the rate (callbacks on time: the first; up to 10 ms
// late: the third; up to 150 ms late: not before ten seconds), the ratio
// within 0.1 % of the device's at ten seconds where they do by then.
TEST(SoundQueue, ADeviceOffIsFollowedFromItsFirstSeconds) {
  struct Case {
    double late_most_s, skew;
    size_t block;
    double true_from_s;
  };
  for (const Case c : {Case{0, 0.01, 256, 1}, Case{0, -0.01, 1024, 1}, Case{0.01, -0.01, 256, 3},
                       Case{0.01, 0.01, 1024, 3}, Case{0.06, 0.01, 256, 10}, Case{0.06, -0.01, 1024, 10},
                       Case{0.15, -0.01, 256, 13}, Case{0.15, 0.01, 1024, 13}, Case{0.15, 0, 256, 1}}) {
    SCOPED_TRACE("callbacks up to " + std::to_string(c.late_most_s) + " s late, the device " +
                 std::to_string(c.skew * 100) + " % fast, blocks of " + std::to_string(c.block));
    const QueueRun run{48000, 1, c.block, c.skew, 15, {}, c.late_most_s, 10};
    SpikeFinder finder;
    size_t zeros = 0;
    double ratio_at_10s = NAN;
    const auto took = [&](const std::vector<int16_t>& block) {
      finder.add(block.data(), block.size(), 1);
      zeros += size_t(std::count(block.begin(), block.end(), int16_t(0)));
      if (std::isnan(ratio_at_10s) && finder.frame >= 10 * 48000) ratio_at_10s = host::detail::ring_ratio();
    };
    const DeviceClock clock = Drive(run, Program{run, Comb}, took);
    EXPECT_EQ(zeros, 0u) << "the queue ran dry";
    EXPECT_EQ(ReadComb(finder.spikes, clock, 48000).irregular, 0u) << "frames lost or repeated";
    const double device_cents = std::abs(1200 * std::log2(1 + c.skew));
    const std::vector<double> cents = CentsBySecond(finder.spikes, clock, 1, 15);
    ASSERT_EQ(cents.size(), 14u);
    for (size_t k = 0; k < cents.size(); ++k) {
      SCOPED_TRACE("second " + std::to_string(k + 1));
      EXPECT_LT(std::abs(cents[k]), device_cents + 1);
      if (double(k + 1) >= c.true_from_s) {
        EXPECT_LT(std::abs(cents[k]), 2);
      }
    }
    if (c.true_from_s <= 10) {
      EXPECT_NEAR(ratio_at_10s, 1 / (1 + c.skew), 1e-3);
    }
  }
}

// Half an hour at each clock and lateness, the program putting every 10 ms,
// for the figures of a closing note: by hand, with
// --gtest_also_run_disabled_tests --gtest_filter=SoundQueue.DISABLED_*
TEST(SoundQueue, DISABLED_HalfAnHourOfLateCallbacks) {
  struct Case {
    double late_most_s, skew;
  };
  std::vector<Case> cases;
  for (const double skew : {0.0, 20e-6, -20e-6, 100e-6, -100e-6}) cases.push_back({0.06, skew});
  for (const double skew : {0.0, 100e-6, -100e-6}) cases.push_back({0.15, skew});
  std::printf("late  ppm  cents_max  seconds>1c  skips  zeros  ratio_most_ppm  changes/min  lag_ms\n");
  for (const Case c : cases) {
    constexpr double kSeconds = 1800;
    QueueRun run{48000, 2, 2048, c.skew, kSeconds, {}, c.late_most_s, 10};
    SpikeFinder finder;
    size_t zeros = 0, changes = 0;
    double ratio = 1, ratio_most = 0;
    const auto took = [&](const std::vector<int16_t>& block) {
      finder.add(block.data(), block.size() / 2, 2);
      zeros += size_t(std::count(block.begin(), block.end(), int16_t(0)));
      const double now = host::detail::ring_ratio();
      changes += now != ratio;
      ratio = now;
      ratio_most = std::max(ratio_most, std::abs(now - 1));
    };
    const DeviceClock clock = Drive(run, Program{run, Comb}, took);
    const CombHeard comb = ReadComb(finder.spikes, clock, 48000);
    const std::vector<double> cents = CentsBySecond(finder.spikes, clock, 1, kSeconds);
    double most = 0;
    size_t beyond = 0;
    for (const double x : cents) {
      most = std::max(most, std::abs(x));
      beyond += std::abs(x) > 1;
    }
    const auto [least, latest] = Lateness(comb, 0, INFINITY);
    std::printf("%4.0f %5.0f %10.3f %11zu %6zu %6zu %15.0f %12.2f  %.1f-%.1f\n", c.late_most_s * 1000, c.skew * 1e6,
                most, beyond, comb.irregular, zeros, ratio_most * 1e6, double(changes) / (kSeconds / 60),
                least * 1000, latest * 1000);
    std::fflush(stdout);
    EXPECT_EQ(comb.irregular, 0u);
  }
}

// Stalls of the program every 30 s, 50 to 500 ms long, the first at 10 s.
std::vector<Stall> StallsEvery30s(double seconds) {
  std::vector<Stall> stalls;
  for (int k = 0; 10 + 30.0 * k < seconds - 5; ++k) stalls.push_back({10 + 30.0 * k, 0.05 + 0.45 * ((k * 7) % 10) / 9});
  return stalls;
}

// What a run sounded like, heard on the device's clock: the disturbances
// (a spacing of the comb's spikes that is not whole, or a run of zeros),
// those one second apart counted as one; those with no stall beyond the
// margin before them; the most after one stall; the pitch second by second
// away from the stalls (cents, least and most, once the device's rate is
// known); the
// lag of the comb's gaps there (least and most, s) and its largest step
// from one gap to the next (a skip).
constexpr double kSettledS = 30;
struct Heard30 {
  size_t disturbances = 0, unstalled = 0, most_per_stall = 0;
  double cents_low = INFINITY, cents_high = -INFINITY;
  double lag_least = INFINITY, lag_most = -INFINITY, lag_step = 0;
  double halt_moved = 0;  // the most the lag moved across a halt (s)
};

// The program's stalls beyond the margin and the halts of the process.
std::vector<Stall> Stops(const QueueRun& run) {
  std::vector<Stall> stops = run.halts;
  for (const Stall& s : run.stalls)
    if (s.length_s > kMargin) stops.push_back(s);
  return stops;
}

// Whether t lies within a stop or the 1.5 s after it.
bool NearStall(const QueueRun& run, double t, double after_s = 1.5) {
  const std::vector<Stall> stops = Stops(run);
  return std::any_of(stops.begin(), stops.end(),
                     [&](const Stall& s) { return t >= s.at_s && t < s.at_s + s.length_s + after_s; });
}

Heard30 Listen(const QueueRun& run) {
  SpikeFinder finder;
  std::vector<double> zero_runs;  // when each run of zeros began (device clock frames)
  size_t frame = 0;
  bool in_zeros = false;
  const auto took = [&](const std::vector<int16_t>& block) {
    finder.add(block.data(), block.size() / 2, 2);
    for (size_t f = 0; f < block.size() / 2; ++f, ++frame) {
      const bool zero = block[2 * f] == 0;
      if (zero && !in_zeros) zero_runs.push_back(double(frame));
      in_zeros = zero;
    }
  };
  const DeviceClock clock = Drive(run, Program{run, Comb}, took);
  std::vector<double> at;  // when each disturbance was heard
  for (const double z : zero_runs) at.push_back(clock.played_at(z));
  const std::vector<size_t>& spikes = finder.spikes;
  for (size_t j = 1; j < spikes.size(); ++j) {
    const double spacing = double(spikes[j] - spikes[j - 1]);
    const bool whole = std::abs(spacing - kTooth) <= 0.03 * kTooth + 1 || std::abs(spacing - 2 * kTooth) <= 0.06 * kTooth + 1;
    if (!whole) at.push_back(clock.played_at(double(spikes[j - 1])));
  }
  std::sort(at.begin(), at.end());
  Heard30 h;
  const std::vector<Stall> stops = Stops(run);
  std::vector<size_t> per_stall(stops.size(), 0);
  for (size_t i = 0; i < at.size(); ++i) {
    if (i > 0 && at[i] < at[i - 1] + 1) continue;
    ++h.disturbances;
    // The device plays a stall's gap a margin and a block or so after it.
    const auto stall = std::find_if(stops.begin(), stops.end(), [&](const Stall& s) {
      return at[i] >= s.at_s && at[i] < s.at_s + s.length_s + 3;
    });
    if (stall == stops.end()) ++h.unstalled;
    else h.most_per_stall = std::max(h.most_per_stall, ++per_stall[size_t(stall - stops.begin())]);
  }
  const std::vector<double> cents = CentsBySecond(spikes, clock, kSettledS, run.seconds);
  for (size_t k = 0; k < cents.size(); ++k) {
    if (NearStall(run, kSettledS + double(k)) || NearStall(run, kSettledS + 1 + double(k))) continue;
    h.cents_low = std::min(h.cents_low, cents[k]);
    h.cents_high = std::max(h.cents_high, cents[k]);
  }
  double before = NAN;
  const CombHeard comb = ReadComb(spikes, clock, 48000);
  for (const Stall& s : run.halts) {
    const auto [least_before, most_before] = Lateness(comb, s.at_s - 3, s.at_s);
    const auto [least_after, most_after] = Lateness(comb, s.at_s + s.length_s + 2.5, s.at_s + s.length_s + 6);
    h.halt_moved = std::max({h.halt_moved, std::abs(least_after - least_before), std::abs(most_after - most_before)});
  }
  for (const auto& [heard_at, late] : comb.gaps) {
    if (heard_at < kSettledS || NearStall(run, heard_at, 3)) {
      before = NAN;
      continue;
    }
    h.lag_least = std::min(h.lag_least, late);
    h.lag_most = std::max(h.lag_most, late);
    if (!std::isnan(before)) h.lag_step = std::max(h.lag_step, std::abs(late - before));
    before = late;
  }
  return h;
}

struct Meeting {
  double late_most_s, skew;
};

// Late callbacks and stalls together, on devices up to 1 % off: one
// disturbance a stall at most and none without one, no skip, the lag
// within 40 ms, the pitch true within two cents. (A device 1 % fast with
// callbacks up to 60 ms late runs the queue dry in its first seconds,
// before its rate is known.)
TEST(SoundQueue, StallsMeetLateCallbacksOnDevicesUpToAPercentOff) {
  for (const Meeting m : {Meeting{0.06, 0}, Meeting{0.15, 0.001}, Meeting{0.15, -0.01}, Meeting{0.03, 0.01},
                          Meeting{0.06, -0.005}}) {
    SCOPED_TRACE("callbacks up to " + std::to_string(m.late_most_s) + " s late, the device " +
                 std::to_string(m.skew * 100) + " % fast");
    const double seconds = 75;
    const QueueRun run{48000, 2, 2048, m.skew, seconds, StallsEvery30s(seconds), m.late_most_s, 10};
    const Heard30 h = Listen(run);
    EXPECT_EQ(h.unstalled, 0u);
    EXPECT_LE(h.most_per_stall, 1u);
    EXPECT_GT(h.cents_low, -2);
    EXPECT_LT(h.cents_high, 2);
    EXPECT_LT(h.lag_step, 0.003) << "a skip";
    EXPECT_LT(h.lag_most - h.lag_least, 0.04);
  }
}

// The whole process held 120 and 320 ms (the device's callbacks too), the
// callbacks up to 30 ms late: one cut each, and the sound on time again
// after it. (The comb's gaps tell the lag modulo 100 ms: holds of whole
// tenths of a second would hide a device's shift.) A device whose clock goes on through the halt takes its frames
// late and plays them on time; one that waits to refill plays on later,
// and the queue drops that lag once its timing shows it, within 2.5 s and
// 15 ms.
TEST(SoundQueue, AHeldProcessCutsOnceAndPlaysOnInTime) {
  for (const bool waits : {false, true}) {
    SCOPED_TRACE(waits ? "a device that waits" : "a device that keeps its time");
    QueueRun run{48000, 2, 2048, 0, 30, {}, 0.03, 10};
    run.halts = {{10, 0.12}, {20, 0.32}};
    run.device_waits = waits;
    const Heard30 h = Listen(run);
    EXPECT_EQ(h.unstalled, 0u);
    EXPECT_LE(h.most_per_stall, waits ? 2u : 1u);
    EXPECT_LT(h.halt_moved, waits ? 0.015 : 0.004);
  }
}

// The frames heard from from_s on (the device's clock): how many are
// silent, and the spacings of the comb's spikes there that are not whole.
std::pair<size_t, size_t> FlawsFrom(const Heard& h, double from_s) {
  const size_t c = size_t(h.channels);
  size_t zeros = 0;
  for (size_t f = 0; f < h.samples.size() / c; ++f) zeros += h.played_at(double(f)) >= from_s && h.samples[f * c] == 0;
  std::vector<size_t> spikes = Spikes(h);
  const auto heard_before = [&](size_t s) { return h.played_at(double(s)) < from_s; };
  spikes.erase(spikes.begin(), std::find_if_not(spikes.begin(), spikes.end(), heard_before));
  return {zeros, ReadComb(spikes, h, 48000).irregular};
}

// A sound server stopped (kill -STOP) for seconds while the program plays
// on, its null sink asking for all it missed as it continues (the frames
// of that while then go unheard), at once or over more than a second (at
// 30 times its pace, as a server catches up a longer stop or on a busy
// machine), and taking its frames on time after, or 20 ms sooner or later
// (as a server did once), the device up to 1 % off, its callbacks up to 30
// ms late: the stop is one gap. From where the server has caught up on
// (what it asks for before plays at once) no frame is silent, lost or
// repeated, the pitch is true within two cents every second, and the sound
// plays at the lag of a device on time that never stopped.
TEST(SoundQueue, AServerStoppedForSecondsIsOneGap) {
  struct Case {
    double stop_s, skew, sooner_after_s, pace = INFINITY;
  };
  for (const Case c : {Case{1, 0, 0}, Case{3, 0.005, 0.02}, Case{5, -0.01, -0.02}, Case{40, 0.001, 0},
                       Case{40, 0.001, 0, 30}}) {
    SCOPED_TRACE("stopped " + std::to_string(c.stop_s) + " s, the device " + std::to_string(c.skew * 100) +
                 " % fast, taking " + std::to_string(c.sooner_after_s) + " s sooner after, catching up at " +
                 std::to_string(c.pace) + " times its pace");
    constexpr double kStopAt = 10, kAfter = 20;
    const double end = kStopAt + c.stop_s, back = end + c.stop_s / (c.pace - 1);
    QueueRun run{48000, 2, 1024, c.skew, back + kAfter, {}, 0.03, 10};
    QueueRun on_time = run;
    on_time.device_skew = 0;
    run.server_stops = {{kStopAt, c.stop_s}};
    run.catch_up_pace = c.pace;
    run.moves = {{end, c.sooner_after_s, 0}};
    const Heard heard = Play(run, Comb);
    const auto [zeros, irregular] = FlawsFrom(heard, back);
    EXPECT_EQ(zeros, 0u) << "silent after the stop";
    EXPECT_EQ(irregular, 0u) << "frames lost or repeated after the stop";
    const std::vector<double> cents = CentsBySecond(Spikes(heard), heard, back, back + kAfter);
    ASSERT_GT(cents.size(), 15u);
    for (size_t k = 0; k < cents.size(); ++k) EXPECT_LT(std::abs(cents[k]), 2) << "second " << k << " after the stop";
    const auto [least, most] = Lateness(ReadComb(heard, 48000), back, INFINITY);
    const auto [least_on_time, most_on_time] = Lateness(ReadComb(Play(on_time, Comb), 48000), back, INFINITY);
    EXPECT_GT(least, least_on_time - 0.005);
    EXPECT_LT(most, most_on_time + 0.005);
  }
}

// A sound server whose buffer grows by 20 ms at each of four underruns in
// its first seconds and shrinks by as much twice later, which the queue is
// told, while its takes come 20, 14, 10 and 8 ms sooner and then 10 and 14
// ms later (as a server's do): the pitch stays true within two cents every
// second, and no frame is lost, repeated or left silent.
TEST(SoundQueue, AServerBufferThatGrowsAndShrinksLeavesThePitch) {
  for (const double late : {0.0, 0.03}) {
    SCOPED_TRACE("callbacks up to " + std::to_string(late) + " s late");
    QueueRun run{48000, 2, 1024, 1e-4, 50, {}, late, 10};
    run.moves = {{2, 0.02, 0.02},   {3, 0.014, 0.02},  {4, 0.01, 0.02},
                 {5, 0.008, 0.02},  {30, -0.01, -0.02}, {40, -0.014, -0.02}};
    const Heard heard = Play(run, Comb);
    EXPECT_EQ(ZeroSamples(heard), 0u);
    EXPECT_EQ(ReadComb(heard, 48000).irregular, 0u) << "frames lost or repeated";
    const std::vector<double> cents = CentsBySecond(Spikes(heard), heard, 1, 50);
    ASSERT_GT(cents.size(), 45u);
    for (size_t k = 0; k < cents.size(); ++k) EXPECT_LT(std::abs(cents[k]), 2) << "second " << k + 1;
  }
}

// The longest run of zeros the device took (s), and when it began (s on the
// device's clock).
std::pair<double, double> LongestSilence(const Heard& h, int rate) {
  const size_t c = size_t(h.channels);
  size_t run = 0, longest = 0, longest_end = 0;
  for (size_t f = 0; f < h.samples.size() / c; ++f) {
    run = h.samples[f * c] == 0 ? run + 1 : 0;
    if (run > longest) longest = run, longest_end = f;
  }
  return {double(longest) / rate, h.played_at(double(longest_end + 1 - longest))};
}

// A sound server whose thread gets a core only now and then on a busy
// desktop: away 90 ms of every 150 ms for 20 s, it runs dry each time and
// plays on that much later, falling ever further behind. The device never
// gets more than a second of silence in a row while the program makes its
// sound, and once the server keeps its time again the sound is back at its
// lag.
TEST(SoundQueue, AServerThatFallsBehindNeverLeavesTheQueueSilent) {
  // The server's pieces of 1024 frames.
  QueueRun run{48000, 2, 1024, 0, 40, {}, 0.01, 10};
  for (double t = 5; t < 25; t += 0.15) run.device_away.push_back({t, 0.09});
  const Heard heard = Play(run, Ramp);
  const auto [longest, at] = LongestSilence(heard, 48000);
  EXPECT_LT(longest, 1.1) << "silent from " << at << " s";
  QueueRun steady = run;
  steady.device_away.clear();
  const auto [least, most] = RampLag(Play(steady, Ramp), 48000, 1, INFINITY);
  const auto [least_after, most_after] = RampLag(heard, 48000, heard.played_at(0) + 32, INFINITY);
  EXPECT_NEAR(least_after, least, 0.015);
  EXPECT_NEAR(most_after, most, 0.015);
}

// A sound server on a desktop so busy that its thread wakes only every
// 0.2 to 0.55 s and then asks at once for all it missed, its clock going
// on: the queue, holding what the late takes ask for, plays on without a
// frame left silent, lost or repeated.
TEST(SoundQueue, AServerWakingSeldomIsFedWithoutSilence) {
  for (const double wakes_s : {0.3, 0.4}) {
    SCOPED_TRACE("the server wakes every " + std::to_string(wakes_s) + " s or so");
    QueueRun run{48000, 2, 2112, 0, 40, {}, 0.01, 10};
    Spread r;
    for (double t = 5; t < 35; t += run.server_stops.back().length_s + 0.02 + 0.05 * r.next())
      run.server_stops.push_back({t, wakes_s * (0.6 + 0.8 * r.next())});
    const Heard heard = Play(run, Comb);
    EXPECT_EQ(ZeroSamples(heard), 0u);
    EXPECT_EQ(ReadComb(heard, 48000).irregular, 0u) << "frames lost or repeated";
  }
}

// A device whose clock starts a while after it took its first block (a
// sound server that ran the stream that much later), its callbacks up to
// 0 or 60 ms late: what the program made meanwhile is dropped as the
// device starts, and from then on the sound plays at the lag of a device
// that started at once (less what the first block's time no longer tells
// of a late callback), with no later jump.
TEST(SoundQueue, ADeviceThatStartsLateIsInTimeFromItsStart) {
  for (const double late : {0.0, 0.06}) {
    QueueRun at_once{48000, 2, 1024, 0, 20, {}, late, 10};
    const auto [least, most] = RampLag(Play(at_once, Ramp), 48000, 1, INFINITY);
    for (const double starts_late : {0.3, 0.7}) {
      SCOPED_TRACE("callbacks up to " + std::to_string(late) + " s late, the device's clock " +
                   std::to_string(starts_late) + " s after its first block");
      QueueRun run = at_once;
      run.starts_late_s = starts_late;
      const Heard heard = Play(run, Ramp);
      const auto [least_late, most_late] = RampLag(heard, 48000, heard.start_s + starts_late + 0.1, INFINITY);
      EXPECT_NEAR(least_late, least, 0.01);
      EXPECT_NEAR(most_late, most, 0.01);
      EXPECT_LT(most_late - least_late, 0.003) << "a jump";
    }
  }
}

// A sound server that did not answer at first comes a second late, the
// queue full meanwhile, and its null sink, whose clock ran on while the
// server stood, asks at once for the frames it missed: those play in the
// past (0.15 to 1 s of them, or none). From two blocks' time after it came
// on no frame is silent, lost or repeated, and the sound plays at the lag
// of a device that came at once, or up to a piece of the program's later
// (it takes up the sound where the program last put some, not at once).
TEST(SoundQueue, AServerThatComesLateAndCatchesUpPlaysInTimeFromItsStart) {
  const QueueRun at_once{48000, 2, 1024, 0, 6, {}, 0, 10};
  const auto [least, most] = Lateness(ReadComb(Play(at_once, Comb), 48000), 1, INFINITY);
  for (const double ran : {0.0, 0.15, 0.5, 1.0}) {
    SCOPED_TRACE("its clock ran " + std::to_string(ran) + " s before its first take");
    QueueRun run = at_once;
    run.comes_s = 1;
    run.clock_ran_s = ran;
    const Heard heard = Play(run, Comb);
    const double from = run.comes_s + 2.0 * double(run.block) / run.rate;
    const auto [zeros, irregular] = FlawsFrom(heard, from);
    EXPECT_EQ(zeros, 0u) << "silent in time";
    EXPECT_EQ(irregular, 0u) << "frames lost or repeated";
    const auto [least_late, most_late] = Lateness(ReadComb(heard, 48000), from, INFINITY);
    EXPECT_GT(least_late, least - 0.001);
    EXPECT_LT(most_late, most + run.piece_ms / 1000.0);
  }
}

// When the sound was disturbed (s on the device's clock): a run of zeros
// began or the comb's spikes were spaced amiss, those within a second of
// the one before counted once.
std::vector<double> DisturbedAt(const Heard& h) {
  std::vector<double> at = ReadComb(h, 48000).irregular_at;
  const size_t c = size_t(h.channels);
  for (size_t f = 0; f < h.samples.size() / c; ++f)
    if (h.samples[f * c] == 0 && (f == 0 || h.samples[(f - 1) * c] != 0)) at.push_back(h.played_at(double(f)));
  std::sort(at.begin(), at.end());
  std::vector<double> once;
  for (const double t : at)
    if (once.empty() || t >= once.back() + 1) once.push_back(t);
  return once;
}

size_t CountIn(const std::vector<double>& at, double from, double to) {
  return size_t(std::count_if(at.begin(), at.end(), [&](double t) { return t >= from && t < to; }));
}

// A program on a busy desktop whose thread waits for a core past the
// margin every 7 s, 120 to 600 ms, for two minutes, then no more: the
// margin grows with the cuts that come within a while of another stall, so
// that in the second minute, its stalls up to 280 ms, at most one is heard
// where at the margin as set each would be, and the sound's lag stays
// within 400 ms however long a stall. The margin shrinks again once the
// program has run a quiet minute: the sound comes 20 ms nearer or more
// over the next two minutes, at its true pitch without a frame lost.
TEST(SoundQueue, CutsCloseAfterStallsGrowTheMarginAndAQuietWhileShrinksIt) {
  constexpr double kBusyS = 120, kQuietS = 200;
  QueueRun run{48000, 2, 1024, 0, kBusyS + kQuietS, {}, 0.03, 10};
  const double lengths[] = {0.15, 0.25, 0.6, 0.12, 0.6,  0.2,  0.18, 0.28, 0.26,
                            0.14, 0.2,  0.12, 0.28, 0.15, 0.25, 0.18, 0.22};
  for (size_t k = 0; k < std::size(lengths); ++k) run.stalls.push_back({5 + 7.0 * double(k), lengths[k]});
  const Heard heard = Play(run, Comb);
  const std::vector<double> cuts = DisturbedAt(heard);
  EXPECT_LE(CountIn(cuts, 60, kBusyS + 2), 1u) << "cuts in the second minute";
  EXPECT_EQ(CountIn(cuts, kBusyS + 2, INFINITY), 0u) << "cuts while the margin shrinks";
  const std::vector<double> cents = CentsBySecond(Spikes(heard), heard, kBusyS + 2, kBusyS + kQuietS);
  for (size_t k = 0; k < cents.size(); ++k) EXPECT_LT(std::abs(cents[k]), 2) << "second " << k + 2 << " of the quiet";
  const CombHeard comb = ReadComb(heard, 48000);
  const double after = Lateness(comb, kBusyS + 2, kBusyS + 7).first;
  EXPECT_LT(Lateness(comb, kBusyS + kQuietS - 5, INFINITY).second, after - 0.02) << "the margin did not shrink";
  QueueRun busy = run;
  busy.seconds = kBusyS + 5;
  EXPECT_LT(RampLag(Play(busy, Ramp), 48000, 1, INFINITY).second, 0.4);
}

// A sound server that answers again while the queue stands dry after a
// stall close to another: the cut ends on the device's new count and is
// not taken for one of the queue's own, so the margin stays and the sound
// plays on at the lag it had.
TEST(SoundQueue, ACutThatADeviceStartingAnewEndsLeavesTheMargin) {
  QueueRun run{48000, 2, 1024, 0, 20, {{5, 0.3}, {8, 0.6}}, 0.03, 10};
  run.restarts = {8.3};
  const Heard heard = Play(run, Ramp);
  const double before = RampLag(heard, 48000, 1, 4.9).second;
  const auto [least, most] = RampLag(heard, 48000, 11, INFINITY);
  EXPECT_GT(least, before - 0.03);
  EXPECT_LT(most, before + 0.03);
}

// How a device's sound went: the longest silence heard while the program's
// sound waited (s; not where the device stood, nor before its first take),
// and when the last flaw heard ended (a silence, or frames lost or repeated;
// s on the device's clock, or -INFINITY).
struct Verdict {
  double longest_silence = 0, last_flaw = -INFINITY;
};

Verdict Judge(const Heard& h, const QueueRun& run, double first_take_s) {
  const auto away = [&](double t) {
    if (t < first_take_s) return true;
    for (const std::vector<Stall>* stops : {&run.halts, &run.device_away, &run.server_stops})
      for (const Stall& s : *stops)
        if (t >= s.at_s && t < s.at_s + s.length_s) return true;
    return false;
  };
  Verdict v;
  const size_t c = size_t(h.channels);
  size_t silent = 0;
  for (size_t f = 0; f < h.samples.size() / c; ++f) {
    if (h.samples[f * c] != 0) {
      silent = 0;
      continue;
    }
    const double t = h.played_at(double(f));
    silent = away(t) ? 0 : silent + 1;
    v.longest_silence = std::max(v.longest_silence, double(silent) / run.rate);
    if (silent > 0) v.last_flaw = std::max(v.last_flaw, t);
  }
  const CombHeard comb = ReadComb(h, run.rate);
  for (const double t : comb.irregular_at)
    if (!away(t)) v.last_flaw = std::max(v.last_flaw, t + double(2 * kTooth) / run.rate);
  // A skip of whole teeth keeps the spacing: the lag of the next gap tells.
  for (size_t j = 1; j < comb.gaps.size(); ++j) {
    const auto [before, late_before] = comb.gaps[j - 1];
    const auto [at, late] = comb.gaps[j];
    if (!away(before) && !away(at) && std::abs(late - late_before) > 0.002) v.last_flaw = std::max(v.last_flaw, at);
  }
  return v;
}

// Whatever a device does, no silence while sound waits lasts longer than
// about a second and the sound is back to clean play within a few seconds:
// takes of 64 to 4096 frames (the queue opened for 1024), late, early,
// bunched, a late start to a full queue, a stop caught up in one rush, a
// lasting move of its takes sooner or later that nobody told the queue.
// Each row runs 20 s past what it does.
TEST(SoundQueue, WhateverTheDeviceDoesSilenceEndsWithinASecond) {
  struct Row {
    const char* what;
    size_t take;
    double comes_s = 0, clock_ran_s = 0, starts_late_s = 0, late_most_s = 0, early_most_s = 0;
    int bunch = 1;
    double stop_s = 0, sooner_s = 0;  // at 10 s, caught up at once; from 10 s on, untold
  };
  const Row rows[] = {
      {"takes of 64", 64},
      {"takes of 4096", 4096},
      {"takes of 256, 1 s late to a full queue", 256, 1},
      {"takes of 480, 1 s late to a full queue", 480, 1},
      {"takes of 64, 1 s late, its sink catching up 0.5 s", 64, 1, 0.5},
      {"takes of 4096, 1 s late, its sink catching up 1 s", 4096, 1, 1},
      {"takes of 256, its clock starting 0.7 s late", 256, 0, 0, 0.7},
      {"takes of 64 up to 150 ms late", 64, 0, 0, 0, 0.15},
      {"takes of 480 up to 60 ms early", 480, 0, 0, 0, 0, 0.06},
      {"bunches of 4 takes of 256", 256, 0, 0, 0, 0, 0, 4},
      {"bunches of 8 takes of 480", 480, 0, 0, 0, 0, 0, 8},
      {"takes of 64, a stop of 3 s caught up in one rush", 64, 0, 0, 0, 0, 0, 1, 3},
      {"takes of 4096, a stop of 1 s caught up in one rush", 4096, 0, 0, 0, 0.03, 0, 1, 1},
      {"takes of 1024, 200 ms sooner for good", 1024, 0, 0, 0, 0.03, 0, 1, 0, 0.2},
      {"takes of 1024, 300 ms sooner for good", 1024, 0, 0, 0, 0, 0, 1, 0, 0.3},
      {"takes of 256, 400 ms sooner for good", 256, 0, 0, 0, 0.03, 0, 1, 0, 0.4},
      {"takes of 4096, 400 ms sooner for good", 4096, 0, 0, 0, 0, 0, 1, 0, 0.4},
      {"takes of 1024, 300 ms later for good", 1024, 0, 0, 0, 0, 0, 1, 0, -0.3},
      {"takes of 480, 400 ms later for good", 480, 0, 0, 0, 0.03, 0, 1, 0, -0.4},
  };
  constexpr double kAt = 10, kAfter = 20;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const bool at_10s = row.stop_s > 0 || row.sooner_s != 0;
    const double done_s = at_10s ? kAt + row.stop_s : row.comes_s;
    QueueRun run{48000, 1, 1024, 0, done_s + kAfter, {}, row.late_most_s, 10};
    run.take = row.take;
    run.comes_s = row.comes_s;
    run.clock_ran_s = row.clock_ran_s;
    run.starts_late_s = row.starts_late_s;
    run.early_most_s = row.early_most_s;
    run.bunch = row.bunch;
    if (row.stop_s > 0) run.server_stops = {{kAt, row.stop_s}};
    if (row.sooner_s != 0) run.moves = {{kAt, row.sooner_s, 0}};
    const Heard heard = Play(run, Comb);
    const Verdict v = Judge(heard, run, heard.start_s + row.clock_ran_s);
    EXPECT_LT(v.longest_silence, 1.1);
    EXPECT_LT(v.last_flaw, done_s + 3) << "clean play only from " << v.last_flaw << " s";
  }
}

// A stall the bridge covers without a silence, made up at once or at three
// or five times the program's pace, in its pieces of 1 to 16 ms, the
// device taking a block, half of one or two at a time, its callbacks on
// time or up to 10 ms late: from the first second on not a frame is
// silent, and the sound plays on at the lag it had (a jump of its would be
// heard with no cut to hide it).
TEST(SoundQueue, AStallBridgedWithoutASilenceKeepsTheLag) {
  struct Row {
    int piece_ms;
    double stall_s, catch_up;
    size_t take;
    double late_most_s;
  };
  const Row rows[] = {
      {1, kMargin + 0.005, INFINITY, 1024, 0},
      {16, 0.1, INFINITY, 1024, 0},
      {10, 0.12, INFINITY, 1024, 0.01},
      {1, 0.1, 3, 1024, 0},
      {10, 0.085, 3, 1024, 0},
      {10, 0.1, 5, 1024, 0.01},
      {10, 0.085, INFINITY, 2048, 0},
      {16, 0.09, 3, 512, 0.01},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("pieces of " + std::to_string(row.piece_ms) + " ms, a stall of " + std::to_string(row.stall_s) +
                 " s made up at " + std::to_string(row.catch_up) + " times the pace, takes of " +
                 std::to_string(row.take) + ", up to " + std::to_string(row.late_most_s) + " s late");
    QueueRun run{48000, 2, 1024, 0, 10, {{4, row.stall_s}}, row.late_most_s, row.piece_ms};
    run.catch_up = row.catch_up;
    run.take = row.take;
    const Heard heard = Play(run, Comb);
    EXPECT_EQ(FlawsFrom(heard, 1).first, 0u) << "silent";
    const CombHeard comb = ReadComb(heard, 48000);
    const auto before = Lateness(comb, 1, 4);
    const auto after = Lateness(comb, 4 + row.stall_s + 1, INFINITY);
    ASSERT_TRUE(std::isfinite(before.first) && std::isfinite(after.first));
    EXPECT_NEAR(after.first, before.first, 0.0015);
    EXPECT_NEAR(after.second, before.second, 0.0015);
  }
}

// A program that never makes its stall up (it goes on at its pace from
// where it stood, 120 or 300 ms behind): the sound it made is not there
// where the cut began, and it plays on from the margin within 150 ms of
// the cut's end, and from then on without a silence.
TEST(SoundQueue, AStallNeverMadeUpPlaysOnFromTheMargin) {
  for (const double stall : {0.12, 0.3}) {
    SCOPED_TRACE("a stall of " + std::to_string(stall) + " s");
    QueueRun run{48000, 2, 1024, 0, 10, {{4, stall}}, 0.01, 10};
    run.catch_up = 1;
    const Heard heard = Play(run, Comb);
    const auto [longest, at] = LongestSilence(heard, 48000);
    EXPECT_LT(longest, stall + 0.15) << "silent from " << at << " s";
    EXPECT_EQ(FlawsFrom(heard, 5).first, 0u) << "silent after the cut";
  }
}

// The sound log of a run in which the device comes a second late to a full
// queue, the program stalls 300 ms twice, 3 s apart, the device's takes
// move 300 ms sooner unannounced and a quiet minute follows: a line for
// each thing the queue did, with its cause, in order, stamped with when it
// happened from the device's first take on.
TEST(SoundQueue, TheSoundLogTellsWhatTheQueueDid) {
  const std::string path = ::testing::TempDir() + "sound_log_" + std::to_string(getpid()) + ".txt";
  std::remove(path.c_str());
  host::detail::sound_log_to(path);
  QueueRun run{48000, 2, 1024, 0, 73, {{4, 0.3}, {7, 0.3}}, 0, 10};
  run.comes_s = 1;
  run.moves = {{12, 0.3, 0}};
  Play(run, Comb);
  host::detail::sound_log_to("");
  std::ifstream in(path);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header.rfind("# the window's sound, ", 0), 0u) << header;
  std::vector<std::pair<double, std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    double at = NAN;
    int text = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf %n", &at, &text), 1) << line;
    lines.push_back({at, line.substr(size_t(text))});
  }
  std::remove(path.c_str());
  struct Event {
    const char* text;
    double from_s, to_s;
  };
  // The program's stalls at 3 and 6 s run the queue dry a margin later;
  // the margin comes back 300 ms on, the second time grown by the cut.
  const Event events[] = {
      {"the device starts: takes of 1024 frames, 1000 ms waiting, the margin 80 ms; it came late to a full queue: "
       "silence until its takes come at its pace",
       0, 0},
      {"the device's takes come at its pace", 0, 0.05},
      {"cut: the program late, it made", 3.05, 3.1},
      {"sound again after", 3.25, 3.4},
      {"cut: the program late, it made", 6.05, 6.1},
      {"sound again after 235 ms; a cut close after a stall: the margin 80 -> 300 ms", 6.25, 6.4},
      {"cut: the device early", 11, 11.05},
      {"the device's takes came 300 ms sooner for good", 11, 11.5},
      {"a quiet minute: the margin 300 -> 280 ms", 71, 72},
  };
  size_t next = 0;
  for (const Event& e : events) {
    SCOPED_TRACE(e.text);
    const auto found = std::find_if(lines.begin() + ptrdiff_t(next), lines.end(), [&](const auto& line) {
      return line.second.rfind(e.text, 0) == 0;
    });
    ASSERT_TRUE(found != lines.end()) << "not in the log after its line " << next;
    EXPECT_GE(found->first, e.from_s);
    EXPECT_LE(found->first, e.to_s);
    next = size_t(found - lines.begin()) + 1;
  }
  // The device's early takes are not taken for the program's stalls, and
  // the margin is named where it moves, not otherwise.
  size_t program_late = 0, margin_moved = 0;
  for (const auto& [at, text] : lines) {
    program_late += text.rfind("cut: the program late", 0) == 0;
    margin_moved += text.find("the margin ") != std::string::npos && text.find(" -> ") != std::string::npos;
  }
  EXPECT_EQ(program_late, 2u);
  EXPECT_EQ(margin_moved, 2u);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; }));
}

// Half an hour of each, for the figures of a closing note: by hand, with
// --gtest_also_run_disabled_tests --gtest_filter=SoundQueue.DISABLED_*
TEST(SoundQueue, DISABLED_HalfAnHourOfStallsAndLateCallbacks) {
  std::printf("late_ms  device_%%  stalls  disturbances  unstalled  most/stall  cents_low  cents_high  lag_ms  "
              "step_ms\n");
  for (const double late : {0.0, 0.06, 0.15})
    for (const double skew : {0.0, 0.001, -0.001, 0.005, -0.005, 0.01, -0.01}) {
      constexpr double kSeconds = 1800;
      const QueueRun run{48000, 2, 2048, skew, kSeconds, StallsEvery30s(kSeconds), late, 10};
      const Heard30 h = Listen(run);
      std::printf("%7.0f %9.1f %7zu %13zu %10zu %11zu %10.2f %11.2f  %.1f-%.1f  %.1f\n", late * 1000, skew * 100,
                  run.stalls.size(), h.disturbances, h.unstalled, h.most_per_stall, h.cents_low, h.cents_high,
                  h.lag_least * 1000, h.lag_most * 1000, h.lag_step * 1000);
      std::fflush(stdout);
      EXPECT_EQ(h.unstalled, 0u);
    }
}

}  // namespace sound_queue

