// The window's sound queue between a program that makes its sound on the
// real clock, now and then stalled, and a device that takes whole blocks on
// its own clock, its callbacks now and then late: both on one simulated
// clock, the program putting what fell due each piece of time it runs, the
// device starting once the queue is ready.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/internal.h"

namespace sound_queue {

struct Stall {
  double at_s, length_s;
};

// From at_s on the device takes its frames by_s sooner (later when
// negative); told_s, unless 0, is what the queue is told of it
// (ring_sooner: a sound server whose buffer grew by that much).
struct Move {
  double at_s, by_s, told_s;
};

struct QueueRun {
  int rate = 48000;
  int channels = 2;
  size_t block = 2048;
  double device_skew = 0;  // the device plays this much faster than the program makes
  double seconds = 10;
  std::vector<Stall> stalls;
  double late_most_s = 0;  // each callback comes up to this late, evenly spread
  int piece_ms = 1;        // the program puts what fell due every piece_ms
  // The whole process held (kill -STOP): the program puts nothing, the
  // device's thread takes nothing and comes back late. A device that waits
  // (a sound server that refills before it plays on) plays its later frames
  // later by what it ran dry; else its clock goes on.
  std::vector<Stall> halts = {};
  bool device_waits = false;
  // The device alone away (a sound server's thread that gets no core): it
  // waits, and plays its later frames that much later; the program runs on.
  std::vector<Stall> device_away = {};
  // The sound server stopped (kill -STOP): the device takes nothing while
  // its clock goes on, and on continue asks for every frame it missed (a
  // null sink catching up) as fast as it plays times catch_up_pace (at
  // once where that is infinite), then on time again; the program runs on.
  std::vector<Stall> server_stops = {};
  double catch_up_pace = INFINITY;
  // The device's clock starts this much after its first block (a sound
  // server that took its first piece before it ran the stream).
  double starts_late_s = 0;
  // Each time it runs the program makes at most this many pieces of what
  // fell due (a program that catches up its timer ticks after a stall).
  double catch_up = INFINITY;
  std::vector<Move> moves = {};
  // The device starts anew at each (a sound server that answers again):
  // the queue is told before its next take.
  std::vector<double> restarts = {};
  // The device takes its first block no sooner than this, the queue long
  // since full (a sound server that did not answer at first), its clock
  // having run this long before (a null sink catching up what it missed
  // while its server stood, as the stream came): it asks at once for the
  // frames of that while.
  double comes_s = 0, clock_ran_s = 0;
  // The device takes this many frames a time (0: the block it was opened
  // with), in bunches of bunch takes at once, when the first of them is
  // due; each take comes up to early_most_s sooner than due, evenly spread.
  size_t take = 0;
  int bunch = 1;
  double early_most_s = 0;
};

inline bool Within(const std::vector<Stall>& stalls, double now) {
  return std::any_of(stalls.begin(), stalls.end(),
                     [now](const Stall& s) { return now >= s.at_s && now < s.at_s + s.length_s; });
}

inline bool Stalled(const QueueRun& run, double now) { return Within(run.stalls, now) || Within(run.halts, now); }

// The end of the halt or the device's absence now lies in, or now.
inline double AfterHalt(const QueueRun& run, double now) {
  for (const std::vector<Stall>* stops : {&run.halts, &run.device_away, &run.server_stops})
    for (const Stall& s : *stops)
      if (now >= s.at_s && now < s.at_s + s.length_s) return s.at_s + s.length_s;
  return now;
}

// Evenly spread in [0, 1), the same every run.
struct Spread {
  uint64_t state = 0x9E3779B97F4A7C15u;
  double next() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return double(state >> 11) * 0x1.0p-53;
  }
};

// When the device started (s), and a frame's time there: when it is heard,
// on the device's clock, whenever its callback came; from each frame of
// shifts on, that much later.
struct DeviceClock {
  double start_s = -1;
  double frame_s = 0;
  std::vector<std::pair<double, double>> shifts = {};
  double played_at(double frame) const {
    double at = start_s + frame * frame_s;
    for (const auto& [from, by] : shifts) at += frame >= from ? by : 0;
    return at;
  }
};

// The program puts at each of its moments (put(now_s) hands the ring what
// fell due); the device takes block after block (took(block) sees each).
template <class Put, class Took>
DeviceClock Drive(const QueueRun& run, Put put, Took took) {
  host::detail::ring_open(run.rate, run.channels, run.block);
  DeviceClock clock;
  clock.frame_s = 1 / (run.rate * (1 + run.device_skew));
  const size_t take = run.take > 0 ? run.take : run.block;
  std::vector<int16_t> block(take * size_t(run.channels));
  Spread late;
  uint64_t ms = 0;
  size_t takes = 0, moves = 0, restarts = 0;
  double take_s = INFINITY, sooner = 0, bunch_s = 0;
  while (true) {
    const double tick = double(ms) / 1000;
    if (tick <= take_s) {
      if (tick > run.seconds) break;
      if (ms++ % uint64_t(run.piece_ms) != 0 || Stalled(run, tick)) continue;
      put(tick);
      if (clock.start_s < 0 && tick >= run.comes_s && host::detail::ring_ready()) {
        take_s = tick;
        clock.start_s = tick - run.clock_ran_s;
      }
    } else {
      const double after = AfterHalt(run, take_s);
      // Ran dry meanwhile, a device that waits plays on that much later.
      const bool waits = Within(run.device_away, take_s) || (run.device_waits && Within(run.halts, take_s));
      if (waits && after > take_s && after > clock.played_at(double(takes * take)))
        clock.shifts.push_back({double(takes * take), after - clock.played_at(double(takes * take))});
      take_s = after;
      for (; moves < run.moves.size() && run.moves[moves].at_s <= take_s; ++moves) {
        if (run.moves[moves].told_s != 0) host::detail::ring_sooner(run.moves[moves].told_s);
        sooner += run.moves[moves].by_s;
      }
      for (; restarts < run.restarts.size() && run.restarts[restarts] <= take_s; ++restarts)
        host::detail::ring_restart();
      host::detail::ring_take(block.data(), take, uint64_t(std::llround(take_s * 1e6)));
      took(block);
      if (++takes == 1 && run.starts_late_s > 0) clock.shifts.push_back({double(take), run.starts_late_s});
      const double due = clock.played_at(double(takes * take));
      const double rushed_s = take_s + double(take) / run.rate / run.catch_up_pace;
      double next_s = due - sooner + run.late_most_s * late.next();
      if (run.early_most_s > 0) next_s -= run.early_most_s * late.next();
      if (takes % size_t(run.bunch) == 0) bunch_s = next_s;
      take_s = std::max(rushed_s, takes % size_t(run.bunch) == 0 ? next_s : bunch_s);
    }
  }
  return clock;
}

// What the program makes: frame i is signal(i, rate), its channels alike.
using Signal = int16_t (*)(uint64_t, int);

// The program's puts: each hands over what fell due by then. (Beside the
// cases and built like the harnesses: it makes every frame of a run.)
struct Program {
  const QueueRun& run;
  Signal signal;
  std::vector<int16_t> chunk = {};
  uint64_t made = 0;
  void operator()(double now);
};

// The comb's spikes (above 21000, a peak) in the first channel, frame by
// frame: the frames they were heard at.
struct SpikeFinder {
  std::vector<size_t> spikes;
  size_t frame = 0;
  int16_t before = 0, at = 0;
  void add(const int16_t* samples, size_t frames, int channels);
};

// The samples that are 0.
size_t Zeros(const std::vector<int16_t>& samples);

}  // namespace sound_queue
