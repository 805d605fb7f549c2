/*
 * Turns elapsed microseconds into frames owed by a DAC and fetches their samples by DMA, and keeps
 * the reply and reset state of a DSP. dac_start sets the origin from which dac_due and dac_due_at
 * count, so a new rate needs a new start. The caller adds what it took to the stream's frame
 * count.
 */
#include "host/dsp.h"

namespace host::detail {

void dac_start(DacStream& d, uint32_t rate, int channels) {
  d.rate = rate;
  d.start_us = now_us();
  d.frames = 0;
  audio_open(int(rate), channels);
}

uint64_t dac_due(const DacStream& d, uint64_t now, bool running) {
  if (!running || d.rate == 0 || now < d.start_us) return 0;
  const uint64_t due = (now - d.start_us) * d.rate / 1000000;
  return due > d.frames ? due : 0;
}

uint64_t dac_due_at(const DacStream& d, uint64_t frames) {
  if (d.rate == 0) return UINT64_MAX;
  // Rounds up so that dac_due already counts the frame at that time: at 22050 Hz the first is due
  // at 46 us, since 45 would still give 0.
  return d.start_us + ((d.frames + frames) * 1000000 + d.rate - 1) / d.rate;
}

int16_t dac_sample(const uint8_t* b, bool bits16, bool is_signed) {
  // Flipping the top bit recentres unsigned samples: 80h becomes 0, 00h becomes -32768.
  if (!bits16) return int16_t((is_signed ? b[0] : b[0] ^ 0x80) << 8);
  const uint16_t v = uint16_t(b[0] | b[1] << 8);
  return int16_t(is_signed ? v : v ^ 0x8000);
}

size_t dac_samples(int channel, bool bits16, bool is_signed, size_t count, std::vector<int16_t>& samples) {
  // A 16-bit channel moves a word a unit; a 16-bit sample on an 8-bit
  // channel takes two units.
  const size_t units = bits16 && channel < 4 ? 2 : 1;
  // On a 16-bit channel even an 8-bit sample occupies a word, of which dac_sample reads the low
  // byte.
  const size_t stride = channel >= 4 ? 2 : units;
  static std::vector<uint8_t> bytes;
  bytes.resize(count * stride);
  const size_t taken = dma_pull(channel, bytes.data(), count * units) / units;
  for (size_t i = 0; i < taken; ++i) samples.push_back(dac_sample(&bytes[i * stride], bits16, is_signed));
  return taken;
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
