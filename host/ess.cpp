// An ESS AudioDrive at 220h in place of the Sound Blaster 16: its DSP
// (reset with 1, or 3 for the extended mode, and AAh; identification;
// version 3.01; speaker; the Sound Blaster Pro commands for 8-bit output:
// time constant, block size, normal and high-speed transfers, halt and
// continue; the stereo switch of mixer register 0Eh) and its extended mode
// (C6h; registers written by command and value, read by C0h and the
// register): rate divider A1h, transfer count A4h/A5h, audio control
// B7h, interrupt and DMA select B1h/B2h and the transfer control B8h, whose
// bit 0 runs a transfer through the 8237 at the programmed rate as the clock
// moves on. Each block's end raises the chip's interrupt until base + 0Eh
// is read. Plugged by TARQ_CARD=ess or plug_sound_card.
#include <algorithm>
#include <vector>

#include "host/dsp.h"
#include "host/internal.h"

namespace host {

namespace {

constexpr uint16_t kBase = 0x220;

struct Transfer {
  bool active = false, autoInit = false, bits16 = false, stereo = false, isSigned = false;
  uint32_t block = 0;    // bytes between interrupts
  uint32_t left = 0;
  detail::DacStream dac;
};

// Arguments of the Sound Blaster commands this chip takes.
int argument_count(uint8_t cmd) {
  switch (cmd) {
    case 0x40: case 0xE0: return 1;
    case 0x14: case 0x48: return 2;
    default: return cmd >= 0xA0 && cmd <= 0xBF ? 1 : cmd == 0xC0 ? 1 : 0;
  }
}

class Ess : public Device {
 public:
  void clear() {
    reset_chip();
    std::fill(std::begin(mixer_), std::end(mixer_), uint8_t(0));
    mixer_index_ = 0;
    extended_ = false;
  }

  uint8_t read8(uint16_t port) override {
    switch (port - kBase) {
      case 0x5: return mixer_[mixer_index_];
      case 0xA: return dsp_.read_reply();
      case 0xC: return t_.active ? 0x10 : 0x00;  // bit 4: a transfer runs
      case 0xE:
        acknowledge();
        return dsp_.replies.empty() ? 0x7F : 0xFF;
      default: return 0xFF;
    }
  }

  void write8(uint16_t port, uint8_t v) override {
    switch (port - kBase) {
      case 0x4: mixer_index_ = v; return;
      case 0x5: mixer_[mixer_index_] = v; return;
      case 0x6:
        if (dsp_.write_reset(v)) {
          extended_ = false;
          reset_chip();
          dsp_.replies.push_back(0xAA);
        }
        return;
      case 0xC:
        if (dsp_.write_command(v, [this](uint8_t c) { return arguments(c); })) execute();
        return;
      default: return;
    }
  }

  uint64_t next_due(uint64_t) override {
    if (!t_.active) return UINT64_MAX;
    const uint32_t frame_bytes = (t_.stereo ? 2u : 1u) * (t_.bits16 ? 2u : 1u);
    return detail::dac_due_at(t_.dac, std::max<uint64_t>(1, (t_.left + frame_bytes - 1) / frame_bytes));
  }

  void advance(uint64_t now) override {
    detail::dac_advance(t_.dac, now, t_.active,
                        [this](std::vector<int16_t>& samples) { return take_frame(samples); });
  }

 private:
  detail::DspPorts dsp_;
  bool extended_ = false;
  uint8_t reg_[256] = {};
  uint8_t mixer_[256] = {};
  uint8_t mixer_index_ = 0;
  uint32_t time_constant_rate_ = 0;
  uint32_t block_size_ = 0x800;
  bool irq_raised_ = false;
  Transfer t_;

  // The extended registers' commands take their value only in the extended
  // mode.
  int arguments(uint8_t cmd) const { return extended_ || cmd < 0xA0 || cmd > 0xC0 ? argument_count(cmd) : 0; }

  void reset_chip() {
    dsp_ = detail::DspPorts{};
    t_ = Transfer{};
    std::fill(std::begin(reg_), std::end(reg_), uint8_t(0));
    reg_[0xB1] = 0x04;  // IRQ 5
    reg_[0xB2] = 0x08;  // DMA 1
    acknowledge();
  }

  int irq_line() const {
    constexpr int kLines[4] = {9, 5, 7, 10};
    return kLines[reg_[0xB1] >> 2 & 3];
  }

  int dma_channel() const {
    constexpr int kChannels[4] = {1, 0, 1, 3};  // none selected: the Sound Blaster default
    return kChannels[reg_[0xB2] >> 2 & 3];
  }

  void acknowledge() {
    if (!irq_raised_) return;
    irq_raised_ = false;
    lower_irq(irq_line());
  }

  void execute() {
    if (extended_ && dsp_.cmd >= 0xA0 && dsp_.cmd <= 0xBF) return write_register(dsp_.cmd, dsp_.args[0]);
    if (extended_ && dsp_.cmd == 0xC0) {
      dsp_.replies.push_back(reg_[dsp_.args[0]]);
      return;
    }
    switch (dsp_.cmd) {
      case 0xC6: extended_ = true; break;
      case 0x40: time_constant_rate_ = 1000000u / (256u - dsp_.args[0]); break;
      case 0x48: block_size_ = uint32_t(dsp_.args[0] | dsp_.args[1] << 8) + 1; break;
      case 0x14: start_compatible(false, uint32_t(dsp_.args[0] | dsp_.args[1] << 8) + 1); break;
      case 0x1C: case 0x90: start_compatible(true, block_size_); break;
      case 0x91: start_compatible(false, block_size_); break;
      case 0xD0: t_.active = false; break;
      case 0xE0: dsp_.replies.push_back(uint8_t(~dsp_.args[0])); break;
      case 0xE1: dsp_.replies.insert(dsp_.replies.end(), {3, 1}); break;
      default: break;  // speaker, the Sound Blaster Pro's input commands
    }
  }

  void write_register(uint8_t r, uint8_t v) {
    reg_[r] = v;
    if (r != 0xB8) return;
    if (!(v & 1)) {
      t_.active = false;
      return;
    }
    uint8_t divider = reg_[0xA1];
    uint32_t rate = divider & 0x80 ? 795500u / (256u - divider) : 397700u / (128u - (divider & 0x7F));
    uint8_t format = reg_[0xB7];
    start(v & 0x04, format & 0x04, format & 0x08, format & 0x20, rate,
          uint32_t(reg_[0xA4] | reg_[0xA5] << 8) + 1);
  }

  void start_compatible(bool autoInit, uint32_t bytes) {
    bool stereo = mixer_[0x0E] & 0x02;
    start(autoInit, false, stereo, false, stereo ? time_constant_rate_ / 2 : time_constant_rate_, bytes);
  }

  void start(bool autoInit, bool bits16, bool stereo, bool isSigned, uint32_t rate, uint32_t bytes) {
    t_ = Transfer{};
    t_.active = true;
    t_.autoInit = autoInit;
    t_.bits16 = bits16;
    t_.stereo = stereo;
    t_.isSigned = isSigned;
    t_.block = t_.left = bytes;
    detail::dac_start(t_.dac, rate, stereo ? 2 : 1);
  }

  bool take_sample(int16_t& s) {
    uint8_t b[2] = {};
    size_t n = t_.bits16 ? 2 : 1;
    if (detail::dma_pull(dma_channel(), b, n) != n) return false;
    s = detail::dac_sample(b, t_.bits16, t_.isSigned);
    block_bytes(uint32_t(n));
    return true;
  }

  bool take_frame(std::vector<int16_t>& samples) {
    return detail::dac_frame(samples, t_.stereo ? 2 : 1, [this](int16_t& s) { return take_sample(s); });
  }

  void block_bytes(uint32_t n) {
    if (t_.left > n) {
      t_.left -= n;
      return;
    }
    irq_raised_ = true;
    raise_irq(irq_line());
    if (t_.autoInit) t_.left = t_.block;
    else t_.active = false;
  }
};

Ess g_ess;

}  // namespace

namespace detail {

void ess_power_on() {
  g_ess.clear();
  unmap_ports(&g_ess);
}

// In place of the Sound Blaster 16's DSP and mixer.
void plug_ess() {
  map_ports(kBase + 0x4, kBase + 0x7, &g_ess);
  map_ports(kBase + 0xA, kBase + 0xF, &g_ess);
}

}  // namespace detail

}  // namespace host
