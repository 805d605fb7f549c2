// The window's sound queue: what the program makes waits here a margin
// ahead of the audio device, which takes whole blocks at its own pace.
// - The program hands over its output without a break, silence too, so the
//   queue runs dry only when the program's thread is late. The margin
//   covers such a stall: the device plays on from the queue, and the
//   program, on the real clock, makes up what fell due when it runs again.
// - The two clocks drift apart by what their crystals are off (up to about
//   a hundred parts in a million, more on odd devices). The follower reads
//   the device's rate from when its takes come on the steady clock, over
//   the last minute (neither the program's stalls nor late callbacks move
//   that, nor its takes coming sooner or later for good after the device
//   stood or its buffer changed), and sets the resampling library's ratio
//   to it (or has the program make its sound at that ratio, which then
//   passes as it comes: one conversion, not two), so that the sound plays
//   at its true pitch on devices up to 1.5 %
//   off: from the first second where the callbacks come on time, as soon as
//   the takes tell it where they come late; until then no nearer to the
//   rate than the takes make sure of. The queue's level, less what a late
//   callback adds, comes back to where it stood by half a cent at most. The
//   ratio moves in steps of 20 ppm, seldom.
// - A stall longer than the margin is bridged instead of heard as a hole:
//   the last stretch of sound repeats, looped on the period that best
//   matches its end and crossfaded at every seam, at full level for 10 ms,
//   then fading out over 50 ms (as telephony conceals a lost packet). When
//   the sound comes back the queue skips what the bridge stood in for, so
//   the sound keeps its time and the margin (that a late callback's take
//   widens by its lateness), and crossfades into it. After a stall of the
//   program's it takes the sound up where it left off once the program has
//   made the stall up, whatever the size of the take, so that a stall the
//   bridge hides is heard as no jump either. A device that stopped
//   and plays on later (its takes late ever since) has its added lag
//   dropped the same way, and so has one that started its clock a while
//   after its first take.
// - On a busy machine the program's thread stalls past the margin again
//   and again: a cut that comes within 20 s of another stall grows the
//   margin by its own length and 20 ms, up to kSoundMarginGrownMs (or the
//   player's margin), the longer lag taken up in the cut; after a minute in
//   which the program never stalled below half the margin it shrinks by
//   20 ms, the queue's level coming down to it at half a cent.
// - A device that starts anew (ring_restart) has its timing read afresh and
//   plays on from the margin, the queue holding the program's newest second.
//   One that comes to a queue fuller than the device's start needs (its
//   stream came late: a sound server that did not answer at first, or
//   answered again) gets silence until its takes come at its pace: a
//   server that stood may still be catching up what it missed as the
//   stream comes, asking at once for frames that play in the past, and
//   sound spent on those would be missing from the margin when it plays in
//   time.
// - A device that stood and then catches up what it missed at once (a
//   sound server stopped and continued asks for all of it) plays those
//   frames in the past, if at all: the queue gives them what it holds of
//   that time, silence before, and plays on in time as the takes do. Its
//   timing is read in stretches of the steady clock, and a stretch in which
//   it caught up (a server stopped for long catches up over more than one)
//   tells nothing of it, so that neither the stand nor the rush of takes
//   after it moves the rate followed or the line's height.
// The device always gets every frame it asks for. The program's thread
// hands its sound over without a lock (a single-producer ring that the
// device's thread empties when it takes), so that it can never hold the
// device's thread up while it waits for a core itself.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <iterator>
#include <vector>

#include "host/converter.h"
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
// The device's clock against the steady clock: for each quarter second of
// the steady clock in which it takes and does not catch up, its earliest
// take (a callback comes late, never early); a line through those of the
// last minute gives its rate and when a take on time comes, fitted from the
// first three on. A take later than that line is a late callback, and the
// queue then holds that much more.
constexpr double kStretchS = 0.25;
constexpr size_t kStretches = 240, kFirstFit = 3;
// The fit's rate is taken once the fit bounds it within two cents (a
// device whose callbacks come on time, within a second), or once it
// stands off level by more than it may be off in two fits in a row (by
// half as much again over less than three seconds: over so short a while
// a busy machine's lateness setting in can look like a rate). Until then
// the rate followed stays at the nominal rate, from three seconds on no
// further from the fit's than the fit allows; a fit that is neither known
// nor sure after that moves it only back within what it allows.
constexpr double kSlopeKnown = 1.2e-3, kSureSpanS = 3, kShortFitSure = 1.5;
constexpr int kSureFits = 2;
// The queue's level less what a late callback adds, at its highest in a
// stretch (a stall of the program's only lowers it), comes back to where
// it first stood at 1 % of its distance a second, bending the pitch by
// half a cent at most.
constexpr double kComeBackS = 100, kComeBackMost = 3e-4;
// A level this far above where it first stood is no late callback: the
// queue skips back to the margin at once. In the seconds after a stall it
// is the rest of the stall's sound, which the program makes up after the
// queue played on again, and a little is enough to tell; else it may be a
// slow device before its rate is known, or what the program made while a
// device that took its first block waited to start its clock.
constexpr int kHighMs = 150, kHighAfterStallMs = 30;
constexpr double kAfterStallS = 2;
// After a cut of its own the queue takes the sound up where it left off
// once the margin is in from there, or the program has made its stall up
// (the level from there within this of the lowest a take found in the last
// stretch it played whole). Should the margin be in this long, but not from
// there (the program makes its stall up slowly, or never), the sound plays
// on from the margin.
constexpr int kMadeUpSlackMs = 2, kMadeUpWaitMs = 100;
// Devices up to 1.5 % off are followed, their sound at its true pitch.
constexpr double kRatioMost = 0.015;
// The ratio moves only when the follower wants it three steps away
// (0.1 cent): its own noise stays within that.
constexpr long kRatioHysteresis = 3;
// Takes later than the line by this much for this many stretches in a row
// are a device that stopped and went on later (a sound server that waits
// to refill after it ran dry): its clock moved, and the queue drops the lag
// it added at once.
constexpr double kShiftS = 0.06;
constexpr int kShiftStretches = 4;
// The ratio in steps of 20 ppm over a prime denominator below 2^16: the
// library rescales its phase from one denominator to the next in 32 bits
// and refuses the change when their product does not fit, and it reduces
// the fraction, so that a ratio of exactly 1 (over 1) would drop its phase
// (the ratio passes it by one step instead).
constexpr spx_uint32_t kRatioSteps = 49999;
// At this quality a tone at 0.9 of the Nyquist frequency passes within a
// quarter decibel while the ratio stays within 0.1 % of 1 (a device 1 %
// off narrows the band's top by as much); the mixer's
// converters' quality loses 2.4 dB there, the band's edge narrowing as the
// ratio passes 1.
constexpr int kConverterQuality = 6;
// Beyond this the oldest frames go (the device has stopped asking).
constexpr int kMostQueuedMs = 1000;
// A cut of the queue's own that comes within this while of another stall
// of the program's is a busy machine's: the margin grows by its length and
// this step. After a quiet while it shrinks by a step again.
constexpr double kCutsCloseS = 20, kQuietS = 60;
constexpr int kMarginStepMs = 20;
// The most a callback is taken to be late: takes that get ahead of the
// steady clock by more than this are a device catching up.
constexpr int kLateMostMs = 150;
// A device's takes come at its pace once one comes this share of the time
// of the one before (of a block's at most) or more after it: a server
// catching up asks within a millisecond or two, and a device at its pace,
// whatever the size of its takes, cannot take them all sooner than that.
constexpr double kPacedShare = 0.5;

enum class Phase { Filling, Playing, Bridging };

// A stretch's earliest take: the frames before it, how far it stood behind
// their time, and the piece of the line it belongs to.
struct Point {
  double n, behind;
  int piece;
};

// The device's timing: the frames it has taken; in this stretch its
// earliest take (how far it stood behind the frames' time at the nominal
// rate, s) and the frames before it; those of the last stretches and the
// piece of the line they go to now; the line through them (behind at frame
// n: at + followed * (n - from), at the height of this piece), its
// fitted slope, how far the device's may lie from that, the fits in a row
// that stood off level and whether the rate was known yet; how late the
// take now is against the line, how far it stood behind, and the most it
// stood behind since its takes came later than kLateMostMs (on the device's
// own clock: a line that moved leaves it); the stretches in a row that came
// late by more than kShiftS; whether it caught up in this stretch and
// whether it catches up now; when it last took and how much, and whether
// it came late and its takes have not yet come at its pace.
struct Timing {
  double taken = 0, stretch_end = -INFINITY;
  double earliest = INFINITY, earliest_n = 0;
  std::deque<Point> points;
  int piece = 0;
  double at = NAN, slope = 0, from = 0, followed = 0, bound = INFINITY;
  int sure_fits = 0;
  bool known = false;
  double late = 0, behind = 0, behind_most = 0;
  int late_stretches = 0;
  bool rushed = false, catching = false;
  double last_s = -INFINITY, last_frames = 0;
  bool unpaced = false;
};

// The queue's level less what late callbacks add: the highest in this
// stretch, and how far above the margin it first stood (NAN: not yet).
struct Level {
  double highest = -1, above = NAN;
  // The lowest in this stretch, and how far below the highest it reached
  // in the last stretch in which the program did not stall.
  double lowest = INFINITY, spread = 0;
};

struct Tally {
  double s = -INFINITY, handed = 0, taken = 0;
};

struct Ring {
  int rate = 0, channels = 1;
  size_t block = 0, margin = 0, splice = 0;  // frames
  size_t least_margin = 0, most_margin = 0;  // frames
  double now_s = 0;                          // the take's time on the steady clock
  // The frames the program has handed over in all; at the start of this
  // quarter second and of the one before, the time, those and the frames
  // the device had taken, for the sound log's cause of a cut.
  double handed = 0;
  Tally tally, tally_before;
  // The frames the device had taken when the queue last ran dry (NAN: it
  // has played since); whether its level stands below half the margin now
  // (the program's thread stalled), when it last came back from that, and
  // when the margin last changed.
  double dry_at = NAN;
  bool dipped = false;
  double dip_s = -INFINITY, calm_s = 0;
  std::vector<int16_t> queue;                // samples from head on are queued
  size_t head = 0;
  std::vector<int16_t> made;  // recent output, its last held frames not yet handed out
  size_t held = 0;
  Phase phase = Phase::Filling;
  std::vector<int16_t> loop;  // the bridge's loop
  size_t loop_at = 0, bridged = 0;
  Timing timing;
  Level level;
  double resumed = -INFINITY;  // the frames the device had taken when the queue last played on after a stall
  // The frames the queue has passed on or dropped, and those the output
  // (before its conversion) grew by: apart by the program's sound's lag.
  double consumed = 0, out = 0;
  // That lag (consumed less out) when the queue last ran dry, which the
  // sound takes up again after the cut (NAN: it plays on from the margin),
  // and the frames the device had taken when the margin was in again
  // meanwhile (NAN: not yet).
  double kept = NAN, margin_in_at = NAN;
  // From the held output to the device, at kRatioSteps + ratio_change
  // frames in for kRatioSteps out.
  ConverterState converter;
  long ratio_change = 0;
};

Ring ring;

// The ratio as the program's thread reads it, and whether the program makes
// its sound at it (ring_made_at_ratio): the converter then stands aside.
std::atomic<long> published_change{0};
std::atomic<bool> made_at_ratio{false};

// What the program has handed over and the device's thread not yet taken
// into the queue: samples counted on since the opening, the device's
// thread moving taken, the program's put. Full (the device has stopped
// taking), it keeps the newest: the program's thread drops the oldest,
// holding busy meanwhile, as the device's thread does while it takes. Neither
// waits for the other: should the other hold it, the program drops the
// newest instead, and the device takes none this time.
struct Inbox {
  std::vector<int16_t> samples;
  std::atomic<size_t> put{0}, taken{0};
  std::atomic_flag busy;
};

Inbox inbox;

size_t ms_frames(int ms) { return std::max<size_t>(1, size_t(ring.rate) * size_t(ms) / 1000); }

size_t channels() { return size_t(ring.channels); }

double frames_ms(double frames) { return frames * 1000 / ring.rate; }

// The sound log's line for an event at this take.
uint64_t take_us() { return uint64_t(std::llround(ring.now_s * 1e6)); }

size_t queued() { return (ring.queue.size() - ring.head) / channels(); }

const int16_t* queue_at(size_t frame) { return ring.queue.data() + ring.head + frame * channels(); }

void drop_queued(size_t frames) {
  ring.consumed += double(std::min(frames, queued()));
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
  ring.out += double(frames - ring.splice);
}

// frames queued frames as they are.
void pass(size_t frames) {
  ring.made.insert(ring.made.end(), queue_at(0), queue_at(frames));
  ring.held += frames;
  ring.out += double(frames);
  drop_queued(frames);
}

// The period p, from shortest to longest frames, at which the stretch p
// frames before the output's last seam best matches that seam, by
// normalised correlation; 0 when the output is too short for any.
size_t period_before(size_t shortest, size_t longest) {
  const size_t n = ring.splice * channels(), frames = ring.made.size() / channels();
  const int16_t* tail = made_tail(ring.splice);
  size_t best = 0;
  double best_score = -2;
  for (size_t p = shortest; p <= longest && p + ring.splice <= frames; ++p) {
    const int16_t* other = made_tail(p + ring.splice);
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

// Takes later than a callback comes that have since got ahead of the
// steady clock by more than that are a device catching up what it missed
// while it stood (a sound server stopped and continued asks for all of it
// at once): its frames play as long before now, if at all.
bool catching_up() { return (ring.timing.behind_most - ring.timing.behind) * 1000 > kLateMostMs; }

// The margin now: a late take's frames play that much before now, an early
// one's (against a line just moved) after. A device that moved its clock
// has the line moved within a second.
size_t margin_now() { return size_t(std::max(0.0, double(ring.margin) + ring.timing.late * ring.rate)); }

// Where the queue's level, less what a late callback adds, first stood;
// until its first stretch is over, a block above the margin.
double first_level() {
  return double(ring.margin) + (std::isnan(ring.level.above) ? double(ring.block + ring.splice) : ring.level.above);
}

// The queued frames kept as the sound plays on with a take of frames
// frames: after a cut of the queue's own, those from where the sound left
// off (the bridge stood in for those before), so that it keeps its lag
// whatever the size of the take and however the program made its stall
// up; else the margin's.
size_t kept_frames(size_t frames) {
  if (std::isnan(ring.kept)) return std::min(queued(), margin_now() + frames + ring.splice);
  const double skipped = ring.kept - (ring.consumed - ring.out) - double(ring.splice);
  return queued() - std::min(queued(), size_t(std::max(0.0, skipped)));
}

// Whether the queue plays on at a take of frames frames: its margin is in;
// after a cut of its own, from where the sound left off, or the program
// has made its stall up.
bool back_in(size_t frames) {
  const size_t least = margin_now() + frames + ring.splice;
  const bool margin_in = queued() >= least;
  if (std::isnan(ring.kept)) return margin_in;
  const double kept = double(kept_frames(frames));
  const double slack = ring.level.spread + double(ms_frames(kMadeUpSlackMs));
  if (kept >= double(least) ||
      (kept >= double(frames + ring.splice) && kept - ring.timing.late * ring.rate >= first_level() - slack))
    return true;
  if (!margin_in) return false;
  if (std::isnan(ring.margin_in_at)) ring.margin_in_at = ring.timing.taken;
  if (ring.timing.taken < ring.margin_in_at + double(ms_frames(kMadeUpWaitMs))) return false;
  sound_log(take_us(), "the program's sound not in where the cut began: the sound plays on from the margin");
  ring.kept = NAN;
  return true;
}

// The queue's sound again, frames frames of it spliced in: what lies
// before the frames kept is skipped.
void resume(size_t frames) {
  const size_t spliced = frames + ring.splice;
  drop_queued(queued() - std::max(std::min(queued(), spliced), kept_frames(frames)));
  splice_in(queue_at(0), spliced);
  drop_queued(spliced);
  ring.phase = Phase::Playing;
  ring.kept = ring.margin_in_at = NAN;
  if (!std::isnan(ring.level.above)) ring.resumed = ring.timing.taken;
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
  ring.out += double(frames);
}

// The converter at kRatioSteps + steps frames in for kRatioSteps out.
void set_ratio(long steps) {
  if (!made_at_ratio.load(std::memory_order_relaxed) &&
      speex_resampler_set_rate_frac(ring.converter.get(), spx_uint32_t(long(kRatioSteps) + steps), kRatioSteps,
                                    spx_uint32_t(ring.rate), spx_uint32_t(ring.rate)) != RESAMPLER_ERR_SUCCESS)
    return;
  ring.ratio_change = steps;
  published_change.store(steps, std::memory_order_relaxed);
}

// How far from the fitted slope, in its uncertainties, the device's may
// still lie: Student's t at two sided 1e-3 by the fit's degrees of freedom.
double sure(size_t freedom) {
  static constexpr double kT[] = {636.6, 31.6, 12.9, 8.61, 6.87, 5.96, 5.41, 5.04, 4.78, 4.59,
                                  4.44, 4.32, 4.22, 4.14, 4.07, 4.01, 3.97, 3.92, 3.88, 3.85};
  if (freedom <= std::size(kT)) return kT[freedom - 1];
  return freedom < 30 ? 3.7 : freedom < 60 ? 3.5 : 3.3;
}

// The least-squares line through the stretches' earliest takes, each piece
// of them at a height of its own (the device's takes moved between them)
// and one slope for all, and the rate followed.
void fit(Timing& t) {
  struct Means {
    int piece;
    double x = 0, y = 0, count = 0;
  };
  std::vector<Means> means;
  for (const Point& p : t.points) {
    if (means.empty() || means.back().piece != p.piece) means.push_back({p.piece});
    means.back().x += p.n, means.back().y += p.behind, ++means.back().count;
  }
  for (Means& m : means) m.x /= m.count, m.y /= m.count;
  if (means.back().piece == t.piece) t.from = means.back().x, t.at = means.back().y;
  // Each point's distance from its piece's means.
  std::vector<std::pair<double, double>> off;
  for (size_t i = 0, k = 0; i < t.points.size(); ++i) {
    while (means[k].piece != t.points[i].piece) ++k;
    off.emplace_back(t.points[i].n - means[k].x, t.points[i].behind - means[k].y);
  }
  double sxy = 0, sxx = 0;
  for (const auto& [x, y] : off) sxy += x * y, sxx += x * x;
  if (t.points.size() < means.size() + 2 || sxx <= 0) return;
  const size_t freedom = t.points.size() - means.size() - 1;
  t.slope = sxy / sxx;
  double residue = 0;
  for (const auto& [x, y] : off) residue += (y - t.slope * x) * (y - t.slope * x);
  t.bound = sure(freedom) * std::sqrt(residue / double(freedom) / sxx);
  const bool long_fit = t.points.back().n - t.points.front().n >= kSureSpanS * ring.rate;
  t.sure_fits = std::abs(t.slope) > (long_fit ? 1 : kShortFitSure) * t.bound ? t.sure_fits + 1 : 0;
  const bool known = t.bound * ring.rate < kSlopeKnown || t.sure_fits >= kSureFits;
  if (!known && !long_fit) return;
  t.followed = known ? t.slope : std::clamp(t.known ? t.followed : 0, t.slope - t.bound, t.slope + t.bound);
  t.known = t.known || known;
}

double behind_line(const Timing& t, double n) { return t.at + t.followed * (n - t.from); }

// A stretch's earliest take late against the line by more than kShiftS
// (and what the line's slope may still be off by there) stays off it;
// kShiftStretches of them in a row are a device whose clock moved on, to
// where the last one stands (a device that keeps falling behind stands
// there now): the line goes on from it in a new piece, and the queue plays
// on from the margin, its frames before that skipped. A callback is never
// early: one such stretch sooner than the line is a device whose takes
// moved sooner for good unannounced (its buffer grew), and the line goes on
// from it at once.
bool off_line(Timing& t) {
  const double late = t.earliest - behind_line(t, t.earliest_n);
  const double off = kShiftS + (t.bound + std::abs(t.slope - t.followed)) * std::abs(t.earliest_n - t.from);
  if (late < -off) {
    ++t.piece;
    sound_log(take_us(), "the device's takes came %.0f ms sooner for good: its clock read from them", -late * 1000);
  }
  if (late <= off) {
    t.late_stretches = 0;
    return false;
  }
  if (++t.late_stretches < kShiftStretches) return true;
  ++t.piece;
  t.late_stretches = 0;
  sound_log(take_us(), "the device's takes came %.0f ms later for good: the queue skips back to its margin",
            late * 1000);
  if (ring.phase == Phase::Playing) ring.phase = Phase::Filling;
  ring.kept = NAN;
  return false;
}

// The device's rate as the line gives it, and the level's distance from
// where it first stood, set the ratio.
void steer(Level& l) {
  const double highest = l.highest;
  if (highest >= 0 && l.lowest >= double(ring.margin) / 2) l.spread = highest - l.lowest;
  l.highest = -1;
  l.lowest = INFINITY;
  if (highest < 0) return;
  if (std::isnan(l.above)) l.above = highest - double(ring.margin);
  const double ratio =
      ring.timing.followed * ring.rate +
      std::clamp((highest - double(ring.margin) - l.above) / (kComeBackS * ring.rate), -kComeBackMost, kComeBackMost);
  long steps = std::lround(std::clamp(ratio, -kRatioMost, kRatioMost) * kRatioSteps);
  if (std::abs(steps - ring.ratio_change) < kRatioHysteresis) return;
  if (steps == 0) steps = ring.ratio_change > 0 ? 1 : -1;
  set_ratio(steps);
}

// A stretch is over: its earliest take joins the line, unless the device
// caught up in it (a take in the middle of that lies in the past).
void end_stretch(double now_s) {
  Timing& t = ring.timing;
  const bool stood = now_s > t.stretch_end + kStretchS;
  t.stretch_end = now_s + kStretchS;
  if (std::isfinite(t.earliest) && !t.rushed && (t.points.size() < kFirstFit || !off_line(t))) {
    t.points.push_back({t.earliest_n, t.earliest, t.piece});
    if (t.points.size() > kStretches) t.points.pop_front();
    fit(t);
  }
  // A device that stood a stretch and more may take at another height after.
  t.piece += stood;
  t.earliest = INFINITY;
  t.rushed = false;
  steer(ring.level);
}

// Whether the device, at its take at now_s, is still to be given silence:
// it came to a queue fuller than its start needs (by more than a late take
// holds), and no take of it has yet come at its pace.
void pace(Timing& t, size_t frames, double now_s) {
  if (t.taken == 0) {
    t.unpaced = queued() > ring.margin + ring.block + ring.splice + ms_frames(kLateMostMs);
    sound_log(take_us(), "the device starts: takes of %zu frames, %.0f ms waiting, the margin %.0f ms%s", frames,
              frames_ms(double(queued())), frames_ms(double(ring.margin)),
              t.unpaced ? "; it came late to a full queue: silence until its takes come at its pace" : "");
  } else if (t.unpaced && now_s - t.last_s >= kPacedShare * std::min(t.last_frames, double(ring.block)) / ring.rate) {
    t.unpaced = false;
    sound_log(take_us(), "the device's takes come at its pace: its sound plays");
  }
  t.last_s = now_s;
  t.last_frames = double(frames);
}

// A take of frames frames at now_s on the steady clock: how late it comes,
// and the queue's level before it.
void follow(size_t frames, double now_s) {
  Timing& t = ring.timing;
  if (now_s >= t.stretch_end) end_stretch(now_s);
  const double behind = now_s - t.taken / ring.rate;
  // The device's first take fills its buffer before its clock runs (a
  // sound server may start the stream well after it): its time tells
  // nothing of the device's.
  if (t.taken > 0 && behind < t.earliest) t.earliest = behind, t.earliest_n = t.taken;
  pace(t, frames, now_s);
  t.late = !std::isnan(t.at) ? behind - behind_line(t, t.taken) : std::isfinite(t.earliest) ? behind - t.earliest : 0;
  t.behind = behind;
  t.behind_most = t.late * 1000 > kLateMostMs ? std::max(t.behind_most, behind) : behind;
  if (catching_up() && !t.catching)
    sound_log(take_us(), "the device catches up what it missed, %.0f ms so far: those frames play in the past",
              (t.behind_most - behind) * 1000);
  t.catching = catching_up();
  t.rushed = t.rushed || t.catching;
  // Its sound then lies in the past: it plays on from the margin.
  if (t.catching) ring.kept = NAN;
  // A device that catches up asks for frames older than the queue may
  // hold: it keeps its sound for the takes that reach the time it holds.
  if (ring.phase == Phase::Playing && catching_up() && queued() < margin_now()) ring.phase = Phase::Filling;
  if (ring.phase == Phase::Playing) {
    Level& l = ring.level;
    const double level = double(queued()) - t.late * ring.rate;
    const double first = first_level();
    const bool after_stall = t.taken < ring.resumed + kAfterStallS * ring.rate;
    if (level > first + double(ms_frames(after_stall ? kHighAfterStallMs : kHighMs))) {
      sound_log(take_us(), "skip: the queue stood %.0f ms above its level%s: back to the margin",
                frames_ms(level - first), after_stall ? " (the program made up a stall)" : "");
      ring.phase = Phase::Filling;
      l.highest = -1;
    } else {
      l.highest = std::max(l.highest, level);
      l.lowest = std::min(l.lowest, level);
    }
  }
  t.taken += double(frames);
}

// frames frames from the queue while it plays; a bridge when it runs dry.
void play(size_t frames) {
  const size_t got = std::min(frames, queued());
  pass(got);
  if (got == frames) return;
  // Over the last quarter second or two, the program made less than the
  // time's worth, or the device took more.
  const Tally& from = std::isfinite(ring.tally_before.s) ? ring.tally_before : ring.tally;
  const double due = (ring.now_s - from.s) * ring.rate, made = ring.handed - from.handed;
  const double took = ring.timing.taken - from.taken;
  const bool program_late = due - made >= took - due;
  if (program_late)
    sound_log(take_us(), "cut: the program late, it made %.0f ms of sound in %.0f ms; the queue ran dry",
              frames_ms(made), frames_ms(due));
  else
    sound_log(take_us(), "cut: the device early, it took %.0f ms of sound in %.0f ms; the queue ran dry",
              frames_ms(took), frames_ms(due));
  ring.dry_at = ring.timing.taken;
  // The sound the program makes up keeps its time; a device that took
  // ahead of it (it may have for good) plays on from the margin.
  ring.kept = program_late ? ring.consumed - ring.out : NAN;
  start_bridge();
  bridge(frames - got);
}

// The device's timing read afresh, as from its first take. A cut it ends
// was the device's, not the queue's own, and its length is on the old
// count.
void restart_timing() {
  ring.timing = Timing{};
  ring.level = Level{};
  ring.resumed = -INFINITY;
  ring.dry_at = ring.kept = ring.margin_in_at = NAN;
  ring.tally = ring.tally_before = Tally{};
  if (ring.phase == Phase::Playing) ring.phase = Phase::Filling;
}

// A cut ends, the queue having run dry: one that comes within kCutsCloseS
// of another stall grows the margin by its own length and a step.
void cut_over() {
  const size_t before = ring.margin;
  if (ring.now_s < ring.dip_s + kCutsCloseS)
    ring.margin = std::min(ring.most_margin,
                           ring.margin + size_t(ring.timing.taken - ring.dry_at) + ms_frames(kMarginStepMs));
  // The sound taken up that much later.
  ring.kept -= double(ring.margin - before);
  if (ring.margin != before)
    sound_log(take_us(), "sound again after %.0f ms; a cut close after a stall: the margin %.0f -> %.0f ms",
              frames_ms(ring.timing.taken - ring.dry_at), frames_ms(double(before)), frames_ms(double(ring.margin)));
  else
    sound_log(take_us(), "sound again after %.0f ms", frames_ms(ring.timing.taken - ring.dry_at));
  ring.calm_s = ring.now_s;
  ring.dry_at = NAN;
}

// The program's thread has stalled where the queue's level falls below
// half the margin while it plays. After a quiet while without that the
// margin shrinks by a step, the level coming down to it at the pitch's half
// cent.
void calm() {
  if (ring.phase == Phase::Playing) {
    const bool dipped = queued() < ring.margin / 2;
    if (ring.dipped && !dipped) ring.dip_s = ring.calm_s = ring.now_s;
    ring.dipped = dipped;
  }
  if (ring.dipped || ring.now_s < ring.calm_s + kQuietS || ring.margin <= ring.least_margin) return;
  const size_t before = ring.margin;
  ring.margin = std::max(ring.least_margin, ring.margin - ms_frames(kMarginStepMs));
  sound_log(take_us(), "a quiet minute: the margin %.0f -> %.0f ms", frames_ms(double(before)),
            frames_ms(double(ring.margin)));
  ring.calm_s = ring.now_s;
}

// frames more frames at the output's end. Whatever the device does (takes
// of 64 frames or of 4096, early, late or bunched, a late start to a full
// queue, a catch-up in one rush, its takes moved sooner or later for good
// unannounced), no silence while sound waits lasts longer than about a
// second, and the queue plays clean again within a few seconds. Silence
// comes only after a bridge until the margin is in again, which the line,
// moved to the device's takes within a stretch (sooner) or kShiftStretches
// (later), keeps within what the queue holds; and to a device that came to
// a full queue until a take of it comes at its pace, which one at its pace
// does within a few takes, whatever their size.
void make(size_t frames) {
  if (ring.timing.unpaced) return bridge(frames);
  if (ring.phase == Phase::Playing) return play(frames);
  // A cut is over once the sound is back in, which the margin may first
  // have to grow by.
  if (!std::isnan(ring.dry_at) && back_in(frames)) cut_over();
  if (back_in(frames)) return resume(frames);
  bridge(frames);
}

// What the program handed over since, into the queue.
void collect() {
  if (inbox.busy.test_and_set(std::memory_order_acquire)) return;
  const size_t put = inbox.put.load(std::memory_order_acquire), taken = inbox.taken.load(std::memory_order_acquire);
  const size_t size = inbox.samples.size(), from = taken % size, count = put - taken, first = std::min(count, size - from);
  ring.queue.insert(ring.queue.end(), inbox.samples.begin() + ptrdiff_t(from), inbox.samples.begin() + ptrdiff_t(from + first));
  ring.queue.insert(ring.queue.end(), inbox.samples.begin(), inbox.samples.begin() + ptrdiff_t(count - first));
  inbox.taken.store(put, std::memory_order_release);
  inbox.busy.clear(std::memory_order_release);
  ring.handed += double(count / channels());
  if (ring.now_s >= ring.tally.s + kStretchS) {
    ring.tally_before = ring.tally;
    ring.tally = {ring.now_s, ring.handed, ring.timing.taken};
  }
  const size_t most = ms_frames(kMostQueuedMs);
  if (queued() > most) drop_queued(queued() - most);
}

// frames frames for the device, converted from the held output but for
// its last seam, which a splice may still change; as they are where the
// program made them at the ratio.
void convert(int16_t* out, size_t frames) {
  const size_t c = channels();
  if (made_at_ratio.load(std::memory_order_relaxed)) {
    if (ring.held < frames + ring.splice) make(frames + ring.splice - ring.held);
    std::copy_n(made_tail(ring.held), frames * c, out);
    ring.held -= frames;
    return;
  }
  while (frames > 0) {
    // What the converter reads for frames frames at its ratio, and a frame
    // on either side for its phase.
    const size_t wanted = frames + (frames * size_t(std::abs(ring.ratio_change))) / kRatioSteps + 2;
    if (ring.held < wanted + ring.splice) make(wanted + ring.splice - ring.held);
    auto in = spx_uint32_t(ring.held - ring.splice), got = spx_uint32_t(frames);
    speex_resampler_process_interleaved_int(ring.converter.get(), made_tail(ring.held), &in, out, &got);
    ring.held -= in;
    out += size_t(got) * c;
    frames -= got;
  }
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
  const int margin_ms = settings().sound_margin_ms;
  ring.least_margin = ms_frames(margin_ms > 0 ? std::max(margin_ms, kSoundMarginLeastMs) : kSoundMarginMs);
  ring.margin = ring.least_margin;
  ring.most_margin = std::max(ring.least_margin, ms_frames(kSoundMarginGrownMs));
  ring.splice = ms_frames(kSpliceMs);
  ring.made.assign(ring.splice * channels(), 0);
  ring.held = ring.splice;
  ring.converter.reset(speex_resampler_init_frac(spx_uint32_t(ring.channels), kRatioSteps, kRatioSteps,
                                                 spx_uint32_t(ring.rate), spx_uint32_t(ring.rate), kConverterQuality,
                                                 nullptr));
  // The converter's first frame is the output's first, not its filter's delay.
  speex_resampler_skip_zeros(ring.converter.get());
  inbox.samples.assign(ms_frames(kMostQueuedMs) * channels(), 0);
  inbox.put.store(0);
  inbox.taken.store(0);
  inbox.busy.clear();
  published_change.store(0);
  made_at_ratio.store(false);
}

void ring_put(const int16_t* samples, size_t count) {
  sound_log_write();
  const size_t c = channels(), size = inbox.samples.size();
  // Whole frames, at most the inbox's worth, the newest.
  count = count / c * c;
  if (count > size) samples += count - size, count = size;
  const size_t put = inbox.put.load(std::memory_order_relaxed);
  size_t taken = inbox.taken.load(std::memory_order_acquire);
  if (count > size - (put - taken) && !inbox.busy.test_and_set(std::memory_order_acquire)) {
    taken = inbox.taken.load(std::memory_order_acquire);
    taken += count - std::min(count, size - (put - taken));
    inbox.taken.store(taken, std::memory_order_release);
    inbox.busy.clear(std::memory_order_release);
  }
  const size_t n = std::min(count, size - (put - taken));
  for (size_t i = 0; i < n; ++i) inbox.samples[(put + i) % size] = samples[i];
  inbox.put.store(put + n, std::memory_order_release);
}

bool ring_ready() {
  const size_t handed = (inbox.put.load(std::memory_order_acquire) - inbox.taken.load(std::memory_order_acquire)) / channels();
  return ring.phase != Phase::Filling || queued() + handed >= ring.margin + ring.block + ring.splice;
}

double ring_ratio() { return 1 + double(published_change.load(std::memory_order_relaxed)) / kRatioSteps; }

void ring_made_at_ratio() { made_at_ratio.store(true, std::memory_order_relaxed); }

void ring_restart() { restart_timing(); }

void ring_sooner(double s) {
  Timing& t = ring.timing;
  ++t.piece;
  t.at -= s;
  t.earliest = INFINITY;
}

void ring_take(int16_t* out, size_t frames, uint64_t now_us) {
  ring.now_s = double(now_us) / 1e6;
  collect();
  calm();
  follow(frames, ring.now_s);
  convert(out, frames);
  trim();
}

}  // namespace host::detail
