// In a window each source is converted once, straight to the device's pace
// (its drift from the program's clock taken up there), and the queue
// passes the frames on as they come. Against the chain of two conversions
// (each source into 48000 Hz, then the queue's own converter at the
// device's pace), on devices on time and up to a per cent off: an FM note
// rich in partials from the OPL3 and two tones from the DSP's stream keep
// their pitch within 2 cents of the made one and every partial up to
// 16 kHz its level within 0.1 dB.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/dma_ports.h"
#include "host/host.h"
#include "host/queue_device.h"
#include "tests/ultrasound/tonmessung.h"

namespace sound_made_at_pace {

using sound_queue::Drive;
using sound_queue::QueueRun;

constexpr double kOplRate = 49716;
// The FM note: block 4, F-number 580.
constexpr double kOplNote = 580 * kOplRate / 65536;
// The DSP's tones at 22050 Hz, whole periods in its buffer.
constexpr double kDspRate = 22050, kDspLow = 1050, kDspHigh = 7350;
constexpr uint32_t kDspBuffer = 0x20000;
constexpr size_t kDspSamples = 65535;
// The stream starts once the queue's follower has the device's rate.
constexpr double kDspStartS = 3;
constexpr size_t kWindow = 65536;

void Opl(int reg, uint8_t value) {
  host::outp(0x388, uint8_t(reg));
  host::outp(0x389, value);
}

// Channel 0 in FM, its modulator loud and fed back: partials at every
// multiple of the note up past the ear's range.
void OplNote() {
  for (auto [reg, value] : std::initializer_list<std::pair<int, uint8_t>>{
           {0x20, 0x21}, {0x23, 0x21}, {0x40, 0x08}, {0x43, 0x00}, {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x0F},
           {0x83, 0x0F}, {0xC0, 0x3C}, {0xA0, 0x44}, {0xB0, 0x32}})
    Opl(reg, value);
}

// The DSP plays both tones once through a buffer of 16-bit mono samples.
void DspTones() {
  std::vector<int16_t> tone(kDspSamples);
  for (size_t i = 0; i < tone.size(); ++i) {
    const double t = double(i) / kDspRate;
    tone[i] = int16_t(std::lround(9000 * std::sin(2 * M_PI * kDspLow * t) + 3000 * std::sin(2 * M_PI * kDspHigh * t)));
  }
  std::memcpy(host::lin(kDspBuffer), tone.data(), tone.size() * 2);
  host::outp(0x226, 1);
  host::outp(0x226, 0);
  Dsp({0x41, uint8_t(int(kDspRate) >> 8), uint8_t(int(kDspRate) & 255)});
  ProgramDma(5, kDspBuffer, uint32_t(kDspSamples * 2), false);
  const uint16_t last = uint16_t(kDspSamples - 1);
  Dsp({0xB0, 0x10, uint8_t(last), uint8_t(last >> 8)});
}

struct Case {
  const char* name;
  bool dsp;
  double skew;  // the device this much faster than the program's clock
};

// What the device heard, left side, and at what rate on the program's clock.
struct Heard {
  std::vector<int16_t> left;
  double rate = 0;
};

// The host's output running on into the queue, as in a window, the device
// taking whole blocks on its clock; made at the queue's pace (once) or at
// 48000 Hz with the queue converting (twice).
Heard Play(const Case& c, bool once) {
  host::reset();
  host::detail::audio_run_on();
  if (!c.dsp) OplNote();
  QueueRun run{48000, 2, 1024, c.skew, c.dsp ? kDspStartS + 2.9 : 6, {}, 0, 1};
  Heard heard;
  heard.rate = 48000 * (1 + c.skew);
  size_t handed = 0;
  bool started = !c.dsp;
  const auto put = [&](double now) {
    if (!started && now >= kDspStartS) {
      started = true;
      DspTones();
    }
    host::advance_us(uint64_t(std::lround(now * 1e6)) - host::now_us());
    const std::vector<int16_t>& out = host::audio_captured();
    host::detail::ring_put(out.data() + handed, out.size() - handed);
    handed = out.size();
    if (once) {
      host::detail::ring_made_at_ratio();
      host::detail::audio_make_at(host::detail::ring_ratio());
    }
  };
  const auto took = [&](const std::vector<int16_t>& block) {
    for (size_t i = 0; i < block.size(); i += 2) heard.left.push_back(block[i]);
  };
  Drive(run, put, took);
  return heard;
}

// The heard frames from at_s on, windowed.
std::vector<double> Window(const Heard& h, double at_s) {
  const auto from = size_t(at_s * h.rate);
  EXPECT_GE(h.left.size(), from + kWindow);
  if (h.left.size() < from + kWindow) return {};
  return Gefenstert(h.left, from, from + kWindow);
}

class SoundMadeAtPace : public testing::TestWithParam<Case> {};

TEST_P(SoundMadeAtPace, KeepsPitchAndLevelOfTheTwoConversions) {
  const Case& c = GetParam();
  const double at_s = c.dsp ? kDspStartS + 1 : 4;
  const std::vector<double> once = Window(Play(c, true), at_s), twice = Window(Play(c, false), at_s);
  ASSERT_FALSE(once.empty() || twice.empty());
  const double rate = 48000 * (1 + c.skew);
  std::vector<double> partials;
  if (c.dsp) partials = {kDspLow, kDspHigh};
  else
    for (double f = kOplNote; f < 16000; f += kOplNote) partials.push_back(f);
  // The partials at whole multiples of the pitch each chain gives the
  // note, its level at each of them against the other chain's.
  const double pitch_once = Tonhoehe(once, partials[0], rate), pitch_twice = Tonhoehe(twice, partials[0], rate);
  EXPECT_NEAR(Cent(pitch_once, partials[0]), 0, 2);
  EXPECT_NEAR(Cent(pitch_twice, partials[0]), 0, 2);
  const double reference = Leistung(twice, pitch_twice, rate);
  int checked = 0;
  for (double f : partials) {
    SCOPED_TRACE(std::to_string(f) + " Hz");
    const double at_once = f * pitch_once / partials[0], at_twice = f * pitch_twice / partials[0];
    const double level = Leistung(twice, at_twice, rate);
    // Partials 60 dB down are the chip's rounding as much as the note.
    if (level < 1e-6 * reference) continue;
    ++checked;
    EXPECT_NEAR(10 * std::log10(Leistung(once, at_once, rate) / level), 0, 0.1);
  }
  EXPECT_GE(checked, c.dsp ? 2 : 8);
}

INSTANTIATE_TEST_SUITE_P(Devices, SoundMadeAtPace,
                         testing::Values(Case{"OplOnTime", false, 0}, Case{"OplFast", false, 0.01},
                                         Case{"OplSlow", false, -0.01}, Case{"DspFast", true, 0.005},
                                         Case{"DspSlow", true, -0.01}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace sound_made_at_pace
