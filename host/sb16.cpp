// The Sound Blaster 16 at 220h: a DSP of version 4.05 (reset and AAh,
// identification, version, speaker, time constant and output rate, 8- and
// 16-bit single-cycle and auto-init playback, pause, continue and exit of
// auto-init, forced interrupts) and the mixer at 224h/225h with its
// interrupt and DMA setup (80h, 81h) and interrupt status (82h). While a
// transfer runs the DSP takes its samples through the 8237 at the
// programmed rate as the clock moves on, hands them to the audio output,
// and raises its interrupt at the end of each block until the driver
// acknowledges it at 22Eh (8-bit) or 22Fh (16-bit). The FM ports (220h-223h,
// 228h-229h) are not part of this model.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host/dsp.h"
#include "host/internal.h"

namespace host {

namespace {

constexpr uint16_t kBase = 0x220;
constexpr char kBlaster[] = "A220 I5 D1 H5 T6";
constexpr uint8_t kVersion[2] = {4, 5};
constexpr char kCopyright[] = "COPYRIGHT (C) CREATIVE TECHNOLOGY LTD, 1992.";

constexpr uint8_t kIrq8 = 0x01, kIrq16 = 0x02;

struct Transfer {
  bool active = false, paused = false;
  bool bits16 = false, stereo = false, is_signed = false, auto_init = false;
  bool last_block = false;  // exit of auto-init asked for
  uint32_t block = 0;       // samples of a block (both channels counted)
  uint32_t left = 0;        // samples left in the present block
  detail::DacStream dac;
};

// Arguments each command takes.
int argument_count(uint8_t cmd) {
  if (cmd >= 0xB0 && cmd <= 0xCF) return 3;
  switch (cmd) {
    case 0x10: case 0x40: case 0xE0: case 0xE2: case 0xE4:
      return 1;
    case 0x14: case 0x16: case 0x17: case 0x24: case 0x41: case 0x42: case 0x48:
    case 0x74: case 0x75: case 0x76: case 0x77: case 0x80:
      return 2;
    default:
      return 0;
  }
}

class Sb16 : public Device {
 public:
  void clear() {
    reset_dsp();
    mixer_index_ = 0;
    std::fill(std::begin(mixer_), std::end(mixer_), uint8_t(0));
    mixer_[0x80] = 0x02;  // IRQ 5
    mixer_[0x81] = 0x22;  // DMA 1 and 5
  }

  uint8_t read8(uint16_t port) override {
    switch (port - kBase) {
      case 0x5:
        return mixer_index_ == 0x82 ? irq_status_ : mixer_[mixer_index_];
      case 0xA:
        return dsp_.read_reply();
      case 0xC:  // bit 7 busy: toggles with the DSP's clock while it plays
        toggle_ = !toggle_;
        return t_.active && !t_.paused && toggle_ ? 0xFF : 0x7F;
      case 0xE:
        acknowledge(kIrq8);
        return dsp_.replies.empty() ? 0x7F : 0xFF;
      case 0xF:
        acknowledge(kIrq16);
        return 0xFF;
      default:
        return 0xFF;
    }
  }

  void write8(uint16_t port, uint8_t v) override {
    switch (port - kBase) {
      case 0x4:
        mixer_index_ = v;
        return;
      case 0x5:
        write_mixer(v);
        return;
      case 0x6:
        if (dsp_.write_reset(v)) {
          reset_dsp();
          dsp_.replies.push_back(0xAA);
        }
        return;
      case 0xC:
        if (dsp_.write_command(v, argument_count)) execute();
        return;
      default:
        return;
    }
  }

  // The end of the block, where the DSP interrupts.
  uint64_t next_due(uint64_t) override {
    if (!t_.active || t_.paused) return UINT64_MAX;
    const uint32_t channels = t_.stereo ? 2 : 1;
    return detail::dac_due_at(t_.dac, std::max<uint64_t>(1, (t_.left + channels - 1) / channels));
  }

  void advance(uint64_t now) override {
    if (t_.paused) return;
    detail::dac_advance_frames(t_.dac, now, t_.active, [this](std::vector<int16_t>& samples, uint64_t frames,
                                                               uint64_t& taken) { return take_frames(samples, frames, taken); });
  }

 private:
  detail::DspPorts dsp_;
  bool toggle_ = false;
  bool speaker_ = false;
  uint8_t test_register_ = 0;
  uint32_t rate_ = 0;
  bool rate_from_tc_ = false;
  uint32_t block_size_ = 0x7FF;  // 48h: length - 1 for the 8-bit commands
  Transfer t_;
  uint8_t irq_status_ = 0;
  uint8_t mixer_index_ = 0;
  uint8_t mixer_[256] = {};

  void reset_dsp() {
    dsp_ = detail::DspPorts{};
    speaker_ = false;
    rate_ = 0;
    rate_from_tc_ = false;
    block_size_ = 0x7FF;
    t_ = Transfer{};
    irq_status_ = 0;
    lower_irq(irq_line());
  }

  int irq_line() const {
    uint8_t sel = mixer_[0x80];
    if (sel & 1) return 9;
    if (sel & 2) return 5;
    if (sel & 4) return 7;
    if (sel & 8) return 10;
    return -1;
  }

  int dma8() const {
    uint8_t sel = mixer_[0x81];
    return sel & 1 ? 0 : sel & 2 ? 1 : sel & 8 ? 3 : -1;
  }

  int dma16() const {
    uint8_t sel = mixer_[0x81];
    return sel & 0x20 ? 5 : sel & 0x40 ? 6 : sel & 0x80 ? 7 : dma8();
  }

  void write_mixer(uint8_t v) {
    if (mixer_index_ == 0x00) {  // mixer reset keeps the card's setup
      uint8_t irq = mixer_[0x80], dma = mixer_[0x81];
      std::fill(std::begin(mixer_), std::end(mixer_), uint8_t(0));
      mixer_[0x80] = irq;
      mixer_[0x81] = dma;
      return;
    }
    if (mixer_index_ == 0x82) return;  // read only
    mixer_[mixer_index_] = v;
  }

  void raise(uint8_t bit) {
    irq_status_ |= bit;
    if (irq_line() >= 0) raise_irq(irq_line());
  }

  void acknowledge(uint8_t bit) {
    if (!(irq_status_ & bit)) return;
    irq_status_ &= uint8_t(~bit);
    if (irq_status_ == 0 && irq_line() >= 0) lower_irq(irq_line());
  }

  uint32_t length_arg(int first) const { return uint32_t(dsp_.args[first] | dsp_.args[first + 1] << 8) + 1; }

  void execute() {
    if (dsp_.cmd >= 0xB0 && dsp_.cmd <= 0xCF) {
      if (!(dsp_.cmd & 0x08))  // recording is not modelled
        start(dsp_.cmd < 0xC0, (dsp_.args[0] & 0x20) != 0, (dsp_.args[0] & 0x10) != 0, (dsp_.cmd & 0x04) != 0,
              length_arg(1));
      return;
    }
    switch (dsp_.cmd) {
      case 0x14: start(false, false, false, false, length_arg(0)); break;
      case 0x1C: case 0x90: start(false, false, false, true, block_size_ + 1); break;
      case 0x91: start(false, false, false, false, block_size_ + 1); break;
      case 0x40:
        rate_ = 1000000u / (256u - dsp_.args[0]);
        rate_from_tc_ = true;
        break;
      case 0x41: case 0x42:
        rate_ = uint32_t(dsp_.args[0] << 8 | dsp_.args[1]);
        rate_from_tc_ = false;
        break;
      case 0x48: block_size_ = uint32_t(dsp_.args[0] | dsp_.args[1] << 8); break;
      case 0xD0: case 0xD5: t_.paused = true; break;
      case 0xD4: case 0xD6: resume(); break;
      case 0xD9: case 0xDA: t_.last_block = true; break;
      case 0xD1: speaker_ = true; break;
      case 0xD3: speaker_ = false; break;
      case 0xD8: dsp_.replies.push_back(speaker_ ? 0xFF : 0x00); break;
      case 0xE0: dsp_.replies.push_back(uint8_t(~dsp_.args[0])); break;
      case 0xE1: dsp_.replies.insert(dsp_.replies.end(), kVersion, kVersion + 2); break;
      case 0xE3: dsp_.replies.insert(dsp_.replies.end(), kCopyright, kCopyright + sizeof kCopyright); break;
      case 0xE4: test_register_ = dsp_.args[0]; break;
      case 0xE8: dsp_.replies.push_back(test_register_); break;
      case 0xF2: raise(kIrq8); break;
      case 0xF3: raise(kIrq16); break;
      default: break;
    }
  }

  void start(bool bits16, bool stereo, bool is_signed, bool auto_init, uint32_t samples) {
    t_ = Transfer{};
    t_.active = true;
    t_.bits16 = bits16;
    t_.stereo = stereo;
    t_.is_signed = is_signed;
    t_.auto_init = auto_init;
    t_.block = t_.left = samples;
    int channels = stereo ? 2 : 1;
    detail::dac_start(t_.dac, rate_from_tc_ ? rate_ / uint32_t(channels) : rate_, channels);
  }

  void resume() {
    if (!t_.paused) return;
    t_.paused = false;
    t_.dac.start_us = now_us();
    t_.dac.frames = 0;
  }

  // Up to frames frames, one block at a time; its last frame raises the
  // interrupt and ends the transfer or starts the next block.
  bool take_frames(std::vector<int16_t>& samples, uint64_t frames, uint64_t& taken) {
    const uint32_t channels = t_.stereo ? 2 : 1;
    while (taken < frames && t_.active) {
      const uint64_t to_end = std::max<uint64_t>(1, (t_.left + channels - 1) / channels);
      const uint64_t want = std::min(frames - taken, to_end);
      const int ch = t_.bits16 ? dma16() : dma8();
      const uint64_t got = detail::dac_samples(ch, t_.bits16, t_.is_signed, size_t(want) * channels, samples) / channels;
      taken += got;
      t_.left -= uint32_t(std::min(got, to_end - 1)) * channels;
      if (got < want) return false;
      if (got < to_end) continue;
      raise(t_.bits16 ? kIrq16 : kIrq8);
      if (t_.auto_init && !t_.last_block) t_.left = t_.block;
      else t_.active = false;
    }
    return true;
  }
};

Sb16 g_sb16;

}  // namespace

namespace detail {

void sb16_power_on() {
  g_sb16.clear();
  plug_sb16();
  if (!std::getenv("BLASTER")) setenv("BLASTER", kBlaster);
}

void plug_sb16() {
  map_ports(kBase + 0x4, kBase + 0x7, &g_sb16);
  map_ports(kBase + 0xA, kBase + 0xF, &g_sb16);
}

}  // namespace detail

}  // namespace host
