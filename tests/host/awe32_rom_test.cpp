// The AWE32's sample ROM as the machine fills it from the General MIDI
// SoundFont: a program's zone for middle C sounds it, from its attack on and
// through its loop played again and again; a drum sounds and is followed by
// silence; every program and drum is as loud as the font plays it, from
// every General MIDI SoundFont installed; without a usable SoundFont the ROM
// is silent and the machine says so once.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host/pitch.h"
#include "tests/host/tiny_font.h"
#include "tools/romklang/romklang.h"

namespace {

constexpr uint16_t kData1 = 0xA20, kPointer = 0xE22;

// Words of the chip's memory read through its sample-memory registers
// (the first read after the address is stale).
std::vector<int16_t> Words(uint32_t from, uint32_t count) {
  host::outpw(kPointer, 0x34);  // SMALR
  host::outpw(kData1, uint16_t(from));
  host::outpw(kData1 + 2, uint16_t(from >> 16));
  host::outpw(kPointer, 0x3A);  // SMLD
  host::inpw(kData1);
  std::vector<int16_t> w(count);
  for (int16_t& x : w) x = int16_t(host::inpw(kData1));
  return w;
}

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t x : s) sum += double(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// The machine with the font, started twice: the second start must say
// nothing more than the first.
void PlugTwice(const std::string& font) {
  host::reset();
  host::setenv("TARQ_SOUNDFONT", font);
  host::plug_sound_card("awe32");
  host::reset();
  host::plug_sound_card("awe32");
}

class Awe32Rom : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = NoSoundFont(); !why.empty()) GTEST_SKIP() << why;
    host::reset();
    ASSERT_TRUE(host::plug_sound_card("awe32"));
  }
};

constexpr double kMiddleC = 261.6256;

// The lag in words, from 3/4 to 4/3 of period, at which the words are most
// alike themselves (normalised autocorrelation).
int Period(const std::vector<int16_t>& w, double period) {
  int best = 0;
  double most = -2;
  for (int lag = int(period * 3 / 4); lag <= int(period * 4 / 3); ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t t = 0; t + size_t(lag) < w.size(); ++t) {
      const double x = w[t], y = w[t + size_t(lag)];
      xy += x * y, xx += x * x, yy += y * y;
    }
    if (const double alike = xy / std::sqrt(xx * yy + 1); alike > most) most = alike, best = lag;
  }
  return best;
}

// The demo's piano, bass and strings, and a few others.
TEST_F(Awe32Rom, EachProgramSoundsMiddleCAlsoThroughItsLoop) {
  for (int program : {0, 33, 48, 40, 73}) {
    SCOPED_TRACE(program);
    const host::AweRomSample s = host::awe_rom_sample(host::awe_rom_program_sample(program, 60));
    const std::vector<int16_t> sample = Words(s.start, s.end + 1 - s.start);
    EXPECT_GT(Rms(sample), 300.0);
    const std::vector<int16_t> loop = Words(s.loop_start, s.loop_end + 1 - s.loop_start);
    // The note's first 0.3 s as the chip plays it: the sample, then its loop.
    std::vector<int16_t> heard = sample;
    while (heard.size() < 6615) heard.insert(heard.end(), loop.begin(), loop.end());
    ExpectPitch(heard, 0, heard.size(), kMiddleC);
    // The note from 23 to 58 ms (past a bow's or a breath's first noise),
    // through the end of the sound's own attack into the loop: sounding, at
    // middle C's period (within 2 words, 41 cents).
    const std::vector<int16_t> attack(heard.begin() + 512, heard.begin() + 1280);
    EXPECT_GT(Rms(attack), 300.0);
    EXPECT_NEAR(Period(attack, 22050 / kMiddleC), 22050 / kMiddleC, 2.0);
    std::vector<int16_t> again;
    for (int i = 0; i < 8; ++i) again.insert(again.end(), loop.begin(), loop.end());
    ExpectPitch(again, 0, again.size(), kMiddleC);
  }
}

TEST_F(Awe32Rom, ADrumSoundsAndSilenceFollows) {
  for (int note : {36, 38, 42}) {
    SCOPED_TRACE(note);
    const host::AweRomSample s = host::awe_rom_sample(host::kAweRomProgramSamples + note - host::kAweRomFirstDrum);
    EXPECT_GT(Rms(Words(s.start, 2000)), 300.0);
    EXPECT_EQ(Rms(Words(s.end + 1, host::kAweRomTail)), 0.0);
    EXPECT_EQ(Rms(Words(s.start - host::kAweRomLead, host::kAweRomLead)), 0.0);
  }
}

// The machine reset unplugs the card: until it is plugged again the ROM
// lies as before any plugging (every key of every zone, the envelope's
// defaults), whatever an earlier plugging built; plugged again, as built.
TEST_F(Awe32Rom, AResetMachineLaysOutTheRomAsUnpluggedUntilPluggedAgain) {
  auto layout = [] {
    std::vector<uint64_t> keys;
    std::vector<int> decays;
    for (int i = 0; i < host::kAweRomSamples; ++i) {
      keys.push_back(host::awe_rom_sample(i).keys);
      decays.push_back(host::awe_rom_envelope(i).decay_ms);
    }
    return std::make_pair(keys, decays);
  };
  const auto built = layout();
  ASSERT_NE(built.first, std::vector<uint64_t>(host::kAweRomSamples, ~uint64_t(0))) << "the font sounds every key";
  host::reset();
  EXPECT_EQ(layout().first, std::vector<uint64_t>(host::kAweRomSamples, ~uint64_t(0)));
  EXPECT_EQ(layout().second, std::vector<int>(host::kAweRomSamples, host::AweRomEnvelope{}.decay_ms));
  ASSERT_TRUE(host::plug_sound_card("awe32"));
  EXPECT_EQ(layout(), built);
}

// A fresh process for each, so that the ROM is built there: without a
// SoundFont, or with a file that is none or is cut short.
TEST(Awe32RomDeathTest, WithoutAUsableSoundFontItIsSilentAndSaysSoOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string garbage = (dir / "awe32_rom_garbage.sf2").string();
  std::ofstream(garbage) << "RIFF\xff\xff\xff\xffsfbkLIST\xff\xff\xff\x7fINFO";
  std::string cut;
  if (std::ifstream font("/usr/share/sounds/sf2/TimGM6mb.sf2", std::ios::binary); font) {
    cut = (dir / "awe32_rom_cut.sf2").string();
    std::string head(200000, '\0');
    font.read(head.data(), std::streamsize(head.size()));
    std::ofstream(cut, std::ios::binary) << head;
  }
  auto once = [](const std::string& err) {
    const std::string line = "the AWE32's sample ROM stays silent";
    const size_t at = err.find(line);
    return at != std::string::npos && err.find(line, at + 1) == std::string::npos;
  };
  for (const std::string& font : {std::string("/nonexistent/gm.sf2"), garbage, cut}) {
    if (font.empty()) continue;
    SCOPED_TRACE(font);
    EXPECT_EXIT(
        {
          PlugTwice(font);
          const host::AweRomSample s = host::awe_rom_sample(host::awe_rom_program_sample(0, 60));
          std::exit(Rms(Words(s.start, 4000)) == 0.0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::Truly(once));
  }
}

// Each General MIDI SoundFont installed here, in a fresh process that
// builds the ROM from it: the drums of a kit whose zones name an instrument
// for a few keys each (FluidR3's) sound, and the piano keeps middle C.
TEST(Awe32RomDeathTest, EachInstalledFontFillsTheDrumsAndThePrograms) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int fonts = ForEachGmSoundFont([](const std::string& font) {
    EXPECT_EXIT(
        {
          host::reset();
          host::setenv("TARQ_SOUNDFONT", font);
          host::plug_sound_card("awe32");
          bool ok = true;
          for (int note : {36, 38, 42}) {
            const host::AweRomSample s = host::awe_rom_sample(host::kAweRomProgramSamples + note - host::kAweRomFirstDrum);
            ok = ok && Rms(Words(s.start, 2000)) > 300.0;
          }
          // Its first 0.3 s as the chip plays them: the sample, then its loop.
          const host::AweRomSample piano = host::awe_rom_sample(host::awe_rom_program_sample(0, 60));
          std::vector<int16_t> c = Words(piano.start, piano.end + 1 - piano.start);
          const std::vector<int16_t> loop = Words(piano.loop_start, piano.loop_end + 1 - piano.loop_start);
          while (c.size() < 6615) c.insert(c.end(), loop.begin(), loop.end());
          ExpectPitch(c, 0, c.size(), kMiddleC);
          std::exit(ok && Rms(c) > 300.0 && !::testing::Test::HasFailure() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  });
  if (fonts == 0) GTEST_SKIP() << NoSoundFont();
}

}  // namespace

namespace {

// Rms of the note's first 0.2 s as the output captures it, in one channel
// (the sides' mean) as the ROM holds the font's notes; then time for the
// output to take the rest, which it does only while a synthesiser sounds,
// before the next note.
double NoteRms(const std::function<void()>& on, const std::function<void()>& off) {
  const size_t frames = size_t(host::output_rate()) / 5;
  host::clear_captured_audio();
  on();
  host::advance_us(200000);
  off();
  host::advance_us(400000);
  const std::vector<int16_t>& out = host::audio_captured();
  double sum = 0;
  for (size_t f = 0; f < std::min(frames, out.size() / 2); ++f) {
    const double mono = (double(out[2 * f]) + out[2 * f + 1]) / 2;
    sum += mono * mono;
  }
  return std::sqrt(sum / double(frames));
}

// A ROM sample played on the chip as the driver plays it.
double RomRms(int sample, int key, int root, bool looped) {
  return NoteRms([&] { romklang::SpieleRomSample(sample, key, root, looped); }, romklang::StoppeRomSample);
}

// The synthesiser's note at full level and dry, as the ROM holds it: the
// SoundFont's reverb and chorus sends (generators 16 and 15) lowered by
// 100 % through its NRPNs, 7192 - 8192 = -1000 in 0.1 %.
double MpuRms(int channel, int program, int key) {
  const uint8_t control = uint8_t(0xB0 | channel);
  return NoteRms(
      [&] {
        Midi({uint8_t(0xC0 | channel), uint8_t(program), control, 7, 127});
        for (uint8_t generator : {16, 15})
          Midi({control, 99, 120, control, 98, generator, control, 38, 24, control, 6, 56});
        Midi({uint8_t(0x90 | channel), uint8_t(key), 127});
      },
      // General MIDI on: no tail is left.
      [] { Midi({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}); });
}

// The programs the machine's line names as without sound.
std::vector<int> NamedSilent(const std::string& err) {
  const std::string line = "no sound for program ";
  std::vector<int> named;
  const size_t at = err.find(line);
  if (at == std::string::npos) return named;
  const std::string names = err.substr(at + line.size(), err.find('\n', at) - at - line.size());
  for (size_t i = 0; i < names.size();) {
    named.push_back(std::atoi(names.c_str() + i));
    const size_t next = names.find(", ", i);
    i = next == std::string::npos ? names.size() : next + 2;
  }
  return named;
}

// Notes the ROM cannot hold: TimGM6mb's Bird Tweet lies almost wholly above
// 11 kHz, beyond the band of the ROM's samples at 22050 Hz, which keep only
// its remainder and the folds of its pitching (at key 65 an rms of 184
// against the synthesiser's 917 at the output's rate). TimGM6mb's sticks
// (drum 32) are a click of a few milliseconds, most of which the chip's
// quickest attack of 6 ms takes (-16 dB). FluidR3's metal pad (program 93)
// layers voices of their own envelopes, where the ROM's zone has one (+14.6
// dB at key 65 over the first 0.2 s). TimGM6mb's goblins (program 101) grow
// over their first second in a shape that no delay and linear attack of the
// chip's one envelope follow: their first 0.2 s at key 77 come out 13 dB
// loud.
bool BeyondTheRom(const std::string& font, const std::string& what) {
  if (font.ends_with("TimGM6mb.sf2"))
    return what.starts_with("program 123 ") || what == "drum 32" || what == "program 101 key 77";
  return what == "program 93 key 65";
}

// The table in this process from the ROM the font fills; exits with the
// number of notes more than 12 dB off.
[[noreturn]] void PlayEveryProgram(const std::string& font) {
  host::reset();
  host::setenv("TARQ_SOUNDFONT", font);
  host::plug_sound_card("awe32");
  host::outp(0x331, 0x3F);  // UART mode
  double worst = 0;
  std::string worstCase;
  int faults = 0;
  // A program's zone sounds where the font sounds any of its keys (from
  // its key nearest the root), a drum where the font's kit has it; a
  // program silent at every key is named.
  auto unsounded = [](int program) {
    for (int z = 0; z < host::kAweRomZones; ++z)
      if (host::awe_rom_sample(program * host::kAweRomZones + z).keys) return false;
    return true;
  };
  auto compare = [&](const std::string& what, int program, double rom, double mpu) {
    if (rom < 1) {
      if (mpu >= 1 || (program < host::kAweRomPrograms && unsounded(program)))
        std::fprintf(stderr, "silent on the chip: %d (%s)\n", program, what.c_str());
      return;
    }
    if (mpu < 1) return;  // the zone's sound, where the font has none for the key
    const double db = 20 * std::log10(rom / mpu);
    if (std::fabs(db) > std::fabs(worst)) {
      worst = db;
      worstCase = what;
    }
    if (std::fabs(db) > 12 && !BeyondTheRom(font, what)) {
      ++faults;
      std::fprintf(stderr, "%s: %+.1f dB (%.1f against %.1f)\n", what.c_str(), db, rom, mpu);
    }
  };
  for (int program = 0; program < host::kAweRomPrograms; ++program)
    for (int key : {43, 65, 77}) {
      const int sample = host::awe_rom_program_sample(program, key);
      const double rom = RomRms(sample, key, host::kAweRomRootKeys[sample % host::kAweRomZones], true);
      compare("program " + std::to_string(program) + " key " + std::to_string(key), program, rom,
              MpuRms(0, program, key));
    }
  for (int note = host::kAweRomFirstDrum; note < host::kAweRomFirstDrum + host::kAweRomDrums; ++note) {
    const double rom = RomRms(host::kAweRomProgramSamples + note - host::kAweRomFirstDrum, note, note, false);
    compare("drum " + std::to_string(note), host::kAweRomPrograms, rom, MpuRms(9, 0, note));
  }
  std::fprintf(stderr, "worst: %s at %+.1f dB\n", worstCase.c_str(), worst);
  std::exit(faults);
}

// Every program at three keys and every drum note, from the ROM that each
// installed font fills and through the MPU-401's FluidSynth with the same
// font: each note within 12 dB of the synthesiser's; silent on the chip
// only where the font has no zone for any of the zone's keys, and a
// program silent at every key is named in the machine's line. In a fresh
// process for each font.
TEST(Awe32RomEveryProgramDeathTest, EachSoundsWithinTwelveDecibelsOfTheFont) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ForEachGmSoundFont([](const std::string& font) {
    std::string report;
    auto check = [&](const std::string& err) {
      report = err;
      const std::vector<int> named = NamedSilent(err);
      const std::string silent = "silent on the chip: ";
      for (size_t at = err.find(silent); at != std::string::npos; at = err.find(silent, at + 1))
        if (std::find(named.begin(), named.end(), std::atoi(err.c_str() + at + silent.size())) == named.end())
          return false;
      return err.find("worst: ") != std::string::npos;
    };
    EXPECT_EXIT(PlayEveryProgram(font), testing::ExitedWithCode(0), testing::Truly(check));
    if (const size_t at = report.find("worst: "); at != std::string::npos)
      std::printf("%s: %s", font.c_str(), report.substr(at).c_str());
  });
}


// A font that leaves programs silent: the machine names each once, by the
// font's name where it has a preset, in one line; the program it has
// sounds at its keys; one whose only zone is for key 0 sounds that zone
// in the ROM's range of keys about it, at the range's root, and holds
// silence in the others, each sounding the keys the font does.
TEST(Awe32RomEveryProgramDeathTest, AProgramTheFontLeavesSilentIsNamedOnce) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string font = (std::filesystem::temp_directory_path() / "awe32_rom_tiny.sf2").string();
  std::ofstream(font, std::ios::binary) << TinyFont();
  auto named = [](const std::string& err) {
    const std::string line = "no sound for program 1 \"Empty\", 2 (none), 3 (none), 4 (none), 6 (none), 7 (none)";
    const size_t at = err.find(line);
    return at != std::string::npos && err.find("no sound for", at + 1) == std::string::npos &&
           err.find("5 \"Mute\"") == std::string::npos && err.find("0 \"Tone\"") == std::string::npos;
  };
  EXPECT_EXIT(
      {
        PlugTwice(font);
        bool ok = true;
        for (int key : {20, 69, 100}) {
          const int zone = host::awe_rom_program_sample(0, key);  // program 0: the sample is the zone
          const host::AweRomSample tone = host::awe_rom_sample(zone);
          const host::AweRomSample mute = host::awe_rom_sample(host::awe_rom_program_sample(5, key));
          // Bit k: the zone's lowest key + k. Mute's zone for key 0 only.
          const uint64_t every = (uint64_t(2) << (host::awe_rom_zone_high(zone) - host::awe_rom_zone_low(zone))) - 1;
          ok = ok && Rms(Words(tone.start, 2000)) > 300.0 && tone.keys == every &&
               (key == 20) == (Rms(Words(mute.start, 2000)) > 300.0) && mute.keys == (key == 20 ? 1u : 0u);
        }
        // Mute's one zone at the pitch of the range's root, C2, through its loop.
        const host::AweRomSample c2 = host::awe_rom_sample(host::awe_rom_program_sample(5, 36));
        const std::vector<int16_t> loop = Words(c2.loop_start, c2.loop_end + 1 - c2.loop_start);
        std::vector<int16_t> again;
        for (int i = 0; i < 16; ++i) again.insert(again.end(), loop.begin(), loop.end());
        ExpectPitch(again, 0, again.size(), kMiddleC / 4);
        const host::AweRomSample empty = host::awe_rom_sample(host::awe_rom_program_sample(1, 60));
        std::exit(ok && !::testing::Test::HasFailure() && Rms(Words(empty.start, 2000)) == 0.0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), testing::Truly(named));
}

}  // namespace
