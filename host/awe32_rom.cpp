// The AWE32's sample ROM (host.h): its words, layout and envelopes built
// from the General MIDI SoundFont, once a font, and kept in a file beside
// the installation's settings, or in the user's cache, for the starts
// after it.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "host/internal.h"

namespace host {

namespace detail {

namespace {

constexpr uint32_t kRamStart = 0x200000;
constexpr double kRomRate = kSoundFontRate;
constexpr size_t kUnit = kAweRomLoop;
static_assert(kUnit % 2 == 1, "the loop has no line at half the rate");
// A loop holds the sound from a fifth of a second on, where most have
// settled (a slow bow or breath has grown, a bell's first partials died).
constexpr size_t kLoopFrom = 4410;
// A sound whose lines lie off its harmonics gets up to this many units.
constexpr size_t kMostUnits = 8;
// Its loop is as loud as the sound over its first second, from the loop's
// sound on, where that is louder than where the attack ends: a slow bow
// or breath, an ensemble, a filter opening grow on after a fifth of a
// second.
constexpr size_t kHeldTo = 22050;
constexpr size_t kZoneRender = std::max(kLoopFrom + kMostUnits * kUnit, kHeldTo);
// The font's note held 4 s and let go, its level over windows of 50 ms,
// which the envelope is fitted to down to 60 dB below its loudest, and
// below that where the font's has fallen further; a drum held 8 s, as long
// as a cymbal rings.
constexpr size_t kWindow = 1102;
constexpr int kHeldWindows = 80, kWindows = 120, kDrumHeldWindows = 160;
// A cymbal's fall slows after its first 5 s, which the chip's one rate of
// decay cannot follow: a drum's level is fitted over them.
constexpr int kDrumFitWindows = 100;
constexpr double kHeard = 60, kSilent = 1e-6;  // 60 dB below the loudest
// A quiet window may hold a level up to kQuiet dB above those 60. Where
// the font's note falls silent from kCliff dB above them within two
// windows (a sample played once has ended), a window above weighs
// kEndedWeight times one off where the note is heard: the note ends.
constexpr double kQuiet = 6, kCliff = 30, kEndedWeight = 10;
constexpr int kMostHold = kHeldWindows * 50 / 92;  // in the chip's steps of 92 ms
// A drum's release is fitted to the font's drum let go after 0.15 s.
constexpr int kLetGo = 3;
// The chip's quickest attack (6 ms) and its hold's step (92 ms), in words.
constexpr size_t kQuickestAttack = 132, kHoldStep = 2029;
// A drum that falls 60 dB within half a second plays once, its last words
// faded; one that rings longer keeps a head of up to six steps of the hold
// and a loop of 0.2 to 0.3 s, which repeats slower than a noise looped is
// heard as a buzz. Its level after the head falls near a line (within
// kNearLine dB), which the chip's decay follows.
constexpr size_t kDrumOnce = 11025, kDrumFade = 256, kDrumHoldSteps = 6, kDrumLoop = 4410, kDrumLoopMost = 6615;
constexpr double kNearLine = 2;
constexpr size_t kDrumMost = std::max(kDrumOnce, kQuickestAttack + kDrumHoldSteps * kHoldStep + kDrumLoopMost);
// Below this share of its energy on the lines of the lowest period it
// repeats on, a sound keeps its own lines over a longer loop.
constexpr double kHarmonic = 0.9;
// An even layout without a font: the attacks and drums as long as each other.
constexpr uint32_t kEvenAttack = 1719, kEvenDrum = 12224;

// The lock file of the ROM being built, touched as it goes: the starts
// that wait for it see it at work.
int g_beating = -1;

void beat() {
  if (g_beating >= 0) futimens(g_beating, nullptr);
}

uint16_t rom_word(float x) { return uint16_t(int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767))); }

double energy(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  const float* first = s.data() + std::min(from, s.size());
  const float* last = s.data() + std::min(to, s.size());
  return std::accumulate(first, std::max(first, last), 0.0, [](double sum, float x) { return sum + double(x) * x; });
}

double db(double mean_square) { return 10 * std::log10(std::max(mean_square, 1e-12)); }

// The root's periods in a unit, a whole number.
size_t unit_periods(int root) {
  return size_t(std::lround(kUnit * 440 * std::exp2((root - 69) / 12.0) / kRomRate));
}

// n words of the sound from `from` on, their last `fade` words crossfaded
// into the words before them, so that the seam is smooth.
std::vector<float> seamless_loop(const std::vector<float>& sound, size_t from, size_t n, size_t fade = kUnit / 2) {
  std::vector<float> loop(sound.begin() + ptrdiff_t(from), sound.begin() + ptrdiff_t(from + n));
  for (size_t i = n - fade; i < n; ++i) {
    const float w = float(i + fade + 1 - n) / float(fade);
    loop[i] = (1 - w) * loop[i] + w * sound[from + i - n];
  }
  return loop;
}

// A unit's spectrum: a line every kRomRate / kUnit Hz, without the
// constant, as cosine and sine parts.
struct Lines {
  std::vector<double> re, im, cosine, sine;  // and a turn of each over the unit's words
  double energy(size_t step) const {
    double sum = 0;
    for (size_t line = step; line < re.size(); line += step) sum += re[line] * re[line] + im[line] * im[line];
    return sum;
  }
};

Lines spectrum(const std::vector<float>& loop) {
  const size_t n = loop.size();
  Lines lines{std::vector<double>((n + 1) / 2), std::vector<double>((n + 1) / 2), std::vector<double>(n),
              std::vector<double>(n)};
  for (size_t t = 0; t < n; ++t) {
    lines.cosine[t] = std::cos(2 * M_PI * double(t) / double(n));
    lines.sine[t] = std::sin(2 * M_PI * double(t) / double(n));
  }
  // The turn of word t on a line is line * t mod n, stepped on by the line
  // rather than divided for each word.
  for (size_t line = 1; line < lines.re.size(); ++line) {
    double re = 0, im = 0;
    for (size_t t = 0, turn = 0; t < n; ++t, turn = turn + line < n ? turn + line : turn + line - n) {
      re += loop[t] * lines.cosine[turn];
      im += loop[t] * lines.sine[turn];
    }
    lines.re[line] = re, lines.im[line] = im;
  }
  return lines;
}

// The unit from its lines at whole multiples of step alone.
std::vector<float> from_lines(const Lines& lines, size_t step) {
  const size_t n = lines.cosine.size();
  std::vector<double> sum(n, 0.0);
  for (size_t line = step; line < lines.re.size(); line += step) {
    const double re = lines.re[line], im = lines.im[line];
    for (size_t t = 0, turn = 0; t < n; ++t, turn = turn + line < n ? turn + line : turn + line - n)
      sum[t] += 2 * (re * lines.cosine[turn] + im * lines.sine[turn]) / double(n);
  }
  return std::vector<float>(sum.begin(), sum.end());
}

// The lowest period the sound repeats on, as the step between its lines:
// the root's (its periods in the unit), or a sub-octave of it where the
// lines halfway between carry a share of the energy that no beating,
// breath or drift puts there (an organ's 16' or 5 1/3' rank, -17 dB).
constexpr double kSubOctave = 0.02;
size_t repeat_step(const Lines& lines, size_t periods) {
  size_t step = periods;
  while (step % 2 == 0 && lines.energy(step / 2) - lines.energy(step) >= kSubOctave * lines.energy(step)) step /= 2;
  return step;
}

// Where in the loop (below turns) to begin so that it follows the unit of
// sound before `at` most alike, for a crossfade without a dip. The loop
// laid out once past its end, four turns are summed at a time, each in the
// order of its words.
size_t best_turn(const std::vector<float>& sound, size_t at, const std::vector<float>& loop, size_t turns) {
  const size_t n = loop.size();
  std::vector<float> laid(n + kUnit);
  for (size_t i = 0; i < laid.size(); ++i) laid[i] = loop[i % n];
  const float* before = sound.data() + (at - kUnit);
  size_t best = 0;
  double most = -1e300;
  const auto take = [&](size_t turn, double alike) {
    if (alike > most) most = alike, best = turn;
  };
  size_t turn = 0;
  for (; turn + 4 <= turns; turn += 4) {
    double alike[4] = {};
    const float* from[4] = {&laid[turn % n], &laid[(turn + 1) % n], &laid[(turn + 2) % n], &laid[(turn + 3) % n]};
    for (size_t j = 0; j < kUnit; ++j)
      for (size_t k = 0; k < 4; ++k) alike[k] += before[j] * from[k][j];
    for (size_t k = 0; k < 4; ++k) take(turn + k, alike[k]);
  }
  for (; turn < turns; ++turn) {
    double alike = 0;
    for (size_t j = 0; j < kUnit; ++j) alike += before[j] * laid[turn % n + j];
    take(turn, alike);
  }
  return best;
}

// What a program zone needs: its own attack (until its level, in windows
// of 5 ms, has peaked and has grown to within 3 dB of where the loop's sound
// is taken, and 20 ms on; at least a unit for the crossfade into the loop,
// at most to where the loop's sound is taken), and a unit of the lines of
// its lowest period, or (empty) its own lines over a longer loop.
struct Zone {
  size_t attack = kUnit, step = 1;  // the lines' step in a unit
  std::vector<float> harmonic;
};

Zone zone_needs(const std::vector<float>& sound, int root) {
  constexpr size_t kStep = 110, kSettle = 441;
  Zone z;
  size_t peak = 0, grown = 0, heard = 0;
  double most = -1;
  const double held = energy(sound, kLoopFrom, kLoopFrom + kUnit) * kStep / kUnit / 2;
  for (size_t at = 0; at + kStep <= kLoopFrom; at += kStep) {
    const double e = energy(sound, at, at + kStep);
    if (e > most) most = e, peak = at + kStep;
    if (!grown && e >= held) grown = at + kStep;
  }
  // A sound that dies before its loop (a woodblock, a bird's chirp) keeps
  // its attack until then.
  for (size_t at = 0; held < most * kSilent && at + kStep <= kLoopFrom; at += kStep)
    if (energy(sound, at, at + kStep) > most * kSilent) heard = at + kStep;
  z.attack = std::clamp(std::max({peak, grown, heard}) + kSettle, kUnit, kLoopFrom);
  const std::vector<float> own = seamless_loop(sound, kLoopFrom, kUnit);
  const Lines lines = spectrum(own);
  // Over two units, the lines halfway between the unit's: where they carry
  // a share of the sound's energy it repeats on none of the unit's periods
  // (a bell's partials off its harmonics, a noise, a beating), and keeps
  // its own. The unit's lines hold the energy of the two units' halves
  // summed, halved (their transform is the even lines').
  const std::vector<float> two = seamless_loop(sound, kLoopFrom, 2 * kUnit);
  double on_unit = 0;
  for (size_t t = 0; t < kUnit; ++t) on_unit += double(two[t] + two[t + kUnit]) * (two[t] + two[t + kUnit]) / 2;
  if (on_unit < kHarmonic * energy(two)) return z;
  z.step = repeat_step(lines, unit_periods(root));
  std::vector<float> repeating = from_lines(lines, z.step);
  if (energy(repeating) >= kHarmonic * energy(own)) z.harmonic = std::move(repeating);
  return z;
}

// A program zone's words: the sound's attack, crossfaded over its last unit
// into the loop of `loop` words, which it ends with, at the level the sound
// has where the attack ends (where it has fallen since) or over its held
// part (where it grows on).
std::vector<float> zone_words(const std::vector<float>& sound, const Zone& z, size_t loop_words) {
  std::vector<float> loop = z.harmonic.empty() ? seamless_loop(sound, kLoopFrom, loop_words) : z.harmonic;
  const double own = energy(loop) / double(loop.size());
  const double there = energy(sound, z.attack - kUnit, z.attack) / double(kUnit);
  const double held = energy(sound, kLoopFrom, kHeldTo) / double(kHeldTo - kLoopFrom);
  // Raised, never lowered: the envelope lets it fall as the font's note does.
  const float gain = own > 0 ? float(std::sqrt(std::max({1.0, there / own, held / own}))) : 0.0f;
  for (float& x : loop) x *= gain;
  // A harmonic loop repeats after its lowest period.
  const size_t turn = best_turn(sound, z.attack, loop, z.harmonic.empty() ? kUnit : (kUnit + z.step - 1) / z.step);
  const size_t n = loop.size();
  std::vector<float> words(z.attack + n);
  for (size_t i = 0; i < words.size(); ++i) {
    const float looped = loop[(turn + n + i - z.attack) % n];
    float x = i >= z.attack ? looped : sound[i];
    if (i < z.attack && i + kUnit >= z.attack) {
      const float w = float(i + kUnit - z.attack) / float(kUnit);
      x = (1 - w) * x + w * looped;
    }
    words[i] = x;
  }
  return words;
}

// --- the drums

// A sound's mean square over each window, as the font's held notes come.
std::vector<float> window_means(const std::vector<float>& sound) {
  std::vector<float> means(sound.size() / kWindow);
  for (size_t i = 0; i < means.size(); ++i)
    means[i] = float(energy(sound, i * kWindow, (i + 1) * kWindow) / double(kWindow));
  return means;
}

// The line through the levels of windows [from, to), in the least squares:
// its fall in dB a window, and the root mean square of the levels about it.
struct Fall {
  double slope = 0, spread = 1e9;
};

Fall fall_of(const std::vector<double>& levels, size_t from, size_t to) {
  const double n = double(to - from), mean_i = (double(from + to) - 1) / 2;
  double mean = 0, sxy = 0, sxx = 0;
  for (size_t i = from; i < to; ++i) mean += levels[i] / n;
  for (size_t i = from; i < to; ++i) {
    sxy += (double(i) - mean_i) * (levels[i] - mean);
    sxx += (double(i) - mean_i) * (double(i) - mean_i);
  }
  Fall f{sxx > 0 ? sxy / sxx : 0, 0};
  for (size_t i = from; i < to; ++i) f.spread += std::pow(levels[i] - mean - f.slope * (double(i) - mean_i), 2) / n;
  f.spread = std::sqrt(f.spread);
  return f;
}

// The lag in [least, most] at which the sound after `at` is most alike the
// sound after it: a loop of that length joins where the sound runs alike.
// Four lags at a time, each lag's sums over the window in the order of its
// words: the same sums as lag by lag, in a quarter of the passes.
size_t best_lag(const std::vector<float>& sound, size_t at, size_t least, size_t most) {
  const float* window = sound.data() + (at - kWindow);
  double xx = 0;
  for (size_t j = 0; j < kWindow; ++j) xx += double(window[j]) * window[j];
  size_t best = least;
  double alike = -2;
  const auto take = [&](size_t lag, double xy, double yy) {
    if (const double a = xy / std::sqrt(xx * yy + 1e-30); a > alike) alike = a, best = lag;
  };
  size_t lag = least;
  for (; lag + 3 <= most; lag += 4) {
    double xy[4] = {}, yy[4] = {};
    for (size_t j = 0; j < kWindow; ++j) {
      const double x = window[j];
      for (size_t k = 0; k < 4; ++k) {
        const double y = window[j + lag + k];
        xy[k] += x * y, yy[k] += y * y;
      }
    }
    for (size_t k = 0; k < 4; ++k) take(lag + k, xy[k], yy[k]);
  }
  for (; lag <= most; ++lag) {
    double xy = 0, yy = 0;
    for (size_t j = 0; j < kWindow; ++j) {
      const double x = window[j], y = window[j + lag];
      xy += x * y, yy += y * y;
    }
    take(lag, xy, yy);
  }
  return best;
}

// What a drum needs: the sound once, up to its last window above -60 dB of
// its loudest, where that is within kDrumOnce; else its head, through the
// chip's quickest attack and whole steps of its hold (the shortest after
// which its level falls near a line), then a loop of at least kDrumLoop
// of what follows, raised by the line's fall since the head, which the
// chip's decay puts back. The loop joins where its sound runs most alike.
struct Drum {
  std::vector<float> words;
  size_t loop = 0;  // the last words, looped; 0 for none
};

Drum drum_needs(const std::vector<float>& sound) {
  const std::vector<float> means = window_means(sound);
  std::vector<double> levels(kHeldWindows);
  std::transform(means.begin(), means.begin() + kHeldWindows, levels.begin(), [](float m) { return db(m); });
  const double loudest = *std::max_element(levels.begin(), levels.end());
  size_t last = 0;
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i] > loudest - kHeard) last = i + 1;
  if (last * kWindow <= kDrumOnce || (kQuickestAttack + kHoldStep) / kWindow + 4 > last)
    return {std::vector<float>(sound.begin(), sound.begin() + ptrdiff_t(std::max(last * kWindow, 2 * kDrumFade)))};
  size_t head = 0;
  Fall fall;
  for (size_t steps = 1; steps <= kDrumHoldSteps; ++steps) {
    const size_t at = kQuickestAttack + steps * kHoldStep;
    if (at / kWindow + 4 > last) break;
    const Fall f = fall_of(levels, (at + kWindow - 1) / kWindow, last);
    if (f.spread < fall.spread) fall = f, head = at;
    if (f.spread <= kNearLine) break;
  }
  std::vector<float> flat(sound.begin(), sound.begin() + ptrdiff_t(head + kDrumLoopMost + kWindow));
  for (size_t t = 0; t < flat.size(); ++t)
    flat[t] *= float(std::pow(10.0, -fall.slope * (double(t) - double(head)) / double(kWindow) / 20));
  const size_t loop = best_lag(flat, head, kDrumLoop, kDrumLoopMost);
  Drum d{std::vector<float>(sound.begin(), sound.begin() + ptrdiff_t(head)), loop};
  const std::vector<float> looped = seamless_loop(flat, head, loop, kWindow);
  d.words.insert(d.words.end(), looped.begin(), looped.end());
  return d;
}

// --- the envelope fitted to the font's note

// g(n) of the chip's rate scale: n up to 32, then runs of 16 whose step doubles.
double rate_scale(int n) {
  if (n <= 32) return n;
  const int run = (n - 33) / 16;
  return double((32 << run) + (2 << run) * (n - 32 - 16 * run));
}
// The chip's decay or release of rate k: 96 dB in these milliseconds, as the driver rounds them.
int fall_ms(int k) { return k == 1 ? 23756 : int(std::lround(47513 / rate_scale(k + 1))); }
// The chip's attack of rate k: from silence to full in these milliseconds.
int attack_ms(int k) { return int(std::lround(11878 / rate_scale(k))); }

// The chip's level in dB at t seconds of a note: delay, attack (linear
// in level), hold, then a fall of `rate` dB a second to the sustain.
struct Shape {
  double delay, attack, hold, rate, sustain;
  double at(double t) const {
    if (t < delay) return -200;
    if (t < delay + attack) return std::max(-200.0, 20 * std::log10((t - delay) / attack));
    const double falling = t - delay - attack - hold;
    return falling <= 0 ? 0 : std::max(sustain, -rate * falling);
  }
};

double window_time(int i) { return (i + 0.5) * double(kWindow) / kRomRate; }
// Where window i begins, in seconds.
double window_start(int i) { return double(size_t(i) * kWindow) / kRomRate; }

// The level in dB of the words as the chip plays them at the root over
// each of so many windows: through the sample, then its loop again and
// again (none: silence after the sample).
std::vector<double> words_levels(const std::vector<float>& words, size_t loop, int windows) {
  std::vector<double> levels(static_cast<size_t>(windows));
  const double looped = loop ? energy(words, words.size() - loop) / double(loop) : 0;
  for (int i = 0; i < windows; ++i) {
    const size_t from = size_t(i) * kWindow;
    const size_t beyond = from + kWindow - std::clamp(words.size(), from, from + kWindow);
    levels[size_t(i)] = db((energy(words, from, from + kWindow) + looped * double(beyond)) / double(kWindow));
  }
  return levels;
}

// The level the envelope is to add to the words' in each window for the
// font's note (dB), and the windows that count: the font's note heard
// (within kHeard dB of its loudest) and the words sounding; and those where
// the words sound and the font's note has fallen further, which the level
// is to stay below, within kQuiet dB (a note that ends, or dies away to
// silence), weighing `quiet` where the note has not ended at once.
struct Wanted {
  std::vector<double> db;
  std::vector<bool> counts;
  std::vector<double> weight;  // of a window that counts, or is quiet; 0 for none
  double loudest = -200;
  // The squares of a level's distance from it over the windows [from, to)
  // that count, and of its height above it where the note is quiet.
  template <typename Level>
  double error(int from, int to, Level level) const {
    double sum = 0;
    for (int i = from; i < to; ++i) {
      const double off = level(window_time(i)) - db[size_t(i)];
      if (counts[size_t(i)] || off > 0) sum += weight[size_t(i)] * off * off;
    }
    return sum;
  }
  int windows() const { return int(db.size()); }
};

Wanted wanted_of(const std::vector<float>& heard, const std::vector<double>& words, double quiet = 1) {
  const size_t n = heard.size();
  Wanted w{std::vector<double>(n), std::vector<bool>(n), std::vector<double>(n)};
  for (size_t i = 0; i < n; ++i) w.loudest = std::max(w.loudest, db(heard[i]));
  bool ended = false;
  for (size_t i = 0; i < n; ++i) {
    const double floor = w.loudest - kHeard;
    w.counts[i] = db(heard[i]) >= floor && words[i] > -100;
    ended = !w.counts[i] && (ended || (i > 0 && db(heard[i - 1]) >= floor + kCliff) ||
                             (i > 1 && db(heard[i - 2]) >= floor + kCliff));
    w.weight[i] = words[i] <= -100 ? 0 : w.counts[i] ? 1 : ended ? kEndedWeight : quiet;
    w.db[i] = (w.counts[i] ? db(heard[i]) : floor + kQuiet) - words[i];
  }
  return w;
}

Shape shape_of(const AweRomEnvelope& e) {
  return {e.delay_ms / 1000.0, std::max(e.attack_ms, 6) / 1000.0, e.hold_ms / 1000.0, 96000.0 / std::max(e.decay_ms, 1),
          -e.sustain_cb / 10.0};
}

// The second voice's shape, at its own level (tail_cb below the first's
// not counted).
Shape tail_shape_of(const AweRomEnvelope& e) {
  Shape s = shape_of(e);
  s.hold = e.tail_hold_ms / 1000.0;
  s.rate = 96000.0 / std::max(e.tail_decay_ms, 1);
  s.sustain = -e.tail_sustain_cb / 10.0;
  return s;
}

// Two levels in dB, their powers summed.
double summed_db(double a, double b) {
  return std::max(a, b) + 10 * std::log10(1 + std::pow(10.0, -std::fabs(a - b) / 10));
}

// The second voice's level in dB at t seconds of the note, tail_cb below.
double tail_at(const AweRomEnvelope& e, double t) { return tail_shape_of(e).at(t) - e.tail_cb / 10.0; }

// Both voices' level in dB at t seconds of the note, their powers summed:
// the envelope fits follow the font's notes held long closer so than with
// the sum in step below.
double level_at(const AweRomEnvelope& e, double t) {
  const double first = shape_of(e).at(t);
  return e.tail_decay_ms > 0 ? summed_db(first, tail_at(e, t)) : first;
}

// Both voices' level in dB at t seconds as the chip sums them: they play
// the same words from the same word at the same pitch, so their
// amplitudes add (two voices at one level, 6 dB above either).
double in_step_at(const AweRomEnvelope& e, double t) {
  const double first = shape_of(e).at(t);
  if (e.tail_decay_ms <= 0) return first;
  return 20 * std::log10(std::pow(10.0, first / 20) + std::pow(10.0, tail_at(e, t) / 20));
}

// The envelope at the key of a zone with the root, as the bank sets it:
// the decays shorter by the key's steps above it, but never faster than
// the chip's fastest fall, which a decay shortened to nothing plays; no
// second voice more than kAweRomTailKeys above.
AweRomEnvelope at_key(AweRomEnvelope e, int root, int key) {
  const int fastest = fall_ms(127) + 1;
  const int decay = std::clamp(e.decay_ms - e.decay_key_ms * (key - root), fastest, 0xFFFF);
  if (key - root > kAweRomTailKeys) e.tail_decay_ms = 0;
  if (e.tail_decay_ms > 0)
    e.tail_decay_ms =
        std::clamp(e.tail_decay_ms - awe_rom_tail_decay_key_ms(e, root) * (key - root), fastest, 0xFFFF);
  e.decay_ms = decay;
  return e;
}

// The release at the chip's rate that puts the level nearest the font's
// note let go at window `off`, from the envelope's level there; `own`
// where that note is no longer heard by then.
int fitted_release(const Wanted& w, int off, double from, int own) {
  if (!w.counts[size_t(off)]) return own;
  const double at = window_start(off);
  double least = 1e300;
  for (int k = 0; k < 128; ++k) {
    const double rate = 96000.0 / fall_ms(k);
    if (const double sum = w.error(off, w.windows(), [&](double t) { return from - rate * (t - at); }); sum < least)
      least = sum, own = fall_ms(k) + 1;
  }
  return own;
}

// The mean over the windows [from, to) that count; false where none does.
bool mean_heard(const Wanted& w, int from, int to, double& mean) {
  int n = 0;
  double sum = 0;
  for (int i = from; i < to; ++i)
    if (w.counts[size_t(i)]) sum += w.db[size_t(i)], ++n;
  mean = n ? sum / n : 0;
  return n > 0;
}

// A drum whose level over its last held second lies more than this (dB)
// below the second before has not settled: it dies away to silence.
constexpr double kStillFalls = 3;

// The envelope whose delay, attack, hold, decay and sustain put the words'
// level nearest the font's note held over `held` windows (the delay and
// attack of its loudest voice where it sounds at once), in the least
// squares of the dB where it is heard and below where it has fallen
// silent (a drum: where it ends at once; its tail falls on at the chip's
// rate), the sustain where it settles (a drum: where it has stopped
// falling, else silence); and whose release puts it nearest the font's
// note once let go, where the windows go on past the held ones.
AweRomEnvelope fitted(AweRomEnvelope e, const std::vector<float>& heard, const std::vector<double>& words, int held,
                      bool drum) {
  if (heard.size() < size_t(held)) return e;
  Wanted w = wanted_of(heard, words, drum ? 0 : 1);
  if (w.loudest <= -100) return e;
  double sustain = 0, before = 0;
  const bool settled = mean_heard(w, held - 20, held, sustain) &&
                       (!drum || (mean_heard(w, held - 40, held - 20, before) && before - sustain <= kStillFalls));
  // The chip's sustain in steps of 0.75 dB: where the held note settles.
  const int steps = settled ? std::clamp(int(std::lround(-sustain / 0.75)), 0, 127) : 127;
  // A drum's level is fitted over its first kDrumFitWindows; after them it
  // only stays below where it has ended.
  for (int i = kDrumFitWindows; i < held; ++i)
    if (w.counts[size_t(i)]) w.weight[size_t(i)] = 0;
  // Not later than the note is first heard: a layer without the loudest
  // one's delay sounds before it.
  int first = 0;
  while (first < held && !w.counts[size_t(first)]) ++first;
  e.delay_ms = std::min(e.delay_ms, int(1000 * double(first) * double(kWindow) / kRomRate));
  // The attack at the chip's rates, over the windows up to where the held
  // note first comes within 1 dB of its loudest in its first 1.5 s, where
  // that takes more than its first window: the note's own rise, which a
  // layer or a modulator may set.
  int risen = first;
  for (int i = first; i < 30; ++i)
    if (w.counts[size_t(i)] && w.db[size_t(i)] > w.db[size_t(risen)]) risen = i;
  for (int i = first; i < risen; ++i)
    if (w.counts[size_t(i)] && w.db[size_t(i)] >= w.db[size_t(risen)] - 1) risen = i;
  double least = 1e300;
  if (risen > first) {
    // With a delay of up to the rise, in steps of 25 ms: a slow start.
    int attack = 127, delay = e.delay_ms;
    for (int d = 0; d <= int(1000 * window_time(risen)); d += 25)
      for (int k = 1; k < 128; ++k) {
        const Shape s{d / 1000.0, attack_ms(k) / 1000.0, 1e9, 0, 0};
        if (const double sum = w.error(0, risen + 1, [&](double t) { return s.at(t); }); sum < least)
          least = sum, attack = k, delay = d;
      }
    e.attack_ms = attack_ms(attack) + 1;
    e.delay_ms = delay;
  }
  const Shape shape{e.delay_ms / 1000.0, std::max(e.attack_ms, 6) / 1000.0, 0, 0, -0.75 * steps};
  // Hold in steps of 92 ms, each, the decay at the chip's rates: every
  // fourth, then each near the best.
  least = 1e300;
  int hold = 0, decay = 1;
  auto search = [&](int hold_from, int hold_to, int decay_from, int decay_to, int decay_by) {
    const int h0 = hold, d0 = decay;
    for (int n = std::max(0, h0 + hold_from); n <= std::min(kMostHold, h0 + hold_to); ++n)
      for (int k = std::max(1, d0 + decay_from); k <= std::min(127, d0 + decay_to); k += decay_by) {
        const Shape s{shape.delay, shape.attack, n * 0.092, 96000.0 / fall_ms(k), shape.sustain};
        if (const double sum = w.error(0, held, [&](double t) { return s.at(t); }); sum < least)
          least = sum, hold = n, decay = k;
      }
  };
  search(0, kMostHold, 0, 127, 4);
  search(-3, 3, -3, 3, 1);
  e.hold_ms = hold * 92;
  e.decay_ms = fall_ms(decay) + 1;
  e.sustain_cb = int(std::lround(steps * 7.5));
  const double off = window_start(held);
  if (held < w.windows()) e.release_ms = fitted_release(w, held, shape_of(e).at(off), e.release_ms);
  return e;
}

// --- a second voice, for a fall that slows

// The font's note held 16 s, which the second voice is fitted to: a note
// follows its font's where 95 % of the windows it is heard in lie within
// 6 dB of it.
constexpr int kLongWindows = 320;
constexpr double kNear = 6, kKept = 0.95;
// The first 4 s weigh as much again as they were fitted to alone, beside
// the 12 s after them, than each window after: a piano's first notes are
// heard the most.
constexpr double kEarly = 4;

// The share of the windows that count in which the levels lie within
// kNear dB of the wanted, their median distance taken away as a note's
// level is set apart from its course; and the squares of their distance
// as Wanted::error (the first 4 s weighing kEarly).
struct Miss {
  double share = 0, error = 0;
};

Miss miss_of(const Wanted& w, const std::vector<double>& levels) {
  Miss m;
  std::vector<double> offs;
  for (int i = 0; i < w.windows(); ++i) {
    const double off = levels[size_t(i)] - w.db[size_t(i)];
    if (w.counts[size_t(i)] || off > 0) m.error += w.weight[size_t(i)] * off * off * (i < kHeldWindows ? kEarly : 1);
    if (w.counts[size_t(i)]) offs.push_back(off);
  }
  if (offs.empty()) return {1, m.error};
  std::vector<double> sorted = offs;
  std::nth_element(sorted.begin(), sorted.begin() + ptrdiff_t(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (double off : offs) m.share += std::fabs(off - median) <= kNear;
  m.share /= double(offs.size());
  return m;
}

std::vector<double> levels_of(const AweRomEnvelope& e, int windows) {
  std::vector<double> levels(static_cast<size_t>(windows));
  for (int i = 0; i < windows; ++i) levels[size_t(i)] = level_at(e, window_time(i));
  return levels;
}

// The levels over the font's note held 4 s and let go: both voices fall
// from where the key is let go at the release's rate.
std::vector<double> held_levels(const AweRomEnvelope& e) {
  std::vector<double> levels = levels_of(e, kWindows);
  const double off = window_start(kHeldWindows), from = level_at(e, off);
  for (int i = kHeldWindows; i < kWindows; ++i)
    levels[size_t(i)] = from - 96000.0 / std::max(e.release_ms, 1) * (window_time(i) - off);
  return levels;
}

// The chip's decay rate whose time the envelope's decay holds.
int decay_rate(int decay_ms) {
  int k = 1;
  while (k < 127 && fall_ms(k) + 1 > decay_ms) ++k;
  return k;
}

// A note's first quarter second, in dB: where a refit makes it louder than
// the 4 s fit, whose start lies near the font's, every key of the zone
// plays as much quieter (key_levels).
double onset(const AweRomEnvelope& e) {
  double sum = 0;
  for (int i = 0; i < 5; ++i) sum += std::pow(10.0, in_step_at(e, window_time(i)) / 10);
  return db(sum / 5);
}

// A decay's change a key (ms less a key above the root), as far as the
// decay at key 60, which the driver takes in 16 bits, stays within them
// for a zone of the root, rounded inwards: a millisecond lost there takes
// the root's decay to the chip's next faster rate (a decay lies 1 ms above
// its rate's time).
int key_slope(double by_key, int decay, int root) {
  if (root == 60) return int(std::lround(by_key));
  const double from_60 = root - 60, at = std::clamp(decay, 0, 0xFFFF);
  const double one = -at / from_60, other = (0xFFFF - at) / from_60;
  const double least = std::ceil(std::min(one, other)), most = std::floor(std::max(one, other));
  return int(std::clamp(double(std::lround(by_key)), least, most));
}

// An envelope over 16 s: the first voice's hold (in the chip's steps of
// 92 ms) and decay rate; with a second voice, the first falls to silence
// and the second, `below` steps of 0.75 dB below it, held for its own
// steps, falls at its own slower rate; the last voice's sustain is where
// the font's note stands at the end of the 16 s (silence where it is no
// longer heard).
struct Try {
  int hold, first, tail = -1, below = 0, tail_hold = 0;  // tail -1: one voice
};
constexpr int kMostBelow = kAweRomMostQuieter * 2 / 15, kLongestHold = 127;

AweRomEnvelope tried(AweRomEnvelope e, const Try& t, bool heard_at_end, double settled, int root) {
  e.hold_ms = t.hold * 92;
  const int fitted_decay = std::max(e.decay_ms, 1);
  e.decay_ms = fall_ms(t.first) + 1;
  // The decay shortens by the key in proportion, as the 4 s fit's did: a
  // faster one would reach nothing within the zone's keys.
  e.decay_key_ms = key_slope(double(e.decay_key_ms) * e.decay_ms / fitted_decay, e.decay_ms, root);
  const int steps = heard_at_end ? int(std::lround(-settled / 0.75)) - t.below : 127;
  const int sustain_cb = int(std::lround(std::clamp(steps, 0, 127) * 7.5));
  e.tail_cb = e.tail_decay_ms = e.tail_sustain_cb = e.tail_hold_ms = 0;
  e.sustain_cb = sustain_cb;
  if (t.tail < 0) return e;
  e.sustain_cb = 127 * 15 / 2;
  e.tail_decay_ms = fall_ms(t.tail) + 1;
  e.tail_cb = int(std::lround(t.below * 7.5));
  e.tail_sustain_cb = sustain_cb;
  e.tail_hold_ms = t.tail_hold * 92;
  return e;
}

// The second voice on the line through the font's note after 4 s (at the
// chip's rate nearest its fall, from where the line starts), under first
// voices of each faster decay; none where the note is heard for less than
// a second after 4 s.
std::vector<Try> on_the_line(const Wanted& w, int hold) {
  int last = kHeldWindows;
  for (int i = kHeldWindows; i < kLongWindows; ++i)
    if (w.counts[size_t(i)]) last = i + 1;
  if (last < kHeldWindows + 20) return {};
  const Fall line = fall_of(w.db, size_t(kHeldWindows), size_t(last));
  const double per_second = -line.slope * kRomRate / double(kWindow);
  auto off = [&](int k) { return std::fabs(96000.0 / fall_ms(k) - per_second); };
  int tail = 0;
  while (tail < 126 && off(tail + 1) < off(tail)) ++tail;
  double mean = 0;
  for (int i = kHeldWindows; i < last; ++i) mean += w.db[size_t(i)] / (last - kHeldWindows);
  const double start = mean - line.slope * (kHeldWindows + last - 1) / 2.0;
  const int below = std::clamp(int(std::lround(-start / 0.75)), 0, kMostBelow);
  std::vector<Try> tries;
  for (int first = tail + 1; first <= 127; first += 2) tries.push_back({hold, first, tail, below, hold});
  // A note that settles at once and holds before it falls: the second
  // voice at where it holds over its first seconds, held until the line
  // comes down to it.
  double settled = 0;
  if (mean_heard(w, 10, 40, settled) && settled < start - 1 && line.slope < 0) {
    const double seconds = (settled - start) / line.slope * double(kWindow) / kRomRate;
    const int tail_hold = std::clamp(int(std::lround(seconds / 0.092)), 0, kLongestHold);
    const int held_below = std::clamp(int(std::lround(-settled / 0.75)), 0, kMostBelow);
    for (int first = tail + 1; first <= 127; first += 2) tries.push_back({0, first, tail, held_below, tail_hold});
  }
  return tries;
}

// The envelope fitted over 4 s, refitted where it strays from the font's
// note held 16 s (`heard`, over `words` as the chip plays them): with one
// voice, its hold and decay searched again, and with two, the second's
// slower decay, level and hold searched over the whole first, each in the
// least squares over the 16 s; then every number moved a step at a time
// while that comes nearer. The one, or else the two, that follow the font
// in more of the windows, and in as many of the note held 4 s and let go
// (`held`, `held_words`) that the envelope was fitted to (or the goal's 95 %),
// each let go at the release fitted from where it stands at 4 s, its decay
// changing by the key as far as a zone of the `root` lets it.
AweRomEnvelope with_tail(const AweRomEnvelope& e, int root, const std::vector<float>& heard,
                         const std::vector<double>& words, const std::vector<float>& held,
                         const std::vector<double>& held_words) {
  if (heard.size() < size_t(kLongWindows) || held.size() < size_t(kWindows)) return e;
  const Wanted short_note = wanted_of(held, held_words);
  const Miss was = miss_of(short_note, held_levels(e));
  const Wanted w = wanted_of(heard, words);
  if (w.loudest <= -100) return e;
  const Miss alone = miss_of(w, levels_of(e, kLongWindows));
  if (alone.share >= kKept) return e;
  double settled = 0;
  const bool heard_at_end = mean_heard(w, kLongWindows - 20, kLongWindows, settled);
  auto fits = [](const Try& t) {
    return t.hold >= 0 && t.hold <= kLongestHold && t.first >= 1 && t.first <= 127 &&
           (t.tail < 0 || (t.tail < t.first && t.below >= 0 && t.below <= kMostBelow && t.tail_hold >= 0 &&
                           t.tail_hold <= kLongestHold));
  };
  auto search = [&](std::vector<Try> from) {
    double least = 1e300;
    Try best = from.front();
    auto consider = [&](const Try& t) {
      if (!fits(t)) return;
      if (const double error = miss_of(w, levels_of(tried(e, t, heard_at_end, settled, root), kLongWindows)).error;
          error < least)
        least = error, best = t;
    };
    for (const Try& t : from) consider(t);
    for (double was = 1e301; least < was;) {
      was = least;
      const Try at = best;
      for (int step : {-3, -2, -1, 1, 2, 3}) {
        consider({at.hold + step, at.first, at.tail, at.below, at.tail_hold});
        consider({at.hold, at.first + step, at.tail, at.below, at.tail_hold});
        if (at.tail < 0) continue;
        consider({at.hold, at.first, at.tail + step, at.below, at.tail_hold});
        consider({at.hold, at.first, at.tail, at.below + step, at.tail_hold});
        consider({at.hold, at.first, at.tail, at.below, at.tail_hold + step});
      }
    }
    return tried(e, best, heard_at_end, settled, root);
  };
  const int hold = e.hold_ms / 92, first = decay_rate(e.decay_ms);
  // Every sixth rate and level: the steps of up to 3 after it reach those between.
  constexpr int kCoarse = 6;
  std::vector<Try> two;
  for (int tail = 0; tail < first; tail += kCoarse)
    for (int below = 0; below <= kMostBelow; below += kCoarse) two.push_back({hold, first, tail, below, hold});
  const std::vector<Try> lined = on_the_line(w, hold);
  two.insert(two.end(), lined.begin(), lined.end());
  AweRomEnvelope best = e;
  Miss kept = alone;
  const double off = window_start(kHeldWindows);
  // One voice first: it takes none of the chip's 32 from another note.
  for (AweRomEnvelope c : {search({{hold, first}}), two.empty() ? e : search(two)}) {
    c.release_ms = fitted_release(short_note, kHeldWindows, level_at(c, off), c.release_ms);
    const Miss m = miss_of(w, levels_of(c, kLongWindows));
    if (m.share > kept.share && miss_of(short_note, held_levels(c)).share >= std::min(was.share, kKept))
      best = c, kept = m;
  }
  return best;
}

// A program's zones' decays scaled by the key, each by the mean of the
// slopes to the zones beside it whose envelopes fall to a sustain below
// full too, so that the keys between the roots fall as fast as the font's
// notes there: its decay in ms less for each key above its root. The
// driver takes the decay as at key 60 in 16 bits, and no key of the zone
// is to fall at once.
void key_scaled(std::vector<AweRomEnvelope>::iterator zones) {
  constexpr int kFalls = 30;  // cB: a sustain 3 dB below full or more
  const int between = kAweRomRootKeys[1] - kAweRomRootKeys[0];
  for (int z = 0; z < kAweRomZones; ++z) {
    double slopes = 0;
    int n = 0;
    for (int other : {z - 1, z + 1}) {
      if (other < 0 || other >= kAweRomZones || zones[z].sustain_cb < kFalls || zones[other].sustain_cb < kFalls)
        continue;
      const int lower = std::min(z, other), upper = std::max(z, other);
      slopes += double(zones[lower].decay_ms - zones[upper].decay_ms) / between, ++n;
    }
    const double most = zones[z].decay_ms / (between / 2.0);
    zones[z].decay_key_ms =
        n ? key_slope(std::clamp(slopes / n, -most, most), zones[z].decay_ms, kAweRomRootKeys[z]) : 0;
  }
}

// --- each key's level

constexpr int kKeyWindows = int(kAweRomKeySpan * kRomRate) / int(kWindow);

// The words' power as the chip plays them at the key (`ratio` times as
// fast) with the envelope over the first kKeyWindows: through the sample,
// then its loop again and again. In tenths of a window: a fast fall (a high
// key's, its decay shortened by the key) gives most of a window's power in
// its first milliseconds, far more than the level at its middle says.
constexpr int kKeySteps = kKeyWindows * 10;
double played(const std::vector<float>& words, size_t loop, double ratio, const AweRomEnvelope& envelope) {
  const double looped = energy(words, words.size() - loop) / double(loop);
  const double step = double(kKeyWindows * kWindow) / kKeySteps;
  double sum = 0;
  for (int i = 0; i < kKeySteps; ++i) {
    const size_t from = size_t(std::lround(ratio * step * i));
    const size_t to = std::max(from + 1, size_t(std::lround(ratio * step * (i + 1))));
    const size_t beyond = to - std::clamp(words.size(), from, to);
    sum += (energy(words, from, to) + looped * double(beyond)) / double(to - from) *
           std::pow(10.0, in_step_at(envelope, (i + 0.5) * step / kRomRate) / 10);
  }
  return sum / kKeySteps;
}

// How much quieter than a program zone's words with its envelope each key
// of its range sounds in the font (`keys`: the program's notes of every
// key, the mean square of each window), the words raised where the font
// sounds a key louder than they play there, as far as their peak allows;
// lowered where keys lie further apart than the most a key is made quieter,
// so that the loudest and the quietest miss by as much (a key more than
// kHeard dB below the words left out: it is all but silent anyway); each
// key `louder` dB quieter still, where a refit's start is so much louder.
std::array<uint16_t, 64> key_levels(std::vector<float>& words, size_t loop, int zone, const AweRomEnvelope& e,
                                    std::vector<SoundFontSound>::const_iterator keys, double louder) {
  const int low = awe_rom_zone_low(zone), high = awe_rom_zone_high(zone), root = kAweRomRootKeys[zone];
  std::array<double, 64> off{};
  double raise = 0, most = 1e9;
  for (int k = low; k <= high; ++k) {
    const std::vector<float>& font = keys[k].samples;
    if (font.empty()) continue;
    const double wanted = std::accumulate(font.begin(), font.end(), 0.0) / double(font.size());
    off[size_t(k - low)] = db(played(words, loop, std::exp2((k - root) / 12.0), at_key(e, root, k))) - db(wanted);
  }
  // Each key as far from the root as the font's: the root's level is its
  // words' own. Even a few dB count, next to the root too (a font's piano
  // falls 6 to 8 dB within the half octave above it): they add to the
  // root's own miss.
  const double at_root = keys[root].samples.empty() ? 0 : off[size_t(root - low)];
  for (int k = low; k <= high; ++k) {
    if (keys[k].samples.empty()) continue;
    off[size_t(k - low)] -= at_root - louder;
    raise = std::max(raise, -off[size_t(k - low)]);
    if (off[size_t(k - low)] < kHeard) most = std::min(most, kAweRomMostQuieter / 10.0 - off[size_t(k - low)]);
  }
  if (most < raise) raise = (raise + most) / 2;
  float peak = 0;
  for (float x : words) peak = std::max(peak, std::fabs(x));
  raise = peak > 0 ? std::min(raise, -20 * std::log10(double(peak))) : 0;
  // The root made no quieter than lets the bank play its second voice
  // tail_cb below it (the bank leaves it out beyond the most).
  if (e.tail_decay_ms > 0)
    raise = std::min(raise, (kAweRomMostQuieter - e.tail_cb - 1) / 10.0 - off[size_t(root - low)]);
  for (float& x : words) x *= float(std::pow(10.0, raise / 20));
  std::array<uint16_t, 64> quieter{};
  for (int k = low; k <= high; ++k)
    quieter[size_t(k - low)] =
        uint16_t(std::clamp(std::lround(10 * (off[size_t(k - low)] + raise)), 0L, long(kAweRomMostQuieter)));
  return quieter;
}

// --- the layout

struct Lengths {
  std::vector<uint32_t> attack, loop, drum, drum_loop;
};

uint32_t words_taken(const Lengths& l) {
  uint32_t sum = kAweRomFirst;
  for (size_t i = 0; i < l.attack.size(); ++i) sum += kAweRomLead + l.attack[i] + l.loop[i];
  for (uint32_t d : l.drum) sum += kAweRomLead + d + kAweRomTail;
  return sum;
}

std::vector<AweRomSample> lay_out(const Lengths& l) {
  std::vector<AweRomSample> samples;
  uint32_t at = kAweRomFirst;
  for (size_t i = 0; i < l.attack.size(); ++i) {
    const uint32_t start = at + kAweRomLead, end = start + l.attack[i] + l.loop[i] - 1;
    samples.push_back({start, end, end + 1 - l.loop[i], end});
    at = end + 1;
  }
  for (size_t i = 0; i < l.drum.size(); ++i) {
    const uint32_t start = at + kAweRomLead, end = start + l.drum[i] - 1;
    samples.push_back({start, end, l.drum_loop[i] ? end + 1 - l.drum_loop[i] : start, end});
    at = end + 1 + kAweRomTail;
  }
  return samples;
}

const std::vector<AweRomSample>& even_layout() {
  static const std::vector<AweRomSample> even =
      lay_out({std::vector<uint32_t>(kAweRomProgramSamples, kEvenAttack),
               std::vector<uint32_t>(kAweRomProgramSamples, uint32_t(kUnit)),
               std::vector<uint32_t>(kAweRomDrums, kEvenDrum), std::vector<uint32_t>(kAweRomDrums, 0)});
  return even;
}

// The lengths each sound needs, within the ROM: the drums as they need,
// the zones that keep their own lines the longest loops, the attacks
// shortened to one length where the rest would not fit.
Lengths fit_lengths(const std::vector<Zone>& zones, const std::vector<Drum>& drums) {
  Lengths l{std::vector<uint32_t>(zones.size()), std::vector<uint32_t>(zones.size(), uint32_t(kUnit)), {}, {}};
  for (const Drum& d : drums) l.drum.push_back(uint32_t(d.words.size())), l.drum_loop.push_back(uint32_t(d.loop));
  // At the shortest every sound fits: one unit a loop, one for an attack.
  for (size_t units = kMostUnits;; --units)
    for (double share = 1; share > 0.01 || units == 1; share *= 0.95) {
      for (size_t i = 0; i < zones.size(); ++i) {
        l.attack[i] = uint32_t(std::max<double>(kUnit, std::min<double>(double(zones[i].attack), share * kLoopFrom)));
        if (zones[i].harmonic.empty()) l.loop[i] = uint32_t(units * kUnit);
      }
      if (words_taken(l) <= kRamStart) return l;
    }
}
static_assert(kAweRomFirst + kAweRomSamples * kAweRomLead + 2 * kAweRomProgramSamples * kUnit +
                      kAweRomDrums * (kDrumMost + kAweRomTail) <=
                  kRamStart,
              "the shortest attacks and loops fit beside the longest drums");

// The programs the font gives no sound at any key, by number and name.
std::string silent_programs(const std::vector<SoundFontSound>& sounds) {
  std::string names;
  for (int p = 0; p < kAweRomPrograms; ++p) {
    const auto first = sounds.begin() + p * kAweRomZones;
    if (std::any_of(first, first + kAweRomZones, [](const SoundFontSound& s) { return !s.samples.empty(); }))
      continue;
    const std::string& name = first->preset;
    names += (names.empty() ? "" : ", ") + std::to_string(p) + (name.empty() ? " (none)" : " \"" + name + "\"");
  }
  return names;
}

AweRom silent_rom() { return {std::vector<uint16_t>(kRamStart, 0), even_layout(), {}, ""}; }

// A program zone's keys that the font's preset sounds, from the zone's lowest.
uint64_t zone_keys(const std::bitset<128>& keys, int zone) {
  uint64_t out = 0;
  for (int k = awe_rom_zone_low(zone); k <= awe_rom_zone_high(zone); ++k)
    if (keys[size_t(k)]) out |= uint64_t(1) << (k - awe_rom_zone_low(zone));
  return out;
}

// The notes of every key of each program with its envelope, for its level,
// 128 a program.
std::string key_notes(std::vector<SoundFontSound>& keys) {
  std::vector<SoundFontNote> wanted;
  for (int p = 0; p < kAweRomPrograms; ++p)
    for (int k = 0; k < 128; ++k)
      wanted.push_back({0, p, k, size_t(kKeyWindows) * kWindow, false, SIZE_MAX, kWindow, k, k});
  return soundfont_notes(wanted, keys, beat);
}

// Whether the font's note held 4 s (the window means over `heard`) still
// falls over its last second by kStillFalling dB or more from the second
// before, and is still heard within kStillHeard dB of its loudest at 4 s:
// one that has settled by then stays where the 4 s fit put it, and one
// about to pass below kHeard leaves little of the 16 s to follow.
constexpr double kStillFalling = 0.5, kStillHeard = kHeard - 6;
bool still_falling(const std::vector<float>& heard) {
  if (heard.size() < size_t(kHeldWindows)) return false;
  auto mean = [&](int from) {
    return db(std::accumulate(heard.begin() + from, heard.begin() + from + 20, 0.0) / 20);
  };
  const double loudest = db(*std::max_element(heard.begin(), heard.begin() + kHeldWindows));
  return mean(kHeldWindows - 40) - mean(kHeldWindows - 20) >= kStillFalling &&
         db(heard[size_t(kHeldWindows - 1)]) >= loudest - kStillHeard;
}

// Whether the font's envelope is still on its way to its sustain (its
// delay, attack, hold and decay; the decay's time is for 100 dB) half a
// second before the note held 4 s ends: a note that holds level through
// the 4 s and falls after (a low key's long hold) looks settled to them.
constexpr int kSettledByMs = int(kHeldWindows * kWindow * 1000 / kSoundFontRate) - 500;
bool settles_late(const AweRomEnvelope& font) {
  const int64_t decay = int64_t(font.decay_ms) * std::clamp(font.sustain_cb, 0, 1000) / 1000;
  return font.delay_ms + font.attack_ms + font.hold_ms + decay > kSettledByMs;
}

// A note still falling at 4 s may fall on there, or fall slower, and one
// the 4 s fit lets fall to silence may fall slower or faster than the
// font's after 4 s: each such held 16 s in the font (the one that falls
// silent ends soon, and costs little), and its envelope fitted again, or
// given a second voice, where that follows the font's note nearer
// (`held`: each zone's note held 4 s and let go; `font`: its envelope in
// the font). Why the font cannot be played, else empty.
std::string add_tails(AweRom& rom, const std::vector<std::vector<float>>& words, const std::vector<uint32_t>& loops,
                      const std::vector<std::vector<float>>& held, const std::vector<AweRomEnvelope>& font) {
  constexpr int kSilence = 127 * 15 / 2;  // cB: the chip's lowest sustain
  std::vector<int> falling;
  std::vector<SoundFontNote> wanted;
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    const int zone = i % kAweRomZones;
    const AweRomEnvelope& e = rom.envelopes[size_t(i)];
    // A note whose 4 s fit misses the goal over the note held 4 s (one rate
    // of decay for a fall in two stages: a glockenspiel), or whose font's
    // envelope settles after it, is refitted too, below the highest zone,
    // whose far keys shorten a refit's fast first fall by the key to the
    // chip's fastest.
    const bool below_highest = zone < kAweRomZones - 1;
    const bool astray =
        below_highest &&
        miss_of(wanted_of(held[size_t(i)], words_levels(words[size_t(i)], loops[size_t(i)], kWindows)), held_levels(e))
                .share < kKept;
    const bool late = below_highest && settles_late(font[size_t(i)]);
    if (e.sustain_cb < kSilence && !still_falling(held[size_t(i)]) && !astray && !late) continue;
    falling.push_back(i);
    wanted.push_back({0, i / kAweRomZones, kAweRomRootKeys[zone], kLongWindows * kWindow, false, SIZE_MAX, kWindow,
                      awe_rom_zone_low(zone), awe_rom_zone_high(zone)});
  }
  std::vector<SoundFontSound> sounds;
  if (std::string why = soundfont_notes(wanted, sounds, beat); !why.empty()) return why;
  for (size_t n = 0; n < falling.size(); ++n) {
    beat();
    const size_t i = size_t(falling[n]);
    rom.envelopes[i] = with_tail(rom.envelopes[i], kAweRomRootKeys[i % kAweRomZones], sounds[n].samples,
                                 words_levels(words[i], loops[i], kLongWindows), held[i],
                                 words_levels(words[i], loops[i], kWindows));
  }
  return "";
}

// The ROM from the font's notes: each program zone bare, for its words,
// and held with its envelope, for the envelope's fit, both from the keys
// of the zone that the font's preset sounds; each drum as it sounds held
// 8 s, for both, and let go at once, for its release; every key of each
// program with its envelope, for its level. Empty words, and why, when the
// font cannot be played.
std::string render_rom(AweRom& rom) {
  std::vector<SoundFontNote> wanted;
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    const int program = i / kAweRomZones, zone = i % kAweRomZones, key = kAweRomRootKeys[zone];
    const int low = awe_rom_zone_low(zone), high = awe_rom_zone_high(zone);
    wanted.push_back({0, program, key, kZoneRender, true, SIZE_MAX, 0, low, high, zone == 0});
    wanted.push_back({0, program, key, kWindows * kWindow, false, kHeldWindows * kWindow, kWindow, low, high});
  }
  for (int d = 0; d < kAweRomDrums; ++d)
    wanted.push_back({128, 0, kAweRomFirstDrum + d, kDrumHeldWindows * kWindow});
  for (int d = 0; d < kAweRomDrums; ++d)
    wanted.push_back({128, 0, kAweRomFirstDrum + d, kWindows * kWindow, false, kLetGo * kWindow, kWindow});
  std::vector<SoundFontSound> sounds;
  if (std::string why = soundfont_notes(wanted, sounds, beat); !why.empty()) return why;
  std::vector<SoundFontSound> bare;
  for (int i = 0; i < kAweRomProgramSamples; ++i) bare.push_back(sounds[size_t(2 * i)]);
  std::vector<SoundFontSound> key_sounds;
  if (std::string why = key_notes(key_sounds); !why.empty()) return why;
  rom.silent = silent_programs(bare);
  std::vector<Zone> zones;
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    beat();
    bare[size_t(i)].samples.resize(kZoneRender, 0.0f);
    zones.push_back(zone_needs(bare[size_t(i)].samples, kAweRomRootKeys[i % kAweRomZones]));
  }
  std::vector<Drum> drums;
  for (int d = 0; d < kAweRomDrums; ++d) {
    beat();
    std::vector<float>& sound = sounds[size_t(2 * kAweRomProgramSamples + d)].samples;
    sound.resize(kDrumHeldWindows * kWindow, 0.0f);
    drums.push_back(drum_needs(sound));
  }
  const Lengths lengths = fit_lengths(zones, drums);
  rom.samples = lay_out(lengths);
  for (int i = 0; i < kAweRomProgramSamples; ++i)
    rom.samples[size_t(i)].keys = zone_keys(bare[size_t(i - i % kAweRomZones)].keys, i % kAweRomZones);
  rom.words.assign(kRamStart, 0);
  std::vector<std::vector<float>> zone_words_of;
  std::vector<std::vector<float>> held_notes;
  std::vector<AweRomEnvelope> font_envelopes;
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    beat();
    Zone& z = zones[size_t(i)];
    z.attack = lengths.attack[size_t(i)];
    const size_t loop = lengths.loop[size_t(i)];
    zone_words_of.push_back(zone_words(bare[size_t(i)].samples, z, loop));
    SoundFontSound& held = sounds[size_t(2 * i + 1)];
    rom.envelopes.push_back(
        fitted(held.envelope, held.samples, words_levels(zone_words_of.back(), loop, kWindows), kHeldWindows, false));
    held_notes.push_back(std::move(held.samples));
    font_envelopes.push_back(held.envelope);
  }
  // The decays by the key from the 4 s fits: a refit's first voice that
  // falls fast would have the next zone's keys fall slower.
  for (int p = 0; p < kAweRomPrograms; ++p) key_scaled(rom.envelopes.begin() + p * kAweRomZones);
  const std::vector<AweRomEnvelope> fitted_4s = rom.envelopes;
  if (std::string why = add_tails(rom, zone_words_of, lengths.loop, held_notes, font_envelopes); !why.empty())
    return why;
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    beat();
    std::vector<float>& words = zone_words_of[size_t(i)];
    const auto keys = key_sounds.cbegin() + ptrdiff_t(i / kAweRomZones) * 128;
    const AweRomEnvelope& e = rom.envelopes[size_t(i)];
    rom.samples[size_t(i)].quieter_cb = key_levels(words, lengths.loop[size_t(i)], i % kAweRomZones, e, keys,
                                                   std::max(0.0, onset(e) - onset(fitted_4s[size_t(i)])));
    std::transform(words.begin(), words.end(), rom.words.begin() + rom.samples[size_t(i)].start, rom_word);
  }
  for (int d = 0; d < kAweRomDrums; ++d) {
    beat();
    const Drum& drum = drums[size_t(d)];
    const size_t length = drum.words.size(), start = rom.samples[size_t(kAweRomProgramSamples + d)].start;
    // A drum played once fades out at its end.
    for (size_t i = 0; i < length; ++i)
      rom.words[start + i] =
          rom_word(drum.words[i] * (drum.loop ? 1.0f : std::min(1.0f, float(length - i) / float(kDrumFade))));
    // The drum's own attack is in its words; its release is the font's
    // drum let go at once, as songs let their drums go.
    const SoundFontSound& sound = sounds[size_t(2 * kAweRomProgramSamples + d)];
    AweRomEnvelope e = sound.envelope;
    e.delay_ms = e.attack_ms = 0;
    AweRomEnvelope f = fitted(e, window_means(sound.samples), words_levels(drum.words, drum.loop, kDrumHeldWindows),
                              kDrumHeldWindows, true);
    const std::vector<double> levels = words_levels(drum.words, drum.loop, kWindows);
    std::vector<float>& let_go = sounds[size_t(2 * kAweRomProgramSamples + kAweRomDrums + d)].samples;
    let_go.resize(kWindows, 0.0f);
    const double off = window_start(kLetGo);
    f.release_ms = fitted_release(wanted_of(let_go, levels), kLetGo, shape_of(f).at(off), f.release_ms);
    rom.envelopes.push_back(f);
  }
  return "";
}

// --- the file kept beside the settings

// kRecipe: a hash of the sources that make the ROM, written by the build; a
// file of another recipe is built anew.
#include "host/awe32_rom_recipe.inc"
constexpr char kMagic[8] = {'T', 'A', 'R', 'Q', 'A', 'W', 'E', 'R'};
constexpr uint32_t kMostSilentText = 8192;

// A 64-bit hash of bytes over four lanes, to tell a font or a file by its content.
struct Hash {
  static constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full;
  uint64_t lanes[4] = {kP1, kP2, ~kP1, ~kP2};
  uint64_t length = 0;
  uint8_t held[32] = {};
  size_t holding = 0;
  static uint64_t round(uint64_t lane, uint64_t word) {
    lane += word * kP2;
    return ((lane << 31) | (lane >> 33)) * kP1;
  }
  static uint64_t word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  void add(const uint8_t* p, size_t n) {
    length += n;
    while (holding && n) {
      held[holding++] = *p++, --n;
      if (holding == 32) holding = 0, add_blocks(held, 32);
    }
    add_blocks(p, n - n % 32);
    p += n - n % 32;
    for (n %= 32; n; --n) held[holding++] = *p++;
  }
  // Whole blocks of 32 bytes, the lanes held in registers: bytes may alias them.
  void add_blocks(const uint8_t* p, size_t n) {
    uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
    for (const uint8_t* end = p + n; p < end; p += 32)
      a = round(a, word(p)), b = round(b, word(p + 8)), c = round(c, word(p + 16)), d = round(d, word(p + 24));
    lanes[0] = a, lanes[1] = b, lanes[2] = c, lanes[3] = d;
  }
  uint64_t value() const {
    uint64_t h = length * kP1;
    for (uint64_t lane : lanes) h = round(h ^ lane, lane);
    for (size_t i = 0; i < holding; ++i) h = round(h, held[i] + 1);
    return h ^ (h >> 29);
  }
};

// The font's content hash; false when it cannot be read. Mapped, not
// read: a start reads a font of 140 MB in a few hundredths of a second.
bool font_hash(const std::string& path, uint64_t& out) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  void* mapped = fstat(fd, &st) == 0 && st.st_size > 0
                     ? mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0)
                     : MAP_FAILED;
  close(fd);
  if (mapped == MAP_FAILED) return false;
  Hash h;
  h.add(static_cast<const uint8_t*>(mapped), size_t(st.st_size));
  munmap(mapped, size_t(st.st_size));
  out = h.value();
  return true;
}

// The little-endian file: magic, recipe, the font's hash, the counts of
// samples, envelopes, words and the silent programs' text (kHeadBytes in
// all), then the samples' addresses, keys and keys' levels (kSampleBytes each), the
// envelopes (kEnvelopeBytes each), the text, the words, and a hash of all
// before it.
constexpr size_t kHeadBytes = 36, kSampleBytes = 152, kEnvelopeBytes = 44;
struct Writer {
  std::string bytes;
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += char(v >> (8 * i) & 0xFF);
  }
  void u64(uint64_t v) { u32(uint32_t(v)), u32(uint32_t(v >> 32)); }
};

struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool ok = true;
  uint32_t u32() {
    if (at > bytes.size() || bytes.size() - at < 4) return ok = false, 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    at += 4;
    return v;
  }
  uint64_t u64() {
    const uint64_t low = u32();
    return low | uint64_t(u32()) << 32;
  }
};

uint64_t hash_of(const std::string& bytes, size_t n) {
  Hash h;
  h.add(reinterpret_cast<const uint8_t*>(bytes.data()), n);
  return h.value();
}

// The kept file's name by the font's content, to follow its folder.
std::string rom_name(uint64_t font) {
  char name[40];
  std::snprintf(name, sizeof name, "/awe32rom-%016llx.bin", static_cast<unsigned long long>(font));
  return name;
}

// Every envelope within what the font's generators give, each number
// compared as read: the driver's decay at a key, decay + decay_key * (key
// - 60), stays far inside an int at these bounds.
bool envelope_fits(const AweRomEnvelope& e) {
  constexpr int kLongest = 102000;
  auto within = [](int v, int least, int most) { return v >= least && v <= most; };
  return within(e.delay_ms, 0, kLongest) && within(e.attack_ms, 0, kLongest) && within(e.hold_ms, 0, kLongest) &&
         within(e.decay_ms, 0, kLongest) && within(e.sustain_cb, 0, 1440) && within(e.release_ms, 0, kLongest) &&
         within(e.decay_key_ms, -kLongest, kLongest) && within(e.tail_cb, 0, kAweRomMostQuieter) &&
         within(e.tail_decay_ms, 0, kLongest) && within(e.tail_sustain_cb, 0, 1440) &&
         within(e.tail_hold_ms, 0, kLongest);
}

bool sample_fits(const AweRomSample& s, size_t words, bool drum) {
  return s.start >= kAweRomFirst + kAweRomLead && s.start <= s.loop_start && s.loop_start <= s.loop_end &&
         s.loop_end <= s.end && s.end < words && (!drum || s.end + kAweRomTail < kRamStart) &&
         std::all_of(s.quieter_cb.begin(), s.quieter_cb.end(), [](uint16_t q) { return q <= kAweRomMostQuieter; });
}

}  // namespace

std::string awe_rom_bytes(const AweRom& rom, uint64_t font) {
  uint32_t used = 0;
  for (const AweRomSample& s : rom.samples) used = std::max(used, s.end + 1 + kAweRomTail);
  Writer w;
  w.bytes.assign(kMagic, kMagic + sizeof kMagic);
  w.u32(kRecipe);
  w.u64(font);
  for (size_t n : {rom.samples.size(), rom.envelopes.size(), size_t(used), rom.silent.size()}) w.u32(uint32_t(n));
  for (const AweRomSample& s : rom.samples) {
    for (uint32_t v : {s.start, s.end, s.loop_start, s.loop_end}) w.u32(v);
    w.u64(s.keys);
    for (size_t k = 0; k < s.quieter_cb.size(); k += 2) w.u32(s.quieter_cb[k] | uint32_t(s.quieter_cb[k + 1]) << 16);
  }
  for (const AweRomEnvelope& e : rom.envelopes)
    for (int v : {e.delay_ms, e.attack_ms, e.hold_ms, e.decay_ms, e.sustain_cb, e.release_ms, e.decay_key_ms, e.tail_cb,
                  e.tail_decay_ms, e.tail_sustain_cb, e.tail_hold_ms})
      w.u32(uint32_t(v));
  w.bytes += rom.silent;
  for (uint32_t i = 0; i < used; ++i) w.bytes += {char(rom.words[i] & 0xFF), char(rom.words[i] >> 8)};
  w.u64(hash_of(w.bytes, w.bytes.size()));
  return w.bytes;
}

bool awe_rom_from_bytes(const std::string& bytes, uint64_t font, AweRom& rom) {
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  Reader r{bytes, sizeof kMagic};
  if (r.u32() != kRecipe || r.u64() != font) return false;
  const uint32_t samples = r.u32(), envelopes = r.u32(), words = r.u32(), silent = r.u32();
  if (!r.ok || samples != uint32_t(kAweRomSamples) || envelopes != uint32_t(kAweRomSamples) ||
      words > kRamStart || silent > kMostSilentText)
    return false;
  const size_t size =
      kHeadBytes + kSampleBytes * samples + kEnvelopeBytes * envelopes + silent + 2 * size_t(words) + 8;
  if (bytes.size() != size || Reader{bytes, size - 8}.u64() != hash_of(bytes, size - 8)) return false;
  AweRom out{std::vector<uint16_t>(kRamStart, 0), {}, {}, ""};
  for (uint32_t i = 0; i < samples; ++i) {
    AweRomSample s{};
    for (uint32_t* v : {&s.start, &s.end, &s.loop_start, &s.loop_end}) *v = r.u32();
    s.keys = r.u64();
    for (size_t k = 0; k < s.quieter_cb.size(); k += 2) {
      const uint32_t two = r.u32();
      s.quieter_cb[k] = uint16_t(two), s.quieter_cb[k + 1] = uint16_t(two >> 16);
    }
    if (!sample_fits(s, words, int(i) >= kAweRomProgramSamples)) return false;
    out.samples.push_back(s);
  }
  for (uint32_t i = 0; i < envelopes; ++i) {
    AweRomEnvelope e;
    for (int* v : {&e.delay_ms, &e.attack_ms, &e.hold_ms, &e.decay_ms, &e.sustain_cb, &e.release_ms, &e.decay_key_ms,
                   &e.tail_cb, &e.tail_decay_ms, &e.tail_sustain_cb, &e.tail_hold_ms})
      *v = int(int32_t(r.u32()));
    if (!envelope_fits(e)) return false;
    out.envelopes.push_back(e);
  }
  out.silent = bytes.substr(r.at, silent);
  r.at += silent;
  for (uint32_t i = 0; i < words; ++i, r.at += 2)
    out.words[i] = uint16_t(uint8_t(bytes[r.at]) | uint8_t(bytes[r.at + 1]) << 8);
  rom = std::move(out);
  return true;
}

namespace {

// The files a folder keeps are made as the installation's are, and written
// only as files of their own: never through a link planted in their place.
constexpr mode_t kFileMode = 0644;

// A plain file's bytes where it holds at most `most`; false for a larger
// one, and for a pipe or a device, which would hold the start.
bool read_plain(const std::string& path, size_t most, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uintmax_t(st.st_size) <= most;
  size_t got = 0;
  if (plain) bytes.resize(size_t(st.st_size));
  while (plain && got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n > 0) got += size_t(n);
    else if (n == 0 || errno != EINTR) break;
  }
  close(fd);
  return plain && got == bytes.size();
}

// Written beside and renamed into place, so that a start at the same time
// reads the whole file or none; false, errno saying why, where the folder
// takes no file or not all of it.
bool replace_file(const std::string& path, const std::string& bytes) {
  const std::string part = path + "." + std::to_string(getpid());
  unlink(part.c_str());  // left by a start that stopped; a link goes, not what it names
  const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) return false;
  size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + put, bytes.size() - put);
    if (n > 0) put += size_t(n);
    else if (n == 0 || errno != EINTR) break;
  }
  const bool closed = close(fd) == 0;
  if (put == bytes.size() && closed && rename(part.c_str(), path.c_str()) == 0) return true;
  const int why = errno;
  unlink(part.c_str());
  errno = why;
  return false;
}

// A part file's writer: the number its name ends in after a dot, 0 for
// none (a pid has at most 9 digits here).
pid_t part_writer(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (!name.starts_with("awe32rom-") || dot == std::string::npos || name.size() - dot - 1 > 9) return 0;
  pid_t pid = 0;
  for (size_t i = dot + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// Part files whose writer is gone (a start killed while it wrote, which
// removed none of its own), removed; a living writer's stay.
void remove_orphan_parts(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code failed;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, failed)) {
    const pid_t writer = part_writer(e.path().filename().string());
    if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH) unlink(e.path().c_str());
  }
}

// The folders a ROM is looked for in: TARQ_AWE32_ROMS, else the
// installation's; then the user's cache, for an installation that takes
// no file (installed read-only, or for another user).
std::vector<std::string> rom_folders() {
  const char* named = host::getenv("TARQ_AWE32_ROMS");
  std::vector<std::string> folders{named && *named ? std::string(named) : root()};
  const char* cache = host::getenv("XDG_CACHE_HOME");
  const char* home = host::getenv("HOME");
  if (cache && *cache == '/') folders.push_back(std::string(cache) + "/tarq");
  else if (home && *home == '/') folders.push_back(std::string(home) + "/.cache/tarq");
  return folders;
}

// The font as a start found it: its size, the times of its content's and
// its inode's last change, its inode and path. The inode's time is set by
// the system at any change and cannot be set back: a font replaced by
// another of the same size and time of change is told apart.
std::string font_stamp(const std::string& font) {
  struct stat st {};
  if (stat(font.c_str(), &st) != 0) return "";
  auto time = [](const timespec& t) { return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec); };
  return std::to_string(st.st_size) + " " + time(st.st_mtim) + " " + time(st.st_ctim) + " " +
         std::to_string(st.st_ino) + " " + font;
}

constexpr char kMemo[] = "/awe32rom-font.txt";

// A memo holds the hash's 16 digits and the stamp, a line each; the stamp
// names the font by a path, which the system bounds.
constexpr size_t kMostMemoBytes = 2 * PATH_MAX;

// The content hash a folder's memo holds for the font as it is now.
bool remembered(const std::string& folder, const std::string& stamp, uint64_t& hash) {
  std::string memo;
  if (stamp.empty() || !read_plain(folder + kMemo, kMostMemoBytes, memo) || memo.size() < 17 || memo[16] != '\n' ||
      memo.compare(17, std::string::npos, stamp + "\n") != 0)
    return false;
  char* end = nullptr;
  hash = std::strtoull(memo.c_str(), &end, 16);
  return end == memo.c_str() + 16;
}

// One start at a time builds a ROM in a folder; another waits, then reads
// what the first kept. The builder touches the lock file as it takes it and
// as it goes (beat): a start that sees it stand still for kStale seconds
// (its builder stopped or hung) builds without the lock.
constexpr double kStale = 5;

// The folders, the first whose lock opens, and why each that took no file
// did not.
struct Keeping {
  std::vector<std::string> folders;
  int folder = -1;  // the lock's, -1 for none
  int lock = -1;
  std::vector<std::string> why;
};

// The first folder from the lock's on that takes the file whole (made
// where it is missing), -1 for none; each that refuses it notes why.
int keep_file(Keeping& k, const std::string& name, const std::string& bytes) {
  for (size_t i = size_t(std::max(k.folder, 0)); k.folder >= 0 && i < k.folders.size(); ++i) {
    std::error_code unmade;
    std::filesystem::create_directories(k.folders[i], unmade);
    if (replace_file(k.folders[i] + name, bytes)) return int(i);
    k.why[i] = unmade ? unmade.message() : std::strerror(errno);
  }
  return -1;
}

// The font's content hash: from a memo where the font is as it was, else
// read and remembered where the folders take it.
bool font_content(const std::string& font, Keeping& k, uint64_t& hash) {
  const std::string stamp = font_stamp(font);
  for (const std::string& folder : k.folders)
    if (remembered(folder, stamp, hash)) return true;
  if (!font_hash(font, hash)) return false;
  char text[20];
  std::snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(hash));
  keep_file(k, kMemo, text + stamp + "\n");
  return true;
}

// The most a kept file can hold: a file larger is none, and is not read.
constexpr size_t kMostFileBytes =
    kHeadBytes + (kSampleBytes + kEnvelopeBytes) * kAweRomSamples + kMostSilentText + 2 * size_t(kRamStart) + 8;

bool read_kept(const std::string& path, uint64_t font, AweRom& rom) {
  std::string bytes;
  return read_plain(path, kMostFileBytes, bytes) && awe_rom_from_bytes(bytes, font, rom);
}

// The ROM kept for the font in any of the folders.
bool read_any(const std::vector<std::string>& folders, uint64_t font, AweRom& rom) {
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return read_kept(folder + rom_name(font), font, rom); });
}

// A folder keeps the newest few ROMs: each font leaves one, and a player
// who tried many would fill it.
constexpr size_t kKeptRoms = 4;

void keep_newest(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, fs::path>> kept;
  std::error_code failed;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, failed)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("awe32rom-") && name.ends_with(".bin")) kept.emplace_back(e.last_write_time(failed), e.path());
  }
  if (kept.size() <= kKeptRoms) return;
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = kKeptRoms; i < kept.size(); ++i) fs::remove(kept[i].second, failed);
}

// The lock's time counts from when this start saw it change, on its own
// clock: a time ahead of the system's (a clock set back while the builder
// ran) counts as now, not as a builder at work for ever.
void wait_for_lock(int fd) {
  using Clock = std::chrono::steady_clock;
  timespec seen{};
  Clock::time_point changed = Clock::now();
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return;
    if (st.st_mtim.tv_sec != seen.tv_sec || st.st_mtim.tv_nsec != seen.tv_nsec) seen = st.st_mtim, changed = Clock::now();
    if (Clock::now() - changed > std::chrono::duration<double>(kStale)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The folder's lock, a plain file, or -1 and why not.
int open_lock(const std::string& folder, std::string& why) {
  std::error_code unmade;
  std::filesystem::create_directories(folder, unmade);
  const int fd =
      open((folder + "/awe32rom.lock").c_str(), O_CREAT | O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kFileMode);
  if (fd < 0 && errno != ELOOP) {
    why = unmade ? unmade.message() : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  if (fd >= 0) close(fd);
  why = "its lock is no file";  // a link or a folder planted in its place
  return -1;
}

Keeping take_folder() {
  Keeping k;
  k.folders = rom_folders();
  k.why.resize(k.folders.size());
  for (size_t i = 0; i < k.folders.size() && k.lock < 0; ++i) {
    k.lock = open_lock(k.folders[i], k.why[i]);
    if (k.lock >= 0) k.folder = int(i);
  }
  if (k.lock < 0) return k;
  wait_for_lock(k.lock);
  // Taken: at work from now on, for a start that waits behind it.
  futimens(k.lock, nullptr);
  return k;
}

// The ROM in the first folder that takes it, else a word on each folder
// and why it took none.
void keep_rom(Keeping& k, uint64_t font, const AweRom& rom) {
  if (const int kept = keep_file(k, rom_name(font), awe_rom_bytes(rom, font)); kept >= 0) {
    keep_newest(k.folders[size_t(kept)]);
    return;
  }
  std::string tried;
  for (size_t i = 0; i < k.folders.size(); ++i)
    if (!k.why[i].empty()) tried += (tried.empty() ? "" : " or ") + k.folders[i] + " (" + k.why[i] + ")";
  std::fprintf(stderr, "host: the AWE32's sample ROM is built at every start: it cannot be kept in %s\n", tried.c_str());
}

AweRom build() {
  const std::string font = soundfont_path();
  uint64_t hash = 0;
  Keeping kept;
  if (!font.empty()) kept = take_folder();
  for (const std::string& folder : kept.folders) remove_orphan_parts(folder);
  const bool readable = !font.empty() && font_content(font, kept, hash);
  AweRom rom;
  std::string why;
  if (!readable || !read_any(kept.folders, hash, rom)) {
    g_beating = kept.lock;
    why = render_rom(rom);
    g_beating = -1;
    if (why.empty() && readable) keep_rom(kept, hash, rom);
  }
  if (kept.lock >= 0) close(kept.lock);
  if (!why.empty()) {
    std::fprintf(stderr, "host: the AWE32's sample ROM stays silent: %s\n", why.c_str());
    return silent_rom();
  }
  if (!rom.silent.empty())
    std::fprintf(stderr, "host: the SoundFont gives the AWE32's sample ROM no sound for program %s\n", rom.silent.c_str());
  return rom;
}

bool g_built = false;  // by the card's plugging, which the layout and envelopes wait for

}  // namespace

const AweRom& awe_rom() {
  static const AweRom built = build();
  g_built = true;
  return built;
}

void awe_rom_unplug() { g_built = false; }

}  // namespace detail

AweRomSample awe_rom_sample(int index) {
  const std::vector<AweRomSample>& samples = detail::g_built ? detail::awe_rom().samples : detail::even_layout();
  return index >= 0 && index < int(samples.size()) ? samples[size_t(index)] : AweRomSample{};
}

int awe_rom_tail_decay_key_ms(const AweRomEnvelope& e, int root) {
  return detail::key_slope(double(e.decay_key_ms) * e.tail_decay_ms / std::max(e.decay_ms, 1), e.tail_decay_ms, root);
}

AweRomEnvelope awe_rom_envelope(int sample) {
  if (!detail::g_built) return {};
  const std::vector<AweRomEnvelope>& built = detail::awe_rom().envelopes;
  if (sample < 0 || size_t(sample) >= built.size()) return {};
  return built[size_t(sample)];
}

}  // namespace host
