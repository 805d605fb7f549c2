// Pitch checks on captured audio (at 22050 Hz unless said): a note's own
// frequency stands out against the semitones either side, one side of the
// stereo samples, and whether a General MIDI SoundFont and synthesiser can
// be heard on this machine at all.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/host.h"

// Power of the samples [from, to) at frequency f (Goertzel).
template <class It>
double Goertzel(It from, It to, double f, double rate = 22050) {
  double w = 2 * std::cos(2 * M_PI * f / rate), a = 0, b = 0;
  for (; from != to; ++from) {
    double c = *from + w * a - b;
    b = a;
    a = c;
  }
  return a * a + b * b - w * a * b;
}

// Power of the samples at frequency f, at the rate.
inline double PowerAt(const std::vector<int16_t>& s, size_t from, size_t to, double f, double rate = 22050) {
  return Goertzel(s.data() + from, s.data() + to, f, rate);
}

// The note's own pitch stands out against the semitones either side.
inline void ExpectPitch(const std::vector<int16_t>& s, size_t from, size_t to, double f, double rate = 22050) {
  double at = PowerAt(s, from, to, f, rate), semitone = std::pow(2.0, 1.0 / 12);
  EXPECT_GT(at, 10 * PowerAt(s, from, to, f * semitone, rate)) << f;
  EXPECT_GT(at, 10 * PowerAt(s, from, to, f / semitone, rate)) << f;
}

// One side (0 left, 1 right) of interleaved stereo samples [from, to).
inline std::vector<int16_t> Side(const std::vector<int16_t>& s, size_t from, size_t to, int side) {
  std::vector<int16_t> one;
  for (size_t i = from & ~size_t(1); i + 1 < to; i += 2) one.push_back(s[i + size_t(side)]);
  return one;
}

// MIDI bytes to the MPU-401's data port (in UART mode).
inline void Midi(std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) host::outp(0x330, b);
}

// The General MIDI SoundFonts of the distribution's packages.
inline constexpr const char* kGmSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                                "/usr/share/sounds/sf2/FluidR3_GM.sf2"};

// Runs play for each General MIDI SoundFont installed here, traced by its
// path; how many there are.
inline int ForEachGmSoundFont(const std::function<void(const std::string&)>& play) {
  int fonts = 0;
  for (const char* font : kGmSoundFonts) {
    if (!std::filesystem::exists(font)) continue;
    ++fonts;
    SCOPED_TRACE(font);
    play(font);
  }
  return fonts;
}

// Why no General MIDI SoundFont is installed here; empty when one is.
inline std::string NoSoundFont() {
  for (const char* font : kGmSoundFonts)
    if (std::filesystem::exists(font)) return "";
  return "no General MIDI SoundFont installed";
}

// Why the MPU-401's synthesiser cannot be heard here; empty when it can.
inline std::string NoGmSynth() {
#ifdef TARQ_HAVE_FLUIDSYNTH
  return NoSoundFont();
#else
  return "built without FluidSynth";
#endif
}
