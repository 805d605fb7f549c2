// The AWE32's sample ROM holds its programs' sustain as loops on whole
// periods of each zone's root: every note that FluidSynth plays cleanly from
// the font (80 % of its energy within 15 cents of its harmonics) the ROM
// plays cleanly too, through the chip at each zone's root and the key five
// above, from each General MIDI SoundFont installed. A representative set of
// programs above the lowest zone, whose loop is one period of its root and so
// holds nothing but its harmonics; tools/romklang sweeps every program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "tests/host/pitch.h"
#include "tools/romklang/romklang.h"

namespace {

// The demo's piano and the programs whose sustain beat, breathed, drifted
// or sang off the harmonics in the earlier loops of one or both fonts, or
// in loops that kept every line of the sound.
const std::vector<int> kPrograms = {0, 8, 10, 19, 29, 48, 54, 56, 57, 74, 77, 91, 101, 103};
const std::vector<int> kKeys = {48, 53, 60, 65, 72, 77, 84, 89};

// FluidR3's notes that sat off pitch and buzzed from the ROM: its synth
// voice, recorder and choir pad at key 84, its trumpet at 84 and its
// sci-fi pad at 72. The ROM plays them cleanly whatever the measure of the
// font's own note says.
const std::set<std::pair<int, int>> kNamed = {{54, 84}, {74, 84}, {91, 84}, {57, 84}, {103, 72}};

// In this process, from the ROM the font fills; exits with the number of
// notes clean from the font and not from the ROM.
[[noreturn]] void PlayTheSet(const std::string& font) {
  std::string why;
  const std::vector<romklang::Note> notes = romklang::Vergleiche(font, kPrograms, kKeys, why);
  int faults = 0;
  double widest = 0;
  for (const romklang::Note& n : notes) {
    const bool named = font.ends_with("FluidR3_GM.sf2") && kNamed.count({n.program, n.key});
    if (!romklang::Sauber(n.font) && !named) continue;
    widest = std::max(widest, n.rom.streuung);
    if (romklang::Sauber(n.rom)) continue;
    ++faults;
    std::fprintf(stderr, "program %d key %d: the font %.1f %%, the ROM %.1f %% (80 %% within %.1f cents)\n", n.program,
                 n.key, 100 * n.font.rein, 100 * n.rom.rein, n.rom.streuung);
  }
  std::fprintf(stderr, "%zu notes, widest from the ROM %.1f cents%s\n", notes.size(), widest, why.c_str());
  std::exit(notes.empty() ? 100 : faults);
}

// In a fresh process for each font, which builds the ROM from it.
TEST(Awe32RomCleanNotesDeathTest, EveryNoteTheFontPlaysCleanlyTheRomPlaysCleanly) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ForEachGmSoundFont([](const std::string& font) {
    EXPECT_EXIT(PlayTheSet(font), testing::ExitedWithCode(0), "widest from the ROM");
  });
}

}  // namespace
