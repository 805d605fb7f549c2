// A Windows Sound System board at 530h with an AD1848-style codec: the
// board's interrupt and DMA select (W+0, with the free-line probe through
// bit 6) and identification (W+3), the codec's index port with its
// mode-change bit (W+4), data port (W+5) and status (W+6), sixteen indirect
// registers, the calibration after a mode change, and playback: while
// register 9 bit 0 is set the codec takes its samples through the 8237 at
// the rate and format of register 8 as the clock moves on, hands them to the
// audio output and, with register 10 bit 1 set, raises its interrupt each
// time the count of registers 14/15 runs out, until status is written.
// Absent until plugged (TARQ_CARD=wss or plug_sound_card).
#include <algorithm>
#include <vector>

#include "host/dsp.h"
#include "host/internal.h"

namespace host {

namespace {

constexpr uint16_t kBase = 0x530;
constexpr uint8_t kBoardId = 0x04;
constexpr uint8_t kModeChange = 0x40;
constexpr int kCalibrationReads = 40;

// Rates of the format register's low four bits.
constexpr uint32_t kRates[16] = {8000,  5512,  16000, 11025, 27429, 18900, 32000, 22050,
                                 54857, 37800, 64000, 44100, 48000, 33075, 9600,  6615};

class WssBoard : public Device {
 public:
  void clear() {
    std::fill(std::begin(reg_), std::end(reg_), uint8_t(0));
    reg_[9] = 0x08;  // autocalibration on
    reg_[12] = 0x0A;
    index_ = kModeChange;
    config_ = 0;
    probe_ = false;
    status_ = 0;
    calibrating_ = 0;
    playing_ = false;
  }

  uint8_t read8(uint16_t port) override {
    switch (port - kBase) {
      case 3: return uint8_t(kBoardId | (probe_ ? 0x40 : 0));  // every probed line is free
      case 4: return index_;
      case 5: return read_register();
      case 6: return status_;
      default: return 0xFF;
    }
  }

  void write8(uint16_t port, uint8_t v) override {
    switch (port - kBase) {
      case 0:
        probe_ = v & 0x40;
        if (!probe_) config_ = v;
        return;
      case 4: return write_index(v);
      case 5: return write_register(v);
      case 6:
        status_ = 0;
        lower_irq_line();
        return;
      default: return;
    }
  }

  uint64_t next_due(uint64_t) override {
    return playing_ ? detail::dac_due_at(dac_, left_ != 0 ? left_ : uint64_t(1) << 32) : UINT64_MAX;
  }

  void advance(uint64_t now) override {
    detail::dac_advance_frames(dac_, now, playing_, [this](std::vector<int16_t>& samples, uint64_t frames,
                                                          uint64_t& taken) { return take_frames(samples, frames, taken); });
  }

 private:
  uint8_t reg_[16] = {};
  uint8_t index_ = kModeChange;
  uint8_t config_ = 0;
  bool probe_ = false;
  uint8_t status_ = 0;
  int calibrating_ = 0;  // reads of register 11 left with its busy bit
  bool playing_ = false;
  detail::DacStream dac_;
  uint32_t left_ = 0;  // frames to the next interrupt

  bool stereo() const { return reg_[8] & 0x10; }
  bool bits16() const { return reg_[8] & 0x40; }

  int irq_line() const {
    switch (config_ & 0x38) {
      case 0x08: return 7;
      case 0x10: return 9;
      case 0x18: return 10;
      case 0x20: return 11;
      default: return -1;
    }
  }

  int dma_channel() const {
    constexpr int kChannels[4] = {-1, 0, 1, 3};
    return kChannels[config_ & 3];
  }

  void lower_irq_line() {
    if (irq_line() >= 0) lower_irq(irq_line());
  }

  uint8_t read_register() {
    uint8_t r = index_ & 0x0F;
    if (r != 11) return reg_[r];
    if (calibrating_ > 0) {
      --calibrating_;
      return 0x20;
    }
    return 0;
  }

  void write_index(uint8_t v) {
    bool leaving = (index_ & kModeChange) && !(v & kModeChange);
    index_ = uint8_t(v & 0x5F);
    if (leaving && (reg_[9] & 0x08)) calibrating_ = kCalibrationReads;
  }

  void write_register(uint8_t v) {
    uint8_t r = index_ & 0x0F;
    bool locked = !(index_ & kModeChange);  // format and configuration change only in a mode change
    if (r == 11 || (r == 8 && locked)) return;
    if (r == 9) {
      reg_[9] = locked ? uint8_t((reg_[9] & ~1) | (v & 1)) : v;
      set_playback(v & 1);
      return;
    }
    reg_[r] = v;
  }

  uint32_t count() const { return uint32_t(reg_[14] << 8 | reg_[15]) + 1; }

  void set_playback(bool on) {
    if (on == playing_) return;
    playing_ = on;
    if (!on) return;
    left_ = count();
    detail::dac_start(dac_, kRates[reg_[8] & 0x0F], stereo() ? 2 : 1);
  }

  // Up to frames frames, one interrupt count at a time.
  bool take_frames(std::vector<int16_t>& samples, uint64_t frames, uint64_t& taken) {
    const size_t channels = stereo() ? 2 : 1;
    while (taken < frames) {
      const uint64_t to_irq = left_ != 0 ? left_ : uint64_t(1) << 32;  // a count of 0 wraps
      const uint64_t want = std::min(frames - taken, to_irq);
      // 16-bit signed, 8-bit unsigned.
      const size_t got =
          detail::dac_samples(dma_channel(), bits16(), bits16(), size_t(want) * channels, samples) / channels;
      taken += got;
      left_ = uint32_t(left_ - got);
      if (got < want) return false;
      if (got != to_irq) continue;
      left_ = count();
      if ((reg_[10] & 0x02) && irq_line() >= 0) {
        status_ |= 1;
        raise_irq(irq_line());
      }
    }
    return true;
  }
};

WssBoard g_wss;

}  // namespace

namespace detail {

void wss_power_on() {
  g_wss.clear();
  unmap_ports(&g_wss);
}

void plug_wss() { map_ports(kBase, kBase + 7, &g_wss); }

}  // namespace detail

}  // namespace host
