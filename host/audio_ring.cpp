// The window's sound queue: what the program makes waits here a margin
// ahead of the audio device, which takes whole blocks at its own pace.
// - The margin covers a stall of the program: the device plays on from the
//   queue, and the program's thread, on the real clock, makes up what fell
//   due when it runs again. The sound passes as it was made.
// - The two clocks drift apart: when the queue has strayed far from the
//   margin for half a second, one short period of the sound is left out or
//   played twice, at the length where the sound best matches itself,
//   crossfaded (as time-stretching players splice).
// - A stall longer than the margin is bridged instead of heard as a hole:
//   the last stretch of sound repeats, looped on the period that best
//   matches its end and crossfaded at every seam, at full level for 10 ms,
//   then fading out over 50 ms (as telephony conceals a lost packet). When
//   the sound comes back the queue skips what the bridge stood in for, so
//   the sound keeps its time and the margin, and crossfades into it.
// The device always gets every frame it asks for. The program's thread
// hands its sound over without a lock (a single-producer ring that the
// device's thread empties when it takes), so that it can never hold the
// device's thread up while it waits for a core itself.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>

#include "host/internal.h"

namespace host::detail {

namespace {

// Crossfades at every seam last this long; as many frames are held back
// from the device so that a seam can still reach into them.
constexpr int kSpliceMs = 4;
// A bridge plays at full level, then fades out over 50 ms and the time of
// a block (the device may ask that long before a take sees the program's
// sound again); after it, silence until the margin is in again.
constexpr int kBridgeHoldMs = 10, kBridgeFadeMs = 50;
// The loop a bridge repeats: a few periods of the lowest notes.
constexpr int kShortestLoopMs = 5, kLongestLoopMs = 20;
// What a splice against drift leaves out or repeats: at most a quarter of
// the margin, so that one splice does not overshoot the dead band.
constexpr int kLongestDriftSpliceMs = kSoundMarginMs / 4;
// The queue's level is the median of its levels over the last half second,
// which the program's stalls and bursts do not move; within a quarter of
// the margin either way it is left alone.
constexpr double kLevelWindowS = 0.5;
constexpr double kDeadBand = 0.25;
// Beyond this many margins the queue skips back to one at once.
constexpr size_t kFarMargins = 3;
// Beyond this the oldest frames go (the device has stopped asking).
constexpr int kMostQueuedMs = 1000;

enum class Phase { Filling, Playing, Bridging };

struct Ring {
  int rate = 0, channels = 1;
  size_t block = 0, margin = 0, splice = 0;  // frames
  std::vector<int16_t> queue;                // samples from head on are queued
  size_t head = 0;
  std::vector<int16_t> made;  // recent output, its last held frames not yet handed out
  size_t held = 0;
  Phase phase = Phase::Filling;
  std::vector<int16_t> loop;  // the bridge's loop
  size_t loop_at = 0, bridged = 0;
  std::deque<double> levels;  // the queue's level at the last takes, frames
};

Ring ring;

// What the program has handed over and the device's thread not yet taken
// into the queue: samples counted on since the opening, the device's
// thread moving taken, the program's put.
struct Inbox {
  std::vector<int16_t> samples;
  std::atomic<size_t> put{0}, taken{0};
};

Inbox inbox;

size_t ms_frames(int ms) { return std::max<size_t>(1, size_t(ring.rate) * size_t(ms) / 1000); }

size_t channels() { return size_t(ring.channels); }

size_t queued() { return (ring.queue.size() - ring.head) / channels(); }

const int16_t* queue_at(size_t frame) { return ring.queue.data() + ring.head + frame * channels(); }

void drop_queued(size_t frames) {
  ring.head += std::min(frames, queued()) * channels();
  if (ring.head * 2 > ring.queue.size()) {
    ring.queue.erase(ring.queue.begin(), ring.queue.begin() + ptrdiff_t(ring.head));
    ring.head = 0;
  }
}

// The last frames frames of the output.
const int16_t* made_tail(size_t frames) { return ring.made.data() + ring.made.size() - frames * channels(); }

int16_t mix(int16_t from, int16_t to, double w) { return int16_t(std::lround(from + (to - from) * w)); }

// The weight of the new sound at frame j of a seam.
double seam_weight(size_t j) { return (double(j) + 0.5) / double(ring.splice); }

// frames frames of from after the output, the first seam's worth crossfaded
// into the frames held at the output's end.
void splice_in(const int16_t* from, size_t frames) {
  const size_t c = channels(), at = ring.made.size() - ring.splice * c;
  for (size_t j = 0; j < ring.splice; ++j)
    for (size_t k = 0; k < c; ++k) ring.made[at + j * c + k] = mix(ring.made[at + j * c + k], from[j * c + k], seam_weight(j));
  ring.made.insert(ring.made.end(), from + ring.splice * c, from + frames * c);
  ring.held += frames - ring.splice;
}

// frames queued frames as they are.
void pass(size_t frames) {
  ring.made.insert(ring.made.end(), queue_at(0), queue_at(frames));
  ring.held += frames;
  drop_queued(frames);
}

// Among the lengths from shortest to longest, the one at which
// candidate(length) best matches the output's last seam, by normalised
// correlation; 0 when none fits.
template <class Candidate>
size_t best_match(size_t shortest, size_t longest, Candidate candidate) {
  const size_t n = ring.splice * channels();
  const int16_t* tail = made_tail(ring.splice);
  size_t best = 0;
  double best_score = -2;
  for (size_t p = shortest; p <= longest; ++p) {
    const int16_t* other = candidate(p);
    if (!other) break;
    double dot = 0, energy = 0, own = 0;
    for (size_t i = 0; i < n; ++i) {
      dot += double(tail[i]) * other[i];
      energy += double(other[i]) * other[i];
      own += double(tail[i]) * tail[i];
    }
    const double score = energy > 0 && own > 0 ? dot / std::sqrt(energy * own) : (energy == own ? 1 : 0);
    if (score > best_score) {
      best_score = score;
      best = p;
    }
  }
  return best;
}

// The period p before the output's last seam that best matches it (the
// stretch p frames earlier), from shortest to longest frames.
size_t period_before(size_t shortest, size_t longest) {
  const size_t frames = ring.made.size() / channels();
  return best_match(shortest, longest,
                    [frames](size_t p) { return p + ring.splice <= frames ? made_tail(p + ring.splice) : nullptr; });
}

// The output's last p frames again, crossfaded in from the stretch before
// them: the sound goes on as if from p frames earlier.
void repeat_period(size_t p) {
  static std::vector<int16_t> again;
  again.assign(made_tail(p + ring.splice), made_tail(0));
  splice_in(again.data(), p + ring.splice);
}

// The queue's sound again from the margin on, frames frames of it spliced
// in: what lies before the margin is skipped.
void resume(size_t frames) {
  const size_t spliced = frames + ring.splice;
  drop_queued(queued() - std::min(queued(), ring.margin + spliced));
  splice_in(queue_at(0), spliced);
  drop_queued(spliced);
  ring.phase = Phase::Playing;
  ring.levels.clear();
}

// The bridge's loop from the output's end: the last p frames, their last
// seam crossfaded into the stretch before them, so that the loop joins
// itself; the output's own end becomes that seam.
void start_bridge() {
  const size_t c = channels();
  const size_t p = period_before(std::max(ring.splice, ms_frames(kShortestLoopMs)), ms_frames(kLongestLoopMs));
  ring.loop_at = ring.bridged = 0;
  if (p == 0) {
    ring.phase = Phase::Filling;
    return;
  }
  const int16_t* from = made_tail(p + ring.splice);
  ring.loop.assign(from + ring.splice * c, from + (p + ring.splice) * c);
  for (size_t j = 0; j < ring.splice; ++j)
    for (size_t k = 0; k < c; ++k) {
      int16_t& v = ring.loop[(p - ring.splice + j) * c + k];
      v = mix(v, from[j * c + k], seam_weight(j));
    }
  std::copy(ring.loop.end() - ptrdiff_t(ring.splice * c), ring.loop.end(), ring.made.end() - ptrdiff_t(ring.splice * c));
  ring.phase = Phase::Bridging;
}

double bridge_level(size_t frame) {
  const size_t hold = ms_frames(kBridgeHoldMs), fade = ms_frames(kBridgeFadeMs) + ring.block;
  if (frame < hold) return 1;
  return frame < hold + fade ? 1 - double(frame - hold) / double(fade) : 0;
}

// frames frames of the bridge; silence once it has faded out.
void bridge(size_t frames) {
  const size_t c = channels(), p = ring.loop.size() / c;
  for (size_t f = 0; f < frames; ++f) {
    const double level = ring.phase == Phase::Bridging ? bridge_level(ring.bridged++) : 0;
    if (level == 0) ring.phase = Phase::Filling;
    for (size_t k = 0; k < c; ++k)
      ring.made.push_back(level == 0 ? int16_t(0) : int16_t(std::lround(ring.loop[ring.loop_at * c + k] * level)));
    if (p > 0) ring.loop_at = (ring.loop_at + 1) % p;
  }
  ring.held += frames;
}

// Where the queue's level has stood over the last half second, in margins
// from the margin; 0 until half of that has been seen since the last change.
double drift(size_t frames) {
  const double seconds = double(frames) / ring.rate;
  ring.levels.push_back(double(queued()) - double(frames));
  if (double(ring.levels.size()) * seconds > kLevelWindowS) ring.levels.pop_front();
  if (double(ring.levels.size()) * seconds < kLevelWindowS / 2) return 0;
  std::vector<double> sorted(ring.levels.begin(), ring.levels.end());
  std::nth_element(sorted.begin(), sorted.begin() + ptrdiff_t(sorted.size() / 2), sorted.end());
  return (sorted[sorted.size() / 2] - double(ring.margin)) / double(ring.margin);
}

// frames frames from the queue while it plays, after a period left out or
// repeated when it has drifted far from the margin.
void play(size_t frames) {
  const double error = drift(frames);
  const size_t shortest = ring.splice, longest = std::max(shortest, ms_frames(kLongestDriftSpliceMs));
  if (error > kDeadBand && queued() >= longest + frames) {
    const size_t p = best_match(shortest, longest, [](size_t p) { return queue_at(p - ring.splice); });
    splice_in(queue_at(p - ring.splice), frames + ring.splice);
    drop_queued(p + frames);
    ring.levels.clear();
    return;
  }
  if (error < -kDeadBand) {
    if (const size_t p = period_before(shortest, longest); p > 0) {
      repeat_period(p);
      ring.levels.clear();
      if (p >= frames) return;
      frames -= p;
    }
  }
  const size_t got = std::min(frames, queued());
  pass(got);
  if (got == frames) return;
  start_bridge();
  bridge(frames - got);
}

// frames more frames at the output's end.
void make(size_t frames) {
  if (ring.phase != Phase::Playing) {
    if (queued() >= ring.margin + frames + ring.splice) return resume(frames);
    return bridge(frames);
  }
  if (queued() > kFarMargins * ring.margin + frames) return resume(frames);
  play(frames);
}

// What the program handed over since, into the queue.
void collect() {
  const size_t put = inbox.put.load(std::memory_order_acquire), taken = inbox.taken.load(std::memory_order_relaxed);
  const size_t size = inbox.samples.size(), from = taken % size, count = put - taken, first = std::min(count, size - from);
  ring.queue.insert(ring.queue.end(), inbox.samples.begin() + ptrdiff_t(from), inbox.samples.begin() + ptrdiff_t(from + first));
  ring.queue.insert(ring.queue.end(), inbox.samples.begin(), inbox.samples.begin() + ptrdiff_t(count - first));
  inbox.taken.store(put, std::memory_order_release);
  const size_t most = ms_frames(kMostQueuedMs);
  if (queued() > most) drop_queued(queued() - most);
}

// Old output goes, as much kept as a bridge's loop and its seam can reach.
void trim() {
  const size_t keep = (ring.held + ms_frames(kLongestLoopMs) + ring.splice) * channels();
  if (ring.made.size() > 2 * keep) ring.made.erase(ring.made.begin(), ring.made.end() - ptrdiff_t(keep));
}

}  // namespace

void ring_open(int rate, int channel_count, size_t block) {
  ring = Ring{};
  ring.rate = std::max(rate, 1);
  ring.channels = std::clamp(channel_count, 1, 2);
  ring.block = block;
  ring.margin = size_t(ring.rate) * size_t(kSoundMarginMs) / 1000;
  ring.splice = ms_frames(kSpliceMs);
  ring.made.assign(ring.splice * channels(), 0);
  ring.held = ring.splice;
  inbox.samples.assign(ms_frames(kMostQueuedMs) * channels(), 0);
  inbox.put.store(0);
  inbox.taken.store(0);
}

void ring_put(const int16_t* samples, size_t count) {
  const size_t c = channels(), size = inbox.samples.size();
  const size_t put = inbox.put.load(std::memory_order_relaxed), taken = inbox.taken.load(std::memory_order_acquire);
  // Whole frames, as many as there is room for: the rest is lost only when
  // the device has stopped taking.
  const size_t n = std::min(count, size - (put - taken)) / c * c;
  for (size_t i = 0; i < n; ++i) inbox.samples[(put + i) % size] = samples[i];
  inbox.put.store(put + n, std::memory_order_release);
}

bool ring_ready() {
  const size_t handed = (inbox.put.load(std::memory_order_acquire) - inbox.taken.load(std::memory_order_acquire)) / channels();
  return ring.phase != Phase::Filling || queued() + handed >= ring.margin + ring.block + ring.splice;
}

void ring_take(int16_t* out, size_t frames) {
  collect();
  if (ring.held < frames + ring.splice) make(frames + ring.splice - ring.held);
  std::copy(made_tail(ring.held), made_tail(ring.held) + frames * channels(), out);
  ring.held -= frames;
  trim();
}

}  // namespace host::detail
