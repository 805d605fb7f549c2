// The EMU8000 wavetable chip of a Sound Blaster AWE32 at 620h, A20h and
// E20h (data ports 0, 1 and 3 of a card at 220h; the pointer port at E22h
// selects register and channel). Registers are kept per code; the chip
// answers its identification and configuration reads, counts its sample
// clock once per read, toggles the pointer port's refresh bit, and holds
// 512 KB of sample RAM behind the address and data registers (with the
// one-word read delay; reads beyond the RAM float), below it the sample
// ROM with the General MIDI sounds (host.h). Its 30 voices sound ROM and
// RAM: a voice is keyed on when its envelope is started after its
// address was set, plays at the pitch of its initial-pitch register
// (E000h = the RAM's words at 44100 Hz, 1000h an octave) between its loop
// addresses, at its attenuation and pan, shaped by its volume envelope:
// delay, attack, hold, decay to the sustain level and, once released, the
// release to silence, where the voice ends. Plugged by TARQ_CARD=awe32.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "host/internal.h"

namespace host {

namespace {

constexpr uint16_t kData0 = 0x620, kData1 = 0xA20, kData3 = 0xE20, kPointer = kData3 + 2;
constexpr uint32_t kRamStart = 0x200000, kRamWords = 0x40000;
constexpr int kRate = 44100, kVoices = 30;
// Register codes: bits 12-14 register, 10-11 data port, bit 9 the port's
// upper word, bits 0-4 the channel.
constexpr uint16_t kPsst = 0x6000, kCsl = 0x7000, kCcca = 0x0400, kIp = 0x0800, kIfatn = 0x1800;
constexpr uint16_t kEnvvol = 0x4400, kAtkhldv = 0x4600;
constexpr uint16_t kDcysusv = 0x5400, kId = 0x7800, kWc = 0x161B, kHwcf1 = 0x141D, kHwcf2 = 0x141E,
                   kHwcf3 = 0x141F, kSmalr = 0x1414, kSmalw = 0x1416, kSmld = 0x141A;
constexpr uint16_t kHigh = 0x200;

// The ROM's sounds from the General MIDI SoundFont, built once: each
// program's zones ending in a loop of their root's harmonics, the drums
// with their ends faded. They take nearly all of the ROM's 4 MB of
// addresses, more than a card's 1 MB, so that each keeps its attack. Empty,
// and said once, without a SoundFont.
constexpr double kRomRate = detail::kSoundFontRate;
static_assert(kAweRomLoop % 2 == 1, "the loop has no line at half the rate");
// A zone's loop is the sound from a fifth of a second on, where most have
// settled (a slow bow or breath has grown, a bell's first partials died).
constexpr size_t kLoopFrom = 4410;
// The sound's own fall past the loop's start is measured up to 1 s, over
// windows of 0.05 s there, at 0.6 s and at the end.
constexpr size_t kFallTo = 22050, kFallMid = 13230, kFallWindow = 1103;
static_assert(kAweRomZoneWords - kAweRomLead <= kLoopFrom + kAweRomLoop && kLoopFrom + kAweRomLoop <= kFallTo &&
                  kAweRomZoneWords - kAweRomLead >= 2 * kAweRomLoop,
              "a zone's attack and its crossfade into the loop lie within the sound rendered");
// Below this share of its energy on the root's harmonics a loop is noise,
// an effect or a sound the font tunes off its key: it keeps its own lines.
constexpr double kTonal = 0.1;

uint16_t rom_word(float x) { return uint16_t(int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767))); }

double energy(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += double(x) * x;
  return sum;
}

// The root's periods in the loop, a whole number.
size_t loop_periods(int root) {
  return size_t(std::lround(kAweRomLoop * 440 * std::exp2((root - 69) / 12.0) / kRomRate));
}

// The sound's words from `from` on, as long as the loop, their end
// crossfaded into the words before them, so that the seam is smooth.
std::vector<float> seamless_loop(const std::vector<float>& sound, size_t from) {
  constexpr size_t kFade = kAweRomLoop / 2;
  std::vector<float> loop(sound.begin() + ptrdiff_t(from), sound.begin() + ptrdiff_t(from + kAweRomLoop));
  for (size_t i = kAweRomLoop - kFade; i < kAweRomLoop; ++i) {
    const float w = float(i + kFade + 1 - kAweRomLoop) / float(kFade);
    loop[i] = (1 - w) * loop[i] + w * sound[from + i - kAweRomLoop];
  }
  return loop;
}

// The loop's spectrum: a line every kRomRate / kAweRomLoop Hz, without the
// constant, as cosine and sine parts.
struct Lines {
  std::vector<double> re, im, cosine, sine;  // and a turn of each over the loop's words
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

// The loop from its lines at whole multiples of step alone.
std::vector<float> from_lines(const Lines& lines, size_t step) {
  const size_t n = lines.cosine.size();
  std::vector<double> sum(n, 0.0);
  for (size_t line = step; line < lines.re.size(); line += step)
    for (size_t t = 0; t < n; ++t)
      sum[t] += 2 * (lines.re[line] * lines.cosine[line * t % n] + lines.im[line] * lines.sine[line * t % n]) / double(n);
  return std::vector<float>(sum.begin(), sum.end());
}

// The lowest period the sound repeats on, as the step between its lines:
// the root's (its periods in the loop), or a sub-octave of it where the
// lines halfway between carry a share of the energy that no beating,
// breath or drift puts there (an organ's 16' or 5 1/3' rank).
constexpr double kSubOctave = 0.05;
size_t repeat_step(const Lines& lines, size_t periods) {
  size_t step = periods;
  while (step % 2 == 0 && lines.energy(step / 2) - lines.energy(step) >= kSubOctave * lines.energy(step)) step /= 2;
  return step;
}

// Where in the loop (below turns) to begin so that it follows the loop's
// length of sound before `at` most alike, for a crossfade without a dip.
size_t best_turn(const std::vector<float>& sound, size_t at, const std::vector<float>& loop, size_t turns) {
  size_t best = 0;
  double most = -1e300;
  for (size_t turn = 0; turn < turns; ++turn) {
    double alike = 0;
    for (size_t j = 0; j < kAweRomLoop; ++j) alike += sound[at - kAweRomLoop + j] * loop[(turn + j) % kAweRomLoop];
    if (alike > most) most = alike, best = turn;
  }
  return best;
}

// A program's zone: the sound's attack, crossfaded over a loop's length
// into the loop, which it ends with: the sound from kLoopFrom on on the
// lines of the lowest period it repeats on (its periods there averaged
// into one: a sound still changing, beating, breathing or drifting, would
// repeat as lines between them, a buzz off the note's pitch), or the sound
// itself there where it is hardly tonal.
void place_zone(std::vector<uint16_t>& rom, const AweRomSample& at, std::vector<float> sound, int root) {
  const size_t length = at.end + 1 - at.start, loop_start = length - kAweRomLoop;
  sound.resize(std::max(sound.size(), kLoopFrom + kAweRomLoop), 0.0f);
  const std::vector<float> own = seamless_loop(sound, kLoopFrom);
  const Lines lines = spectrum(own);
  const size_t step = repeat_step(lines, loop_periods(root));
  const std::vector<float> repeating = from_lines(lines, step);
  const bool tonal = energy(repeating) >= kTonal * energy(own);
  const std::vector<float>& loop = tonal ? repeating : own;
  // A tonal loop repeats after its lowest period.
  const size_t turn = best_turn(sound, loop_start, loop, tonal ? (kAweRomLoop + step - 1) / step : kAweRomLoop);
  for (size_t i = 0; i < length; ++i) {
    const float looped = loop[(turn + kAweRomLoop + i - loop_start) % kAweRomLoop];
    float x = i >= loop_start ? looped : sound[i];
    if (i < loop_start && i + kAweRomLoop >= loop_start) {
      const float w = float(i + kAweRomLoop - loop_start) / float(kAweRomLoop);
      x = (1 - w) * x + w * looped;
    }
    rom[at.start + i] = rom_word(x);
  }
}

// A drum: the sound with its end faded.
void place_drum(std::vector<uint16_t>& rom, const AweRomSample& at, const std::vector<float>& sound) {
  constexpr size_t kFade = 256;
  const size_t length = at.end + 1 - at.start;
  for (size_t i = 0; i < length && i < sound.size(); ++i)
    rom[at.start + i] = rom_word(i + kFade >= length ? sound[i] * float(length - i) / float(kFade) : sound[i]);
}

// The sound's level in dB over the window from `from` on.
double level_db(const std::vector<float>& sound, size_t from) {
  double sum = 0;
  for (size_t i = from; i < from + kFallWindow; ++i) sum += double(sound[i]) * sound[i];
  return 10 * std::log10(std::max(sum / kFallWindow, 1e-12));
}

// The font's envelope for the sound its zone holds: the loop keeps the
// level of the loop's start, where the font's sample goes on falling by
// itself, beside the envelope's decay from the end of its hold. The sound's
// own fall is taken as a line through its later part (where it slows), what
// it fell before as a step. The chip's one decay falls at both rates
// together, after a hold that puts it on the font's level once both fall
// (as much lower before as the envelope would fall over its hold), to the
// font's sustain lowered by the sound's fall; the release falls at its own
// rate and the sound's together.
AweRomEnvelope with_own_fall(AweRomEnvelope e, const std::vector<float>& sound) {
  if (sound.size() < kFallTo) return e;
  double t1 = double(kFallMid) / kRomRate;
  const double t0 = double(kLoopFrom) / kRomRate, t2 = double(kFallTo - kFallWindow) / kRomRate;
  const double l0 = level_db(sound, kLoopFrom), l1 = level_db(sound, kFallMid);
  const double l2 = level_db(sound, kFallTo - kFallWindow);
  double own = std::max(0.0, (l1 - l2) / (t2 - t1)), early = std::max(0.0, l0 - l1);  // dB a second, dB
  if (own == 0) own = early / (t1 - t0), early = 0, t1 = t0;
  if (own == 0) return e;
  const double font = e.sustain_cb > 0 ? 96000.0 / std::max(e.decay_ms, 1) : 0;  // dB a second
  const double rate = own + font;
  e.decay_ms = int(std::lround(96000 / rate));
  e.release_ms = int(std::lround(96000 / (own + 96000.0 / std::max(e.release_ms, 1))));
  e.hold_ms = int(std::lround(std::max(0.0, (own * t1 - early) * 1000 + e.hold_ms * font) / rate));
  e.sustain_cb = std::min(1440, e.sustain_cb + int(std::lround(10 * std::max(0.0, l0 - l2))));
  return e;
}

// The programs the font gives no sound at any key, by number and name.
std::string silent_programs(const std::vector<detail::SoundFontSound>& sounds) {
  std::string names;
  for (int p = 0; p < kAweRomPrograms; ++p) {
    const auto first = sounds.begin() + p * kAweRomZones;
    if (std::any_of(first, first + kAweRomZones, [](const detail::SoundFontSound& s) { return !s.samples.empty(); }))
      continue;
    const std::string& name = first->preset;
    names += (names.empty() ? "" : ", ") + std::to_string(p) + (name.empty() ? " (none)" : " \"" + name + "\"");
  }
  return names;
}

// The words below the RAM, and the volume envelope of each program sample
// (awe_rom_envelope), which the words hold without it.
struct Rom {
  std::vector<uint16_t> words;
  std::vector<AweRomEnvelope> envelopes;
};

Rom build_rom() {
  std::vector<detail::SoundFontNote> wanted;
  for (int i = 0; i < kAweRomProgramSamples + kAweRomDrums; ++i) {
    const AweRomSample at = awe_rom_sample(i);
    if (i < kAweRomProgramSamples)
      wanted.push_back({0, i / kAweRomZones, kAweRomRootKeys[i % kAweRomZones], kFallTo, true});
    else
      wanted.push_back({128, 0, kAweRomFirstDrum + i - kAweRomProgramSamples, at.end + 1 - at.start});
  }
  std::vector<detail::SoundFontSound> sounds;
  if (std::string why = detail::soundfont_notes(wanted, sounds); !why.empty()) {
    std::fprintf(stderr, "host: the AWE32's sample ROM stays silent: %s\n", why.c_str());
    return {};
  }
  if (std::string names = silent_programs(sounds); !names.empty())
    std::fprintf(stderr, "host: the SoundFont gives the AWE32's sample ROM no sound for program %s\n", names.c_str());
  Rom rom{std::vector<uint16_t>(kRamStart, 0), {}};
  for (int i = 0; i < kAweRomProgramSamples; ++i) {
    place_zone(rom.words, awe_rom_sample(i), sounds[size_t(i)].samples, kAweRomRootKeys[i % kAweRomZones]);
    rom.envelopes.push_back(with_own_fall(sounds[size_t(i)].envelope, sounds[size_t(i)].samples));
  }
  for (int i = kAweRomProgramSamples; i < kAweRomProgramSamples + kAweRomDrums; ++i)
    place_drum(rom.words, awe_rom_sample(i), sounds[size_t(i)].samples);
  return rom;
}

const Rom& rom_data() {
  static const Rom built = build_rom();
  return built;
}
const std::vector<uint16_t>& rom() { return rom_data().words; }
bool g_rom_built = false;  // by the card's plugging, which the envelopes wait for

// --- the volume envelope, at the chip's rates

// The levels below this (96 dB down) are silence: the release ends there.
constexpr double kFloor = 1.5849e-5;
constexpr double kFramesPerMs = kRate / 1000.0;

// g(n) of the chip's rate scale: n up to 32, then runs of 16 whose step doubles.
double rate_scale(int n) {
  if (n <= 32) return n;
  const int run = (n - 33) / 16;
  return double((32 << run) + (2 << run) * (n - 32 - 16 * run));
}

// The attack's rise a frame, in level, from 0 to full in 11878 / g(k) ms;
// 0 never rises.
double attack_step(int k) { return k ? rate_scale(k) / (11878 * kFramesPerMs) : 0; }

// The decay's or release's fall a frame, as a factor on the level: 96 dB in
// 47513 / g(k + 1) ms (23756 for k = 1).
double fall_factor(int k) {
  const double ms = k == 1 ? 23756 : 47513 / rate_scale(k + 1);
  return std::pow(10.0, -96 / 20.0 / (ms * kFramesPerMs));
}

enum class Stage { kDelay, kAttack, kHold, kDecay, kRelease };

struct Voice {
  bool armed = false, on = false;
  double position = 0;  // word address
  Stage stage = Stage::kDelay;
  double wait = 0;       // frames left of the delay or the hold
  double level = 0;      // the envelope's, 1 full
  double rise = 0, fall = 1, sustain = 1, hold = 0;
};

// The envelope's level over the next frame; ends the voice where the
// release falls silent.
double envelope_frame(Voice& v) {
  switch (v.stage) {
    case Stage::kDelay:
      if (v.wait-- > 0) return 0;
      v.stage = Stage::kAttack;
      [[fallthrough]];
    case Stage::kAttack:
      v.level += v.rise;
      if (v.level < 1) return v.level;
      v.level = 1;
      v.stage = Stage::kHold;
      v.wait = v.hold;
      return 1;
    case Stage::kHold:
      if (v.wait-- <= 0) v.stage = Stage::kDecay;
      return v.level;
    case Stage::kDecay:
      if (v.level > v.sustain) v.level = std::max(v.sustain, v.level * v.fall);
      return v.level;
    case Stage::kRelease:
      v.level *= v.fall;
      if (v.level < kFloor) v.on = false;
      return v.level;
  }
  return 0;
}

class Emu8000 : public Device, public detail::Synth {
 public:
  void clear() {
    regs_.clear();
    regs_[kHwcf1] = 0x58;
    ram_.assign(kRamWords, 0);
    std::fill(std::begin(voices_), std::end(voices_), Voice{});
    sounding_ = false;
    pointer_ = clock_ = pending_ = 0;
    read_address_ = write_address_ = 0;
    handshake_ = 0;
  }

  uint8_t read8(uint16_t port) override { return uint8_t(read16(uint16_t(port & ~1)) >> (port & 1 ? 8 : 0)); }
  void write8(uint16_t, uint8_t) override {}

  uint16_t read16(uint16_t port) override {
    if (port == kPointer) return ++handshake_ % 2 ? 0x1000 : 0;
    int code = code_of(port);
    if (code < 0) return 0xFFFF;
    switch (code) {
      case kId: return 0x000C;
      case kWc: return ++clock_;
      case kHwcf2: return uint16_t(word(kHwcf2) | 3 | (word(kHwcf3) & 4 ? 0x40 : 0));
      case kSmld: {
        uint16_t value = pending_;
        pending_ = memory(read_address_++);
        return value;
      }
      default: break;
    }
    int ch = code & 0x1F;
    // The current address moves on while the voice plays; Q stays as written.
    if ((code & ~0x1F) == kCcca) return uint16_t(address(ch));
    if ((code & ~0x1F) == (kCcca | kHigh)) return uint16_t((word(uint16_t(code)) & 0xFF00) | address(ch) >> 16);
    return word(uint16_t(code));
  }

  void write16(uint16_t port, uint16_t value) override {
    if (port == kPointer) {
      pointer_ = value;
      return;
    }
    int code = code_of(port);
    if (code < 0) return;
    regs_[uint16_t(code)] = value;
    int reg = code & ~kHigh & ~0x1F;
    int ch = code & 0x1F;
    if (code == kSmld) store(write_address_++, value);
    else if ((code & ~kHigh) == kSmalw) write_address_ = dword(kSmalw);
    else if ((code & ~kHigh) == kSmalr) {
      read_address_ = dword(kSmalr);
      pending_ = 0xDEAD;
    } else if (reg == kCcca && ch < kVoices) {
      voices_[ch] = {true, false, double(dword(uint16_t(kCcca + ch)) & 0xFFFFFF)};
    } else if (code == kDcysusv + ch && ch < kVoices) {
      envelope_written(ch, value);
    }
    // Asked at every moment of the clock, it changes only here and where a release ends.
    update_sounding();
  }

  void advance(uint64_t now) override { detail::audio_synth_advance(now); }
  uint64_t next_due(uint64_t) override { return UINT64_MAX; }

  int rate() const override { return kRate; }
  bool sounding() const override { return sounding_; }
  void render(int16_t* stereo, size_t frames) override {
    for (int ch = 0; ch < kVoices; ++ch)
      if (voices_[ch].on) render_voice(ch, stereo, frames);
    update_sounding();
  }

 private:
  int code_of(uint16_t port) const {
    int index = (port & 3) == 0 ? 0 : kHigh;
    uint16_t base = uint16_t(port & ~3);
    int select = base == kData0 ? 0 : base == kData1 ? 1 : base == kData3 ? 2 : -1;
    if (select < 0 || (select == 2 && index)) return -1;
    return (pointer_ >> 5 & 7) << 12 | select << 10 | index | (pointer_ & 0x1F);
  }
  uint16_t word(uint16_t code) const {
    auto it = regs_.find(code);
    return it == regs_.end() ? 0 : it->second;
  }
  uint32_t dword(uint16_t code) const { return word(code) | uint32_t(word(uint16_t(code | kHigh))) << 16; }

  void update_sounding() {
    sounding_ = std::any_of(std::begin(voices_), std::end(voices_), [](const Voice& v) { return v.on; });
  }

  // DCYSUSV: bit 15 releases at the rate of bits 0-6; else bit 7 switches
  // the envelope off, and without it the sustain (bits 8-14, 0.75 dB a
  // step below full) and decay rate (bits 0-6) are set, and an armed voice
  // keys on: its delay (ENVVOL, 725 us a step below 8000h), attack
  // (ATKHLDV bits 0-6) and hold (bits 8-14, 92 ms a step below 7Fh) begin.
  void envelope_written(int ch, uint16_t value) {
    Voice& v = voices_[ch];
    if (value & 0x8000) {
      v.stage = Stage::kRelease;
      v.fall = fall_factor(value & 0x7F);
      return;
    }
    if (value & 0x80) {
      v.on = false;
      return;
    }
    v.sustain = std::pow(10.0, -0.75 * (127 - (value >> 8 & 0x7F)) / 20);
    v.fall = fall_factor(value & 0x7F);
    if (!v.armed || v.on) return;
    const uint16_t delay = word(uint16_t(kEnvvol + ch)), attack_hold = word(uint16_t(kAtkhldv + ch));
    v.on = true;
    v.stage = Stage::kDelay;
    v.level = 0;
    v.wait = delay < 0x8000 ? (0x8000 - delay) * 0.725 * kFramesPerMs : 0;
    v.rise = attack_step(attack_hold & 0x7F);
    v.hold = (127 - (attack_hold >> 8 & 0x7F)) * 92 * kFramesPerMs;
  }

  // The current address: where a sounding voice has got to.
  uint32_t address(int ch) const {
    if (ch < kVoices && voices_[ch].armed) return uint32_t(voices_[ch].position) & 0xFFFFFF;
    return dword(uint16_t(kCcca + ch)) & 0xFFFFFF;
  }

  uint16_t memory(uint32_t a) const {
    if (a < kRamStart) return a < rom().size() ? rom()[a] : 0;
    return a - kRamStart < kRamWords ? ram_[a - kRamStart] : 0xFFFF;
  }
  void store(uint32_t a, uint16_t value) {
    if (a >= kRamStart && a - kRamStart < kRamWords) ram_[a - kRamStart] = value;
  }

  void render_voice(int ch, int16_t* stereo, size_t frames) {
    Voice& v = voices_[ch];
    double step = std::exp2((int(word(uint16_t(kIp + ch))) - 0xE000) / 4096.0);
    double gain = std::pow(10.0, -0.375 * (word(uint16_t(kIfatn + ch)) & 0xFF) / 20.0);
    uint32_t pan = dword(uint16_t(kPsst + ch)) >> 24;
    double left = gain * pan / 255.0, right = gain * (255 - pan) / 255.0;
    double loop_start = dword(uint16_t(kPsst + ch)) & 0xFFFFFF, loop_end = dword(uint16_t(kCsl + ch)) & 0xFFFFFF;
    for (size_t f = 0; f < frames && v.on; ++f) {
      const double x = int16_t(memory(uint32_t(v.position))) * envelope_frame(v);
      stereo[2 * f] = int16_t(std::clamp(stereo[2 * f] + int(x * left), -32768, 32767));
      stereo[2 * f + 1] = int16_t(std::clamp(stereo[2 * f + 1] + int(x * right), -32768, 32767));
      v.position += step;
      if (loop_end > loop_start && v.position >= loop_end) v.position -= loop_end - loop_start;
    }
  }

  std::map<uint16_t, uint16_t> regs_;
  std::vector<uint16_t> ram_;
  Voice voices_[kVoices];
  bool sounding_ = false;  // a voice is on
  uint16_t pointer_ = 0, clock_ = 0, pending_ = 0;
  uint32_t read_address_ = 0, write_address_ = 0;
  int handshake_ = 0;
};

Emu8000 g_awe;

}  // namespace

namespace detail {

void awe32_power_on() {
  g_awe.clear();
  unmap_ports(&g_awe);
}

void plug_awe32() {
  rom();
  g_rom_built = true;
  for (uint16_t base : {kData0, kData1, kData3}) map_ports(base, uint16_t(base + 3), &g_awe);
  audio_add_synth(&g_awe);
}

}  // namespace detail

AweRomEnvelope awe_rom_envelope(int sample) {
  if (!g_rom_built) return {};
  const std::vector<AweRomEnvelope>& built = rom_data().envelopes;
  if (sample < 0 || size_t(sample) >= built.size()) return {};
  return built[size_t(sample)];
}

}  // namespace host
