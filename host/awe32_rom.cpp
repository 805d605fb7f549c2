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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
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
constexpr size_t kZoneRender = kLoopFrom + kMostUnits * kUnit;
// A drum as long as it sounds above -60 dB over 50 ms, up to 2 s.
constexpr size_t kDrumRender = 44100, kDrumStep = 1102, kDrumFade = 256;
constexpr double kDrumFloor = 1e-6;
// The font's note held 4 s and let go, its level over windows of 50 ms,
// which the envelope is fitted to down to 60 dB below its loudest.
constexpr size_t kWindow = 1102;
constexpr int kHeldWindows = 80, kWindows = 120;
constexpr double kHeard = 60, kReleaseHeard = 40;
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

// n words of the sound from `from` on, their last half unit crossfaded into
// the words before them, so that the seam is smooth.
std::vector<float> seamless_loop(const std::vector<float>& sound, size_t from, size_t n) {
  constexpr size_t kFade = kUnit / 2;
  std::vector<float> loop(sound.begin() + ptrdiff_t(from), sound.begin() + ptrdiff_t(from + n));
  for (size_t i = n - kFade; i < n; ++i) {
    const float w = float(i + kFade + 1 - n) / float(kFade);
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
// its lowest period, or (empty) its own lines over a longer loop.
struct Zone {
  size_t attack = kUnit, step = 1;  // the lines' step in a unit
  std::vector<float> harmonic;
};

Zone zone_needs(const std::vector<float>& sound, int root) {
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
// has there where it has fallen since.
std::vector<float> zone_words(const std::vector<float>& sound, const Zone& z, size_t loop_words) {
  std::vector<float> loop = z.harmonic.empty() ? seamless_loop(sound, kLoopFrom, loop_words) : z.harmonic;
  const double own = energy(loop) / double(loop.size());
  const double there = energy(sound, z.attack - kUnit, z.attack) / double(kUnit);
  // Raised to where the attack ends, never lowered: a sound still growing
  // there (a slow bow, a swell) grows into its loop.
  const float gain = own > 0 ? float(std::sqrt(std::max(1.0, there / own))) : 0.0f;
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

// A drum's words: the sound up to its last 50 ms above -60 dB of its
// loudest (their end faded where they are placed).
std::vector<float> drum_words(const std::vector<float>& sound) {
  double most = 0;
  size_t last = 0;
  for (size_t at = 0; at + kDrumStep <= sound.size(); at += kDrumStep) most = std::max(most, energy(sound, at, at + kDrumStep));
  for (size_t at = 0; at + kDrumStep <= sound.size(); at += kDrumStep)
    if (energy(sound, at, at + kDrumStep) > kDrumFloor * most) last = at + kDrumStep;
  return std::vector<float>(sound.begin(), sound.begin() + ptrdiff_t(std::max(last, 2 * kDrumFade)));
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
// each window: through the sample, then its loop again and again.
std::vector<double> words_levels(const std::vector<float>& words, size_t loop) {
  std::vector<double> levels(kWindows);
  const double looped = db(energy(words, words.size() - loop) / double(loop));
  for (int i = 0; i < kWindows; ++i) {
    const size_t from = size_t(i) * kWindow;
    if (from + kWindow > words.size()) {
      levels[size_t(i)] = from >= words.size() ? looped : db((energy(words, from) + energy(words, words.size() - loop) *
                                                  double(from + kWindow - words.size()) / double(loop)) / double(kWindow));
      continue;
    }
    levels[size_t(i)] = db(energy(words, from, from + kWindow) / double(kWindow));
  }
  return levels;
}

// The envelope whose delay, attack, hold, decay and sustain put the words'
// level nearest the font's held note (the delay and attack of its loudest
// voice where it sounds at once), in the least squares of the dB where it
// is heard, the sustain where it settles; and whose release falls as far
// as the font's note once let go.
AweRomEnvelope fitted(AweRomEnvelope e, const std::vector<float>& heard, const std::vector<double>& words) {
  if (heard.size() < size_t(kWindows)) return e;
  std::vector<double> wanted(kWindows);
  std::vector<bool> counts(kWindows);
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
  auto error = [&](int from, int to, auto level) {
    double sum = 0;
    for (int i = from; i < to; ++i)
      if (counts[size_t(i)]) sum += (level(window_time(i)) - wanted[size_t(i)]) * (level(window_time(i)) - wanted[size_t(i)]);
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
  if (risen > first) {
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

// --- the layout

struct Lengths {
  std::vector<uint32_t> attack, loop, drum;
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
  for (uint32_t d : l.drum) {
    const uint32_t start = at + kAweRomLead, end = start + d - 1;
    samples.push_back({start, end, start, end});
    at = end + 1 + kAweRomTail;
  }
  return samples;
}

const std::vector<AweRomSample>& even_layout() {
  static const std::vector<AweRomSample> even =
      lay_out({std::vector<uint32_t>(kAweRomProgramSamples, kEvenAttack),
               std::vector<uint32_t>(kAweRomProgramSamples, uint32_t(kUnit)),
               std::vector<uint32_t>(kAweRomDrums, kEvenDrum)});
  return even;
}

// The lengths each sound needs, within the ROM: the zones that keep their
// own lines the longest loops, the attacks and drums shortened alike where
// the rest would not fit.
Lengths fit_lengths(const std::vector<Zone>& zones, const std::vector<std::vector<float>>& drums) {
  Lengths l{std::vector<uint32_t>(zones.size()), std::vector<uint32_t>(zones.size(), uint32_t(kUnit)),
            std::vector<uint32_t>(drums.size())};
  // At the shortest every sound fits: one unit a loop, one for an attack.
  for (size_t units = kMostUnits;; --units)
    for (double share = 1; share > 0.01 || units == 1; share *= 0.95) {
      for (size_t i = 0; i < zones.size(); ++i) {
        l.attack[i] = uint32_t(std::max<double>(kUnit, std::min<double>(double(zones[i].attack), share * kLoopFrom)));
        if (zones[i].harmonic.empty()) l.loop[i] = uint32_t(units * kUnit);
      }
      for (size_t i = 0; i < drums.size(); ++i)
        l.drum[i] = uint32_t(std::max<double>(2 * kDrumFade, std::min<double>(double(drums[i].size()), share * kDrumRender)));
      if (words_taken(l) <= kRamStart) return l;
    }
}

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

// The ROM from the font's notes: each program zone bare, for its words,
// and held with its envelope, for the envelope's fit; each drum as it
// sounds. Empty words, and why, when the font cannot be played.
std::string render_rom(AweRom& rom) {
  std::vector<SoundFontNote> wanted;
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    const int program = i / kAweRomZones, key = kAweRomRootKeys[i % kAweRomZones];
    wanted.push_back({0, program, key, kZoneRender, true});
    wanted.push_back({0, program, key, kWindows * kWindow, false, kHeldWindows * kWindow, kWindow});
  }
  for (int d = 0; d < kAweRomDrums; ++d) wanted.push_back({128, 0, kAweRomFirstDrum + d, kDrumRender});
  std::vector<SoundFontSound> sounds;
  if (std::string why = soundfont_notes(wanted, sounds); !why.empty()) return why;
  std::vector<SoundFontSound> bare;
  for (int i = 0; i < kAweRomProgramSamples; ++i) bare.push_back(sounds[size_t(2 * i)]);
  rom.silent = silent_programs(bare);
  std::vector<Zone> zones;
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    bare[size_t(i)].samples.resize(kZoneRender, 0.0f);
    zones.push_back(zone_needs(bare[size_t(i)].samples, kAweRomRootKeys[i % kAweRomZones]));
  }
  std::vector<std::vector<float>> drums;
  for (int d = 0; d < kAweRomDrums; ++d) {
    std::vector<float>& sound = sounds[size_t(2 * kAweRomProgramSamples + d)].samples;
    sound.resize(kDrumRender, 0.0f);
    drums.push_back(drum_words(sound));
  }
  const Lengths lengths = fit_lengths(zones, drums);
  rom.samples = lay_out(lengths);
  rom.words.assign(kRamStart, 0);
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    Zone& z = zones[size_t(i)];
    z.attack = lengths.attack[size_t(i)];
    const std::vector<float> words =
        zone_words(bare[size_t(i)].samples, z, lengths.loop[size_t(i)]);
    std::transform(words.begin(), words.end(), rom.words.begin() + rom.samples[size_t(i)].start, rom_word);
    const SoundFontSound& held = sounds[size_t(2 * i + 1)];
    rom.envelopes.push_back(fitted(held.envelope, held.samples, words_levels(words, lengths.loop[size_t(i)])));
  }
  for (int d = 0; d < kAweRomDrums; ++d) {
    const AweRomSample& at = rom.samples[size_t(kAweRomProgramSamples + d)];
    const size_t length = at.end + 1 - at.start;
    for (size_t i = 0; i < length; ++i)
      rom.words[at.start + i] = rom_word(drums[size_t(d)][i] * std::min(1.0f, float(length - i) / float(kDrumFade)));
  }
  return "";
}

// --- the file kept beside the settings

// Raised whenever the ROM's making changes: a file of another recipe is built anew.
constexpr uint32_t kRecipe = 4;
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
  if (!r.ok || samples != uint32_t(kAweRomSamples) || envelopes != uint32_t(kAweRomProgramSamples) ||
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
