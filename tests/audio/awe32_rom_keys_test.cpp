// The built-in bank that the AWE32's channel reset lays out from the
// machine's ROM, from a ROM whose programs sound every other key, also with
// a second voice for every program sample.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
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
// crafted, or a font whose presets sound every other key, gives them), and
// with `tails` each program sample given a second voice, the first
// program's lowest key as much quieter as the bank can make it.
void MakeCombs(const fs::path& folder, bool tails = false) {
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    if (!e.path().filename().string().starts_with("awe32rom-") || e.path().extension() != ".bin") continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    uint64_t font = 0;
    if (bytes.size() >= 20) std::memcpy(&font, bytes.data() + 12, 8);  // after the magic and the recipe
    host::detail::AweRom rom;
    if (!host::detail::awe_rom_from_bytes(bytes, font, rom)) std::exit(2);
    for (int i = 0; i < host::kAweRomProgramSamples; ++i) {
      rom.samples[size_t(i)].keys = Comb(i / host::kAweRomZones);
      host::AweRomEnvelope& e = rom.envelopes[size_t(i)];
      // 6 dB below the first, a decay of 9 s to a sustain 45 dB down.
      if (tails) e.tail_cb = 60, e.tail_decay_ms = 9000, e.tail_sustain_cb = 450;
    }
    if (tails) rom.samples[0].quieter_cb[0] = host::kAweRomMostQuieter;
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

// Whether a note's second zone is the sample's second voice: the same
// sample at its root, with the second voice's decay and sustain, at the
// first's volume less the second voice's level.
bool IsTail(const AweZoneParams& first, const AweZoneParams& second, int sample, int key) {
  const std::array<int16_t, 7> tail = AweRomEnvelopeAmounts(sample, true);
  return second.start == first.start && second.g[58] == first.g[58] && second.g[36] == tail[3] &&
         second.g[37] == tail[4] && tail[4] != AweRomEnvelopeAmounts(sample)[4] &&
         second.g[48] == AweRomKeyVolume(sample, key, true) && second.g[48] < first.g[48];
}

// How many of a channel's notes find other zones than expected: none
// where the ROM's sample for the key leaves it silent, else one, of that
// sample at its root, and a second of its second voice where the sample
// has one and the bank took it (`two` counts them). Says the first on stderr.
int Astray(int channel, int program, int key, bool sounds, int sample, int root, int* two = nullptr) {
  AweZoneParams zones[4];
  const int n = FindAweZones(AweChannels[channel].slot, channel, AweChannels[channel].presetIndex, uint8_t(key), 100,
                             zones);
  const host::AweRomSample s = host::awe_rom_sample(sample);
  const bool tail = n == 2 && host::awe_rom_envelope(sample).tail_decay_ms > 0 && IsTail(zones[0], zones[1], sample, key);
  if ((n == (sounds ? 1 : 0) || (sounds && tail)) && (!sounds || (zones[0].start == s.start && zones[0].g[58] == root))) {
    if (two) *two += tail;
    return 0;
  }
  std::fprintf(stderr, "program %d key %d: %d zones, the first at %u\n", program, key, n, n ? zones[0].start : 0u);
  return 1;
}

// Every key of every program, and every drum note, through the channel
// reset from the ROM kept in the folder: 0 when each is as the ROM gives it
// (with `tails`: every key of the first program with its second voice up
// to kAweRomTailKeys above its zone's root, save its lowest, which the
// bank cannot make quieter still).
int PlayEveryKey(bool tails = false) {
  if (host::awe_rom_sample(host::kAweRomProgramSamples - 1).keys != Comb(host::kAweRomPrograms - 1))
    return 3;  // the kept ROM was not read
  ResetAweChannels();
  int astray = 0;
  for (int program = 0; program < host::kAweRomPrograms; ++program) {
    if (AweProgramChange(uint8_t(program), 0) != 0) return 4;
    int near_root = 0, two = 0;
    for (int key = 0; key < 128; ++key) {
      const int sample = host::awe_rom_program_sample(program, key), zone = sample % host::kAweRomZones;
      const bool sounds = Comb(program) >> (key - host::awe_rom_zone_low(zone)) & 1;
      near_root += sounds && key - host::kAweRomRootKeys[zone] <= host::kAweRomTailKeys;
      astray += Astray(0, program, key, sounds, sample, host::kAweRomRootKeys[zone], &two);
    }
    if (tails && program == 0 && two != near_root - 1) return 5;
  }
  for (int d = 0; d < host::kAweRomDrums; ++d) {
    const int key = host::kAweRomFirstDrum + d;
    astray += Astray(9, 128, key, true, host::kAweRomProgramSamples + d, key);
  }
  return astray == 0 ? 0 : 1;
}

// The ROM of combs (with second voices where `tails`) built in a folder of
// the build's own, so that builds that test at once keep apart, and every
// key of every program played from it.
void PlayEveryKeyIn(const char* name, bool tails) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path folder = fs::current_path() / name;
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
        MakeCombs(folder, tails);
        Plug(folder);
        std::exit(PlayEveryKey(tails));
      },
      testing::ExitedWithCode(0), testing::_);
  fs::remove_all(folder);
}

// 86 programs of 64 runs of one key over the ranges each, 5504 zones:
// through the channel reset each key that its program's ROM sample sounds
// plays from that sample at its root, and each key between plays nothing,
// in the last program as in the first; every drum note still plays its own.
TEST(Awe32RomKeysDeathTest, EveryOtherKeySoundsFromItsSampleInEveryProgram) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  PlayEveryKeyIn("awe32_rom_keys", false);
}

// The same ROM with a second voice for every program sample, more than the
// bank's 16-bit indexes can take beside every comb: each key sounds its
// first voice from its sample, and its second (the same sample, quieter,
// with its own decay and sustain) where the bank took it, which it did for
// every key of the first program near its zone's root but the one the bank
// cannot make quieter still, and for none far above; a program left
// without keeps the rest of the tables whole, and every drum note still
// plays its own.
TEST(Awe32RomKeysDeathTest, EachKeySoundsItsSecondVoiceWhereItsSampleHasOne) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  PlayEveryKeyIn("awe32_rom_tails", true);
}

}  // namespace awe32_rom_keys_test
