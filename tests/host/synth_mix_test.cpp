// Each chip that makes its own sound reaches the output at the DSP's rate
// without image or alias tones: pure tones from 100 Hz to 0.9 of each
// source's Nyquist frequency, through the GF1 at 14, 24 and 32 voices, the
// OPL3, the EMU8000 and the DSP itself, into an output at 11025, 22050 and
// 44100 Hz. A tone the output can carry keeps its pitch and stands 60 dB
// above everything else; one it cannot carry leaves nothing within 60 dB.
// The DSP's stream and a synth added together keep below full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/dma_ports.h"
#include "host/host.h"
#include "tests/ultrasound/tonmessung.h"

namespace {

constexpr uint32_t kDspBuffer = 0x20000;
constexpr size_t kDspSamples = 8192;
constexpr double kFloorDb = 60;

// ------------------------------------------------------------ analysis

// The samples [from, from + n) under a four-term Blackman-Harris window,
// whose side lobes (92 dB down) hide the tone from its images.
std::vector<double> Windowed(const std::vector<int16_t>& s, size_t from, size_t n) {
  std::vector<double> w(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = 2 * M_PI * double(i) / double(n);
    w[i] = s[from + i] * (0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t));
  }
  return w;
}

// Where a tone f of a source at rate can bring images and aliases into an
// output at output: m * rate +- f, folded into the output's band; those on
// the tone itself or at DC left out.
std::vector<double> Images(double f, double rate, double output, double bin) {
  std::vector<double> at;
  for (int m = 0; m <= 3; ++m) {
    for (double x : {m * rate - f, m * rate + f}) {
      x = std::fmod(std::fabs(x), output);
      if (x > output / 2) x = output - x;
      if (x > 8 * bin && std::fabs(x - f) > 8 * bin) at.push_back(x);
    }
  }
  return at;
}

struct Heard {
  double tone = 0;   // power at the tone, when the output can carry it
  double image = 0;  // the strongest of its images and aliases
  double pitch = 0;
};

// What the output at rate holds of a tone f from a source at source_rate;
// its pitch only when it lies below the output's Nyquist frequency.
Heard Listen(const std::vector<int16_t>& s, size_t from, size_t n, double f, double source_rate, double rate) {
  const std::vector<double> w = Windowed(s, from, n);
  Heard h;
  for (double x : Images(f, source_rate, rate, rate / double(n))) h.image = std::max(h.image, Leistung(w, x, rate));
  if (f < rate / 2) {
    h.tone = Leistung(w, f, rate);
    h.pitch = Tonhoehe(w, f, rate);
  }
  return h;
}

// ------------------------------------------------------------ sources

// A pure tone near a wanted frequency made by one source; the exact
// frequency it sounds at.
struct Source {
  std::string name;
  double rate;  // its own frames a second
  std::function<void()> plug;
  std::function<double(double)> play;
};

// The DSP plays the 16-bit signed mono ring at kDspBuffer round and round.
void StartDsp(int rate) {
  host::outp(0x226, 1);
  host::outp(0x226, 0);
  ProgramDma(5, kDspBuffer, kDspSamples * 2, true);
  const uint16_t last = kDspSamples - 1;
  Dsp({0x41, uint8_t(rate >> 8), uint8_t(rate), 0xB6, 0x10, uint8_t(last), uint8_t(last >> 8)});
}

// k whole cycles of a sine of the amplitude over n 16-bit samples.
std::vector<int16_t> Sine(size_t n, size_t k, double amplitude) {
  std::vector<int16_t> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * double(k * i % n) / double(n))));
  return w;
}

// The whole cycles in n frames nearest to f at the rate (one at least).
size_t Cycles(double f, double rate, size_t n) { return std::max<size_t>(1, size_t(std::lround(f * double(n) / rate))); }

// The DSP at the output's rate, its ring a whole number of cycles.
Source DspSource(int rate) {
  return {"DSP", double(rate), [] {},
          [rate](double f) {
            const size_t k = Cycles(f, rate, kDspSamples);
            const std::vector<int16_t> w = Sine(kDspSamples, k, 16000);
            std::memcpy(host::lin(kDspBuffer), w.data(), w.size() * 2);
            return double(k) * rate / double(kDspSamples);
          }};
}

constexpr uint16_t kGus = 0x240;

void GusRegister(uint8_t reg, uint16_t value, bool wide) {
  host::outp(kGus + 0x103, reg);
  if (wide) host::outpw(kGus + 0x104, value);
  else host::outp(kGus + 0x105, uint8_t(value));
}

// Voice 0 loops a 16-bit sine of whole cycles from the DRAM's start, one
// sample a frame (no interpolation of its own), at full volume, centred;
// the board runs the given number of voices.
constexpr size_t kGusSamples = 2048;
Source GusSource(int voices) {
  const double rate = double(617400 / voices);
  return {"GF1 " + std::to_string(voices) + " voices", rate,
          [voices] {
            ASSERT_TRUE(host::plug_sound_card("gus"));
            GusRegister(0x4C, 3, false);
            GusRegister(0x0E, uint16_t(0xC0 | (voices - 1)), false);
          },
          [rate](double f) {
            const size_t k = Cycles(f, rate, kGusSamples);
            const std::vector<int16_t> w = Sine(kGusSamples, k, 16000);
            host::outp(kGus + 0x103, 0x44);
            host::outp(kGus + 0x105, 0);
            host::outp(kGus + 0x103, 0x43);
            for (size_t i = 0; i < w.size() * 2; ++i) {
              host::outpw(kGus + 0x104, uint16_t(i));
              host::outp(kGus + 0x107, uint8_t(uint16_t(w[i / 2]) >> (i % 2 * 8)));
            }
            host::outp(kGus + 0x102, 0);
            GusRegister(0x01, 1024, true);  // one sample a frame
            GusRegister(0x02, 0, true);
            GusRegister(0x03, 0, true);
            GusRegister(0x04, uint16_t(kGusSamples >> 7), true);
            GusRegister(0x05, uint16_t(kGusSamples << 9), true);
            GusRegister(0x09, 0xFFF0, true);
            GusRegister(0x0C, 7, false);
            GusRegister(0x00, 0x0C, false);  // 16-bit, looped, running
            return double(k) * rate / double(kGusSamples);
          }};
}

void Opl(int reg, uint8_t value) {
  host::outp(0x388, uint8_t(reg));
  host::outp(0x389, value);
}

// Channel 0's carrier alone, a sine at full level held; the multiple,
// block and frequency number nearest to f.
Source OplSource() {
  return {"OPL3", 22050, [] {},
          [](double f) {
            const int multiple = f > 6000 ? 2 : 1;
            int block = 0;
            while (block < 7 && f / multiple * double(1 << (20 - block)) / 49716 > 1023) ++block;
            const int fnum = int(std::lround(f / multiple * double(1 << (20 - block)) / 49716));
            const std::pair<int, uint8_t> regs[] = {{0x20, 0x21}, {0x23, uint8_t(0x20 | multiple)}, {0x40, 0x3F},
                                                    {0x43, 0x00}, {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x0F},
                                                    {0x83, 0x0F}, {0xC0, 0x31}, {0xA0, uint8_t(fnum)},
                                                    {0xB0, uint8_t(0x20 | block << 2 | fnum >> 8)}};
            for (auto [reg, value] : regs) Opl(reg, value);
            return multiple * fnum * 49716.0 / double(1 << (20 - block));
          }};
}

constexpr uint16_t kAweData0 = 0x620, kAweData1 = 0xA20, kAweData3 = 0xE20, kAwePointer = 0xE22;
constexpr uint32_t kAweRam = 0x200000;
constexpr size_t kAweWords = 4410;

void Awe(uint16_t pointer, uint16_t port, uint32_t value, bool dword) {
  host::outpw(kAwePointer, pointer);
  host::outpw(port, uint16_t(value));
  if (dword) host::outpw(uint16_t(port + 2), uint16_t(value >> 16));
}

// Channel 0 loops a sine of whole cycles in the sample RAM, a word a frame
// at 44100 Hz, unattenuated, centred.
Source AweSource() {
  return {"EMU8000", 44100, [] { ASSERT_TRUE(host::plug_sound_card("awe32")); },
          [](double f) {
            const size_t k = Cycles(f, 44100, kAweWords);
            Awe(0x36, kAweData1, kAweRam, true);  // write address
            host::outpw(kAwePointer, 0x3A);
            for (int16_t x : Sine(kAweWords, k, 16000)) host::outpw(kAweData1, uint16_t(x));
            Awe(0xC0, kAweData0, 0x80000000u | kAweRam, true);  // pan, loop start
            Awe(0xE0, kAweData0, kAweRam + kAweWords, true);     // loop end
            Awe(0x00, kAweData3, 0xE000, false);                 // pitch: a word a frame
            Awe(0x20, kAweData3, 0, false);                      // no attenuation
            Awe(0x00, kAweData1, kAweRam, true);                 // current address
            Awe(0xA0, kAweData1, 0, false);                      // key on
            return double(k) * 44100 / double(kAweWords);
          }};
}

// ------------------------------------------------------------ the test

// Tones from 100 Hz to 0.9 of the source's Nyquist frequency, evenly in
// pitch.
std::vector<double> Sweep(double rate) {
  std::vector<double> f;
  const double top = 0.45 * rate;
  constexpr int kTones = 5;
  for (int i = 0; i < kTones; ++i) f.push_back(100 * std::pow(top / 100, double(i) / (kTones - 1)));
  return f;
}

void ExpectClean(const Source& source, int output) {
  host::reset();
  ASSERT_NO_FATAL_FAILURE(source.plug());
  std::memset(host::lin(kDspBuffer), 0, kDspSamples * 2);
  StartDsp(output);
  const size_t n = size_t(2048 * output / 11025);
  double reference = 0;
  for (double wanted : Sweep(source.rate)) {
    const double f = source.play(wanted);
    host::advance_us(40000);
    const size_t from = host::audio_captured().size();
    host::advance_us(uint64_t(1e6 * double(n + 64) / output));
    ASSERT_GE(host::audio_captured().size(), from + n);
    const Heard h = Listen(host::audio_captured(), from, n, f, source.rate, output);
    if (reference == 0) reference = h.tone;  // the first, lowest tone
    SCOPED_TRACE(source.name + " into " + std::to_string(output) + " Hz, tone " + std::to_string(f));
    // A tone the output carries is heard at its own level; one at its very
    // top, or above it, the converter takes away.
    const bool carried = f < 0.9 * output / 2;
    const double level = carried ? h.tone : reference;
    EXPECT_LT(10 * std::log10(h.image / level), -kFloorDb);
    if (carried) {
      EXPECT_GT(10 * std::log10(h.tone / reference), -3);
      EXPECT_NEAR(Cent(h.pitch, f), 0, 1);
    }
  }
}

TEST(CleanMix, EveryToneKeepsItsPitchWithoutImagesAtEveryOutputRate) {
  for (int output : {11025, 22050, 44100}) {
    for (const Source& source : {DspSource(output), GusSource(14), GusSource(24), GusSource(32), OplSource(), AweSource()})
      ExpectClean(source, output);
  }
}

// Amplitude of a tone of whole cycles in the samples [from, from + n).
double Amplitude(const std::vector<int16_t>& s, size_t from, size_t n, double f, double rate) {
  return 2 * std::sqrt(Goertzel(s.begin() + ptrdiff_t(from), s.begin() + ptrdiff_t(from + n), f, rate)) / double(n);
}

// The DSP's tone near full scale, then a note of the OPL3 over it: the two
// together stay below full scale, and the DSP's tone keeps its level
// whether the note sounds or not.
TEST(MixHeadroom, TheStreamAndASynthTogetherNeverReachFullScale) {
  host::reset();
  const size_t cycles = Cycles(441, 22050, kDspSamples);
  const double tone = double(cycles) * 22050 / double(kDspSamples);
  const std::vector<int16_t> loud = Sine(kDspSamples, cycles, 32000);
  std::memcpy(host::lin(kDspBuffer), loud.data(), loud.size() * 2);
  StartDsp(22050);
  host::advance_us(500000);
  const auto& out = host::audio_captured();
  const double alone = Amplitude(out, out.size() - kDspSamples, kDspSamples, tone, 22050);
  OplSource().play(1000);
  host::advance_us(600000);
  const size_t from = out.size() - kDspSamples;
  EXPECT_GT(Amplitude(out, from, kDspSamples, 1000, 22050), 1000);
  EXPECT_NEAR(Amplitude(out, from, kDspSamples, tone, 22050), alone, alone / 100);
  int peak = 0;
  for (size_t i = 0; i < out.size(); ++i) peak = std::max(peak, std::abs(int(out[i])));
  EXPECT_LT(peak, 32767);
}

}  // namespace
