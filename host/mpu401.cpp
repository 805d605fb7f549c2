// An MPU-401 at 330h (data) and 331h (status and command). In its
// intelligent mode every command is acknowledged with FEh on the data port;
// 3Fh switches it to UART mode, where the data bytes written are MIDI, kept
// in a log (for tests; none in a program) and played by the General MIDI
// synthesiser, and a reset FFh returns to the intelligent mode without an
// acknowledgement. Status bit 6 set: no byte can be taken (never here); bit
// 7 set: no byte to read.
#include <deque>

#include "host/internal.h"

namespace host {

namespace {

constexpr uint16_t kData = 0x330;
constexpr uint8_t kAck = 0xFE, kReset = 0xFF, kUart = 0x3F;
constexpr uint8_t kNothingToRead = 0x80;

class Mpu401 : public Device {
 public:
  void clear() {
    uart_ = false;
    in_.clear();
    log_.clear();
    logging_ = true;
  }

  uint8_t read8(uint16_t port) override {
    if (port != kData) return in_.empty() ? kNothingToRead : 0;
    if (in_.empty()) return 0xFF;
    uint8_t b = in_.front();
    in_.pop_front();
    return b;
  }

  void write8(uint16_t port, uint8_t value) override {
    if (port == kData) {
      if (!uart_) return;
      if (logging_) log_.push_back(value);
      detail::gm_midi(value);
      return;
    }
    if (uart_) {
      if (value == kReset) uart_ = false;
      return;
    }
    in_.clear();
    in_.push_back(kAck);
    if (value != kUart) return;
    uart_ = true;
    detail::gm_start();  // without a synthesiser the bytes are still taken
  }

  void keep_no_log() {
    logging_ = false;
    log_.clear();
    log_.shrink_to_fit();
  }

  std::vector<uint8_t> log_;

 private:
  bool uart_ = false;
  bool logging_ = true;
  std::deque<uint8_t> in_;
};

Mpu401 g_mpu;

}  // namespace

const std::vector<uint8_t>& mpu_log() { return g_mpu.log_; }
void clear_mpu_log() { g_mpu.log_.clear(); }

namespace detail {

void mpu401_power_on() {
  g_mpu.clear();
  gm_power_on();
  map_still_ports(kData, kData + 1, &g_mpu);
}

void mpu401_keep_no_log() { g_mpu.keep_no_log(); }

}  // namespace detail

}  // namespace host
