// Fine measures of captured sound: the frequency of the strongest partial
// near a guess, to a fraction of a cent, and the power at any frequency,
// both over a Hann window at any sample rate (22050 Hz unless said, as
// tests/hoeren reads the host's output); cents and decibels between two of
// them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/host/pitch.h"

// The samples [from, to) under a Hann window.
inline std::vector<double> Gefenstert(const std::vector<int16_t>& s, size_t from, size_t to) {
  std::vector<double> w(to - from);
  double n = double(w.size() - 1);
  for (size_t i = 0; i < w.size(); ++i) w[i] = s[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / n));
  return w;
}

// The samples under a four-term Blackman-Harris window, whose side lobes
// (92 dB down) hide a tone from its neighbours.
inline std::vector<double> BlackmanHarris(std::vector<double> x) {
  const double n = double(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = 2 * M_PI * double(i) / n;
    x[i] *= 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
  }
  return x;
}

// Power of windowed samples at frequency f.
inline double Leistung(const std::vector<double>& w, double f, double rate = 22050) {
  return Goertzel(w.data(), w.data() + w.size(), f, rate);
}

// The frequency of the strongest partial within 3 % of guess: a scan in
// quarter bins, then a golden-section search around the best of them.
inline double Tonhoehe(const std::vector<double>& w, double guess, double rate = 22050) {
  double step = rate / double(w.size()) / 4, best = guess, bestPower = -1;
  for (double f = guess * 0.97; f <= guess * 1.03; f += step) {
    double p = Leistung(w, f, rate);
    if (p > bestPower) bestPower = p, best = f;
  }
  const double g = (std::sqrt(5.0) - 1) / 2;
  double lo = best - step, hi = best + step;
  for (int i = 0; i < 40; ++i) {
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (Leistung(w, a, rate) > Leistung(w, b, rate)) hi = b;
    else lo = a;
  }
  return (lo + hi) / 2;
}

inline double Cent(double f, double bezug) { return 1200 * std::log2(f / bezug); }

// Power at f against the power at bezug, in dB.
inline double Dezibel(const std::vector<double>& w, double f, double bezug, double rate = 22050) {
  return 10 * std::log10(Leistung(w, f, rate) / Leistung(w, bezug, rate));
}
