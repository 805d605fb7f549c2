// The AWE32's sample ROM holds its programs' sustain as loops that keep the
// font's partials where they are: an organ's ranks below and between its
// root's harmonics (16' and 5 1/3' at 0.5 and 1.5 times the key) sound in
// the held part (0.2 to 0.4 s) of its note through the chip at their level
// and pitch in the font's note through FluidSynth, within 3 dB and 15
// cents; so do a glockenspiel's and a vibraphone's five strongest partials,
// off their harmonics, within 6 dB and 15 cents. tools/romklang compares
// every partial of every program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/host/pitch.h"
#include "tools/romklang/romklang.h"

namespace awe32_rom_partials_test {

struct Rank {
  const char* font;  // the file's name
  int program, key;
  double ratio;  // to the key's frequency
};
// FluidR3's drawbar organ and TimGM6mb's percussive organ, whose ranks the
// loops of whole periods of the root lost (130.8 Hz of FluidR3's from +4.2
// dB to the root down to -97.8 dB).
const Rank kRanks[] = {{"FluidR3_GM.sf2", 16, 60, 0.5},
                       {"FluidR3_GM.sf2", 16, 60, 1.5},
                       {"TimGM6mb.sf2", 17, 72, 0.5},
                       {"TimGM6mb.sf2", 17, 72, 1.5}};

// The partial within a semitone of hz; null for none.
const romklang::Teilton* Near(const std::vector<romklang::Teilton>& partials, double hz) {
  const romklang::Teilton* near = nullptr;
  for (const romklang::Teilton& t : partials)
    if (std::fabs(std::log2(t.hz / hz)) < 1 / 12.0 && (!near || std::fabs(t.hz - hz) < std::fabs(near->hz - hz)))
      near = &t;
  return near;
}

// In this process, from the ROM the font fills; exits with the number of
// ranks astray.
[[noreturn]] void HearTheRanks(const std::string& font) {
  romklang::Baue(font);
  int faults = 0, heard = 0;
  for (const Rank& r : kRanks) {
    if (!font.ends_with(r.font)) continue;
    std::string why;
    const romklang::Klaenge k = romklang::Spiele(r.program, r.key, why);
    if (!why.empty()) std::exit(100);
    const double hz = r.ratio * 440 * std::exp2((r.key - 69) / 12.0);
    const std::vector<romklang::Teilton> wanted = romklang::Teiltoene(r.key, k.font, 22050);
    const std::vector<romklang::Teilton> held = romklang::Teiltoene(r.key, k.rom, host::output_rate());
    const romklang::Teilton* want = Near(wanted, hz);
    if (!want) {
      ++faults;
      std::fprintf(stderr, "program %d key %d: the font has no rank at %.1f Hz\n", r.program, r.key, hz);
      continue;
    }
    ++heard;
    const romklang::Teilton* got = Near(held, want->hz);
    const double cents = got ? 1200 * std::log2(got->hz / want->hz) : 100;
    if (got && std::fabs(got->db - want->db) <= romklang::kDb && std::fabs(cents) <= romklang::kCents) continue;
    ++faults;
    std::fprintf(stderr, "program %d key %d: %.1f Hz at %.1f dB from the font, %.1f dB %+.1f cents from the ROM\n",
                 r.program, r.key, want->hz, want->db, got ? got->db : -100.0, cents);
  }
  std::fprintf(stderr, "%d ranks heard, %d astray\n", heard, faults);
  // A font of none of the table's ranks tells nothing.
  std::exit(heard ? faults : 100);
}

// In a fresh process for each font, which builds the ROM from it.
TEST(Awe32RomPartialsDeathTest, AnOrgansRanksBelowAndBetweenTheHarmonicsAreHeld) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ForEachGmSoundFont([](const std::string& font) {
    EXPECT_EXIT(HearTheRanks(font), testing::ExitedWithCode(0), "astray");
  });
}

// The glockenspiel and the vibraphone at middle C, whose partials off their
// harmonics (the glockenspiel's 5.31, 7.95 and 12.86 times the key) a loop
// of the root's periods put on its grid, 15 to 25 cents off.
constexpr int kBells[] = {9, 11};

// In this process, from the ROM the font fills; exits with the number of
// partials astray.
[[noreturn]] void HearTheBells(const std::string& font) {
  romklang::Baue(font);
  int faults = 0;
  for (int program : kBells) {
    std::string why;
    const romklang::Klaenge k = romklang::Spiele(program, 60, why);
    if (!why.empty()) std::exit(100);
    std::vector<romklang::Teilton> wanted = romklang::Teiltoene(60, k.font, 22050);
    const std::vector<romklang::Teilton> held = romklang::Teiltoene(60, k.rom, host::output_rate());
    std::sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.db > b.db; });
    if (wanted.empty()) std::exit(100);
    wanted.resize(std::min<size_t>(5, wanted.size()));
    for (const romklang::Teilton& want : wanted) {
      const romklang::Teilton* got = Near(held, want.hz);
      const double cents = got ? 1200 * std::log2(got->hz / want.hz) : 100;
      if (got && std::fabs(got->db - want.db) <= 6 && std::fabs(cents) <= romklang::kCents) continue;
      ++faults;
      std::fprintf(stderr, "program %d: %.1f Hz at %.1f dB from the font, %.1f dB %+.1f cents from the ROM\n", program,
                   want.hz, want.db, got ? got->db : -100.0, cents);
    }
  }
  std::fprintf(stderr, "%d partials astray\n", faults);
  std::exit(faults);
}

TEST(Awe32RomPartialsDeathTest, ABellsFiveStrongestPartialsAreHeldInTune) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ForEachGmSoundFont([](const std::string& font) {
    EXPECT_EXIT(HearTheBells(font), testing::ExitedWithCode(0), "partials astray");
  });
}

}  // namespace awe32_rom_partials_test
