// The audio part of the demo installation: qxsound.cfg for a Sound Blaster
// 16 (digital sound, and music on its OPL3, or on the EMU8000 of an AWE32
// when one answers), or for the ESS AudioDrive when the machine has that
// in its place (TARQ_CARD=ess), and the scene sounds as WAV
// files synthesized here, in the forms the library converts: 8-bit mono at
// 11025 and 22050 Hz, 16-bit stereo at 44100 Hz, mu-law and A-law at 8000 Hz.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Form {
  int rate, channels, bits, tag;  // tag 1 PCM, 6 A-law, 7 mu-law
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

uint8_t MuLaw(int s) {
  constexpr int kBias = 0x84, kClip = 32635;
  int sign = s < 0 ? 0x80 : 0;
  int m = std::min(sign ? -s : s, kClip) + kBias;
  int exponent = 7;
  for (int mask = 0x4000; !(m & mask) && exponent > 0; mask >>= 1) --exponent;
  int mantissa = (m >> (exponent + 3)) & 0x0F;
  return uint8_t(~(sign | exponent << 4 | mantissa));
}

uint8_t ALaw(int s) {
  int sign = s >= 0 ? 0x80 : 0;
  int m = std::min(s >= 0 ? s : -s - 1, 32767) >> 3;
  int segment = 0;
  while (segment < 7 && m >= (32 << segment)) ++segment;
  int mantissa = segment == 0 ? m >> 1 : (m >> segment) & 0x0F;
  return uint8_t((sign | segment << 4 | mantissa) ^ 0x55);
}

// A RIFF WAVE file of the signal (-1..1 per channel, by time in seconds),
// with a LIST chunk before the data as real files often have.
std::vector<uint8_t> Wav(const Form& f, double seconds, const std::function<double(double, int)>& signal) {
  std::vector<uint8_t> data;
  int frames = int(seconds * f.rate);
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < f.channels; ++c) {
      int s = int(std::lround(std::clamp(signal(double(i) / f.rate, c), -1.0, 1.0) * 32000));
      if (f.tag == 7) data.push_back(MuLaw(s));
      else if (f.tag == 6) data.push_back(ALaw(s));
      else if (f.bits == 8) data.push_back(uint8_t((s >> 8) + 128));
      else Put16(data, uint16_t(s));
    }
  }
  int bytes = f.bits / 8;
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, uint32_t(4 + 24 + 8 + 4 + 8 + data.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, uint16_t(f.tag));
  Put16(out, uint16_t(f.channels));
  Put32(out, uint32_t(f.rate));
  Put32(out, uint32_t(f.rate * f.channels * bytes));
  Put16(out, uint16_t(f.channels * bytes));
  Put16(out, uint16_t(f.bits));
  PutTag(out, "LIST");
  Put32(out, 4);
  PutTag(out, "INFO");
  PutTag(out, "data");
  Put32(out, uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Noise that repeats from one seed, so the installation is the same each time.
struct Noise {
  uint32_t state = 12345;
  double operator()() {
    state = state * 1103515245u + 12345u;
    return double((state >> 16) & 0x7FFF) / 16384.0 - 1.0;
  }
};

double Sine(double hz, double t) { return std::sin(2 * kPi * hz * t); }

// Waves on a shore: noise swelling and falling.
std::vector<uint8_t> Hafen() {
  Noise n;
  double low = 0;
  return Wav({11025, 1, 8, 1}, 3.0, [&](double t, int) {
    low += (n() - low) * 0.08;
    return low * (0.6 + 0.4 * Sine(0.5, t)) * 2.5;
  });
}

// A church bell: decaying partials, the left channel a little ahead.
std::vector<uint8_t> Glocke() {
  return Wav({44100, 2, 16, 1}, 1.5, [](double t, int c) {
    double tt = t + c * 0.002;
    double e = std::exp(-2.5 * tt);
    return e * (0.5 * Sine(440, tt) + 0.3 * Sine(880 * 1.19, tt) + 0.2 * Sine(1320 * 1.3, tt));
  });
}

// Hammer knocks on wood in the shipyard.
std::vector<uint8_t> Werft() {
  return Wav({22050, 1, 8, 1}, 2.0, [](double t, int) {
    double in = std::fmod(t, 0.5);
    return std::exp(-40 * in) * (0.7 * Sine(180, t) + 0.3 * Sine(370, t));
  });
}

// A creaking cabin: a slow gliding tone.
std::vector<uint8_t> Kajuete() {
  return Wav({8000, 1, 8, 7}, 2.0, [](double t, int) {
    double glide = 300 + 80 * Sine(0.7, t);
    return 0.4 * Sine(glide, t) * (0.5 + 0.5 * Sine(1.3, t));
  });
}

// Voices in the tavern: a murmur of detuned tones.
std::vector<uint8_t> Taverne() {
  return Wav({8000, 1, 8, 6}, 2.0, [](double t, int) {
    return 0.25 * (Sine(210 + 15 * Sine(3, t), t) + Sine(260 + 20 * Sine(2.1, t), t) +
                   Sine(330 + 10 * Sine(4.3, t), t));
  });
}

// A picture's own sound, looped while it is shown: a soft knock of wood at
// a pitch of the picture's own, then a pause.
std::vector<uint8_t> Bildklang(const std::string& stamm) {
  uint32_t h = 2166136261u;
  for (unsigned char c : stamm) h = (h ^ c) * 16777619u;
  const double hz = 140 + double(h % 160);
  return Wav({11025, 1, 8, 1}, 2.0, [hz](double t, int) { return 0.25 * std::exp(-12 * t) * Sine(hz, t); });
}

std::string Gross(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<uint8_t> Stille() {
  return Wav({22050, 1, 8, 1}, 0.05, [](double, int) { return 0.0; });
}

// The settings the card's own installation leaves: an ESS, which has no
// 16-bit DMA channel and answers as a Sound Blaster Pro, is driven as the
// ESS (as its setup menu writes it); a Sound Blaster 16 configuration
// would leave it without digital sound.
std::string Klangeinstellungen() {
  const char* karte = host::getenv("TARQ_CARD");
  const std::string geraet = karte && std::string(karte) == "ess" ? "ess" : "blaster";
  return "midi=" + geraet + "\r\nwave=" + geraet + "\r\nblaster=A220 I5 D1 H5 T6\r\n16bit=1\r\nfmspeed=128\r\n";
}

}  // namespace

void ErzeugeKlang(Demo& demo) {
  demo.Schreibe("qxsound.cfg", Klangeinstellungen());
  const std::string dir = std::string(kDemoSound) + "/";
  demo.Schreibe(dir + "HAFEN.WAV", Hafen());
  demo.Schreibe(dir + "ALGIER.WAV", Hafen());
  demo.Schreibe(dir + "PIRATEN.WAV", Werft());
  demo.Schreibe(dir + "GLOCKE.WAV", Glocke());
  demo.Schreibe(dir + "WERFT.WAV", Werft());
  demo.Schreibe(dir + "KAJUETE.WAV", Kajuete());
  demo.Schreibe(dir + "TAVERNE.WAV", Taverne());
  demo.Schreibe(dir + "DUMMY.WAV", Stille());
  // The places' table names these too: the surf at sea, the tavern of
  // Algier, and the shipyard's other hammering.
  demo.Schreibe(dir + "BRANDUNG.WAV", Hafen());
  demo.Schreibe(dir + "TAVALGIR.WAV", Taverne());
  demo.Schreibe(dir + "WERFT.SND", Werft());
}

void ErzeugeBildklaenge(Demo& demo) {
  const std::filesystem::path bilder = std::filesystem::path(demo.wurzel) / kDemoBilder;
  for (const auto& e : std::filesystem::directory_iterator(bilder)) {
    const std::string name = Gross(e.path().filename().string());
    if (e.path().extension() != ".piz" && e.path().extension() != ".PIZ") continue;
    // Every picture has one: with the noises off and the atmosphere on, a
    // place that has a sound of the table asks for its picture's own too.
    const std::string stamm = name.substr(0, name.rfind('.'));
    demo.Schreibe(std::string(kDemoSound) + "/" + stamm + ".WAV", Bildklang(stamm));
  }
}
