#include "host/dsp.h"

namespace host::detail {

void dac_start(DacStream& d, uint32_t rate, int channels) {
  d.rate = rate;
  d.start_us = now_us();
  d.frames = 0;
  audio_open(int(rate), channels);
}

int16_t dac_sample(const uint8_t* b, bool bits16, bool is_signed) {
  if (!bits16) return int16_t((is_signed ? b[0] : b[0] ^ 0x80) << 8);
  const uint16_t v = uint16_t(b[0] | b[1] << 8);
  return int16_t(is_signed ? v : v ^ 0x8000);
}

uint8_t DspPorts::read_reply() {
  if (!replies.empty()) {
    last_reply = replies.front();
    replies.pop_front();
  }
  return last_reply;
}

bool DspPorts::write_reset(uint8_t v) {
  if (v & 1) {
    reset_high = true;
    return false;
  }
  if (!reset_high) return false;
  reset_high = false;
  return true;
}

}  // namespace host::detail
