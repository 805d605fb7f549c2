// The Gravis UltraSound heard: the engine started on the demo installation
// with the board as music and wave device (the demo's qxsound.gus) plays
// the bell and a song's notes at their pitch, a held note's envelope rises
// and falls; sample streams of 8 and 16 bits play at pitch with their signs;
// the demo's patches store their loops as patch files do; a board without
// memory or at another port is not taken, and ten starts on the real clock
// all find the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/start.h"
#include "audio/cards/gus/streams.h"
#include "audio/core/config.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "engine/platform/modul.h"
#include "engine/sound/demo_mit_ton.h"
#include "engine/sound/sound.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "host/pitch.h"
#include "tests/audio/audio_einschalten.h"
#include "tests/audio/audiotest.h"
#include "tests/hoeren/hoeren.h"

namespace {

// Root mean square of each window of the samples [from, to).
std::vector<double> Pegel(const std::vector<int16_t>& s, size_t from, size_t to, size_t window) {
  std::vector<double> out;
  for (size_t at = from; at + window <= to; at += window) out.push_back(Rms(s, at, at + window));
  return out;
}

class GusDemo : public ::testing::Test {
 protected:
  void Starte(const std::string& name) {
    // The driver's state only: the music clock runs on from the case before,
    // and the songs' sound here was judged with it running so.
    GusPowerOn();
    demo = DemoImBaum("ultrasound/" + name);
    ASSERT_NO_FATAL_FAILURE(ErzeugeDemo(demo));
    // The demo's configuration for the board in place of its Sound Blaster one.
    std::filesystem::copy_file(demo / "qxsound.gus", demo / "qxsound.cfg",
                               std::filesystem::copy_options::overwrite_existing);
    StarteMitTon(demo, "gus");
  }
  void Lied(const std::string& name, const std::vector<uint8_t>& song) const {
    std::ofstream(demo / "MUSIK" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(song.data()), std::streamsize(song.size()));
  }
  void TearDown() override {
    StoppeMusik();
    ExitMusik();
    EXPECT_EQ(ExitModul(), 0);
    EXPECT_EQ(host::open_locks(), 0);
    std::filesystem::remove_all(demo);
  }

  std::filesystem::path demo;
};

// The bell streams through the board at the library's 22050 Hz and keeps
// its 440 Hz; then a song of the organ plays A4 and E5, half a second each,
// from the demo's patches.
TEST_F(GusDemo, TheBellAndASongsNotesSoundAtTheirPitch) {
  ASSERT_NO_FATAL_FAILURE(Starte("tonhoehe"));
  EXPECT_TRUE(Gus.started);
  EXPECT_EQ(MusikIstFM(), 0);
  host::advance_us(200000);
  size_t before = hoeren::Ausgabe().size();
  int32_t bell = LadeSound("GLOCKE.WAV");
  ASSERT_NE(bell, 0);
  ASSERT_EQ(SpieleSound(bell), 0);
  host::advance_us(500000);
  const std::vector<int16_t> out = hoeren::Ausgabe();
  EXPECT_NEAR(double(out.size() - before), 11025, 300);  // the board's output is taken at the capture's pace
  EXPECT_GT(Rms(out, before, out.size()), 500.0);
  ExpectPitch(out, before, out.size(), 440);
  host::advance_us(1500000);
  SoundFrei(bell);

  ASSERT_EQ(InitMusik(), 0);
  Lied("ORGEL.MID", MidiFile(0, 96, {{0x00, 0xC0, 16, 0x00, 0x90, 69, 110, 0x60, 69, 0, 0x00, 76, 110, 0x60, 76, 0,
                                      0x00, 0xFF, 0x2F, 0x00}}));
  host::advance_us(200000);
  size_t start = hoeren::Ausgabe().size();
  ASSERT_EQ(SpieleMusik("ORGEL.MID"), 0);
  host::advance_us(1500000);
  const std::vector<int16_t> song = hoeren::Ausgabe();
  std::vector<double> level = Pegel(song, start, song.size(), 551);
  size_t onset = size_t(std::find_if(level.begin(), level.end(), [](double l) { return l > 100; }) - level.begin());
  ASSERT_LT(onset, level.size());
  size_t a4 = start + onset * 551;
  ExpectPitch(song, a4 + 2205, a4 + 9922, 440);
  ExpectPitch(song, a4 + 13230, a4 + 20947, 659.26);

  // The demo's own town song, its drums and chords among the patches.
  size_t town = hoeren::Ausgabe().size();
  ASSERT_EQ(SpieleMusik("TH1.MID"), 0);
  host::advance_us(2000000);
  EXPECT_GT(Rms(hoeren::Ausgabe(), town, hoeren::Ausgabe().size()), 300.0);

  // The demo's drums play once, their loop end 0: the bass drum sounds.
  StoppeMusik();
  host::advance_us(1000000);
  Lied("TROMMEL.MID", MidiFile(0, 96, {{0x00, 0x99, 36, 127, 0x60, 0x89, 36, 0, 0x00, 0xFF, 0x2F, 0x00}}));
  size_t drum = hoeren::Ausgabe().size();
  ASSERT_EQ(SpieleMusik("TROMMEL.MID"), 0);
  host::advance_us(400000);
  EXPECT_GT(Rms(hoeren::Ausgabe(), drum, hoeren::Ausgabe().size()), 300.0);
}

// One held A4 of the organ: its level swells over the attack, sinks to the
// sustain level while the key is held, and dies away after the release (the
// capture holds the board's sound while a voice plays).
TEST_F(GusDemo, AHeldNotesVolumeRampIsHeardAsItsEnvelope) {
  ASSERT_NO_FATAL_FAILURE(Starte("huellkurve"));
  ASSERT_EQ(InitMusik(), 0);
  Lied("HALTEN.MID", MidiFile(0, 96, {{0x00, 0xC0, 16, 0x00, 0x90, 69, 127, 0x83, 0x00, 0x80, 69, 0, 0x00, 0xFF,
                                       0x2F, 0x00}}));
  host::advance_us(200000);
  size_t start = hoeren::Ausgabe().size();
  ASSERT_EQ(SpieleMusik("HALTEN.MID"), 0);
  host::advance_us(3000000);
  const std::vector<int16_t> out = hoeren::Ausgabe();
  std::vector<double> level = Pegel(out, start, out.size(), 551);  // 25 ms
  ASSERT_GT(level.size(), 80u);
  size_t peak = size_t(std::max_element(level.begin(), level.end()) - level.begin());
  // The onset at a 50th of the peak: the output's converters and its
  // limiter's look-ahead delay the board's sound by a few milliseconds,
  // which leaves the window where the attack begins just under a 20th.
  size_t onset = size_t(std::find_if(level.begin(), level.end(), [&](double l) { return l > level[peak] / 50; }) -
                        level.begin());
  EXPECT_GT(level[peak], 500.0);
  EXPECT_GE(peak, onset + 3) << "the attack takes its time";
  EXPECT_LT(level[onset + 1], 0.7 * level[peak]);
  EXPECT_LT(level[onset + 70], 0.6 * level[peak]) << "held, the note has sunk to its sustain level";
  EXPECT_GT(level[onset + 70], 0.1 * level[peak]);
  EXPECT_LT(level.back(), 0.05 * level[peak]) << "released, it has died away";
}

// The demo's patches store their loops as patch files do: the loop's end
// lies inside the wave, on a sample that repeats the loop's first (for the
// board's interpolation toward it, not played itself).
TEST(GusDemoPatches, LoopsEndOnARepeatOfTheirFirstSample) {
  const std::filesystem::path demo = DemoImBaum("ultrasound/patches");
  ASSERT_NO_FATAL_FAILURE(ErzeugeDemo(demo));
  auto field = [](const std::vector<uint8_t>& f, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | f[at + size_t(i)];
    return v;
  };
  int looped = 0;
  for (const auto& e : std::filesystem::directory_iterator(demo / "ULTRASND" / "MIDI")) {
    if (e.path().extension() != ".pat") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The one wave's header after the patch header and the layer's.
    const size_t wave = 192 + 47, data = wave + 96;
    ASSERT_GE(f.size(), data) << e.path();
    if (!(f[wave + 55] & 0x04)) continue;
    ++looped;
    uint32_t size = field(f, wave + 8, 4), start = field(f, wave + 12, 4), end = field(f, wave + 16, 4);
    ASSERT_EQ(f.size(), data + size) << e.path();
    ASSERT_LT(start, end) << e.path();
    ASSERT_LE(end + 2, size) << e.path() << ": the loop's end lies inside the wave";
    EXPECT_EQ(field(f, data + end, 2), field(f, data + start, 2)) << e.path();
  }
  EXPECT_EQ(looped, 5);
  std::filesystem::remove_all(demo);
}

// Sample streams on a board at 240h started from a configuration of the
// test's own (music and wave device, patches per song, 16-bit output
// allowed).
class GusStrom : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    Write("ULTRASND/MIDI/ULTRAMID.INI", "0, 0, 0, 0, 0, klavier\r\n");
  }
  // A machine after power-on with a board of banks at 240h.
  void Neu(int banks) {
    host::reset();
    host::set_root(root.string());
    AudioPowerOn();
    host::plug_gus(0x240, banks);
  }
  int StartGus(const std::string& port = "240", int dma = 3) {
    std::string d = std::to_string(dma);
    return Start("midi=gravis\r\nwave=gravis\r\nultrasnd=" + port + "," + d + "," + d +
                 ",11,7\r\nultradir=C:\\ULTRASND\r\n16bit=1\r\n");
  }
};

struct StreamCase {
  int bits;
  double offset;  // of the signal, so that its sign shows in the mean
};

// 441 Hz (50 samples a period at 22050 Hz) over a constant offset, in the
// library's signed form.
std::vector<uint8_t> SineOverOffset(const StreamCase& c) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 22050; ++i) {
    double x = c.offset + 0.3 * std::sin(2 * M_PI * i / 50.0);
    int s = int(std::lround(x * 32000));
    if (c.bits == 8) {
      data.push_back(uint8_t(int8_t(s >> 8)));
    } else {
      data.push_back(uint8_t(s));
      data.push_back(uint8_t(s >> 8));
    }
  }
  return data;
}

TEST_F(GusStrom, EightAndSixteenBitSamplesPlayAtPitchWithTheirSigns) {
  const StreamCase cases[] = {{8, 0.4}, {8, -0.4}, {16, 0.4}, {16, -0.4}};
  // Uploads through an 8-bit and a 16-bit DMA channel.
  for (int dma : {3, 5}) {
    Neu(4);
    ASSERT_EQ(StartGus("240", dma), 1) << dma;
    ASSERT_TRUE(Gus.started) << dma;
    for (const StreamCase& c : cases) {
      std::vector<uint8_t> data = SineOverOffset(c);
      uint16_t handle = StartVoice(data.data(), int32_t(data.size()), 127, 0, 64, 1, uint8_t(c.bits), 0);
      ASSERT_NE(handle, kNoHandle) << c.bits;
      host::advance_us(100000);
      EnterGusCritical();
      SelectGusVoice(Voices[handle >> 8].gusVoice);
      const bool wide = ReadGus8(0x80) & 0x04;
      LeaveGusCritical();
      EXPECT_EQ(wide, c.bits == 16) << "the board's voice plays the sample's width, DMA " << dma;
      size_t from = hoeren::Ausgabe().size();
      host::advance_us(400000);
      const std::vector<int16_t> out = hoeren::Ausgabe();
      size_t to = out.size();
      ASSERT_GT(to - from, 8000u) << c.bits;
      ExpectPitch(out, from, to, 441);
      double mean = 0;
      for (size_t i = from; i < to; ++i) mean += out[i];
      mean /= double(to - from);
      EXPECT_GT(mean * c.offset, 0) << c.bits << " bits, offset " << c.offset << ", DMA " << dma;
      StopVoice(handle);
      host::advance_us(600000);
    }
    Stop();
  }
}

// A sample of 3000 bytes plays its halves out on the board, whose pacing
// and sample-end interrupts refill the ring; the stream then stops by itself
// and gives its voices back.
TEST_F(GusStrom, AStreamPlaysOutAndGivesItsVoicesBack) {
  Neu(4);
  ASSERT_EQ(StartGus(), 1);
  std::vector<uint8_t> data = SineOverOffset({8, 0.0});
  uint16_t handle = StartVoice(data.data(), 3000, 127, 0, 64, 1, 8, 0);
  ASSERT_NE(handle, kNoHandle);
  EXPECT_EQ(GusIrq.busy, 3u) << "main and pacing voice";
  host::advance_us(100000);
  // 136 ms of sound: after 100 ms the board has played 2205 bytes and the
  // rest is on it (the status was 0 for every voice the board played).
  EXPECT_NEAR(GetVoicePosition(handle), 2205, 25);
  EXPECT_EQ(GetVoiceStatus(handle), 3000);
  host::advance_us(200000);
  EXPECT_EQ(GetVoiceStatus(handle), -1);
  EXPECT_EQ(GusIrq.busy, 0u);
  EXPECT_EQ(::GusStreams.voices[0].state, 0);
}

// A looping sample of 800 bytes (16 periods of 441 Hz) sounds without a gap
// where its passes join, until it is stopped.
TEST_F(GusStrom, ALoopPlaysWithoutAGap) {
  Neu(4);
  ASSERT_EQ(StartGus(), 1);
  std::vector<uint8_t> data = SineOverOffset({8, 0.0});
  uint16_t handle = StartVoice(data.data(), 800, 127, 0, 64, 1, 8, 1);
  ASSERT_NE(handle, kNoHandle);
  host::advance_us(100000);
  size_t from = hoeren::Ausgabe().size();
  host::advance_us(500000);
  const std::vector<int16_t> out = hoeren::Ausgabe();
  ExpectPitch(out, from, out.size(), 441);
  double whole = Rms(out, from, out.size());
  for (double l : Pegel(out, from, out.size(), 220)) ASSERT_GT(l, 0.8 * whole) << "a gap of 10 ms";
  // Within the loop (the status was 0 for every voice the board played).
  EXPECT_LT(GetVoiceStatus(handle), 800);
  EXPECT_LT(GetVoicePosition(handle), 800);
  StopVoice(handle);
  host::advance_us(100000);
  EXPECT_EQ(GusIrq.busy, 0u);
}

// The start fails cleanly: no board open, the IRQ masked again, its vector
// back, nothing locked.
TEST_F(GusStrom, DetectionFailsCleanlyWithoutMemoryAndAtAnotherPort) {
  struct Case {
    const char* what;
    int banks;
    const char* port;
  } cases[] = {{"no DRAM", 0, "240"}, {"the Sound Blaster's port", 4, "220"}, {"an empty port", 4, "260"}};
  for (const Case& c : cases) {
    Neu(c.banks);
    host::Isr vector = host::get_pm_vector(0x73);
    StartGus(c.port);
    EXPECT_FALSE(Gus.started) << c.what;
    EXPECT_FALSE(Gus.flags & kGusOpen) << c.what;
    EXPECT_FALSE(Wave.running) << c.what;
    EXPECT_EQ(host::get_pm_vector(0x73), vector) << c.what;
    EXPECT_TRUE(host::inp(0xA1) & 0x08) << c.what << ": IRQ 11 masked";
    Stop();
    EXPECT_EQ(host::open_locks(), 0) << c.what;
  }
}

// The banks that pass the probe are the board's memory, the streams'
// blocks taken from the first.
TEST_F(GusStrom, TheBanksThatAnswerAreTheBoardsMemory) {
  for (int banks = 1; banks <= 4; ++banks) {
    Neu(banks);
    ASSERT_EQ(StartGus(), 1) << banks;
    EXPECT_EQ(GusBankMask, (1 << banks) - 1) << banks;
    EXPECT_EQ(GusMemFreeTotal(), uint32_t(banks) * 0x40000 - 8 * 1056) << "all but the streams' blocks";
    Stop();
  }
}

// On the real clock the detection, memory probe and uploads keep no timing
// of their own: every start finds the board.
TEST_F(GusStrom, TenStartsOnTheRealClockAllFindTheBoard) {
  host::set_virtual_clock(false);
  host::plug_gus(0x240, 4);
  for (int i = 0; i < 10; ++i) {
    AudioPowerOn();
    EXPECT_EQ(StartGus(), 1) << i;
    EXPECT_TRUE(Gus.started) << i;
    EXPECT_EQ(GusBankMask, 0x0F) << i;
    Stop();
  }
  host::set_virtual_clock(true);
}

}  // namespace
