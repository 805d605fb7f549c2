// The AWE32's sample ROM (host.h): its words, layout and envelopes built
// from the General MIDI SoundFont, once a font, and kept in a file beside
// the installation's settings for the starts after it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <utility>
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
// Where a loop of its own lines is taken, the sound kMatch words past it,
// which the loop's end is matched against.
constexpr size_t kMatch = 2 * kUnit, kPastLoop = kMostUnits * kUnit + kMatch;
constexpr size_t kZoneRender = kLoopFrom + kPastLoop;
// A drum as long as it sounds above -60 dB over 50 ms, up to 2 s.
constexpr size_t kDrumRender = 44100, kDrumStep = 1102, kDrumFade = 256;
constexpr double kDrumFloor = 1e-6;
// The font's note held 4 s and let go, its level over windows of 50 ms,
// which the envelope is fitted to down to 60 dB below its loudest, and
// where it strays from it by more than 6 dB.
constexpr size_t kWindow = 1102;
constexpr int kHeldWindows = 80, kWindows = 120;
constexpr double kHeard = 60, kReleaseHeard = 40, kStray = 6;
constexpr int kFirstSecond = 24;  // windows: 1.2 s
constexpr double kFirstWeight = 3;
// The heads, in windows, that may carry a program's note as the font plays
// it (its first stage of two, a slow swell) before its loop, and a drum's
// before the loop of its ringing tail.
constexpr int kZoneHeads[] = {3, 4, 6, 10, 15, 20, 30}, kDrumHeads[] = {2, 4, 7, 10};
// The heads take the ROM's words while the other sounds keep their longest
// loops and at least this share of their attacks (and drums that play once).
constexpr double kLeastShare = 0.2;
constexpr int kMostHold = kHeldWindows * 50 / 92;  // in the chip's steps of 92 ms
// Below this share of its energy on the lines of the lowest period it
// repeats on, a sound keeps its own lines over a longer loop.
constexpr double kHarmonic = 0.9;
// An even layout without a font: the attacks and drums as long as each other.
constexpr uint32_t kEvenAttack = 1719, kEvenDrum = 12224;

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

// The sound's fall over the n words from `from` on, in the natural log of
// its level a word: the least squares through its units' levels, at most
// 3 dB either way over them (a sound dying away faster leaves it to the
// envelope, not to a loop raised out of its silence).
double fall(const std::vector<float>& sound, size_t from, size_t n) {
  constexpr double kMost = 3 * M_LN10 / 20;
  const size_t units = n / kUnit;
  if (units < 2) return 0;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t k = 0; k < units; ++k) {
    const double x = double(k * kUnit), y = 0.5 * std::log(std::max(energy(sound, from + k * kUnit, from + (k + 1) * kUnit), 1e-30));
    sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  const double most = kMost / double(n);
  return std::clamp((double(units) * sxy - sx * sy) / (double(units) * sxx - sx * sx), -most, most);
}

// n words of the sound from `from` on, at the level it has there (a sound
// that falls or grows over them held level, so that the loop does not beat
// at its length), their last half unit crossfaded into the words before
// them, so that the seam is smooth.
std::vector<float> seamless_loop(const std::vector<float>& sound, size_t from, size_t n) {
  constexpr size_t kFade = kUnit / 2;
  const double slope = fall(sound, from, n);
  auto level = [&](ptrdiff_t i) { return float(sound[size_t(ptrdiff_t(from) + i)] * std::exp(-slope * double(i))); };
  std::vector<float> loop(n);
  for (size_t i = 0; i < n; ++i) loop[i] = level(ptrdiff_t(i));
  for (size_t i = n - kFade; i < n; ++i) {
    const float w = float(i + kFade + 1 - n) / float(kFade);
    loop[i] = (1 - w) * loop[i] + w * level(ptrdiff_t(i) - ptrdiff_t(n));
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
  for (size_t line = 1; line < lines.re.size(); ++line)
    for (size_t t = 0; t < n; ++t) {
      lines.re[line] += loop[t] * lines.cosine[line * t % n];
      lines.im[line] += loop[t] * lines.sine[line * t % n];
    }
  return lines;
}

// The unit from its lines at whole multiples of step alone.
std::vector<float> from_lines(const Lines& lines, size_t step) {
  const size_t n = lines.cosine.size();
  std::vector<double> sum(n, 0.0);
  for (size_t line = step; line < lines.re.size(); line += step)
    for (size_t t = 0; t < n; ++t)
      sum[t] += 2 * (lines.re[line] * lines.cosine[line * t % n] + lines.im[line] * lines.sine[line * t % n]) / double(n);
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
// sound before `at` most alike, for a crossfade without a dip.
size_t best_turn(const std::vector<float>& sound, size_t at, const std::vector<float>& loop, size_t turns) {
  size_t best = 0;
  double most = -1e300;
  for (size_t turn = 0; turn < turns; ++turn) {
    double alike = 0;
    for (size_t j = 0; j < kUnit; ++j) alike += sound[at - kUnit + j] * loop[(turn + j) % loop.size()];
    if (alike > most) most = alike, best = turn;
  }
  return best;
}

// What a program zone needs: its own attack (until its level, in windows
// of 5 ms, has peaked and has grown to within 3 dB of where the loop's sound
// is taken, and 20 ms on; at least a unit for the crossfade into the loop,
// at most to where the loop's sound is taken), and a unit of the lines of
// its lowest period, or (empty) its own lines over a longer loop. A head
// is the attack, its loop taken where it ends or (a short one) where the
// others' are.
struct Zone {
  size_t attack = kUnit, from = kLoopFrom, step = 1;  // from: where the loop's sound is taken; step: the lines' in a unit
  size_t lag = kMostUnits * kUnit;                    // the loop of its own lines
  std::vector<float> harmonic;
};

// The length, from half the longest loop to it, after which the sound
// from `from` on repeats most alike over kMatch words: its partials lie
// nearest the loop's lines (a bell's off its harmonics, a note off its key).
size_t best_lag(const std::vector<float>& sound, size_t from) {
  constexpr size_t kLongest = kMostUnits * kUnit;
  size_t best = kLongest;
  double most = -2;
  const double own = energy(sound, from, from + kMatch);
  for (size_t lag = kLongest / 2; lag <= kLongest; ++lag) {
    double alike = 0;
    for (size_t t = 0; t < kMatch; ++t) alike += double(sound[from + t]) * sound[from + lag + t];
    const double there = energy(sound, from + lag, from + lag + kMatch);
    if (const double r = own > 0 && there > 0 ? alike / std::sqrt(own * there) : -1; r > most) most = r, best = lag;
  }
  return best;
}

Zone zone_needs(const std::vector<float>& sound, int root, size_t head = 0) {
  constexpr size_t kStep = 110, kSettle = 441;
  Zone z;
  size_t peak = 0, grown = 0;
  double most = -1;
  const double held = energy(sound, kLoopFrom, kLoopFrom + kUnit) * kStep / kUnit / 2;
  for (size_t at = 0; at + kStep <= kLoopFrom; at += kStep) {
    const double e = energy(sound, at, at + kStep);
    if (e > most) most = e, peak = at + kStep;
    if (!grown && e >= held) grown = at + kStep;
  }
  z.attack = std::clamp(std::max(peak, grown) + kSettle, kUnit, kLoopFrom);
  if (head) z.attack = head, z.from = std::max(head, kLoopFrom);
  const std::vector<float> own = seamless_loop(sound, z.from, kUnit);
  const Lines lines = spectrum(own);
  // Over two units, the lines halfway between the unit's: where they carry
  // a share of the sound's energy it repeats on none of the unit's periods
  // (a bell's partials off its harmonics, a noise, a beating), and keeps
  // its own. The unit's lines hold the energy of the two units' halves
  // summed, halved (their transform is the even lines').
  const std::vector<float> two = seamless_loop(sound, z.from, 2 * kUnit);
  double on_unit = 0;
  for (size_t t = 0; t < kUnit; ++t) on_unit += double(two[t] + two[t + kUnit]) * (two[t] + two[t + kUnit]) / 2;
  if (on_unit < kHarmonic * energy(two)) return z.lag = best_lag(sound, z.from), z;
  z.step = repeat_step(lines, unit_periods(root));
  std::vector<float> repeating = from_lines(lines, z.step);
  if (energy(repeating) >= kHarmonic * energy(own)) z.harmonic = std::move(repeating);
  return z;
}

// A sound's words: its attack, crossfaded over its last unit into the loop
// of `loop` words, which it ends with: a bare note's at the level the sound
// has where the attack ends where it has fallen since; a head's at the
// note's own.
std::vector<float> zone_words(const std::vector<float>& sound, const Zone& z, size_t loop_words, bool head) {
  std::vector<float> loop = z.harmonic.empty() ? seamless_loop(sound, z.from, loop_words) : z.harmonic;
  const double own = energy(loop) / double(loop.size());
  const double there = energy(sound, z.attack - kUnit, z.attack) / double(kUnit);
  // Raised to where the attack ends, never lowered: a sound still growing
  // there (a slow bow, a swell) grows into its loop. A note dying in its
  // head is not raised out of its silence.
  const float gain = head ? 1.0f : own > 0 ? float(std::sqrt(std::max(1.0, there / own))) : 0.0f;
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

// The level in dB of the words as the chip plays them at the root over
// each window: through the sample, then its loop again and again, or
// (no loop) silence.
std::vector<double> words_levels(const std::vector<float>& words, size_t loop) {
  std::vector<double> levels(kWindows);
  const double looped = loop ? energy(words, words.size() - loop) / double(loop) : 0;
  for (int i = 0; i < kWindows; ++i) {
    const size_t from = size_t(i) * kWindow;
    if (from + kWindow > words.size()) {
      const double past = double(from + kWindow - std::max(from, words.size()));
      levels[size_t(i)] = loop || from < words.size() ? db((energy(words, from) + looped * past) / double(kWindow)) : -200;
      continue;
    }
    levels[size_t(i)] = db(energy(words, from, from + kWindow) / double(kWindow));
  }
  return levels;
}

// The envelope whose delay, attack, hold, decay and sustain put the words'
// level nearest the font's held note (the delay and attack of its loudest
// voice where it sounds at once; none where the words' head holds the
// note's own start), the sustain where it settles; and whose release
// falls as far as the font's note once let go.
AweRomEnvelope fitted(AweRomEnvelope e, const std::vector<float>& heard, const std::vector<double>& words, bool head) {
  if (heard.size() < size_t(kWindows)) return e;
  std::vector<double> wanted(kWindows);
  std::vector<char> counts(kWindows);
  double loudest = -200;
  for (int i = 0; i < kWindows; ++i) loudest = std::max(loudest, db(heard[size_t(i)]));
  int settled = 0;
  double sustain = 0;
  for (int i = 0; i < kWindows; ++i) {
    wanted[size_t(i)] = db(heard[size_t(i)]) - words[size_t(i)];
    counts[size_t(i)] = db(heard[size_t(i)]) >= loudest - kHeard && words[size_t(i)] > -100;
    if (counts[size_t(i)] && i >= kHeldWindows - 20 && i < kHeldWindows) sustain += wanted[size_t(i)], ++settled;
  }
  if (loudest <= -100) return e;
  // The chip's sustain in steps of 0.75 dB: where the held note settles.
  const int steps = settled ? std::clamp(int(std::lround(-sustain / settled / 0.75)), 0, 127) : 127;
  // The note's level heard down to 60 dB below its loudest, as the goal
  // hears it: a delay's silence where the font's note starts 45 dB down
  // costs 15 dB, not 200, so a slow start keeps its delay. What lies
  // beyond 6 dB counts most: a fall in two stages is met within 6 dB
  // where it can be, not halfway everywhere; and most where most notes of
  // a song are heard, in their first second.
  auto error = [&](int from, int to, auto level) {
    double sum = 0;
    for (int i = from; i < to; ++i) {
      if (!counts[size_t(i)]) continue;
      const double off = std::max(level(window_time(i)), loudest - kHeard - words[size_t(i)]) - wanted[size_t(i)];
      const double beyond = std::max(0.0, std::fabs(off) - kStray);
      sum += (beyond * beyond + 0.01 * off * off) * (i < kFirstSecond ? kFirstWeight : 1);
    }
    return sum;
  };
  // Not later than the note is first heard: a layer without the loudest
  // one's delay sounds before it.
  int first = 0;
  while (first < kHeldWindows && !counts[size_t(first)]) ++first;
  e.delay_ms = std::min(e.delay_ms, int(1000 * double(first) * double(kWindow) / kRomRate));
  // The attack at the chip's rates, over the windows up to where the held
  // note first comes within 1 dB of its loudest in its first 1.5 s, where
  // that takes more than its first window: the note's own rise, which a
  // layer or a modulator may set.
  int risen = first;
  for (int i = first; i < 30; ++i)
    if (counts[size_t(i)] && wanted[size_t(i)] > wanted[size_t(risen)]) risen = i;
  for (int i = first; i < risen; ++i)
    if (counts[size_t(i)] && wanted[size_t(i)] >= wanted[size_t(risen)] - 1) risen = i;
  double least = 1e300;
  if (head) e.delay_ms = e.attack_ms = 0;
  if (risen > first && !head) {
    // With a delay of up to the rise, in steps of 25 ms: a slow start.
    int attack = 127, delay = e.delay_ms;
    for (int d = 0; d <= int(1000 * window_time(risen)); d += 25)
      for (int k = 1; k < 128; ++k) {
        const Shape s{d / 1000.0, attack_ms(k) / 1000.0, 1e9, 0, 0};
        if (const double sum = error(0, risen + 1, [&](double t) { return s.at(t); }); sum < least)
          least = sum, attack = k, delay = d;
      }
    e.attack_ms = attack_ms(attack) + 1;
    e.delay_ms = delay;
  }
  Shape shape{e.delay_ms / 1000.0, std::max(e.attack_ms, 6) / 1000.0, 0, 0, -0.75 * steps};
  // Hold in steps of 92 ms, the decay at the chip's rates: every fourth,
  // then each near the best.
  least = 1e300;
  int hold = 0, decay = 1;
  auto search = [&](int hold_from, int hold_to, int decay_from, int decay_to, int by) {
    const int h0 = hold, d0 = decay;
    for (int n = std::max(0, h0 + hold_from); n <= std::min(kMostHold, h0 + hold_to); n += by)
      for (int k = std::max(1, d0 + decay_from); k <= std::min(127, d0 + decay_to); k += by) {
        const Shape s{shape.delay, shape.attack, n * 0.092, 96000.0 / fall_ms(k), shape.sustain};
        if (const double sum = error(0, kHeldWindows, [&](double t) { return s.at(t); }); sum < least)
          least = sum, hold = n, decay = k;
      }
  };
  search(0, kMostHold, 0, 127, 4);
  search(-3, 3, -3, 3, 1);
  shape.hold = hold * 0.092;
  shape.rate = 96000.0 / fall_ms(decay);
  e.hold_ms = hold * 92;
  e.decay_ms = fall_ms(decay) + 1;
  e.sustain_cb = int(std::lround(steps * 7.5));
  // The release from where the held note is at key-off, at the rate that
  // takes it as far below the loudest as the font's note in the time that
  // takes; the font's own where that note is there before its key-off.
  const double off = double(kHeldWindows * kWindow) / kRomRate;
  const double from = words[size_t(kHeldWindows)] + shape.at(off);
  for (int i = kHeldWindows; i < kWindows; ++i) {
    if (db(heard[size_t(i)]) >= loudest - kReleaseHeard) continue;
    const double seconds = window_time(i) - off, rate = (from - loudest + kReleaseHeard) / std::max(seconds, 0.001);
    if (i == kHeldWindows || rate <= 0) break;
    int release = 0;
    while (release < 127 && 96000.0 / fall_ms(release) < rate) ++release;
    e.release_ms = fall_ms(release) + 1;
    break;
  }
  return e;
}

// The share of the windows of the font's note, down to 60 dB below its
// loudest, where the words through the envelope stray more than 6 dB from
// it: held, then let go. A window of a drum heard for a tenth of a second
// weighs as much as a bell's ringing for seconds.
double strays(const AweRomEnvelope& e, const std::vector<float>& heard, const std::vector<double>& words) {
  if (heard.size() < size_t(kWindows)) return 0;
  double loudest = -200;
  for (int i = 0; i < kWindows; ++i) loudest = std::max(loudest, db(heard[size_t(i)]));
  const Shape shape{e.delay_ms / 1000.0, std::max(e.attack_ms, 6) / 1000.0, e.hold_ms / 1000.0,
                    e.decay_ms > 0 ? 96000.0 / e.decay_ms : 0, -e.sustain_cb / 10.0};
  const double off = double(kHeldWindows * kWindow) / kRomRate, release = 96000.0 / std::max(e.release_ms, 1);
  int n = 0, heard_in = 0;
  for (int i = 0; i < kWindows; ++i) {
    const double t = window_time(i), level = db(heard[size_t(i)]);
    if (level < loudest - kHeard) continue;
    const double envelope = t < off ? shape.at(t) : shape.at(off) - release * (t - off);
    n += std::fabs(words[size_t(i)] + envelope - level) > kStray;
    ++heard_in;
  }
  return heard_in ? double(n) / heard_in : 0;
}

// The words' levels where they hold the font's note itself for its first
// `head` windows, then a loop at its level there.
std::vector<double> head_levels(const std::vector<float>& heard, int head) {
  std::vector<double> levels(kWindows);
  for (int i = 0; i < kWindows; ++i) levels[size_t(i)] = db(heard[size_t(std::min(i, head))]);
  return levels;
}

// How far the font's note strays from words that hold it for its first
// `head` windows, under the envelope fitted to them without a delay and
// attack of its own, which the head holds.
double head_strays(const AweRomEnvelope& e, const std::vector<float>& heard, int head) {
  const std::vector<double> levels = head_levels(heard, head);
  return strays(fitted(e, heard, levels, true), heard, levels);
}

// --- the layout

// A program zone's attack (or head) and loop; a drum's words and the loop
// of its ringing tail (none where it plays once).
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

// A program zone or drum as its words are taken: a zone's attack or head
// and its loop; a drum that plays once, or its head and the loop of its tail.
struct Sound {
  Zone zone;
  bool head = false;  // a zone's head, a drum's looped tail: as long as it is
  size_t once = 0;    // a drum that plays once: its words
};

// The lengths of the sounds with `units` a loop of their own lines, the
// attacks shortened alike to `share`.
Lengths lengths(const std::vector<Sound>& sounds, size_t units, double share) {
  const size_t zones = kAweRomProgramSamples;
  Lengths l{std::vector<uint32_t>(zones), std::vector<uint32_t>(zones), std::vector<uint32_t>(sounds.size() - zones),
            std::vector<uint32_t>(sounds.size() - zones)};
  for (size_t i = 0; i < sounds.size(); ++i) {
    const Sound& s = sounds[i];
    const uint32_t loop = uint32_t(s.zone.harmonic.empty() ? std::min(s.zone.lag, units * kUnit) : s.zone.harmonic.size());
    const uint32_t attack = s.head ? uint32_t(s.zone.attack)
                                   : uint32_t(std::clamp(share * kLoopFrom, double(kUnit), double(s.zone.attack)));
    if (i < zones) {
      l.attack[i] = attack, l.loop[i] = loop;
      continue;
    }
    l.drum_loop[i - zones] = s.once ? 0 : loop;
    l.drum[i - zones] = uint32_t(s.once ? s.once : attack + loop);
  }
  return l;
}

// The longest loops of their own lines, down to `least_units`, with the
// longest attacks and drums that play once, down to `least_share`, that
// fit in the ROM; none where they do not.
std::optional<Lengths> fit_lengths(const std::vector<Sound>& sounds, size_t least_units, double least_share) {
  for (size_t units = kMostUnits; units >= least_units; --units)
    for (double share = 1; share >= least_share; share *= 0.95)
      if (Lengths l = lengths(sounds, units, share); words_taken(l) <= kRamStart) return l;
  return std::nullopt;
}

// The programs the font gives no sound at any key, by number and name,
// from each zone's note at every `stride`-th place.
std::string silent_programs(const std::vector<SoundFontSound>& sounds, size_t stride) {
  std::string names;
  for (size_t p = 0; p < size_t(kAweRomPrograms); ++p) {
    bool sounding = false;
    for (size_t z = 0; z < size_t(kAweRomZones); ++z) sounding = sounding || !sounds[(p * kAweRomZones + z) * stride].samples.empty();
    if (sounding) continue;
    const std::string& name = sounds[p * kAweRomZones * stride].preset;
    names += (names.empty() ? "" : ", ") + std::to_string(p) + (name.empty() ? " (none)" : " \"" + name + "\"");
  }
  return names;
}

AweRom silent_rom() { return {std::vector<uint16_t>(kRamStart, 0), even_layout(), {}, ""}; }

// Each sound as the ROM takes it, where the font's held note, the words
// and the envelope fitted to it, stray least: a program zone's bare note
// with its own attack (the delay and attack of the font's loudest voice),
// or the note itself for a head; a drum's note once, or a head and the
// loop of its ringing tail under a decay.
struct Sounds {
  std::vector<Sound> sounds;
  std::vector<std::vector<float>> bare;   // each zone's bare note, each drum's
  std::vector<std::vector<float>> note;   // a zone's note itself, where a head may take it
  std::vector<AweRomEnvelope> start;      // the envelope of the font's loudest voice
  std::vector<std::vector<float>> heard;  // the font's note held and let go, over windows
  std::map<std::pair<size_t, int>, Sound> made;  // each sound's ways, as far as taken
  const std::vector<float>& from(size_t i) const { return i < note.size() && sounds[i].head ? note[i] : bare[i]; }
};

// A sound's words at its lengths, and the envelope fitted to it.
std::vector<float> sound_words(const Sounds& s, size_t i, const Lengths& l, AweRomEnvelope& envelope) {
  const size_t zones = kAweRomProgramSamples;
  const bool once = i >= zones && l.drum_loop[i - zones] == 0;
  const size_t loop = i < zones ? l.loop[i] : l.drum_loop[i - zones];
  std::vector<float> words;
  if (once) {
    const size_t n = l.drum[i - zones];
    words.assign(s.bare[i].begin(), s.bare[i].begin() + ptrdiff_t(n));
    for (size_t k = 0; k < n; ++k) words[k] *= std::min(1.0f, float(n - k) / float(kDrumFade));
    envelope = AweRomEnvelope{};
    envelope.release_ms = s.start[i].release_ms;
    return words;
  }
  Zone z = s.sounds[i].zone;
  z.attack = i < zones ? l.attack[i] : l.drum[i - zones] - loop;
  words = zone_words(s.from(i), z, loop, s.sounds[i].head);
  envelope = fitted(s.start[i], s.heard[i], words_levels(words, loop), s.sounds[i].head);
  return words;
}

// How far the sound strays from the font's note with the ROM's longest
// loops and the shortest attack it may give a bare note.
double sound_strays(const Sounds& s, size_t i) {
  AweRomEnvelope e;
  const Lengths l = lengths(s.sounds, kMostUnits, kLeastShare);
  const std::vector<float> words = sound_words(s, i, l, e);
  const size_t zones = kAweRomProgramSamples;
  return strays(e, s.heard[i], words_levels(words, i < zones ? l.loop[i] : l.drum_loop[i - zones]));
}

// A drum's words where it plays once: the sound up to its last 50 ms above
// -60 dB of its loudest (their end faded where they are placed).
size_t drum_once(const std::vector<float>& sound) {
  double most = 0;
  size_t last = 0;
  for (size_t at = 0; at + kDrumStep <= sound.size(); at += kDrumStep) most = std::max(most, energy(sound, at, at + kDrumStep));
  for (size_t at = 0; at + kDrumStep <= sound.size(); at += kDrumStep)
    if (energy(sound, at, at + kDrumStep) > kDrumFloor * most) last = at + kDrumStep;
  return std::max(last, 2 * kDrumFade);
}

// A sound's way into the ROM: a program zone's bare note (head 0) or a
// head of its note itself; a drum's note once (head 0) or a head and the
// loop of its ringing tail. Its words, and the windows where it strays
// from the font's note.
struct Way {
  int head;
  size_t words;
  double strays;
};

std::vector<Way> ways(const Sounds& s, size_t i) {
  const bool drum = i >= size_t(kAweRomProgramSamples);
  const Sound& own = s.sounds[i];
  std::vector<Way> out{{0, drum ? own.once : own.zone.attack, sound_strays(s, i)}};
  // A bare note that strays nowhere needs no head.
  if (!drum && out[0].strays == 0) return out;
  for (int head : drum ? std::span<const int>(kDrumHeads) : std::span<const int>(kZoneHeads))
    out.push_back({head, size_t(head) * kWindow + (drum ? kMostUnits * kUnit : 0), head_strays(s.start[i], s.heard[i], head)});
  return out;
}

// A step of a sound to another way, and the share of its windows it brings within 6 dB a word.
struct Step {
  size_t sound;
  int head;
  double by_word;
};

// The steps each sound may take: from its first way (a zone's bare note,
// whose attack the ROM may shorten; a drum's of the fewest words) each to
// the way that brings the most within 6 dB a word from the last (so that a
// sound's steps come in the order of their gain), the most a word first;
// and each sound's first way. From the bare note, a head no longer than
// its attack costs a word.
std::vector<Step> steps(const Sounds& s, std::vector<int>& first) {
  std::vector<Step> out;
  first.assign(s.sounds.size(), 0);
  for (size_t i = 0; i < s.sounds.size(); ++i) {
    if (s.heard[i].size() < size_t(kWindows)) continue;
    const std::vector<Way> w = ways(s, i);
    const Way* at = i < size_t(kAweRomProgramSamples) ? &w[0] : &*std::min_element(w.begin(), w.end(), [](const Way& a, const Way& b) {
      return a.words < b.words;
    });
    first[i] = at->head;
    for (;;) {
      const Way* next = nullptr;
      double most = 0;
      for (const Way& to : w) {
        if (to.strays >= at->strays || (at->head && to.words <= at->words)) continue;
        if (const double gain = (at->strays - to.strays) / double(std::max(to.words, at->words + 1) - at->words);
            gain > most)
          most = gain, next = &to;
      }
      if (!next) break;
      out.push_back({i, next->head, most});
      at = next;
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Step& a, const Step& b) { return a.by_word > b.by_word; });
  return out;
}

// The sound as its last step among these leaves it, else its first way.
Sound made(const Sounds& s, size_t i, int head) {
  const size_t words = size_t(head) * kWindow;
  if (i >= size_t(kAweRomProgramSamples)) {
    Zone tail;
    tail.attack = tail.from = words;
    tail.lag = best_lag(s.bare[i], words);
    return head ? Sound{tail, true, 0} : Sound{Zone{}, false, drum_once(s.bare[i])};
  }
  const int root = kAweRomRootKeys[i % kAweRomZones];
  return head ? Sound{zone_needs(s.note[i], root, words), true, 0} : Sound{zone_needs(s.bare[i], root), false, 0};
}

void take_step(Sounds& s, size_t i, const std::vector<Step>& taken, const std::vector<int>& first) {
  const auto last = std::find_if(taken.rbegin(), taken.rend(), [&](const Step& t) { return t.sound == i; });
  const int head = last == taken.rend() ? first[i] : last->head;
  auto at = s.made.find({i, head});
  if (at == s.made.end()) at = s.made.emplace(std::pair{i, head}, made(s, i, head)).first;
  s.sounds[i] = at->second;
}

// Each program zone with a head among its ways rendered as the font plays
// it, up to its longest head and its loop; and each sound taking its steps.
std::string take_steps(Sounds& s, const std::vector<Step>& taken, const std::vector<int>& first) {
  std::vector<size_t> frames(kAweRomProgramSamples, 0);
  for (size_t i = 0; i < frames.size(); ++i) {
    int longest = first[i];
    for (const Step& t : taken)
      if (t.sound == i) longest = std::max(longest, t.head);
    if (longest) frames[i] = std::max(size_t(longest) * kWindow, kLoopFrom) + kPastLoop;
  }
  std::vector<SoundFontNote> wanted;
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i]) wanted.push_back({0, int(i) / kAweRomZones, kAweRomRootKeys[i % kAweRomZones], frames[i]});
  std::vector<SoundFontSound> played;
  if (std::string why = soundfont_notes(wanted, played); !why.empty()) return why;
  s.note.resize(kAweRomProgramSamples);
  for (size_t i = 0, k = 0; i < frames.size(); ++i)
    if (frames[i]) {
      s.note[i] = std::move(played[k++].samples);
      s.note[i].resize(frames[i], 0.0f);
    }
  for (size_t i = 0; i < s.sounds.size(); ++i) take_step(s, i, taken, first);
  return "";
}

// The ROM from the font's notes: each program zone bare, for its words,
// and held with its envelope and let go, for the envelope's fit and its
// head; each drum as it sounds, and held and let go. Empty words, and why,
// when the font cannot be played.
std::string render_rom(AweRom& rom) {
  std::vector<SoundFontNote> wanted;
  const size_t held = kHeldWindows * kWindow, all = kWindows * kWindow;
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    const int program = i / kAweRomZones, key = kAweRomRootKeys[i % kAweRomZones];
    wanted.push_back({0, program, key, kZoneRender, true});
    wanted.push_back({0, program, key, all, false, held, kWindow});
  }
  for (int d = 0; d < kAweRomDrums; ++d) {
    wanted.push_back({128, 0, kAweRomFirstDrum + d, kDrumRender});
    wanted.push_back({128, 0, kAweRomFirstDrum + d, all, false, held, kWindow});
  }
  std::vector<SoundFontSound> played;
  if (std::string why = soundfont_notes(wanted, played); !why.empty()) return why;
  rom.silent = silent_programs(played, 2);
  Sounds s;
  for (size_t i = 0; i < size_t(kAweRomSamples); ++i) {
    SoundFontSound& sound = played[2 * i];
    const bool drum = i >= size_t(kAweRomProgramSamples);
    sound.samples.resize(drum ? kDrumRender : kZoneRender, 0.0f);
    s.sounds.push_back(drum ? Sound{Zone{}, false, drum_once(sound.samples)}
                            : Sound{zone_needs(sound.samples, kAweRomRootKeys[i % kAweRomZones]), false, 0});
    s.bare.push_back(std::move(sound.samples));
    s.start.push_back(played[2 * i + 1].envelope);
    s.heard.push_back(std::move(played[2 * i + 1].samples));
  }
  std::vector<int> first;
  std::vector<Step> taken = steps(s, first);
  if (std::string why = take_steps(s, taken, first); !why.empty()) return why;
  // The steps that win the most a word while the rest keeps its longest
  // loops and at least kLeastShare of its attacks.
  std::optional<Lengths> fits = fit_lengths(s.sounds, kMostUnits, kLeastShare);
  while (!fits && !taken.empty()) {
    const size_t i = taken.back().sound;
    taken.pop_back();
    take_step(s, i, taken, first);
    fits = fit_lengths(s.sounds, kMostUnits, kLeastShare);
  }
  if (!fits) fits = fit_lengths(s.sounds, 1, 0.01);
  if (!fits) return "the font's sounds do not fit in the ROM";
  rom.samples = lay_out(*fits);
  rom.words.assign(kRamStart, 0);
  rom.envelopes.resize(size_t(kAweRomSamples));
  for (size_t i = 0; i < size_t(kAweRomSamples); ++i) {
    const std::vector<float> words = sound_words(s, i, *fits, rom.envelopes[i]);
    std::transform(words.begin(), words.end(), rom.words.begin() + rom.samples[i].start, rom_word);
  }
  return "";
}

// --- the file kept beside the settings

// Raised whenever the ROM's making changes: a file of another recipe is built anew.
constexpr uint32_t kRecipe = 5;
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
// samples, program envelopes, words and the silent programs' text, then
// the samples' addresses, the envelopes, the text, the words, and a hash
// of all before it.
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

// In TARQ_AWE32_ROMS, else beside the installation's settings.
std::string rom_folder() {
  const char* folder = host::getenv("TARQ_AWE32_ROMS");
  return folder && *folder ? std::string(folder) : root();
}

std::string rom_file(uint64_t font) {
  char name[40];
  std::snprintf(name, sizeof name, "/awe32rom-%016llx.bin", static_cast<unsigned long long>(font));
  return rom_folder() + name;
}

// Every program envelope within what the font's generators give.
bool envelope_fits(const AweRomEnvelope& e) {
  constexpr int kLongest = 102000;
  auto within = [](int v, int most) { return v >= 0 && v <= most; };
  return within(e.delay_ms, kLongest) && within(e.attack_ms, kLongest) && within(e.hold_ms, kLongest) &&
         within(e.decay_ms, kLongest) && within(e.sustain_cb, 1440) && within(e.release_ms, kLongest);
}

bool sample_fits(const AweRomSample& s, size_t words, bool drum) {
  return s.start >= kAweRomFirst + kAweRomLead && s.start <= s.loop_start && s.loop_start <= s.loop_end &&
         s.loop_end <= s.end && s.end < words && (!drum || s.end + kAweRomTail < kRamStart);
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
  for (const AweRomSample& s : rom.samples)
    for (uint32_t v : {s.start, s.end, s.loop_start, s.loop_end}) w.u32(v);
  for (const AweRomEnvelope& e : rom.envelopes)
    for (int v : {e.delay_ms, e.attack_ms, e.hold_ms, e.decay_ms, e.sustain_cb, e.release_ms}) w.u32(uint32_t(v));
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
  const size_t size = r.at + 16 * size_t(samples) + 24 * size_t(envelopes) + silent + 2 * size_t(words) + 8;
  if (bytes.size() != size || Reader{bytes, size - 8}.u64() != hash_of(bytes, size - 8)) return false;
  AweRom out{std::vector<uint16_t>(kRamStart, 0), {}, {}, ""};
  for (uint32_t i = 0; i < samples; ++i) {
    AweRomSample s{};
    for (uint32_t* v : {&s.start, &s.end, &s.loop_start, &s.loop_end}) *v = r.u32();
    if (!sample_fits(s, words, int(i) >= kAweRomProgramSamples)) return false;
    out.samples.push_back(s);
  }
  for (uint32_t i = 0; i < envelopes; ++i) {
    AweRomEnvelope e;
    for (int* v : {&e.delay_ms, &e.attack_ms, &e.hold_ms, &e.decay_ms, &e.sustain_cb, &e.release_ms})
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

// Written beside and renamed into place, so that a start at the same time
// reads the whole file or none; a folder that takes no file keeps none.
void replace_file(const std::string& path, const std::string& bytes) {
  const std::string part = path + "." + std::to_string(getpid());
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (out.flush()) {
      out.close();
      if (std::rename(part.c_str(), path.c_str()) == 0) return;
    }
  }
  std::remove(part.c_str());
}

// The font as the last start found it: its path, size and time of change,
// and its content's hash, so that a start need not read it whole again.
std::string font_memo() { return rom_folder() + "/awe32rom-font.txt"; }

std::string font_stamp(const std::string& font) {
  struct stat st {};
  if (stat(font.c_str(), &st) != 0) return "";
  return std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + " " + font;
}

// The font's content hash: from the memo where the font is as it was, else
// read and remembered.
bool font_content(const std::string& font, uint64_t& hash) {
  const std::string stamp = font_stamp(font);
  std::ifstream memo(font_memo());
  std::string line, known;
  if (!stamp.empty() && std::getline(memo, line) && std::getline(memo, known) && known == stamp) {
    char* end = nullptr;
    hash = std::strtoull(line.c_str(), &end, 16);
    if (line.size() == 16 && end == line.c_str() + 16) return true;
  }
  if (!font_hash(font, hash)) return false;
  char text[20];
  std::snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(hash));
  replace_file(font_memo(), text + stamp + "\n");
  return true;
}

bool read_kept(const std::string& path, uint64_t font, AweRom& rom) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::string bytes(size_t(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  return in.read(bytes.data(), std::streamsize(bytes.size())) && awe_rom_from_bytes(bytes, font, rom);
}

void keep(const std::string& path, const AweRom& rom, uint64_t font) { replace_file(path, awe_rom_bytes(rom, font)); }

// One start at a time builds a ROM in the folder: another waits, then
// reads what the first kept. -1 where the folder takes no lock.
int lock_folder() {
  std::error_code ignored;
  std::filesystem::create_directories(rom_folder(), ignored);
  const int fd = open((rom_folder() + "/awe32rom.lock").c_str(), O_CREAT | O_RDWR, 0644);
  if (fd >= 0) flock(fd, LOCK_EX);
  return fd;
}

AweRom build() {
  const std::string font = soundfont_path();
  uint64_t hash = 0;
  const int lock = font.empty() ? -1 : lock_folder();
  const bool readable = !font.empty() && font_content(font, hash);
  AweRom rom;
  std::string why;
  if (!readable || !read_kept(rom_file(hash), hash, rom)) {
    why = render_rom(rom);
    if (why.empty() && readable) keep(rom_file(hash), rom, hash);
  }
  if (lock >= 0) close(lock);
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

}  // namespace detail

AweRomSample awe_rom_sample(int index) {
  const std::vector<AweRomSample>& samples = detail::g_built ? detail::awe_rom().samples : detail::even_layout();
  return index >= 0 && index < int(samples.size()) ? samples[size_t(index)] : AweRomSample{};
}

AweRomEnvelope awe_rom_envelope(int sample) {
  if (!detail::g_built) return {};
  const std::vector<AweRomEnvelope>& built = detail::awe_rom().envelopes;
  if (sample < 0 || size_t(sample) >= built.size()) return {};
  return built[size_t(sample)];
}

}  // namespace host
