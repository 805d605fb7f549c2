// What the sound card models share. The DMA-driven DAC of every card: the
// frames due at the programmed rate as the clock moves on, taken through
// the 8237 and handed to the audio output, a frame's channels and the
// sample format. The Sound Blaster DSP's ports that the Sound Blaster 16
// and the ESS keep alike: the replies at base + 0Ah, the reset at base + 6
// and a command at base + 0Ch with its argument bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "host/internal.h"

namespace host::detail {

struct DacStream {
  uint32_t rate = 0;      // frames a second
  uint64_t start_us = 0;  // when taking began at this rate
  uint64_t frames = 0;    // frames taken since start_us
  std::vector<int16_t> samples;  // kept between calls: no allocation per frame
};

// Takes frames from now at the rate and opens the audio output for them.
void dac_start(DacStream& d, uint32_t rate, int channels);

// A sample as the DMA gives it (one byte, or two low byte first) as a
// signed 16-bit value.
int16_t dac_sample(const uint8_t* b, bool bits16, bool is_signed);

// The frames due by now (counted from start_us), or 0 when none are.
uint64_t dac_due(const DacStream& d, uint64_t now, bool running);

// When frames more frames than taken are due (UINT64_MAX: no rate).
uint64_t dac_due_at(const DacStream& d, uint64_t frames);

// The frames due by now to the audio output while running holds:
// take_frames(samples, frames, taken) takes up to frames frames, counts them
// in taken, and is false when the DMA gave no more (it may end the transfer).
template <class TakeFrames>
void dac_advance_frames(DacStream& d, uint64_t now, const bool& running, TakeFrames take_frames) {
  const uint64_t due = dac_due(d, now, running);
  if (due == 0) return;
  std::vector<int16_t>& samples = d.samples;
  samples.clear();
  while (d.frames < due && running) {
    uint64_t taken = 0;
    const bool more = take_frames(samples, due - d.frames, taken);
    d.frames += taken;
    if (!more) {
      d.frames = due;  // the DMA gives nothing: the DAC holds
      break;
    }
  }
  if (!samples.empty()) audio_write(samples.data(), samples.size());
}

// The same for a card that takes one frame at a time: take_frame(samples).
template <class TakeFrame>
void dac_advance(DacStream& d, uint64_t now, const bool& running, TakeFrame take_frame) {
  dac_advance_frames(d, now, running, [&](std::vector<int16_t>& samples, uint64_t, uint64_t& taken) {
    ++taken;
    return take_frame(samples);
  });
}

// Up to count samples of one format from a DMA channel in one pull,
// appended to samples; the number taken. A sample the DMA gives only in part
// is not taken, as with a pull for each sample.
size_t dac_samples(int channel, bool bits16, bool is_signed, size_t count, std::vector<int16_t>& samples);

// One frame's samples (two in stereo) through take_sample(s); false when
// the DMA gives nothing.
template <class TakeSample>
bool dac_frame(std::vector<int16_t>& samples, int channels, TakeSample take_sample) {
  for (int c = 0; c < channels; ++c) {
    int16_t s = 0;
    if (!take_sample(s)) return false;
    samples.push_back(s);
  }
  return true;
}

struct DspPorts {
  std::deque<uint8_t> replies;
  uint8_t last_reply = 0xFF;
  uint8_t cmd = 0;
  uint8_t args[3] = {};
  int have = 0, need = -1;  // -1: the next byte is a command
  bool reset_high = false;  // an odd value at base + 6, until an even one ends the reset

  // Base + 0Ah: the next reply, or the last one again.
  uint8_t read_reply();
  // Base + 6: true when the write ends a reset (an odd value, then an even
  // one).
  bool write_reset(uint8_t v);

  // Base + 0Ch: true when a command and its arguments(cmd) bytes are in;
  // arguments gives at most three.
  template <class Arguments>
  bool write_command(uint8_t v, Arguments arguments) {
    if (need < 0) {
      cmd = v;
      need = arguments(v);
      have = 0;
    } else {
      args[have++] = v;
    }
    if (have < need) return false;
    need = -1;
    return true;
  }
};

}  // namespace host::detail
