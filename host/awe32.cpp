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
// program's zones with a loop crossfaded into their ends, the drums with
// their ends faded. They take nearly all of the ROM's 4 MB of addresses,
// more than a card's 1 MB, so that each keeps its attack. Empty, and said
// once, without a SoundFont.
void place(std::vector<uint16_t>& rom, const AweRomSample& at, const std::vector<float>& sound, bool looped) {
  const size_t length = at.end + 1 - at.start, fade = looped ? kAweRomLoop / 2 : 256;
  auto word = [&](size_t i) { return i < sound.size() ? sound[i] : 0.0f; };
  for (size_t i = 0; i < length; ++i) {
    float x = word(i);
    if (looped && i >= length - kAweRomLoop && i < length - kAweRomLoop + fade) {
      // Begins where the loop's end goes on, so that the seam is smooth.
      const float w = float(i - (length - kAweRomLoop)) / float(fade);
      x = w * x + (1 - w) * word(i + kAweRomLoop);
    }
    if (!looped && i + fade >= length) x *= float(length - i) / float(fade);
    rom[at.start + i] = uint16_t(int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)));
  }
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
    const size_t frames = at.end + 1 - at.start;
    if (i < kAweRomProgramSamples)
      wanted.push_back({0, i / kAweRomZones, kAweRomRootKeys[i % kAweRomZones], frames + kAweRomLoop});
    else
      wanted.push_back({128, 0, kAweRomFirstDrum + i - kAweRomProgramSamples, frames});
  }
  std::vector<detail::SoundFontSound> sounds;
  if (std::string why = detail::soundfont_notes(wanted, sounds); !why.empty()) {
    std::fprintf(stderr, "host: the AWE32's sample ROM stays silent: %s\n", why.c_str());
    return {};
  }
  if (std::string names = silent_programs(sounds); !names.empty())
    std::fprintf(stderr, "host: the SoundFont gives the AWE32's sample ROM no sound for program %s\n", names.c_str());
  std::vector<uint16_t> rom(kRamStart, 0);
  for (int i = 0; i < kAweRomProgramSamples + kAweRomDrums; ++i)
    place(rom, awe_rom_sample(i), sounds[size_t(i)].samples, i < kAweRomProgramSamples);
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
