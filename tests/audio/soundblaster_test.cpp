// The Sound Blaster driver: detection against the SB16 model and against
// scripted cards that fail, the rate and mixer formulas, the 8237 and DSP
// sequence of the start, interrupts per block, and the halt.
#include <algorithm>
#include <vector>

#include "audio/audio.h"
#include "audio/cards/pas/pas.h"
#include "audio/cards/soundblaster/dsp.h"
#include "audio/core/config.h"
#include "audio/core/waveout.h"
#include "audiotest.h"
#include "host/host.h"

namespace soundblaster_test {


std::vector<host::PortAccess> Writes(const std::vector<host::PortAccess>& trace, uint16_t lo, uint16_t hi) {
  std::vector<host::PortAccess> w;
  for (const auto& a : trace)
    if (a.write && a.port >= lo && a.port <= hi) w.push_back(a);
  return w;
}

std::vector<uint32_t> Values(const std::vector<host::PortAccess>& w) {
  std::vector<uint32_t> v;
  for (const auto& a : w) v.push_back(a.value);
  return v;
}

TEST_F(Audio, DetectsTheSb16Model) {
  host::trace_ports(true);
  EXPECT_EQ(DetectSb(), 0x0405);
  auto dsp = Values(Writes(host::port_trace(), 0x226, 0x22C));
  std::vector<uint32_t> want = {1, 0, 0xE0, 0xAA, 0xE1, 0xD1};
  EXPECT_EQ(dsp, want);
  size_t delays = std::count_if(host::port_trace().begin(), host::port_trace().end(),
                                [](const host::PortAccess& a) { return !a.write && a.port == 0x226; });
  EXPECT_EQ(delays, 20u);
}

struct FailingCard {
  const char* what;
  std::vector<uint8_t> data;    // 22Ah answers in order
  std::vector<uint8_t> ready;   // 22Eh answers first (bit 7: data ready)
  uint8_t readyAfter;           // 22Eh after them
  uint8_t writeStatus;          // 22Ch (bit 7: busy)
};

// Each failure is an answer of 0 in bounded time, never a hang.
TEST_F(Audio, FailingCardsAreNoCard) {
  const FailingCard cards[] = {
      {"nothing on the bus", {}, {}, 0xFF, 0xFF},
      {"no AAh after the reset", {0x00}, {}, 0x80, 0x00},
      {"stuck busy bit", {0xAA}, {}, 0x80, 0x80},
      {"wrong identification", {0xAA, 0x54}, {}, 0x80, 0x00},
      {"no version", {0xAA, 0x55}, {0x80, 0x80}, 0x00, 0x00},
      {"version 1.00", {0xAA, 0x55, 0x01, 0x00}, {}, 0x80, 0x00},
  };
  for (const FailingCard& c : cards) {
    host::ScriptedDevice card;
    host::map_ports(0x220, 0x22F, &card);
    if (!c.data.empty()) card.on_read(0x22A, c.data);
    if (!c.ready.empty()) card.on_read(0x22E, c.ready);
    card.set_fixed(0x22E, c.readyAfter);
    card.set_fixed(0x22C, c.writeStatus);
    uint64_t t0 = host::now_us();
    EXPECT_EQ(DetectSb(), 0) << c.what;
    EXPECT_LT(host::now_us() - t0, 2000000u) << c.what;
    host::unmap_ports(&card);
  }
  EXPECT_EQ(Start(std::string(kSb16) + "blaster=A240 I5 D1 H5 T6\n"), 0);  // no card at 240h
  EXPECT_EQ(WaveDevice, 0);
}

// The DSP bytes SetSbRate writes for the rate on a card of the type, mode,
// DSP version and tune.
std::vector<uint32_t> RateBytes(uint8_t type, uint8_t stereo, uint16_t version, int tune, uint32_t rate) {
  host::ScriptedDevice card(0x00);
  host::map_ports(0x220, 0x22F, &card);
  MixerLevels[5] = type;
  Config.stereo = stereo;
  Config.tune = int16_t(tune);
  Wave.dspVersion = version;
  SetSbRate(rate);
  host::unmap_ports(&card);
  Config.stereo = 0;
  Config.tune = 0;
  return Values(card.writes());
}

TEST_F(Audio, RateFormulas) {
  struct R {
    const char* what;
    uint8_t type;
    uint8_t stereo;
    uint16_t version;
    int tune;
    std::vector<uint32_t> bytes;
  } rows[] = {
      {"SB 2.0 mono", 3, 0, 0x0201, 0, {0x40, 0xD3}},
      {"SB Pro stereo", 4, 1, 0x0302, 0, {0x40, 0xEA}},
      {"SB16 stereo", 6, 2, 0x0405, 0, {0x41, 0x56, 0x22}},
      {"SB16 tune -1", 6, 2, 0x0405, -1, {0x41, 0x56, 0x1E}},
      {"SB16 tune far up", 6, 2, 0x0405, 30000, {0x41, 0xAF, 0xC8}},
      {"SB 2.0 tune far down", 3, 0, 0x0201, -300, {0x40, 0x00}},  // stops at the byte's end
  };
  for (const R& r : rows) EXPECT_EQ(RateBytes(r.type, r.stereo, r.version, r.tune, 22050), r.bytes) << r.what;
  SetPasRate(22050);  // 54 in mono, 27 in stereo
  Config.pas = true;
  host::ScriptedDevice pas(0x00);
  host::map_ports(0x1388, 0x138B, &pas);
  StartPas();
  auto timer = Writes(pas.writes(), 0x1388, 0x1388);
  ASSERT_EQ(timer.size(), 2u);
  EXPECT_EQ(timer[0].value, 54u);
  Config.stereo = 1;
  SetPasRate(22050);
  StartPas();
  EXPECT_EQ(Writes(pas.writes(), 0x1388, 0x1388)[2].value, 27u);
  host::unmap_ports(&pas);
}

// The Pro Audio Spectrum's rate divisor takes the tune as the Sound
// Blaster's time constant does: up to the ends of its 16 bits, never
// wrapping to the far end of the rates.
class PasRate : public Audio {};

TEST_F(PasRate, TheTuneStopsAtTheDivisorsEnds) {
  const struct {
    uint8_t stereo;
    int tune;
    uint16_t divisor;
  } rows[] = {{0, 0, 54}, {1, 0, 27}, {0, -53, 1}, {0, -54, 1}, {0, -32768, 1}, {1, 32767, 27 + 32767}};
  Config.pas = true;
  host::ScriptedDevice pas(0x00);
  host::map_ports(0x1388, 0x138B, &pas);
  for (const auto& r : rows) {
    Config.stereo = r.stereo;
    Config.tune = int16_t(r.tune);
    const long before = long(pas.writes().size());
    SetPasRate(22050);
    StartPas();
    const auto timer = Writes({pas.writes().begin() + before, pas.writes().end()}, 0x1388, 0x1388);
    ASSERT_EQ(timer.size(), 2u);
    EXPECT_EQ(timer[0].value | timer[1].value << 8, r.divisor) << r.tune;
  }
  host::unmap_ports(&pas);
  Config.tune = 0;
  Config.stereo = 0;
}

// The time constant follows every tune up to the ends of its byte, also
// where the rate lies above 45000 Hz (stereo counts both channels): only a
// value that would wrap stops at the end.
class SbTimeConstant : public Audio {};

TEST_F(SbTimeConstant, FollowsTheTuneUpToTheEndsOfItsByte) {
  const struct {
    const char* what;
    uint8_t type, stereo;
    uint32_t rate;
    int tune;
    uint8_t constant;
  } rows[] = {
      {"SB Pro stereo", 4, 1, 22050, 0, 0xEA},   {"SB Pro stereo +1", 4, 1, 22050, 1, 0xEB},
      {"SB Pro stereo +3", 4, 1, 22050, 3, 0xED}, {"SB Pro stereo -2", 4, 1, 22050, -2, 0xE8},
      {"SB 2.0 44100 +2", 3, 0, 44100, 2, 0xEC},  {"SB Pro stereo +21", 4, 1, 22050, 21, 0xFF},
      {"SB Pro stereo +22", 4, 1, 22050, 22, 0xFF}, {"SB 2.0 4000 -6", 3, 0, 4000, -6, 0x00},
      {"SB 2.0 4000 -7", 3, 0, 4000, -7, 0x00},
  };
  for (const auto& r : rows)
    EXPECT_EQ(RateBytes(r.type, r.stereo, r.type == 4 ? 0x0302 : 0x0201, r.tune, r.rate),
              (std::vector<uint32_t>{0x40, r.constant}))
        << r.what;
}

TEST_F(Audio, MixerLevels) {
  struct M {
    uint8_t type;
    bool soundMan;
    int channel, level;
    std::vector<uint32_t> writes;
  } rows[] = {
      {4, false, 1, 127, {0x04, 0xFF}},
      {4, false, 1, 64, {0x04, 0x88}},
      {6, false, 0, 127, {0x22, 0xFF}},
      {6, false, 4, 0, {0x2E, 0x00}},
      {3, false, 1, 127, {0x0A, 0x07}},
      {3, false, 0, 127, {0x02, 0x0F}},
      {3, false, 4, 127, {}},  // SB 2.0: no line register, the level is only kept
      {6, true, 0, 127, {0x0B, 0x80, 0x0C, 0x80}},
      {6, true, 1, 0, {0x09, 0x3F, 0x0A, 0x5F}},
  };
  for (const M& r : rows) {
    host::ScriptedDevice card(0x00);
    host::map_ports(0x220, 0x22F, &card);
    MixerLevels[5] = r.type;
    Config.soundMan = r.soundMan;
    SetMixerVolume(r.channel, r.level);
    EXPECT_EQ(MixerLevels[r.channel], r.level);
    EXPECT_EQ(Values(card.writes()), r.writes) << int(r.type) << " " << r.channel << " " << r.level;
    host::unmap_ports(&card);
  }
  SetMixerVolume(5, 10);  // no such channel
  EXPECT_EQ(MixerLevels[5], 6);  // the type stays
}

// The 8237 programming of a start on DMA 5 with the 61440-byte ring, and the
// DSP command that follows it.
TEST_F(Audio, StartProgramsTheWordChannel) {
  host::trace_ports(true);
  ASSERT_EQ(Start(kSb16), 1);
  const auto& trace = host::port_trace();
  auto first = std::find_if(trace.begin(), trace.end(),
                            [](const host::PortAccess& a) { return a.write && a.port == 0xD4; });
  ASSERT_NE(first, trace.end());
  std::vector<std::pair<uint16_t, uint32_t>> got;
  for (auto it = first; it != trace.end() && got.size() < 10; ++it)
    if (it->write && (it->port < 0x10 || (it->port >= 0x80 && it->port <= 0xDF))) got.emplace_back(it->port, it->value);
  uint32_t word = Wave.bufferPhys >> 1;
  std::vector<std::pair<uint16_t, uint32_t>> want = {
      {0xD4, 5},          {0xD6, 0x59},         {0x8B, (word >> 16) << 1}, {0xD8, 0},
      {0xC4, word & 0xFF}, {0xC4, (word >> 8) & 0xFF}, {0xC6, 30719 & 0xFF}, {0xC6, 30719 >> 8},
      {0xD4, 1}};
  got.resize(std::min(got.size(), want.size()));
  EXPECT_EQ(got, want);
  EXPECT_EQ(Wave.bufferSize, 61440u);
  EXPECT_LE(Wave.bufferPhys % 0x20000 + 61440, 0x20000u);  // inside one 128 KB page
  EXPECT_EQ(Wave.bufferPhys % 4096, 0u);
  EXPECT_LT(Wave.bufferPhys + 61440, 0x100000u);  // DOS memory
  auto dsp = Values(Writes(trace, 0x22C, 0x22C));
  std::vector<uint32_t> tail(dsp.end() - 7, dsp.end());
  std::vector<uint32_t> wantDsp = {0x41, 0x56, 0x22, 0xB6, 0x30, 0xFF, 0x77};
  EXPECT_EQ(tail, wantDsp);
}

int g_cardIrqs = 0;
host::Isr g_waveHandler = nullptr;
void CountingHandler() {
  ++g_cardIrqs;
  g_waveHandler();
}

TEST_F(Audio, AutoInitOnlyAcknowledgesAndSingleCycleRestarts) {
  for (bool single : {false, true}) {
    ASSERT_EQ(Start(std::string(kSb16) + (single ? "noauto=1\n" : "")), 1);
    g_cardIrqs = 0;
    g_waveHandler = host::get_pm_vector(0x0D);
    host::set_pm_vector(0x0D, CountingHandler);
    host::trace_ports(true);
    host::clear_port_trace();
    host::advance_us(2000000);  // a 61440-byte ring of 16-bit stereo lasts 0.7 s
    host::set_pm_vector(0x0D, g_waveHandler);
    EXPECT_EQ(g_cardIrqs, 2) << single;
    auto starts = Writes(host::port_trace(), 0xD6, 0xD6);
    EXPECT_EQ(starts.size(), single ? 2u : 0u);
    auto eois = Writes(host::port_trace(), 0x20, 0x20);
    EXPECT_EQ(std::count_if(eois.begin(), eois.end(), [](const host::PortAccess& a) { return a.value == 0x65; }),
              2);
    EXPECT_GT(host::audio_captured().size(), 80000u) << single;  // it went on playing
    host::trace_ports(false);
    Stop();
  }
}

// A tune changed while the SB16 plays its ring with auto-init reaches the
// DSP at the next block-end interrupt, once: the output rate 22050 + 4 x 25
// = 22150 Hz (5686h). (The machine's SB16 keeps the rate a transfer began
// with, so the new rate is not heard here.)
class Stimmung : public Audio {};

int g_irqsBefore = 0;
size_t g_traceAtIrq = 0;
void MarkingHandler() {
  if (g_irqsBefore++ == 0) g_traceAtIrq = host::port_trace().size();
  g_waveHandler();
}

TEST_F(Stimmung, ATuneChangedWhilePlayingTakesEffectAtTheNextBlockEnd) {
  ASSERT_EQ(Start(kSb16), 1);
  g_irqsBefore = 0;
  g_waveHandler = host::get_pm_vector(0x0D);
  host::set_pm_vector(0x0D, MarkingHandler);
  host::trace_ports(true);
  host::clear_port_trace();
  Config.tune = 25;
  host::advance_us(500000);  // the 61440-byte ring lasts 0.7 s
  EXPECT_EQ(g_irqsBefore, 0);
  EXPECT_TRUE(Writes(host::port_trace(), 0x22C, 0x22C).empty()) << "nothing before the block ends";
  host::advance_us(1000000);
  host::set_pm_vector(0x0D, g_waveHandler);
  ASSERT_EQ(g_irqsBefore, 2);
  const std::vector<host::PortAccess> trace = host::port_trace();
  EXPECT_EQ(Values(Writes(trace, 0x22C, 0x22C)), (std::vector<uint32_t>{0x41, 0x56, 0x86}));
  const std::vector<host::PortAccess> davor(trace.begin(), trace.begin() + long(g_traceAtIrq));
  EXPECT_TRUE(Writes(davor, 0x22C, 0x22C).empty()) << "written inside the interrupt";
  host::trace_ports(false);
  Config.tune = 0;
  Stop();
}

TEST_F(Audio, HaltWaitsForTheBusyBitOrResets) {
  ASSERT_EQ(Start(kSb16), 1);
  host::trace_ports(true);
  HaltDma();
  auto dsp = Values(Writes(host::port_trace(), 0x226, 0x22C));
  EXPECT_EQ(dsp, std::vector<uint32_t>{0xD0});
  EXPECT_FALSE(Wave.running);
  Stop();
  ASSERT_EQ(Start(kSb16), 1);
  host::ScriptedDevice quiet(0x00);  // never busy: the halt resets the DSP
  host::map_ports(0x22C, 0x22C, &quiet);
  host::clear_port_trace();
  HaltDma();
  dsp = Values(Writes(host::port_trace(), 0x226, 0x226));
  EXPECT_EQ(dsp, (std::vector<uint32_t>{1, 0}));
  Stop();
  host::unmap_ports(&quiet);
}

// Interrupts 8-15 go through vector 70h + n; interrupt 2 is 9.
TEST_F(Audio, HighInterruptVectorAndEndOfInterrupt) {
  ASSERT_EQ(Start("midi=none\nwave=blaster\nblaster=A220 I2 D1 T6\n"), 1);
  EXPECT_EQ(Wave.interrupt.vector, 0x71);
  EXPECT_EQ(host::get_pm_vector(0x71), &WaveInterrupt);
  EXPECT_EQ(host::get_pm_vector(0x1F), &WaveInterrupt);
  host::trace_ports(true);
  WaveInterrupt();
  auto eoi = Writes(host::port_trace(), 0x20, 0xA0);
  ASSERT_EQ(eoi.size(), 2u);
  EXPECT_EQ(eoi[0].port, 0xA0);
  EXPECT_EQ(eoi[0].value, 0x61u);
  EXPECT_EQ(eoi[1].port, 0x20);
  EXPECT_EQ(eoi[1].value, 0x62u);
  Stop();
  EXPECT_NE(host::get_pm_vector(0x71), &WaveInterrupt);
  EXPECT_NE(host::get_pm_vector(0x1F), &WaveInterrupt);
}

}  // namespace soundblaster_test
