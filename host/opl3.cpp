// The Yamaha OPL3 FM chip at the AdLib ports 388h-38Bh and at the Sound
// Blaster's 220h-223h (bank 0 at base, base+1; bank 1 at base+2, base+3)
// with the OPL2 mirror at 228h/229h. Register writes go to the chip
// emulation of libadplug (Woody's OPL, fast enough to follow hours of
// music in a test) and into a log for tests (none in a program, whose
// music would fill it without end); the status
// port shows the two timers' flags as drivers poll them. Its sound is mixed
// into the audio output (see audio_out.cpp).
#include <adplug/woodyopl.h>

#include <algorithm>
#include <memory>

#include "host/internal.h"

namespace host {

namespace {

// The emulation runs at the chip's own rate (its 14.318 MHz crystal over
// 288): an FM note's harmonics fold back where they do on the card, not at
// a lower rate's half.
constexpr int kRenderRate = 49716;
constexpr uint64_t kTimer1Us = 80, kTimer2Us = 320;
constexpr uint8_t kIrqFlag = 0x80, kTimer1Flag = 0x40, kTimer2Flag = 0x20;

struct Timer {
  uint64_t period_us;
  uint8_t flag;
  uint8_t value = 0;
  bool running = false;
  uint64_t due_us = 0;  // first overflow after the start

  // The counter counts on a free-running clock from its value up to the
  // overflow after 255.
  void start(uint64_t now) {
    running = true;
    due_us = (now / period_us + 1 + (255 - value)) * period_us;
  }
};

class Opl3 : public Device, public detail::Synth {
 public:
  void clear() {
    if (!chip_) chip_ = std::make_unique<OPLChipClass>();
    chip_->adlib_init(kRenderRate, 2, 2);
    std::fill(std::begin(regs_), std::end(regs_), uint8_t(0));
    index_[0] = index_[1] = 0;
    t1_ = Timer{kTimer1Us, kTimer1Flag};
    t2_ = Timer{kTimer2Us, kTimer2Flag};
    flags_ = 0;
    mask_ = 0;
    keyed_ = false;
    log_.clear();
    logging_ = true;
  }

  void keep_no_log() {
    logging_ = false;
    log_.clear();
    log_.shrink_to_fit();
  }

  uint8_t read8(uint16_t port) override {
    if ((port & 1) != 0) return 0xFF;  // the data ports read nothing
    uint64_t now = now_us();
    for (Timer* t : {&t1_, &t2_})
      if (t->running && now >= t->due_us && !(mask_ & t->flag)) flags_ |= t->flag;
    return flags_ ? uint8_t(flags_ | kIrqFlag) : 0;
  }

  void write8(uint16_t port, uint8_t value) override {
    int bank = bank_of(port);
    if ((port & 1) == 0) index_[bank] = value;
    else write_register(uint16_t(bank << 8 | index_[bank]), value);
  }

  void advance(uint64_t now) override { detail::audio_synth_advance(now); }
  // Its timers are read, never interrupt.
  uint64_t next_due(uint64_t) override { return UINT64_MAX; }

  // Synth: the chip's stereo output, added.
  int rate() const override { return kRenderRate; }
  bool sounding() const override { return keyed_; }
  void render(int16_t* stereo, size_t frames) override {
    buffer_.resize(frames * 2);
    chip_->adlib_getsample(buffer_.data(), Bits(frames));
    for (size_t i = 0; i < frames * 2; ++i) stereo[i] = int16_t(std::clamp(stereo[i] + buffer_[i], -32768, 32767));
    // No key down and every envelope at its floor: the chip has died away.
    // Its output alone cannot tell: a released note's half-sine is silent
    // for half of each period.
    if (!key_down() && all_off()) keyed_ = false;
  }

  std::vector<OplWrite> log_;

 private:
  std::unique_ptr<OPLChipClass> chip_;
  std::vector<int16_t> buffer_;
  uint8_t regs_[512] = {};
  uint8_t index_[2] = {};
  Timer t1_{kTimer1Us, kTimer1Flag}, t2_{kTimer2Us, kTimer2Flag};
  uint8_t flags_ = 0, mask_ = 0;
  bool keyed_ = false;
  bool logging_ = true;

  static int bank_of(uint16_t port) {
    if (port == 0x228 || port == 0x229) return 0;  // the OPL2 mirror
    return (port & 2) ? 1 : 0;
  }

  bool key_down() const {
    for (int bank = 0; bank < 2; ++bank)
      for (int ch = 0; ch < 9; ++ch)
        if (regs_[bank << 8 | (0xB0 + ch)] & 0x20) return true;
    return (regs_[0xBD] & 0x20) && (regs_[0xBD] & 0x1F);
  }

  bool all_off() const {
    return std::all_of(std::begin(chip_->op), std::end(chip_->op),
                       [](const op_type& op) { return op.op_state == OF_TYPE_OFF; });
  }

  void write_register(uint16_t reg, uint8_t value) {
    if (logging_) log_.push_back({reg, value});
    regs_[reg] = value;
    if (reg == 0x02) t1_.value = value;
    else if (reg == 0x03) t2_.value = value;
    else if (reg == 0x04) timer_control(value);
    if (((reg & 0xF0) == 0xB0 && (value & 0x20)) || (reg == 0xBD && (value & 0x1F))) keyed_ = true;
    chip_->adlib_write(reg, value);
  }

  void timer_control(uint8_t value) {
    if (value & 0x80) {  // reset the flags; the other bits are not taken
      flags_ = 0;
      return;
    }
    mask_ = value & (kTimer1Flag | kTimer2Flag);
    flags_ &= uint8_t(~mask_);
    uint64_t now = now_us();
    for (auto [t, bit] : {std::pair{&t1_, 1}, std::pair{&t2_, 2}}) {
      if (!(value & bit)) t->running = false;
      else if (!t->running) t->start(now);
    }
  }
};

Opl3 g_opl;

}  // namespace

const std::vector<OplWrite>& opl_log() { return g_opl.log_; }
void clear_opl_log() { g_opl.log_.clear(); }

namespace detail {

void opl3_power_on() {
  g_opl.clear();
  map_ports(0x388, 0x38B, &g_opl);
  map_ports(0x220, 0x223, &g_opl);
  map_ports(0x228, 0x229, &g_opl);
  audio_add_synth(&g_opl);
}

void opl3_keep_no_log() { g_opl.keep_no_log(); }

}  // namespace detail

}  // namespace host
