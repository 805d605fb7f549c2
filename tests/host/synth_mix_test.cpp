// Every source reaches the output (48000 Hz, or a device's 44100 Hz) from
// its own rate without image or alias tones: pure tones from 100 Hz to 0.9
// of each source's Nyquist frequency through the DSP at 8000, 11025, 22050
// and 44100 Hz, the GF1 at 14, 24 and 32 voices, the OPL3 and the EMU8000,
// and bright FM notes up to key 110, whose harmonics fold at the chip's own
// 49716 Hz as on the card. A tone the output can carry keeps its pitch
// within a cent and stands 60 dB above every image and alias the mix could
// make of it; one it cannot carry leaves nothing within 60 dB.
// Each source alone passes at its own level; where sources meet above full
// scale, the limiter holds the sum below it without a click and gives the
// level back after.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr double kOplRate = 49716;

// ------------------------------------------------------------ analysis

// The left side of the output's stereo frames [from, from + n) under a
// Blackman-Harris window.
std::vector<double> Windowed(const std::vector<int16_t>& s, size_t from, size_t n) {
  std::vector<double> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = s[2 * (from + i)];
  return BlackmanHarris(w);
}

// x folded into the band of a signal sampled at rate.
double Folded(double x, double rate) {
  x = std::fmod(std::fabs(x), rate);
  return x > rate / 2 ? rate - x : x;
}

// Where the partials of a source at rate can bring images and aliases into
// an output at output: m * rate +- p, folded into the output's band; those
// on a partial itself or at DC left out.
std::vector<double> Images(const std::vector<double>& partials, double rate, double output, double bin) {
  const auto on_partial = [&](double x) {
    return std::any_of(partials.begin(), partials.end(), [&](double p) { return std::fabs(x - p) <= 8 * bin; });
  };
  std::vector<double> at;
  for (double p : partials) {
    for (int m = 0; m <= 3; ++m) {
      for (double x : {m * rate - p, m * rate + p}) {
        x = Folded(x, output);
        if (x > 8 * bin && !on_partial(x)) at.push_back(x);
      }
    }
  }
  return at;
}

// The power at f of windowed samples at rate, against their length: windows
// of other lengths compare.
double Power(const std::vector<double>& w, double f, double rate) {
  return Leistung(w, f, rate) / (double(w.size()) * double(w.size()));
}

struct Heard {
  double tone = 0;   // power at the tone, when the output can carry it
  double image = 0;  // the strongest of its images and aliases
  double where = 0;  // and where it lies
  double pitch = 0;
};

// ------------------------------------------------------------ sources

// A tone near a wanted frequency made by one source; the exact frequency it
// sounds at, and the partials it holds beside it (the tone alone, unless
// said).
struct Source {
  std::string name;
  double rate;  // its own frames a second
  std::function<void()> plug;
  std::function<double(double)> play;
  std::function<std::vector<double>(double)> partials = [](double f) { return std::vector<double>{f}; };
  // Besides its partials it holds lines of its own (an emulated chip's
  // rounding), which are measured where its frames pass as they are.
  bool own_lines = false;
};

// Where the mix could put what is not the source's: for pure tones, the
// images and aliases of the tone; for a source with lines of its own, every
// place in the output's band away from the partials that lie in it.
std::vector<double> Suspects(const Source& source, double f, double rate, double bin) {
  const std::vector<double> partials = source.partials(f);
  if (!source.own_lines) return Images(partials, source.rate, rate, bin);
  std::vector<double> at;
  for (double x = 8 * bin; x < rate / 2; x += 2 * bin) {
    if (std::none_of(partials.begin(), partials.end(),
                     [&](double p) { return p < rate / 2 && std::fabs(x - p) <= 8 * bin; }))
      at.push_back(x);
  }
  return at;
}

// The chip's own rounding puts lines this far below its note (at most).
constexpr double kOwnLines = 3.2e-5;  // 45 dB

// What the output at rate holds of a tone f from the source, in windowed
// samples; its pitch only when it lies below the output's Nyquist
// frequency. Given the source's own frames, a line counts only where it
// stands above what they hold there and they hold only their rounding.
Heard Listen(const std::vector<double>& w, double f, const Source& source, double rate,
             const std::vector<double>* own) {
  Heard h;
  if (f < rate / 2) {
    h.tone = Power(w, f, rate);
    h.pitch = Tonhoehe(w, f, rate);
  }
  for (double x : Suspects(source, f, rate, rate / double(w.size()))) {
    const double p = Power(w, x, rate);
    if (p <= h.image) continue;
    if (own) {
      const double theirs = Power(*own, x, source.rate);
      if (p < 1.26 * theirs && theirs < kOwnLines * h.tone) continue;  // within a decibel of their rounding
    }
    h.image = p, h.where = x;
  }
  return h;
}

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

// The DSP's ring filled with a whole number of cycles; the frequency.
double DspTone(double f, int rate, double amplitude) {
  const size_t k = Cycles(f, rate, kDspSamples);
  const std::vector<int16_t> w = Sine(kDspSamples, k, amplitude);
  std::memcpy(host::lin(kDspBuffer), w.data(), w.size() * 2);
  return double(k) * rate / double(kDspSamples);
}

// The DSP at its rate, playing its ring.
Source DspSource(int rate) {
  return {"DSP at " + std::to_string(rate) + " Hz", double(rate),
          [rate] {
            std::memset(host::lin(kDspBuffer), 0, kDspSamples * 2);
            StartDsp(rate);
          },
          [rate](double f) { return DspTone(f, rate, 16000); }};
}

constexpr uint16_t kGus = 0x240;

void GusRegister(uint8_t reg, uint16_t value, bool wide) {
  host::outp(kGus + 0x103, reg);
  if (wide) host::outpw(kGus + 0x104, value);
  else host::outp(kGus + 0x105, uint8_t(value));
}

// The GF1 reset and running the voices.
void PlugGus(int voices) {
  ASSERT_TRUE(host::plug_sound_card("gus"));
  GusRegister(0x4C, 3, false);
  GusRegister(0x0E, uint16_t(0xC0 | (voices - 1)), false);
}

// Voice 0 loops a 16-bit sine of whole cycles from the DRAM's start, one
// sample a frame (no interpolation of its own), at full volume and the
// pan; the frequency.
constexpr size_t kGusSamples = 2048;
double GusTone(double f, double rate, double amplitude, int pan) {
  const size_t k = Cycles(f, rate, kGusSamples);
  const std::vector<int16_t> w = Sine(kGusSamples, k, amplitude);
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
  GusRegister(0x0C, uint8_t(pan), false);
  GusRegister(0x00, 0x0C, false);  // 16-bit, looped, running
  return double(k) * rate / double(kGusSamples);
}

Source GusSource(int voices) {
  const double rate = double(617400 / voices);
  return {"GF1 at " + std::to_string(voices) + " voices", rate, [voices] { PlugGus(voices); },
          [rate](double f) { return GusTone(f, rate, 16000, 7); }};
}

void Opl(int reg, uint8_t value) {
  host::outp(0x388, uint8_t(reg));
  host::outp(0x389, value);
}

// A note of channel 0 near f held: the multiple, block and frequency number
// nearest to it, after the operators' other registers; the frequency.
double OplNote(double f, int multiple, std::initializer_list<std::pair<int, uint8_t>> voice) {
  int block = 0;
  while (block < 7 && f / multiple * double(1 << (20 - block)) / kOplRate > 1023) ++block;
  const int fnum = int(std::lround(f / multiple * double(1 << (20 - block)) / kOplRate));
  for (auto [reg, value] : voice) Opl(reg, value);
  Opl(0xA0, uint8_t(fnum));
  Opl(0xB0, uint8_t(0x20 | block << 2 | fnum >> 8));
  return multiple * fnum * kOplRate / double(1 << (20 - block));
}

// Channel 0's carrier alone, a sine at full level.
Source OplSource() {
  return {"OPL3", kOplRate, [] {},
          [](double f) {
            const int multiple = int(std::ceil(f / 6000));  // the top block reaches 6208 Hz
            return OplNote(f, multiple,
                           {{0x20, 0x21}, {0x23, uint8_t(0x20 | multiple)}, {0x40, 0x3F}, {0x43, 0x00}, {0x60, 0xF0},
                            {0x63, 0xF0}, {0x80, 0x0F}, {0x83, 0x0F}, {0xC0, 0x31}});
          }};
}

// A bright FM note, keyed afresh: the modulator drives the carrier into
// every harmonic, which the chip folds at its own rate.
Source OplBrightSource() {
  Source s{"OPL3 bright", kOplRate, [] {},
           [](double f) {
             Opl(0xB0, 0);
             return OplNote(f, 1,
                            {{0x20, 0x21}, {0x23, 0x21}, {0x40, 0x18}, {0x43, 0x00}, {0x60, 0xF0}, {0x63, 0xF0},
                             {0x80, 0x0F}, {0x83, 0x0F}, {0xC0, 0x30}});
           }};
  s.partials = [](double f) {
    std::vector<double> p;
    for (int k = 1; k * f < 4 * kOplRate; ++k) p.push_back(Folded(k * f, kOplRate));
    return p;
  };
  s.own_lines = true;
  return s;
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
// at 44100 Hz, unattenuated, at the pan (255 left, 0 right); the frequency.
double AweTone(double f, double amplitude, uint8_t pan) {
  const size_t k = Cycles(f, 44100, kAweWords);
  Awe(0x36, kAweData1, kAweRam, true);  // write address
  host::outpw(kAwePointer, 0x3A);
  for (int16_t x : Sine(kAweWords, k, amplitude)) host::outpw(kAweData1, uint16_t(x));
  Awe(0xC0, kAweData0, uint32_t(pan) << 24 | kAweRam, true);  // pan, loop start
  Awe(0xE0, kAweData0, kAweRam + kAweWords, true);            // loop end
  Awe(0x00, kAweData3, 0xE000, false);                        // pitch: a word a frame
  Awe(0x20, kAweData3, 0, false);                             // no attenuation
  Awe(0x80, kAweData1, 0x7F7F8000, true);                     // no delay or hold, the quickest attack
  Awe(0x00, kAweData1, kAweRam, true);                        // current address
  Awe(0xA0, kAweData1, 0x7F7F, false);                        // key on, full sustain
  return double(k) * 44100 / double(kAweWords);
}

Source AweSource() {
  return {"EMU8000", 44100, [] { ASSERT_TRUE(host::plug_sound_card("awe32")); },
          [](double f) { return AweTone(f, 16000, 0x80); }};
}

// ------------------------------------------------------------ the mix

// Tones from 100 Hz to 0.9 of the source's Nyquist frequency, evenly in
// pitch; into an output of a narrower band, also the highest it carries.
std::vector<double> Sweep(double rate, double output) {
  std::vector<double> f;
  const double top = 0.45 * rate;
  constexpr int kTones = 5;
  for (int i = 0; i < kTones; ++i) f.push_back(100 * std::pow(top / 100, double(i) / (kTones - 1)));
  if (output < rate) f.insert(f.end() - 1, 0.445 * output);
  return f;
}

// Bright notes from key 48 to key 110 (4699 Hz), among them 107 (3951 Hz).
std::vector<double> Keys() {
  std::vector<double> f;
  for (int key : {48, 72, 96, 107, 110}) f.push_back(440 * std::pow(2.0, (key - 69) / 12.0));
  return f;
}

struct Played {
  double f;
  std::vector<double> w;  // the output's left side while it sounded, windowed
};

// Each tone of the source in turn into an output at the rate.
std::vector<Played> Play(const Source& source, const std::vector<double>& tones, int output) {
  host::reset();
  host::set_output_rate(output);
  source.plug();
  std::vector<Played> played;
  const size_t n = size_t(2048 * output / 11025);
  for (double wanted : tones) {
    const double f = source.play(wanted);
    host::advance_us(40000);
    const size_t from = host::audio_captured().size() / 2;
    host::advance_us(uint64_t(1e6 * double(n + 64) / output));
    if (host::audio_captured().size() / 2 < from + n) {
      ADD_FAILURE() << source.name << ": the output fell short";
      return {};
    }
    played.push_back({f, Windowed(host::audio_captured(), from, n)});
  }
  return played;
}

void ExpectClean(const Source& source, const std::vector<double>& tones, int output) {
  const std::vector<Played> heard = Play(source, tones, output);
  const std::vector<Played> own = source.own_lines ? Play(source, tones, int(source.rate)) : std::vector<Played>{};
  ASSERT_EQ(heard.size(), tones.size());
  ASSERT_EQ(own.size(), source.own_lines ? tones.size() : 0);
  double reference = 0;
  for (size_t i = 0; i < heard.size(); ++i) {
    const double f = heard[i].f;
    const Heard h = Listen(heard[i].w, f, source, output, own.empty() ? nullptr : &own[i].w);
    if (reference == 0) reference = h.tone;  // the first, lowest tone
    SCOPED_TRACE(source.name + " into " + std::to_string(output) + " Hz, tone " + std::to_string(f) +
                 ", strongest image at " + std::to_string(h.where));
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
  for (int output : {48000, 44100}) {
    for (const Source& source : {DspSource(8000), DspSource(11025), DspSource(22050), DspSource(44100), GusSource(14),
                                 GusSource(24), GusSource(32), OplSource(), AweSource()})
      ExpectClean(source, Sweep(source.rate, output), output);
    ExpectClean(OplBrightSource(), Keys(), output);
  }
}

// Amplitude of a tone of whole cycles in one side of the output's stereo
// frames [from, from + n).
double Amplitude(const std::vector<int16_t>& s, size_t from, size_t n, double f, int side = 0) {
  std::vector<double> one(n);
  for (size_t i = 0; i < n; ++i) one[i] = s[2 * (from + i) + size_t(side)];
  return 2 * std::sqrt(Goertzel(one.data(), one.data() + one.size(), f, host::output_rate())) / double(n);
}

// The amplitude of f over the last tenth of a second of the output.
double LastAmplitude(double f, int side = 0) {
  const auto& out = host::audio_captured();
  const size_t n = size_t(host::output_rate() / 10);
  return Amplitude(out, out.size() / 2 - n, n, f, side);
}

double Db(double a, double b) { return 20 * std::log10(a / b); }

// A source alone at full scale, its tone's amplitude in each side.
struct Alone {
  std::string name;
  std::function<double()> play;  // the tone's frequency
  double left, right;
};

// Each source alone, as loud as it goes, passes at its own level: the DSP
// and the GF1 and EMU8000 panned hard to one side, with a full-scale sine;
// the OPL3's loudest sine at the output's rate against its level where its
// frames pass as they are.
TEST(MixLevel, EachSourceAlonePassesAtItsOwnLevel) {
  const double gus = 32767 * (256 + 0xFF) * double(1 << 15) / double(1 << 24);  // volume FFFh
  const std::vector<Alone> cases = {
      {"DSP at 22050 Hz", [] { StartDsp(22050); return DspTone(441, 22050, 32767); }, 32767, 32767},
      {"DSP at 8000 Hz", [] { StartDsp(8000); return DspTone(441, 8000, 32767); }, 32767, 32767},
      {"GF1", [] { PlugGus(14); return GusTone(441, 44100, 32767, 0); }, gus, 0},
      {"EMU8000", [] { host::plug_sound_card("awe32"); return AweTone(441, 32767, 0); }, 0, 32767},
  };
  for (const Alone& c : cases) {
    SCOPED_TRACE(c.name);
    host::reset();
    const double f = c.play();
    host::advance_us(500000);
    for (int side : {0, 1}) {
      const double expected = side == 0 ? c.left : c.right, heard = LastAmplitude(f, side);
      if (expected > 0) {
        EXPECT_NEAR(Db(heard, expected), 0, 0.1) << side;
      } else {
        EXPECT_LT(heard, 1) << side;
      }
    }
  }
  const auto opl = [](int output) {
    host::reset();
    host::set_output_rate(output);
    const double f = OplSource().play(441);
    host::advance_us(500000);
    return LastAmplitude(f);
  };
  const double own = opl(int(kOplRate));
  EXPECT_GT(own, 4000);
  EXPECT_NEAR(Db(opl(48000), own), 0, 0.1) << "OPL3";
}

// The DSP's full-scale tone alone for half a second, its amplitude there
// in alone, then the GF1 plugged beside it; the tone's frequency.
double DspAloneThenGus(double& alone) {
  host::reset();
  const double low = DspTone(441, 22050, 32767);
  StartDsp(22050);
  host::advance_us(500000);
  alone = LastAmplitude(low);
  PlugGus(14);
  return low;
}

// The DSP's full-scale tone, then the GF1's over it: together they would
// pass full scale twice over; the limiter holds them below it, with no
// sample-to-sample step larger than the two tones' own, and still near it.
// Once the GF1 stops, the DSP's tone comes back to its full level.
TEST(MixLimiter, HoldsASumBelowFullScaleWithoutAClickAndGivesTheLevelBack) {
  double alone = 0;
  const double low = DspAloneThenGus(alone);
  const double high = GusTone(2000, 44100, 32767, 0);
  const size_t from = host::audio_captured().size();
  host::advance_us(1000000);
  const auto& out = host::audio_captured();
  int peak = 0, step = 0;
  for (size_t i = from; i < out.size(); i += 2) {
    peak = std::max(peak, std::abs(int(out[i])));
    step = std::max(step, std::abs(out[i] - out[i - 2]));
  }
  EXPECT_LT(peak, 32767);
  EXPECT_GT(peak, 32767 * 0.94);  // within half a decibel
  const double own = 2 * M_PI * (32767 * low + 32767 * high) / host::output_rate();
  EXPECT_LT(step, own);
  EXPECT_GT(LastAmplitude(high), 10000);
  GusRegister(0x00, 0x03, false);  // the GF1's voice stops
  const size_t after = out.size();
  host::advance_us(3000000);
  for (size_t i = after + 2; i < out.size(); i += 2) step = std::max(step, std::abs(out[i] - out[i - 2]));
  EXPECT_LT(step, own);
  EXPECT_NEAR(Db(LastAmplitude(low), alone), 0, 0.1);
  EXPECT_NEAR(Db(alone, 32767), 0, 0.1);
}

// The amplitude of f in one side of the output's frames [from, from + n)
// for each step of n frames to its end.
std::vector<double> Envelope(double f, size_t from, size_t n) {
  const auto& out = host::audio_captured();
  std::vector<double> a;
  for (size_t at = from; at + n <= out.size() / 2; at += n) a.push_back(Amplitude(out, at, n, f));
  return a;
}

// The DSP's full-scale tone under three salvos of the GF1's, each as loud
// and half a second long, a second apart: the limiter meets each within its
// look-ahead, holds the DSP's tone steady while a salvo lasts (no gain that
// follows the sum's waves, heard as pumping), and gives the level back
// gently, never lowering it again on the way, to its full level, with no
// sample of the output at full scale.
TEST(MixLimiter, MeetsEachSalvoWithASteadyGainAndReleasesItGently) {
  double alone = 0;
  const double low = DspAloneThenGus(alone);
  EXPECT_NEAR(Db(alone, 32767), 0, 0.1);
  const size_t step = size_t(host::output_rate() / 20);  // 50 ms
  for (int salvo = 0; salvo < 3; ++salvo) {
    SCOPED_TRACE("salvo " + std::to_string(salvo));
    const size_t start = host::audio_captured().size() / 2;
    GusTone(2000, 44100, 32767, 0);
    host::advance_us(500000);
    const std::vector<double> held = Envelope(low, start + step, step);
    ASSERT_GE(held.size(), 8u);
    const auto [quiet, loud] = std::minmax_element(held.begin(), held.end());
    EXPECT_LT(Db(*loud, *quiet), 0.2) << "the gain pumps";
    EXPECT_LT(Db(*loud, alone), -3) << "the salvo was not met";
    GusRegister(0x00, 0x03, false);  // the salvo ends
    const size_t end = host::audio_captured().size() / 2;
    host::advance_us(1500000);
    const std::vector<double> back = Envelope(low, end, step);
    ASSERT_GE(back.size(), 29u);
    EXPECT_LT(Db(back[1], *loud), 3) << "the level jumped back";
    for (size_t i = 1; i < back.size(); ++i) EXPECT_GT(Db(back[i], back[i - 1]), -0.05) << i;
    EXPECT_NEAR(Db(back.back(), alone), 0, 0.1);
  }
  const auto& out = host::audio_captured();
  EXPECT_LT(*std::max_element(out.begin(), out.end()), 32767);
  EXPECT_GT(*std::min_element(out.begin(), out.end()), -32767);
}

}  // namespace
