// The music devices: the OPL3's register log, timer flags as detection
// polls them, its sound in the audio output (alone, and added to the DSP's
// stream), and the MPU-401's handshake, UART byte log and General MIDI
// synthesiser.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "host/host.h"
#include "host/pitch.h"
#include "tests/hoeren/hoeren.h"

namespace {

class Music : public ::testing::Test {
 protected:
  void SetUp() override { host::reset(); }
};

void Opl(uint16_t base, int reg, uint8_t value) {
  uint16_t bank = uint16_t(reg >> 8 ? base + 2 : base);
  host::outp(bank, uint8_t(reg));
  host::outp(uint16_t(bank + 1), value);
}

uint8_t OplStatus() { return host::inp(0x388) & 0xE0; }

// A plain sine-like organ tone on channel 0, keyed on.
void OplNote(uint16_t base) {
  const std::pair<int, uint8_t> regs[] = {{0x20, 0x01}, {0x23, 0x01}, {0x40, 0x10}, {0x43, 0x00},
                                          {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77},
                                          {0xC0, 0x30}, {0xA0, 0x44}, {0xB0, 0x32}};
  for (auto [reg, value] : regs) Opl(base, reg, value);
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST_F(Music, OplLogsWritesOfBothBanksAtEveryPortPair) {
  Opl(0x388, 0x20, 0x01);
  Opl(0x388, 0x105, 0x01);
  Opl(0x220, 0x104, 0x3F);
  host::outp(0x228, 0xB3);
  host::outp(0x229, 0x2A);
  const auto& log = host::opl_log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].reg, 0x020);
  EXPECT_EQ(log[1].reg, 0x105);
  EXPECT_EQ(log[2].reg, 0x104);
  EXPECT_EQ(log[2].value, 0x3F);
  EXPECT_EQ(log[3].reg, 0x0B3);
  host::clear_opl_log();
  EXPECT_TRUE(host::opl_log().empty());
}

// The detection sequence drivers use: the flags clear after a reset, timer
// 1 at FFh overflows within 80 us, a masked timer raises nothing.
TEST_F(Music, TimerFlagsAnswerTheDetectionSequence) {
  Opl(0x388, 0x04, 0x60);
  Opl(0x388, 0x04, 0x80);
  EXPECT_EQ(OplStatus(), 0x00);
  Opl(0x388, 0x02, 0xFF);
  Opl(0x388, 0x04, 0x21);
  host::advance_us(80);
  EXPECT_EQ(OplStatus(), 0xC0);
  Opl(0x388, 0x04, 0x60);
  Opl(0x388, 0x04, 0x80);
  EXPECT_EQ(OplStatus(), 0x00);
  // Timer 2 at 0 overflows after 256 x 320 us; masked it shows nothing.
  Opl(0x388, 0x03, 0x00);
  Opl(0x388, 0x04, 0x42);
  host::advance_us(82000);
  EXPECT_EQ(OplStatus(), 0xA0);
  Opl(0x388, 0x04, 0x80);
  Opl(0x388, 0x04, 0x22);
  host::advance_us(82000);
  EXPECT_EQ(OplStatus(), 0x00);
}

TEST_F(Music, TimerOneTakesItsCountBeforeItOverflows) {
  Opl(0x388, 0x02, 0x00);  // 256 counts of 80 us
  Opl(0x388, 0x04, 0x01);
  host::advance_us(19000);
  EXPECT_EQ(OplStatus(), 0x00);
  host::advance_us(2000);
  EXPECT_EQ(OplStatus(), 0xC0);
}

// Without a stream the chip paces the output itself while it sounds: a
// note is heard, and once keyed off and died away nothing more is written.
TEST_F(Music, ANoteIsHeardWithoutTheDsp) {
  EXPECT_TRUE(host::audio_captured().empty());
  OplNote(0x388);
  host::advance_us(200000);
  const auto& out = host::audio_captured();
  EXPECT_NEAR(double(out.size()), host::output_rate() * 2 * 0.2, 100);  // the output's stereo frames
  EXPECT_GT(Rms(out, out.size() / 2, out.size()), 500.0);
  Opl(0x388, 0xB0, 0x12);
  host::advance_us(1000000);
  size_t after = out.size();
  host::advance_us(200000);
  EXPECT_EQ(host::audio_captured().size(), after);
  // The chip's own rounding leaves a step of one at most.
  EXPECT_LT(Rms(host::audio_captured(), after - 100, after), 2.0);
}

// With the DSP playing its ring the chip's sound is added to the stream:
// the output keeps its own rate.
TEST_F(Music, TheChipIsMixedIntoTheDspStream) {
  uint32_t buffer = 0x20000;
  std::memset(host::lin(buffer), 0x80, 4096);  // unsigned 8-bit silence
  host::outp(0x0A, 5);
  host::outp(0x0B, 0x59);
  host::outp(0x83, 0x02);
  host::outp(0x0C, 0);
  host::outp(0x02, 0);
  host::outp(0x02, 0);
  host::outp(0x03, 0xFF);
  host::outp(0x03, 0x0F);
  host::outp(0x0A, 1);
  host::outp(0x226, 1);
  host::outp(0x226, 0);
  for (uint8_t b : {0x41, 0x56, 0x22, 0xC6, 0x00, 0xFF, 0x0F}) host::outp(0x22C, b);
  host::advance_us(100000);
  size_t before = host::audio_captured().size();
  EXPECT_EQ(Rms(host::audio_captured(), 0, before), 0.0);
  OplNote(0x220);
  host::advance_us(300000);
  const auto& out = host::audio_captured();
  EXPECT_NEAR(double(out.size() - before), host::output_rate() * 2 * 0.3, 100);
  EXPECT_GT(Rms(out, before + size_t(host::output_rate() / 5), out.size()), 500.0);
}

TEST_F(Music, MpuAcknowledgesAndLogsUartBytes) {
  EXPECT_EQ(host::inp(0x331) & 0xC0, 0x80);  // ready, nothing to read
  host::outp(0x331, 0xFF);
  EXPECT_EQ(host::inp(0x331) & 0x80, 0);
  EXPECT_EQ(host::inp(0x330), 0xFE);
  host::outp(0x330, 0x90);  // not in UART mode: not MIDI
  host::outp(0x331, 0x3F);
  EXPECT_EQ(host::inp(0x330), 0xFE);
  for (uint8_t b : {0x90, 0x3C, 0x64}) host::outp(0x330, b);
  EXPECT_EQ(host::mpu_log(), (std::vector<uint8_t>{0x90, 0x3C, 0x64}));
  // In UART mode a reset is taken without an answer; the next one answers.
  host::outp(0x331, 0xFF);
  EXPECT_EQ(host::inp(0x331) & 0x80, 0x80);
  host::outp(0x331, 0xFF);
  EXPECT_EQ(host::inp(0x330), 0xFE);
  host::clear_mpu_log();
  EXPECT_TRUE(host::mpu_log().empty());
}

// A flute plays A4 and then E5 through the MPU-401 in UART mode: the output
// holds each note at its pitch in turn.
TEST_F(Music, MpuNotesAreHeardAtTheirPitch) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  host::outp(0x331, 0x3F);
  EXPECT_EQ(host::inp(0x330), 0xFE);
  Midi({0xC0, 73, 0x90, 69, 110});
  size_t a4 = hoeren::Ausgabe().size();
  host::advance_us(400000);
  Midi({69, 0, 76, 110});  // running status: A4 off, E5 on
  size_t e5 = hoeren::Ausgabe().size();
  host::advance_us(400000);
  Midi({0x80, 76, 0});
  const std::vector<int16_t> out = hoeren::Ausgabe();
  ASSERT_GT(out.size(), e5 + 4410);
  EXPECT_GT(Rms(out, a4 + 2205, e5), 300.0);
  ExpectPitch(out, a4 + 2205, e5, 440.0);
  ExpectPitch(out, e5 + 2205, out.size(), 659.26);
}

// Notes left sounding on the MPU-401 by a program before, never rendered,
// end with the machine's power-on: a flute A4 played after it is heard at
// its pitch alone.
class MpuPowerOn : public Music {};

TEST_F(MpuPowerOn, EndsTheNotesOfTheRunBefore) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  host::outp(0x331, 0x3F);
  Midi({0xC0, 0});
  for (int i = 0; i < 99; ++i) Midi({0x90, 60, 64});  // piano C4, never released
  host::reset();
  host::outp(0x331, 0x3F);
  Midi({0xC0, 73, 0x90, 69, 110});
  size_t a4 = hoeren::Ausgabe().size();
  host::advance_us(400000);
  const std::vector<int16_t> out = hoeren::Ausgabe();
  ASSERT_GT(out.size(), a4 + 4410);
  ExpectPitch(out, a4 + 2205, out.size(), 440.0);
}

// Without a SoundFont the MPU-401 still takes the bytes, in silence, and
// one line says why.
TEST(MpuWithoutSynth, StaysSilentAndSaysSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        host::reset();
        host::setenv("TARQ_SOUNDFONT", "/nonexistent/none.sf2");
        host::outp(0x331, 0x3F);
        Midi({0x90, 69, 100});
        host::advance_us(200000);
        bool silent = Rms(host::audio_captured(), 0, host::audio_captured().size()) == 0;
        std::exit(silent && host::mpu_log().size() == 3 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "MPU-401 stays silent");
}

}  // namespace
