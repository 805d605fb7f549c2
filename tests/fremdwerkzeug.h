// Files that programs of the distribution make for the tests on files
// nobody here wrote (WAVs by sox, MIDI files by abc2midi): which tools are
// missing, a tool run in a test's folder, and what a captured sound
// measures: its pitch in cents against a note, its level, clipped samples
// and the noise beside the tone.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/host/pitch.h"

// Why the tools cannot run here; empty when all are installed.
inline std::string FehlendeWerkzeuge(std::initializer_list<const char*> werkzeuge) {
  std::string fehlt;
  for (const char* w : werkzeuge)
    if (std::system(("command -v " + std::string(w) + " > /dev/null 2>&1").c_str()) != 0)
      fehlt += std::string(fehlt.empty() ? "" : ", ") + w;
  return fehlt.empty() ? "" : "not installed: " + fehlt;
}

// The command run in the folder, its output dropped; true when it succeeded.
inline bool Werkzeug(const std::filesystem::path& ordner, const std::string& befehl) {
  return std::system(("cd '" + ordner.string() + "' && " + befehl + " > /dev/null 2>&1").c_str()) == 0;
}

// What a stretch of one channel of the output (22050 Hz) holds.
struct Klangmass {
  double cent = 0;      // the tone's pitch against the note's
  double pegel = -200;  // RMS in dB against full scale
  double rauschen = 0;  // what is not the tone, in dB against the tone
  size_t geklippt = 0;  // samples at full scale
};

// The sine and cosine of frequency f at each sample (22050 Hz), turned
// on step by step.
struct Zeiger {
  explicit Zeiger(double f) : dc(std::cos(2 * M_PI * f / 22050)), ds(std::sin(2 * M_PI * f / 22050)) {}
  void Weiter() {
    const double c = cos * dc - sin * ds;
    sin = sin * dc + cos * ds;
    cos = c;
  }
  double dc, ds, cos = 1, sin = 0;
};

// The samples under a Hann window as long as they are.
inline std::vector<double> Hann(std::vector<double> x) {
  for (size_t i = 0; i < x.size(); ++i) x[i] *= 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(x.size()));
  return x;
}

// Measures the stretch against the note's frequency: the pitch is the
// strongest frequency within a semitone of the note, to a tenth of a cent;
// the noise what remains beside the best-fitting sine of that frequency.
inline Klangmass Miss(const std::vector<int16_t>& s, double note) {
  Klangmass m;
  if (s.size() < 64) return m;
  std::vector<double> x(s.begin(), s.end());
  double summe = 0;
  for (double v : x) summe += v * v;
  m.pegel = 10 * std::log10(std::max(summe / double(x.size()), 1e-9) / (32768.0 * 32768.0));
  m.geklippt = size_t(std::count_if(s.begin(), s.end(), [](int16_t v) { return v >= 32767 || v <= -32768; }));
  const std::vector<double> gefenstert = Hann(x);
  const auto staerke = [&](double c) {
    return Goertzel(gefenstert.data(), gefenstert.data() + gefenstert.size(), note * std::exp2(c / 1200));
  };
  double best = -1;
  for (double c = -100; c <= 100; c += 2) {
    const double p = staerke(c);
    if (p > best) best = p, m.cent = c;
  }
  for (double schritt : {0.5, 0.1}) {
    const double mitte = m.cent;
    for (double c = mitte - 4 * schritt; c <= mitte + 4 * schritt; c += schritt) {
      const double p = staerke(c);
      if (p > best) best = p, m.cent = c;
    }
  }
  // The sine and cosine of the tone and a constant, fitted by least squares.
  double a[3][4] = {};
  Zeiger z(note * std::exp2(m.cent / 1200));
  for (size_t i = 0; i < x.size(); ++i, z.Weiter()) {
    const double b[3] = {z.sin, z.cos, 1};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) a[r][c] += b[r] * b[c];
      a[r][3] += b[r] * x[i];
    }
  }
  for (int p = 0; p < 3; ++p)
    for (int r = 0; r < 3; ++r) {
      if (r == p || a[p][p] == 0) continue;
      const double q = a[r][p] / a[p][p];
      for (int c = 0; c < 4; ++c) a[r][c] -= q * a[p][c];
    }
  double ton = 0, rest = 0;
  z = Zeiger(note * std::exp2(m.cent / 1200));
  for (size_t i = 0; i < x.size(); ++i, z.Weiter()) {
    const double t = a[0][3] / a[0][0] * z.sin + a[1][3] / a[1][1] * z.cos;
    const double r = x[i] - t - a[2][3] / a[2][2];
    ton += t * t;
    rest += r * r;
  }
  m.rauschen = 10 * std::log10(std::max(rest, 1e-9) / std::max(ton, 1e-9));
  return m;
}
