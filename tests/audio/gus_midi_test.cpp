// General MIDI on the board: gain, frequency and pitch bend as written to
// the GF1, the wave a note picks, the envelope driven by the board's ramp
// interrupts, the sustain pedal, controllers, and the start as the music
// device.
#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/start.h"
#include "audio/core/config.h"
#include "audio/music/midi.h"
#include "gus_test.h"
#include "host/host.h"
#include "tests/hoeren/hoeren.h"
#include "tests/ultrasound/tonmessung.h"

namespace {

class GusMusic : public Gus1 {
 protected:
  void SetUp() override {
    Gus1::SetUp();
    ASSERT_EQ(Open(), 0);
  }
  // Program 0 and drum note 36 play the patch with these waves.
  void Patch(const std::vector<PatchWave>& waves) {
    Write("ultra/midi/inst.pat", PatchFile({waves}));
    Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, inst\n164, 164, 164, 164, 164, inst\n");
    ASSERT_EQ(ReadUltramidIni("ULTRAMID.INI", 0, "C:\\ULTRA"), 0);
    ASSERT_EQ(LoadGusPatch(GusProgramMap[0]), 0);
    ASSERT_EQ(LoadGusPatch(GusProgramMap[164]), 0);
    GusMidiMessage(0xC0, 0, 0);
  }
  // The voice the last note-on took.
  int Voice() const {
    for (int v = 23; v >= 0; --v)
      if (GusMidi.voices[v].state & kMidiInUse) return v;
    return -1;
  }
  uint16_t LastWrite(int voice, uint8_t reg) const {
    uint16_t value = 0xFFFF;
    for (auto [r, v] : VoiceWrites(voice))
      if (r == reg) value = v;
    return value;
  }
};

TEST(GusTables, NoteFrequenciesAndBendFactors) {
  EXPECT_EQ(GusNoteFrequency(60), 261626u);
  EXPECT_EQ(GusNoteFrequency(69), 440000u);
  EXPECT_EQ(GusNoteFrequency(127), 12543854u);
  struct Case {
    int range, lsb, msb;
    uint16_t factor;
  } cases[] = {{2, 127, 127, 1148}, {2, 0, 0, 912}, {2, 0, 64, 1024}, {0, 0, 0, 1024}, {12, 127, 127, 2047}};
  for (const Case& c : cases) EXPECT_EQ(GusBendFactor(c.range, c.lsb, c.msb), c.factor) << c.range << " " << c.msb;
}

class GusMusicAsWritten : public GusMusic {};

TEST_F(GusMusicAsWritten, NoteOnWritesFrequencyGainAndTheFirstRamp) {
  PatchWave w;
  w.envOffset0 = 200;
  Patch({w});
  EXPECT_EQ(GusPatches[0].firstWave[0][0].rateRatio, 299) << "25725 x 512 / 44100 = 298.7";
  // The note over the root (x 512, rounded), then through the rate ratio:
  // 512 x 512 / 299 = 876.7 at the root, so 877 (878 from the exact rates).
  struct Case {
    int note;
    uint16_t reg01;
  } cases[] = {{60, 1754}, {67, 2626}, {72, 3506}};
  for (const Case& c : cases) {
    ClearGusWrites();
    GusMidiMessage(0x90, uint8_t(c.note), 127);
    int v = Voice();
    ASSERT_GE(v, 0);
    EXPECT_EQ(LastWrite(v, 0x01), c.reg01) << c.note;
    EXPECT_EQ(GusMidi.voices[v].gain, 247);
    EXPECT_EQ(LastWrite(v, 0x08), 247 * 200 / 255);
    EXPECT_EQ(LastWrite(v, 0x0D), 0x20) << "ramp up with its end interrupt";
    GusController(0, 123, 0);
    EXPECT_EQ(Voice(), -1) << "all notes off frees the voice";
  }
  GusMidiMessage(0xE0, 127, 127);
  GusMidiMessage(0x90, 60, 127);
  EXPECT_EQ(LastWrite(Voice(), 0x01), 2 * (877 * 1148 / 1024)) << "a later note takes the bend";
}

TEST_F(GusMusic, OverlappingWavesGiveTheNoteToTheLastThatCoversIt) {
  PatchWave a, b, c;
  a.low = 0, a.high = 300000;
  b.low = 200000, b.high = 400000;
  c.low = 250000, c.high = 20000000;
  Patch({a, b, c});
  const GusWave* waves = GusPatches[0].firstWave[0];
  const int notes[] = {60, 57, 40};
  const int picked[] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    GusMidiMessage(0x90, uint8_t(notes[i]), 100);
    EXPECT_EQ(GusMidi.voices[Voice()].wave, &waves[picked[i]]) << notes[i];
    GusController(0, 120, 0);
  }
}

// The board's ramp ends move the envelope on: it holds at the sustain
// stage while the key is down; released, its last stages run, the voice
// plays to its end and is free.
TEST_F(GusMusic, EnvelopeHoldsAtSustainAndTheReleaseEndsInAFreeVoice) {
  PatchWave w;
  w.modes = kWaveLoop | kWaveSustain | kWaveEnvelope;
  w.loopStart = 16;
  w.loopEnd = 48;
  Patch({w});
  GusMidiMessage(0x90, 60, 100);
  int v = Voice();
  host::advance_us(500000);
  EXPECT_EQ(GusMidi.voices[v].stage, 3);
  EXPECT_TRUE(GusMidi.voices[v].state & kMidiHeld);
  GusMidiMessage(0x80, 60, 0);
  EXPECT_TRUE(GusMidi.voices[v].state & kMidiReleased);
  EXPECT_EQ(GusIrq.voices[v].priority, 33u) << "released notes are stolen first";
  // Watched in steps shorter than a frame of the board.
  int stageAtFinish = 0;
  uint16_t finishingControl = 0xFFFF;
  std::vector<int> stages = {3};
  for (int n = 0; n < 5000 && GusMidi.voices[v].state; ++n) {
    host::advance_us(10);
    if (GusMidi.voices[v].stage != stages.back()) stages.push_back(GusMidi.voices[v].stage);
    if ((GusMidi.voices[v].state & kMidiFinishing) && finishingControl == 0xFFFF) {
      finishingControl = LastWrite(v, 0x00);
      stageAtFinish = GusMidi.voices[v].stage;
    }
  }
  EXPECT_EQ(stages, (std::vector<int>{3, 4, 5, 6})) << "the release's stages one by one";
  EXPECT_EQ(stageAtFinish, 6);
  EXPECT_EQ(finishingControl & 0x28, 0x20) << "loop off, sample-end interrupt on";
  EXPECT_EQ(GusMidi.voices[v].state, 0);
  EXPECT_EQ(GusIrq.busy & (1u << v), 0u);
}

// Note 0 too: were it left out, a note 0 held by the pedal would sound on
// until a steal or a reset.
TEST_F(GusMusic, PedalHoldsNoteOffsUntilItGoesUp) {
  Patch({PatchWave{}});
  for (int note : {0, 64}) {
    GusMidiMessage(0x90, uint8_t(note), 100);
    int v = Voice();
    GusMidiMessage(0xB0, 64, 127);
    GusMidiMessage(0x80, uint8_t(note), 0);
    EXPECT_FALSE(GusMidi.voices[v].state & kMidiReleased) << note;
    GusMidiMessage(0xB0, 64, 0);
    EXPECT_TRUE(GusMidi.voices[v].state & kMidiReleased) << note;
    GusController(0, 120, 0);
  }
}

TEST_F(GusMusic, ControllersAndProgramChanges) {
  Patch({PatchWave{}});
  GusMidiMessage(0xB0, 7, 0);
  EXPECT_EQ(GusMidi.channels[0].volume, 1);
  GusMidiMessage(0xB0, 7, 127);
  GusMidiMessage(0xB0, 11, 64);
  EXPECT_EQ(GusMidi.channels[0].volume, 64);
  GusMidiMessage(0xB0, 101, 0);
  GusMidiMessage(0xB0, 100, 0);
  GusMidiMessage(0xB0, 6, 30);
  EXPECT_EQ(GusMidi.channels[0].bendRange, 24);
  GusMidiMessage(0xC9, 0, 0);
  EXPECT_EQ(GusMidi.channels[9].patch, kGusPatchNone) << "channel 10 keeps no program";
  GusMidiMessage(0x99, 35, 100);
  EXPECT_EQ(Voice(), -1) << "a drum note without a patch stays silent";
  GusMidiMessage(0x99, 36, 100);
  EXPECT_NE(Voice(), -1);
  GusMidiMessage(0xB9, 10, 0);
  EXPECT_EQ(LastWrite(Voice(), 0x0C), 0);
  GusSetMasterVolume(-5);
  EXPECT_EQ(GusMidi.master, 1);
}

TEST_F(GusMusic, EvictingAPatchSilencesItsNotesAndItsChannels) {
  Patch({PatchWave{}});
  GusMidiMessage(0x90, 60, 100);
  int v = Voice();
  MarkAllPatchesDiscardable();
  EvictDiscardablePatches();
  EXPECT_EQ(GusMidi.voices[v].state, 0);
  EXPECT_EQ(GusMidi.channels[0].patch, kGusPatchNone);
  GusMidiMessage(0x90, 60, 100);
  EXPECT_EQ(Voice(), -1);
}

// ------------------------------------------------------------ as the music device

class GusDevice : public Gus1 {};

TEST_F(GusDevice, MusicStartsOnTheBoardAndFailsCleanlyWithoutIt) {
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, inst\n");
  Write("ultra/midi/inst.pat", PatchFile({{PatchWave{}}}));
  const std::string cfg =
      "midi=gravis\nwave=none\nultrasnd=220,1,1,11,7\nultradir=C:\\ULTRA\nultramid=-c-l-m110\n";
  ASSERT_EQ(Start(cfg), 1);
  EXPECT_EQ(GusMidi.master, 110);
  const uint8_t program[1] = {0}, note[2] = {60, 100};
  SendMidiMessage(0xC0, 0, program);
  SendMidiMessage(0x90, 0, note);
  EXPECT_TRUE(GusMidi.voices[0].state & kMidiInUse);
  Stop();
  EXPECT_FALSE(Gus.flags & kGusOpen);
  EXPECT_FALSE(Gus.started);
  Plug(0x260);
  EXPECT_EQ(Start(cfg), 0) << "no board at 220h";
  EXPECT_FALSE(Gus.flags & kGusOpen);
}

// ------------------------------------------------------------ notices

class GusNotices : public GusMusic {
 protected:
  // The console's lines while f runs.
  template <typename F>
  std::string Said(F f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
  }
};

// A note that no wave of its patch covers is said once, also where a
// drum note plays the patch a smaller board takes in its place.
TEST_F(GusNotices, ANoteNoWaveCoversIsSaidOnce) {
  PatchWave snare;
  snare.low = 70000;  // note 38 only (73.4 Hz)
  snare.high = 76000;
  Write("ultra/midi/snare1.pat", PatchFile({{snare}}));
  Write("ultra/midi/ultramid.ini", "166, 166, 166, 166, 166, snare1\n168, 166, 166, 168, 168, snare2\n");
  GusSwitches.preload = true;
  ASSERT_EQ(ReadUltramidIni("ULTRAMID.INI", 0, "C:\\ULTRA"), 0);
  PreloadGusPatches();
  std::string said = Said([] {
    for (int i = 0; i < 2; ++i) {
      GusMidiMessage(0x99, 38, 100);
      GusMidiMessage(0x99, 40, 100);
    }
  });
  EXPECT_EQ(said, "UltraSound: snare1.pat covers no wave for note 40\n");
  EXPECT_NE(Voice(), -1) << "note 38 sounds";
}

// A patch of more layers than an entry holds says that this is why it is
// refused.
TEST_F(GusNotices, APatchOfFiveLayersSaysWhyItIsRefused) {
  Write("ultra/midi/five.pat", PatchFile({{PatchWave{}}, {PatchWave{}}, {PatchWave{}}, {PatchWave{}}, {PatchWave{}}}));
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, five\n");
  ASSERT_EQ(ReadUltramidIni("ULTRAMID.INI", 0, "C:\\ULTRA"), 0);
  int result = 0;
  std::string said = Said([&] { result = LoadGusPatch(0); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(said, "UltraSound: five.pat has 5 layers, more than the 4 a patch plays here\n");
}

// At the envelope's end the voice plays out without its loop, and the
// volume control is written once more, its ramp interrupt off.
TEST_F(GusMusicAsWritten, TheEnvelopesEndWritesTheVolumeControlWithoutItsInterrupt) {
  PatchWave w;
  w.modes = kWaveLoop | kWaveEnvelope;
  w.loopStart = 16;
  w.loopEnd = 48;
  Patch({w});
  GusMidiMessage(0x90, 60, 100);
  int v = Voice();
  ClearGusWrites();
  for (int n = 0; n < 100000 && !(GusMidi.voices[v].state & kMidiFinishing); ++n) host::advance_us(10);
  ASSERT_TRUE(GusMidi.voices[v].state & kMidiFinishing);
  std::vector<std::pair<uint8_t, uint16_t>> writes = VoiceWrites(v);
  auto loopOff = std::find_if(writes.rbegin(), writes.rend(), [](auto x) { return x.first == 0x00 && (x.second & 0x28) == 0x20; });
  ASSERT_NE(loopOff, writes.rend());
  auto after = std::find_if(writes.rbegin(), loopOff, [](auto x) { return x.first == 0x0D; });
  ASSERT_NE(after, loopOff) << "a volume control write after the loop went off";
  EXPECT_EQ(after->second & 0xA0, 0);
}

class GusLoopPitch : public GusMusic {
 protected:
  // How far in cents a note held 0.6 s sounds from its pitch, from its
  // 100th ms on.
  double CentsOff(int note) {
    double hz = 440 * std::pow(2.0, (note - 69) / 12.0);
    size_t from = hoeren::Ausgabe().size() + 2205;
    GusMidiMessage(0x90, uint8_t(note), 127);
    host::advance_us(600000);
    GusMidiMessage(0x80, uint8_t(note), 0);
    double f = Tonhoehe(Gefenstert(hoeren::Ausgabe(), from, from + 11025), hz);
    host::advance_us(300000);
    return Cent(f, hz);
  }
};

// A wave whose loop holds one period in 10 samples, stored as patch files
// store it: the sample at the loop's end repeats the loop's first, for the
// interpolation only. Its notes sound at their pitch (at notes where the
// driver's frequency control lies within a cent or two of the exact one);
// a loop one sample longer would sound 165 cents flat.
TEST_F(GusLoopPitch, ATenSampleLoopSoundsAtItsNote) {
  PatchWave w;
  w.size = 41;
  w.rate = 20930;
  w.root = 2093005;  // C7: 10 samples a period at the wave's rate
  w.loopStart = 30;
  w.loopEnd = 40;
  w.modes = kWaveLoop | kWaveSustain | kWaveEnvelope;
  for (uint32_t i = 0; i < w.size; ++i) w.data.push_back(uint8_t(int8_t(std::lround(100 * std::sin(i * M_PI / 5)))));
  Patch({w});
  for (int note : {98, 100, 103}) EXPECT_NEAR(CentsOff(note), 0, 2) << note;
}

// A loop that ends with the wave's data, as other programs write them:
// one period of 10 or of 50 samples, nothing after it. Its notes sound at
// their pitch; a loop held to the wave's last sample sounded 182 and 35
// cents sharp.
class GusLoopAtWaveEnd : public GusLoopPitch {};

TEST_F(GusLoopAtWaveEnd, ALoopEndingWithTheWavesDataSoundsAtItsNote) {
  const struct {
    uint32_t period;
    uint16_t rate;
    uint32_t root;
    int notes[2];
  } cases[] = {{10, 20930, 2093005, {98, 100}}, {50, 22000, 440000, {69, 72}}};
  for (const auto& c : cases) {
    PatchWave w;
    w.size = 2 * c.period;
    w.rate = c.rate;
    w.root = c.root;
    w.loopStart = c.period;
    w.loopEnd = w.size;
    w.modes = kWaveLoop | kWaveSustain | kWaveEnvelope;
    for (uint32_t i = 0; i < w.size; ++i)
      w.data.push_back(uint8_t(int8_t(std::lround(100 * std::sin(2 * M_PI * i / c.period)))));
    Patch({w});
    for (int note : c.notes) EXPECT_NEAR(CentsOff(note), 0, 3) << c.period << " " << note;
  }
}

// The music plays its notes inside the timer's interrupt; so do these.
uint8_t g_message[3];
void PlayMessage() { GusMidiMessage(g_message[0], g_message[1], g_message[2]); }
void InInterrupt(uint8_t status, uint8_t data1, uint8_t data2) {
  g_message[0] = status, g_message[1] = data1, g_message[2] = data2;
  host::set_pm_vector(0x66, PlayMessage);
  host::call_int(0x66);
}

// Sum of the power over 6-10 kHz of the samples [from, from + 1024).
double HighBand(const std::vector<int16_t>& s, size_t from) {
  std::vector<double> w = Gefenstert(s, from, from + 1024);
  double sum = 0;
  for (double f = 6000; f <= 10000; f += 250) sum += Leistung(w, f);
  return sum;
}

// A loud held note is taken for a later one when every voice is busy: it
// falls silent over the fast fade the driver writes, its steps no larger
// than the note's own slope and the fade's, and leaves no burst of high
// tones. The driver waits for the fade inside the interrupt, where the
// machine's clock stands still; the board's ramp ran on only with that
// clock, so the voice was cut within a sample. At four points of the
// note's period.
class GusStolenVoice : public GusMusic {};

TEST_F(GusStolenVoice, ALoudNoteTakenForAnotherFadesWithoutAClick) {
  PatchWave sine, quiet;
  sine.size = 161;  // one period of 160 samples, its first repeated after it
  sine.root = 275625;
  sine.loopEnd = 160;
  sine.modes = quiet.modes = kWaveLoop | kWaveSustain | kWaveEnvelope;
  for (uint32_t i = 0; i < sine.size; ++i)
    sine.data.push_back(uint8_t(int8_t(std::lround(100 * std::sin(2 * M_PI * i / 160)))));
  quiet.loopEnd = 63;
  quiet.data.assign(quiet.size, 0);
  Write("ultra/midi/sine.pat", PatchFile({{sine}}));
  Write("ultra/midi/quiet.pat", PatchFile({{quiet}}));
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, sine\n1, 1, 1, 1, 1, quiet\n");
  ASSERT_EQ(ReadUltramidIni("ULTRAMID.INI", 0, "C:\\ULTRA"), 0);
  ASSERT_EQ(LoadGusPatch(GusProgramMap[0]), 0);
  ASSERT_EQ(LoadGusPatch(GusProgramMap[1]), 0);
  GusMidiMessage(0xC0, 0, 0);
  GusMidiMessage(0xC1, 1, 0);
  for (uint64_t phase : {0, 2300, 4500, 6800}) {
    GusMidiMessage(0x90, 45, 127);  // 110 Hz, the oldest note
    for (int n = 0; n < 23; ++n) GusMidiMessage(0x91, uint8_t(50 + n), 100);
    host::advance_us(300000 + phase);
    size_t at = hoeren::Ausgabe().size();
    InInterrupt(0x91, 80, 100);
    host::advance_us(100000);
    const std::vector<int16_t> out = hoeren::Ausgabe();
    for (const GusMidiVoice& v : GusMidi.voices) EXPECT_FALSE((v.state & kMidiInUse) && v.channel == 0) << phase;
    int amplitude = 0, ownStep = 0, step = 0;
    for (size_t i = at - 2000; i < at - 200; ++i) {
      amplitude = std::max(amplitude, std::abs(int(out[i])));
      ownStep = std::max(ownStep, std::abs(out[i + 1] - out[i]));
    }
    for (size_t i = at - 200; i < at + 2000; ++i) step = std::max(step, std::abs(out[i + 1] - out[i]));
    ASSERT_GT(amplitude, 3000) << phase;
    // The fade takes 63/256 of 6 dB a frame of the board: 18 % of the
    // amplitude an output sample.
    EXPECT_LE(step, ownStep + amplitude / 5) << phase;
    EXPECT_LT(10 * std::log10(HighBand(out, at - 256) / HighBand(out, at - 1500)), 6) << phase;
    GusController(0, 120, 0);
    GusController(1, 120, 0);
    host::advance_us(100000);
  }
}

}  // namespace
