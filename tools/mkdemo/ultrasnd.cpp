// The Gravis UltraSound's part of the demo installation: its software
// directory ULTRASND with the instrument patches (GF1PATCH110 files made
// from the demo's own instruments: the FM bank's families, the sampled
// cymbal and tubular bells, the drums) and the patch-name file
// ULTRAMID.INI in its MIDI folder, and qxsound.gus, the sound
// configuration that plays music and effects on the board (copied over
// qxsound.cfg to use it).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdemo/mkdemo.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;
constexpr int kPeriod = 100;               // samples of one cycle of a melodic wave
constexpr uint32_t kRoot = 441000;         // millihertz: kRate / kPeriod
constexpr uint32_t kMiddleC = 261626;      // note 60, the drums' own pitch
constexpr double kGf1Rate = 25725;         // the board's output rate with the driver's 24 voices
constexpr uint8_t kWave16 = 1, kLooping = 4, kSustain = 32, kEnvelope = 64;

void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// The GF1 ramp-rate byte that moves the 12-bit volume by units in ms
// milliseconds: an increment of 1..63 every 1, 8, 64 or 512 output frames,
// the finest that reaches the speed.
uint8_t Rate(int units, double ms) {
  double perSecond = units * 1000.0 / ms;
  for (int scale = 0; scale < 4; ++scale) {
    double increment = perSecond / (kGf1Rate / std::pow(8.0, scale));
    if (increment >= 1 || scale == 3) return uint8_t(scale << 6 | int(std::clamp(std::lround(increment), 1L, 63L)));
  }
  return 1;
}

// Six envelope stages: attack, decay, the sustain level, then the release
// to silence in three steps.
struct Huellkurve {
  uint8_t rates[6], offsets[6];
};

Huellkurve Kurve(int spitze, double angriff, int halten, double abfall, double ausklang) {
  const int stufen[6] = {spitze, halten + 4, halten, halten / 2, halten / 4, 5};
  const double zeiten[6] = {angriff, abfall, 20, ausklang / 3, ausklang / 3, ausklang / 3};
  Huellkurve k{};
  int vorher = 5;
  for (int i = 0; i < 6; ++i) {
    k.offsets[i] = uint8_t(stufen[i]);
    k.rates[i] = Rate(std::max(16, 16 * std::abs(stufen[i] - vorher)), zeiten[i]);
    vorher = stufen[i];
  }
  return k;
}

struct Welle {
  Bytes daten;  // 16-bit signed samples
  uint32_t loopStart = 0, loopEnd = 0, root = kRoot;
  uint8_t modes = kWave16;
  uint16_t scaleFactor = 1024;
  Huellkurve kurve{};
};

// cycles whole cycles of a periodic signal (phase 0..1 -> -1..1), the last
// ones looped, as patch files store a loop: its end is the sample after it,
// which repeats the loop's first for the GF1's interpolation and is not
// played itself.
Welle Periodisch(int cycles, const std::function<double(double)>& form, const Huellkurve& kurve) {
  Welle w;
  for (int i = 0; i <= cycles * kPeriod; ++i) {
    int s = int(std::lround(form(double(i % kPeriod) / kPeriod) * 30000));
    w.daten.push_back(uint8_t(s));
    w.daten.push_back(uint8_t(s >> 8));
  }
  w.loopStart = uint32_t((cycles / 2) * kPeriod * 2);
  w.loopEnd = uint32_t(cycles * kPeriod * 2);
  w.modes = kWave16 | kLooping | kSustain | kEnvelope;
  w.kurve = kurve;
  return w;
}

// A sound that plays once at its recorded pitch whatever the note.
Welle Einmal(double seconds, const std::function<double(double)>& signal) {
  Welle w;
  int frames = int(seconds * kRate);
  for (int i = 0; i < frames; ++i) {
    int s = int(std::lround(std::clamp(signal(double(i) / kRate), -1.0, 1.0) * 30000));
    w.daten.push_back(uint8_t(s));
    w.daten.push_back(uint8_t(s >> 8));
  }
  w.root = kMiddleC;
  w.scaleFactor = 0;
  w.kurve = Kurve(250, 2, 250, 2, 60);
  return w;
}

double Harmonics(double phase, std::initializer_list<double> amplitudes) {
  double sum = 0;
  int n = 1;
  for (double a : amplitudes) sum += a * std::sin(2 * kPi * n++ * phase);
  return sum;
}

// Noise that repeats from one seed.
std::function<double(double)> Rauschen(double decay, double level) {
  auto state = std::make_shared<uint32_t>(777);
  return [=](double t) {
    *state = *state * 1103515245u + 12345u;
    return (double((*state >> 16) & 0x7FFF) / 16384.0 - 1.0) * std::exp(-decay * t) * level;
  };
}

// A GF1PATCH110 file of one layer with one wave.
Bytes Patch(const Welle& w) {
  Bytes f(192, 0);
  std::memcpy(f.data(), "GF1PATCH110\0ID#000002", 22);
  const char text[] = "Tarq demo instrument";
  std::memcpy(f.data() + 22, text, sizeof text - 1);
  f[82] = 1;  // instruments
  f[83] = 14;  // voices
  f[84] = 0;
  Put16(f, 85, 1);  // waves
  Put16(f, 87, 127);
  Put32(f, 89, uint32_t(w.daten.size()));
  Put16(f, 129, 0);
  Put32(f, 147, uint32_t(w.daten.size()));
  f[151] = 1;  // layers
  Bytes layer(47, 0);
  Put32(layer, 2, uint32_t(w.daten.size()));
  layer[6] = 1;
  f.insert(f.end(), layer.begin(), layer.end());
  Bytes h(96, 0);
  std::memcpy(h.data(), "demo", 4);
  Put32(h, 8, uint32_t(w.daten.size()));
  Put32(h, 12, w.loopStart);
  Put32(h, 16, w.loopEnd);
  Put16(h, 20, kRate);
  Put32(h, 22, 8176);      // note 0
  Put32(h, 26, 12543854);  // note 127
  Put32(h, 30, w.root);
  Put16(h, 34, 1);
  h[36] = 7;  // centre
  std::memcpy(h.data() + 37, w.kurve.rates, 6);
  std::memcpy(h.data() + 43, w.kurve.offsets, 6);
  h[55] = w.modes;
  Put16(h, 56, 60);
  Put16(h, 58, w.scaleFactor);
  f.insert(f.end(), h.begin(), h.end());
  f.insert(f.end(), w.daten.begin(), w.daten.end());
  return f;
}

struct Instrument {
  const char* name;
  Welle welle;
};

std::vector<Instrument> Instrumente() {
  // The organ swells in and sinks to its sustain level, so that its
  // envelope is heard over a held note.
  const Huellkurve orgel = Kurve(250, 150, 226, 500, 150);
  return {
      {"klavier", Periodisch(40, [](double p) { return Harmonics(p, {0.7, 0.2, 0.08}); }, Kurve(250, 5, 200, 300, 80))},
      {"orgel", Periodisch(20, [](double p) { return Harmonics(p, {0.6, 0.3}); }, orgel)},
      {"streich", Periodisch(20, [](double p) { return Harmonics(p, {0.5, 0.25, 0.15, 0.08}); }, Kurve(240, 80, 230, 200, 200))},
      {"bass", Periodisch(20, [](double p) { return Harmonics(p, {0.8, 0.15}); }, Kurve(250, 5, 220, 200, 60))},
      {"roehre", Periodisch(20, [](double p) { return Harmonics(p, {0.6, 0.2}); }, Kurve(250, 3, 180, 900, 300))},
      {"trommel", Einmal(0.25, [](double t) { return std::exp(-18 * t) * std::sin(2 * kPi * 60 * t); })},
      {"snare", Einmal(0.2, Rauschen(20, 0.6))},
      {"becken", Einmal(0.33, Rauschen(12, 0.5))},
  };
}

// The patch of a program, by the FM bank's families; program 14 the bells.
const char* ProgramPatch(int program) {
  if (program == 14) return "roehre";
  int family = program / 8;
  if (family == 2) return "orgel";
  if (family == 4) return "bass";
  if (family >= 5 && family <= 7) return "streich";
  return "klavier";
}

const char* DrumPatch(int note) {
  if (note == 42 || note == 46 || note == 49) return "becken";
  return note <= 36 ? "trommel" : "snare";
}

// The first number from `von` up to n whose patch is n's (a bounded search
// without strcmp: the sanitizer build found no equal name and looped on).
int Erster(const char* (*patch)(int), int von, int n) {
  for (int k = von; k < n; ++k) {
    if (std::string_view(patch(k)) == patch(n)) return k;
  }
  return n;
}

// Each line: the entry, its substitute for 256, 512, 768 KB and 1 MB of
// board memory, the patch. The first program of a patch stands for the
// others, so that loading all at start loads each file once.
std::string UltramidIni() {
  std::string ini = "# Tarq demo: General MIDI programs and drum notes to patches\r\n";
  auto line = [&](int entry, int first, const char* patch) {
    ini += std::to_string(entry);
    for (int k = 0; k < 4; ++k) ini += ", " + std::to_string(first);
    ini += ", " + std::string(patch) + "\r\n";
  };
  for (int p = 0; p < 128; ++p) line(p, Erster(ProgramPatch, 0, p), ProgramPatch(p));
  for (int note = 35; note <= 59; ++note) line(128 + note, 128 + Erster(DrumPatch, 35, note), DrumPatch(note));
  return ini;
}

}  // namespace

void ErzeugeUltrasound(Demo& demo) {
  for (const Instrument& i : Instrumente()) demo.Schreibe(std::string("ULTRASND/MIDI/") + i.name + ".pat", Patch(i.welle));
  demo.Schreibe("ULTRASND/MIDI/ULTRAMID.INI", UltramidIni());
  demo.Schreibe("qxsound.gus",
                "midi=gravis\r\nwave=gravis\r\nultrasnd=240,3,3,11,7\r\nultradir=C:\\ULTRASND\r\n"
                "ultramid=-c-l-m110\r\n16bit=1\r\n");
}
