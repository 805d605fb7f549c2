// The OPL3 is not asked for its sound once every key is up and every
// envelope has fallen to its floor. A note of each waveform, played alone
// and released slowly or at once: its tail sounds as long as its release
// lasts (a half-sine is silent for half of each period, which its output
// alone would take for the end), the next note after the chip came to rest
// starts at its key, and once it died away the chip is asked no more.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/host.h"

namespace opl_rest {

void Opl(int reg, uint8_t value) {
  host::outp(reg < 0x100 ? 0x388 : 0x38A, uint8_t(reg));
  host::outp(reg < 0x100 ? 0x389 : 0x38B, value);
}

struct Note {
  const char* name;
  uint8_t waveform;  // of the carrier
  uint8_t release;   // its release rate
};

const std::vector<Note> kNotes = {{"sine_slow", 0, 2},      {"half_sine_slow", 1, 2}, {"abs_sine_slow", 2, 2},
                                  {"pulse_sine_slow", 3, 2}, {"alternating_slow", 4, 2}, {"square_slow", 6, 2},
                                  {"half_sine_fast", 1, 15}, {"sine_fast", 0, 15}};

// The carrier of channel 0 alone at 220 Hz, full level, attack at once.
void Program(const Note& n) {
  Opl(0x105, 0x01);  // the OPL3's waveforms
  Opl(0x01, 0x20);
  for (auto [reg, value] : std::initializer_list<std::pair<int, uint8_t>>{
           {0x20, 0x21}, {0x23, 0x21}, {0x40, 0x3F}, {0x43, 0x00}, {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x0F},
           {0xC0, 0x31}, {0xA0, 0x44}})
    Opl(reg, value);
  Opl(0x83, uint8_t(0x00 | n.release));
  Opl(0xE3, n.waveform);
}

void Key(bool on) { Opl(0xB0, on ? 0x2E : 0x0E); }

void Wait(int ms) {
  for (int i = 0; i < ms; ++i) host::advance_us(1000);
}

// The output's left side from ms on for 20 ms: its RMS.
double Level(int ms) {
  const std::vector<int16_t>& out = host::audio_captured();
  const size_t from = size_t(ms) * size_t(host::output_rate()) / 1000, to = from + size_t(host::output_rate()) / 50;
  if (out.size() / 2 < to) return 0;
  double e = 0;
  for (size_t f = from; f < to; ++f) e += double(out[2 * f]) * out[2 * f];
  return std::sqrt(e / double(to - from));
}

class OplRest : public testing::TestWithParam<Note> {};

TEST_P(OplRest, ATailSoundsItsReleaseAndTheNextNoteStartsAtItsKey) {
  const Note& n = GetParam();
  host::reset();
  Program(n);
  Key(true);
  Wait(200);
  Key(false);
  Wait(400);
  const double held = Level(150);
  ASSERT_GT(held, 1000);
  // A slow release (rate 2) has lost a few decibels 400 ms on; a fast one
  // is gone within a few milliseconds, and a second on the chip is asked
  // no more: nothing more is made.
  if (n.release < 8) {
    EXPECT_GT(Level(570), held / 2) << "the tail was cut";
  } else {
    EXPECT_LT(Level(230), held / 1000) << "the tail sounds on";
    Wait(1000);
    const size_t rested = host::audio_captured().size();
    Wait(100);
    EXPECT_EQ(host::audio_captured().size(), rested) << "the chip is asked on in silence";
  }
  // The next note starts at its key: its first loud frame within a
  // millisecond of it.
  const int at_ms = int(host::now_us() / 1000);
  Key(true);
  Wait(50);
  const std::vector<int16_t>& out = host::audio_captured();
  size_t first = size_t(at_ms) * size_t(host::output_rate()) / 1000;
  while (first < out.size() / 2 && std::abs(out[2 * first]) < 1000) ++first;
  EXPECT_LE(double(first) / host::output_rate() * 1000 - at_ms, 1.5) << "the note's start was cut";
}

INSTANTIATE_TEST_SUITE_P(Notes, OplRest, testing::ValuesIn(kNotes),
                         [](const testing::TestParamInfo<Note>& info) { return std::string(info.param.name); });

}  // namespace opl_rest
