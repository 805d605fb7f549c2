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

const std::vector<uint16_t>& rom() { return detail::awe_rom().words; }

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
  // The voices are summed at full precision and the sum rounded once: a
  // voice on its own below a step of the output, its note dying away,
  // still sounds.
  void render(int16_t* stereo, size_t frames) override {
    mix_.assign(frames * 2, 0.0);
    for (int ch = 0; ch < kVoices; ++ch)
      if (voices_[ch].on) render_voice(ch, frames);
    for (size_t i = 0; i < frames * 2; ++i)
      stereo[i] = int16_t(std::clamp(stereo[i] + std::lround(mix_[i]), -32768L, 32767L));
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

  void render_voice(int ch, size_t frames) {
    Voice& v = voices_[ch];
    double step = std::exp2((int(word(uint16_t(kIp + ch))) - 0xE000) / 4096.0);
    double gain = std::pow(10.0, -0.375 * (word(uint16_t(kIfatn + ch)) & 0xFF) / 20.0);
    uint32_t pan = dword(uint16_t(kPsst + ch)) >> 24;
    double left = gain * pan / 255.0, right = gain * (255 - pan) / 255.0;
    double loop_start = dword(uint16_t(kPsst + ch)) & 0xFFFFFF, loop_end = dword(uint16_t(kCsl + ch)) & 0xFFFFFF;
    for (size_t f = 0; f < frames && v.on; ++f) {
      const double x = int16_t(memory(uint32_t(v.position))) * envelope_frame(v);
      mix_[2 * f] += x * left;
      mix_[2 * f + 1] += x * right;
      v.position += step;
      if (loop_end > loop_start && v.position >= loop_end) v.position -= loop_end - loop_start;
    }
  }

  std::vector<double> mix_;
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
  awe_rom_unplug();
}

void plug_awe32() {
  rom();
  for (uint16_t base : {kData0, kData1, kData3}) map_ports(base, uint16_t(base + 3), &g_awe);
  audio_add_synth(&g_awe);
}

}  // namespace detail

}  // namespace host
