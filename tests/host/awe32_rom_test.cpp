// The AWE32's sample ROM as the machine fills it from the General MIDI
// SoundFont: each program's sample sounds middle C, also through its loop
// played again and again; a drum sounds and is followed by silence, from
// every General MIDI SoundFont installed; without a usable SoundFont the ROM
// is silent and the machine says so once.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "host/host.h"
#include "host/pitch.h"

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

class Awe32Rom : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = NoSoundFont(); !why.empty()) GTEST_SKIP() << why;
    host::reset();
    ASSERT_TRUE(host::plug_sound_card("awe32"));
  }
};

constexpr double kMiddleC = 261.6256;

// The demo's piano, bass and strings, and a few others.
TEST_F(Awe32Rom, EachProgramSoundsMiddleCAlsoThroughItsLoop) {
  for (int program : {0, 33, 48, 40, 73}) {
    SCOPED_TRACE(program);
    const host::AweRomSample s = host::awe_rom_sample(program);
    const std::vector<int16_t> sample = Words(s.start, s.end + 1 - s.start);
    EXPECT_GT(Rms(sample), 300.0);
    ExpectPitch(sample, 0, sample.size(), kMiddleC);
    const std::vector<int16_t> loop = Words(s.loop_start, s.loop_end + 1 - s.loop_start);
    std::vector<int16_t> again;
    for (int i = 0; i < 8; ++i) again.insert(again.end(), loop.begin(), loop.end());
    ExpectPitch(again, 0, again.size(), kMiddleC);
  }
}

TEST_F(Awe32Rom, ADrumSoundsAndSilenceFollows) {
  for (int note : {36, 38, 42}) {
    SCOPED_TRACE(note);
    const host::AweRomSample s = host::awe_rom_sample(host::kAweRomPrograms + note - host::kAweRomFirstDrum);
    EXPECT_GT(Rms(Words(s.start, 2000)), 300.0);
    EXPECT_EQ(Rms(Words(s.end + 1, host::kAweRomTail)), 0.0);
    EXPECT_EQ(Rms(Words(s.start - host::kAweRomLead, host::kAweRomLead)), 0.0);
  }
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
          host::reset();
          host::setenv("TARQ_SOUNDFONT", font);
          host::plug_sound_card("awe32");
          host::reset();
          host::plug_sound_card("awe32");
          const host::AweRomSample s = host::awe_rom_sample(0);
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
  int fonts = 0;
  for (const char* font : kGmSoundFonts) {
    if (!std::filesystem::exists(font)) continue;
    ++fonts;
    SCOPED_TRACE(font);
    EXPECT_EXIT(
        {
          host::reset();
          host::setenv("TARQ_SOUNDFONT", font);
          host::plug_sound_card("awe32");
          bool ok = true;
          for (int note : {36, 38, 42}) {
            const host::AweRomSample s = host::awe_rom_sample(host::kAweRomPrograms + note - host::kAweRomFirstDrum);
            ok = ok && Rms(Words(s.start, 2000)) > 300.0;
          }
          const host::AweRomSample piano = host::awe_rom_sample(0);
          const std::vector<int16_t> c = Words(piano.start, piano.end + 1 - piano.start);
          ExpectPitch(c, 0, c.size(), kMiddleC);
          std::exit(ok && Rms(c) > 300.0 && !::testing::Test::HasFailure() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
  if (fonts == 0) GTEST_SKIP() << NoSoundFont();
}

}  // namespace
