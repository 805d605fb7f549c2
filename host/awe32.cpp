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
// addresses, at its attenuation and pan, and falls silent at once when its
// envelope is released (no envelope shapes). Plugged by TARQ_CARD=awe32.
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
static_assert(kAweRomZoneWords - kAweRomLead <= kLoopFrom + kAweRomLoop &&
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

// Of the loop's spectrum (a line every kRomRate / kAweRomLoop Hz) only the
// lines at whole multiples of the root, without the constant: the root's
// periods in the loop averaged into one, which no whole number of words
// holds. A sound still changing there, beating, breathing or drifting,
// would repeat as lines between the root's harmonics, a buzz off the
// note's pitch.
std::vector<float> root_harmonics(const std::vector<float>& loop, size_t periods) {
  const size_t n = loop.size();
  std::vector<double> cosine(n), sine(n);
  for (size_t t = 0; t < n; ++t) {
    cosine[t] = std::cos(2 * M_PI * double(t) / double(n));
    sine[t] = std::sin(2 * M_PI * double(t) / double(n));
  }
  std::vector<double> sum(n, 0.0);
  for (size_t line = periods; 2 * line < n; line += periods) {
    double re = 0, im = 0;
    for (size_t t = 0; t < n; ++t) {
      re += loop[t] * cosine[line * t % n];
      im += loop[t] * sine[line * t % n];
    }
    for (size_t t = 0; t < n; ++t) sum[t] += 2 * (re * cosine[line * t % n] + im * sine[line * t % n]) / double(n);
  }
  return std::vector<float>(sum.begin(), sum.end());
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
// into the loop, which it ends with: the sound's root harmonics from
// kLoopFrom on, or the sound itself there where it is hardly tonal.
void place_zone(std::vector<uint16_t>& rom, const AweRomSample& at, std::vector<float> sound, int root) {
  const size_t length = at.end + 1 - at.start, loop_start = length - kAweRomLoop;
  sound.resize(kLoopFrom + kAweRomLoop, 0.0f);
  const size_t periods = loop_periods(root);
  const std::vector<float> own = seamless_loop(sound, kLoopFrom), harmonics = root_harmonics(own, periods);
  const bool tonal = energy(harmonics) >= kTonal * energy(own);
  const std::vector<float>& loop = tonal ? harmonics : own;
  // A harmonic loop repeats after a period of its root.
  const size_t turn = best_turn(sound, loop_start, loop, tonal ? (kAweRomLoop + periods - 1) / periods : kAweRomLoop);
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

std::vector<uint16_t> build_rom() {
  std::vector<detail::SoundFontNote> wanted;
  for (int i = 0; i < kAweRomProgramSamples + kAweRomDrums; ++i) {
    const AweRomSample at = awe_rom_sample(i);
    if (i < kAweRomProgramSamples)
      wanted.push_back({0, i / kAweRomZones, kAweRomRootKeys[i % kAweRomZones], kLoopFrom + kAweRomLoop});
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
  std::vector<uint16_t> rom(kRamStart, 0);
  for (int i = 0; i < kAweRomProgramSamples; ++i)
    place_zone(rom, awe_rom_sample(i), sounds[size_t(i)].samples, kAweRomRootKeys[i % kAweRomZones]);
  for (int i = kAweRomProgramSamples; i < kAweRomProgramSamples + kAweRomDrums; ++i)
    place_drum(rom, awe_rom_sample(i), sounds[size_t(i)].samples);
  return rom;
}

const std::vector<uint16_t>& rom() {
  static const std::vector<uint16_t> words = build_rom();
  return words;
}

struct Voice {
  bool armed = false, on = false;
  double position = 0;  // word address
};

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
      Voice& v = voices_[ch];
      v.on = !(value & 0x8000) && v.armed;
      if (value & 0x8000) v.armed = false;
    }
    // Asked at every moment of the clock, it changes only here.
    sounding_ = std::any_of(std::begin(voices_), std::end(voices_), [](const Voice& v) { return v.on; });
  }

  void advance(uint64_t now) override { detail::audio_synth_advance(now); }

  int rate() const override { return kRate; }
  bool sounding() const override { return sounding_; }
  void render(int16_t* stereo, size_t frames) override {
    for (int ch = 0; ch < kVoices; ++ch)
      if (voices_[ch].on) render_voice(ch, stereo, frames);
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
    for (size_t f = 0; f < frames; ++f) {
      double x = int16_t(memory(uint32_t(v.position)));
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
  for (uint16_t base : {kData0, kData1, kData3}) map_ports(base, uint16_t(base + 3), &g_awe);
  audio_add_synth(&g_awe);
}

}  // namespace detail

}  // namespace host
