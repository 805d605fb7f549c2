// The built-in bank that the AWE32's channel reset lays out from the
// machine's ROM, from a ROM whose programs sound every other key.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/soundfont.h"
#include "host/host.h"
#include "host/internal.h"
#include "tests/host/pitch.h"
#include "tests/host/tiny_font.h"

namespace awe32_rom_keys_test {

namespace fs = std::filesystem;

// A program's keys in a ROM of combs: every other key of each range, from
// its lowest in the even programs and from the next in the odd ones; every
// key in every third program. The bits beyond a range's keys are set too.
uint64_t Comb(int program) {
  if (program % 3 == 2) return ~uint64_t(0);
  return program % 2 ? 0xAAAAAAAAAAAAAAAAull : 0x5555555555555555ull;
}

// The ROM kept in the folder, its programs' keys made combs (as a file
// crafted, or a font whose presets sound every other key, gives them).
void MakeCombs(const fs::path& folder) {
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    if (!e.path().filename().string().starts_with("awe32rom-") || e.path().extension() != ".bin") continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    uint64_t font = 0;
    if (bytes.size() >= 20) std::memcpy(&font, bytes.data() + 12, 8);  // after the magic and the recipe
    host::detail::AweRom rom;
    if (!host::detail::awe_rom_from_bytes(bytes, font, rom)) std::exit(2);
    for (int i = 0; i < host::kAweRomProgramSamples; ++i) rom.samples[size_t(i)].keys = Comb(i / host::kAweRomZones);
    const std::string combs = host::detail::awe_rom_bytes(rom, font);
    std::ofstream(e.path(), std::ios::binary | std::ios::trunc).write(combs.data(), std::streamsize(combs.size()));
  }
}

// The machine with the tests' font and the ROM kept in the folder.
void Plug(const fs::path& folder) {
  host::reset();
  host::set_root(folder.string());
  host::setenv("TARQ_AWE32_ROMS", "");
  host::setenv("TARQ_SOUNDFONT", (folder / "tiny.sf2").string());
  host::plug_sound_card("awe32");
}

// How many of a channel's notes find other zones than expected: none
// where the ROM's sample for the key leaves it silent, else one, of that
// sample at its root. Says the first on stderr.
int Astray(int channel, int program, int key, bool sounds, int sample, int root) {
  AweZoneParams zones[4];
  const int n = FindAweZones(AweChannels[channel].slot, channel, AweChannels[channel].presetIndex, uint8_t(key), 100,
                             zones);
  const host::AweRomSample s = host::awe_rom_sample(sample);
  if (n == (sounds ? 1 : 0) && (!sounds || (zones[0].start == s.start && zones[0].g[58] == root))) return 0;
  std::fprintf(stderr, "program %d key %d: %d zones, the first at %u\n", program, key, n, n ? zones[0].start : 0u);
  return 1;
}

// Every key of every program, and every drum note, through the channel
// reset from the ROM kept in the folder: 0 when each is as the ROM gives it.
int PlayEveryKey() {
  if (host::awe_rom_sample(host::kAweRomProgramSamples - 1).keys != Comb(host::kAweRomPrograms - 1))
    return 3;  // the kept ROM was not read
  ResetAweChannels();
  int astray = 0;
  for (int program = 0; program < host::kAweRomPrograms; ++program) {
    if (AweProgramChange(uint8_t(program), 0) != 0) return 4;
    for (int key = 0; key < 128; ++key) {
      const int sample = host::awe_rom_program_sample(program, key), zone = sample % host::kAweRomZones;
      const bool sounds = Comb(program) >> (key - host::awe_rom_zone_low(zone)) & 1;
      astray += Astray(0, program, key, sounds, sample, host::kAweRomRootKeys[zone]);
    }
  }
  for (int d = 0; d < host::kAweRomDrums; ++d) {
    const int key = host::kAweRomFirstDrum + d;
    astray += Astray(9, 128, key, true, host::kAweRomProgramSamples + d, key);
  }
  return astray == 0 ? 0 : 1;
}

// 86 programs of 64 runs of one key over the ranges each, 5504 zones:
// through the channel reset each key that its program's ROM sample sounds
// plays from that sample at its root, and each key between plays nothing,
// in the last program as in the first; every drum note still plays its own.
TEST(Awe32RomKeysDeathTest, EveryOtherKeySoundsFromItsSampleInEveryProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  // In the build's own folder: builds that test at once keep apart.
  const fs::path folder = fs::current_path() / "awe32_rom_keys";
  EXPECT_EXIT(
      {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "tiny.sf2", std::ios::binary) << TinyFont();
        Plug(folder);
        std::exit(0);
      },
      testing::ExitedWithCode(0), testing::_);
  EXPECT_EXIT(
      {
        MakeCombs(folder);
        Plug(folder);
        std::exit(PlayEveryKey());
      },
      testing::ExitedWithCode(0), testing::_);
  fs::remove_all(folder);
}

}  // namespace awe32_rom_keys_test
