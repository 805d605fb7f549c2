// The engine started with the sound flag on the demo installation: the
// library runs the Sound Blaster 16 from the demo's qxsound.cfg, a scene
// sound loads and plays, and its samples reach the host's audio capture;
// the bell's and a song's notes are heard at their pitch, and the bell also
// through the Windows Sound System and the ESS AudioDrive, and from a ring
// placed by Virtual DMA Services; with an AWE32 plugged in, a sampled
// instrument sounds from the card's memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/audio.h"
#include "audio/music/awe_samples.h"
#include "audio/music/patchlist.h"
#include "audio/music/sequencer.h"
#include "engine/platform/modul.h"
#include "engine/sound/demo_mit_ton.h"
#include "engine/sound/sound.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "host/pitch.h"
#include "tests/audio/audio_einschalten.h"
#include "tests/audio/audiotest.h"
#include "tests/ultrasound/tonmessung.h"
#include "tools/romklang/romklang.h"

namespace {

constexpr double kRate = 22050;  // the library's data; the cards here play it in stereo

// The output's stereo samples in a time.
size_t Samples(double seconds) { return size_t(seconds * host::output_rate()) * 2; }

// Strength of one frequency in the stereo samples [from, to) played at
// rate, both channels summed (Goertzel).
double Strength(const std::vector<int16_t>& s, size_t from, size_t to, double hz, double rate) {
  const double pi = std::acos(-1.0);
  double k = 2 * std::cos(2 * pi * hz / rate), a = 0, b = 0;
  for (size_t i = from & ~size_t(1); i + 1 < to; i += 2) {
    double x = double(s[i]) + s[i + 1];
    double n = x + k * a - b;
    b = a;
    a = n;
  }
  return std::sqrt(a * a + b * b - k * a * b);
}

// The frequency stands well above its neighbours a semitone and a whole
// tone away on either side, in the output's stereo samples.
void ExpectStereoPitch(const std::vector<int16_t>& s, size_t from, size_t to, double hz) {
  const double rate = host::output_rate();
  double at = Strength(s, from, to, hz, rate);
  for (int semitones : {-2, -1, 1, 2}) {
    double near = hz * std::pow(2.0, semitones / 12.0);
    EXPECT_GT(at, 5 * Strength(s, from, to, near, rate)) << hz << " Hz against " << near << " Hz";
  }
}

// The engine started with sound on a demo installation of the test's own,
// by a program that finds the library as it was loaded.
class AudioDemo : public ::testing::Test {
 protected:
  void Starte(const std::string& name, const std::string& card = "", const std::string& cfg = "",
              bool vds = false) {
    demo = DemoImBaum("audio/" + name);
    AudioPowerOn();
    StarteDemoMitTon(demo, card, cfg, vds);
  }
  // The bell plays once: its fundamental of 440 Hz is heard in its first
  // half second. The card plays the library's 22050 Hz at its own nearest
  // rate (the ESS's Sound Blaster Pro time constant gives 22727 Hz), and the
  // pitch moves with it.
  void BellRingsAtItsPitch() {
    host::advance_us(200000);
    size_t before = host::audio_captured().size(), given = host::stream_captured().size();
    int32_t bell = LadeSound("GLOCKE.WAV");
    ASSERT_NE(bell, 0);
    ASSERT_EQ(SpieleSound(bell), 0);
    host::advance_us(500000);
    const std::vector<int16_t>& out = host::audio_captured();
    double rate = double(host::stream_captured().size() - given);  // the card's stereo frames in half a second
    EXPECT_NEAR(rate, kRate, 0.04 * kRate);
    EXPECT_GT(Rms(out, before, out.size()), 1000.0);
    ExpectStereoPitch(out, before, out.size(), 440 * rate / kRate);
    SoundFrei(bell);
  }
  // A song file in the demo's music directory.
  void Lied(const std::string& name, const std::vector<uint8_t>& song) const {
    std::ofstream(demo / "MUSIK" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(song.data()), std::streamsize(song.size()));
  }
  // A song of one A4 of the program, held for two seconds, written to the
  // file and played after silence: half a second of it sounds at 440 Hz.
  void EinA4KlingtMit440Hz(const std::string& name, uint8_t programm) {
    Lied(name, MidiFile(0, 96, {{0x00, 0xC0, programm, 0x00, 0x90, 69, 110, 0x83, 0x00, 0x80, 69, 0, 0x00, 0xFF, 0x2F,
                                 0x00}}));
    host::advance_us(200000);
    size_t before = host::audio_captured().size();
    EXPECT_EQ(Rms(host::audio_captured(), 0, before), 0.0);
    ASSERT_EQ(SpieleMusik(name.c_str()), 0);
    host::advance_us(100000);
    size_t from = host::audio_captured().size();
    host::advance_us(500000);
    const std::vector<int16_t>& out = host::audio_captured();
    EXPECT_GT(Rms(out, from, out.size()), 300.0);
    ExpectStereoPitch(out, from, out.size(), 440);
  }
  void TearDown() override { std::filesystem::remove_all(demo); }

  std::filesystem::path demo;
};

TEST_F(AudioDemo, EngineStartsWithSoundAndASceneSoundIsHeard) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-audio-demo"));
  EXPECT_EQ(SoundGeraetDa(), 1);
  EXPECT_EQ(MixerLevels[1], 127);

  host::advance_us(300000);
  size_t before = host::audio_captured().size(), given = host::stream_captured().size();
  EXPECT_GT(before, 0u);  // the ring plays silence from the start
  EXPECT_EQ(Rms(host::audio_captured(), 0, before), 0.0);

  int32_t bell = LadeSound("GLOCKE.WAV");
  ASSERT_NE(bell, 0);
  ASSERT_EQ(SpieleSound(bell), 0);
  EXPECT_EQ(SoundSpieltNoch(bell), 1);
  host::advance_us(500000);
  const std::vector<int16_t>& out = host::audio_captured();
  // The card's 22050 Hz stereo: half a second is about 22050 samples, and
  // the bell rings.
  EXPECT_NEAR(double(host::stream_captured().size() - given), 22050, 200);
  EXPECT_GT(Rms(out, before, out.size()), 1000.0);
  host::advance_us(1500000);
  EXPECT_EQ(SoundSpieltNoch(bell), 0);  // 1.5 s of bell have passed
  size_t end = host::audio_captured().size();
  EXPECT_EQ(Rms(host::audio_captured(), end - Samples(0.1), end), 0.0);

  SoundFrei(bell);
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// The town song of the demo plays on the Sound Blaster 16's OPL3 through
// the demo's FM bank and is heard in the audio capture beside the DSP's
// ring; stopped, the music falls silent.
TEST_F(AudioDemo, ATownSongIsHeardFromTheOpl3) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-music-demo"));
  EXPECT_EQ(MusikIstFM(), 1);
  ASSERT_EQ(InitMusik(), 0);

  host::advance_us(200000);
  size_t before = host::audio_captured().size();
  EXPECT_EQ(Rms(host::audio_captured(), 0, before), 0.0);
  ASSERT_EQ(SpieleMusik("TH1.MID"), 0);
  host::advance_us(2000000);
  const std::vector<int16_t>& out = host::audio_captured();
  EXPECT_NEAR(double(out.size() - before), double(Samples(2)), 400);  // still the DSP's pace
  double playing = Rms(out, before + Samples(0.1), out.size());
  EXPECT_GT(playing, 500.0);
  EXPECT_FALSE(host::opl_log().empty());

  StoppeMusik();
  host::advance_us(1500000);
  size_t end = host::audio_captured().size();
  // Silenced voices keep the chip's weakest level, far below the music.
  EXPECT_LT(Rms(host::audio_captured(), end - Samples(0.1), end), playing / 50);
  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

TEST_F(AudioDemo, TheBellSoundsAtItsPitchOnTheWindowsSoundSystem) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-pitch-wss", "wss", "midi=none\r\nwave=wss\r\nwss_io=530\r\nirq=7\r\ndma=1\r\n"));
  BellRingsAtItsPitch();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

TEST_F(AudioDemo, TheBellSoundsAtItsPitchOnTheEssAudioDrive) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-pitch-ess", "ess", "midi=none\r\nwave=ess\r\nblaster=A220 I5 D1 T4\r\n"));
  BellRingsAtItsPitch();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// On a machine with Virtual DMA Services the ring is placed and locked
// through them, and the bell sounds the same.
TEST_F(AudioDemo, TheBellSoundsAtItsPitchFromARingPlacedByVirtualDmaServices) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-pitch-vds", "", "", true));
  EXPECT_EQ(host::vds_open_locks(), 1);
  BellRingsAtItsPitch();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::vds_open_locks(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// The bell from the Sound Blaster 16, then one long A (MIDI note 69) on the
// demo bank's organ, whose two operators both sound the fundamental: the
// OPL3 plays 440 Hz.
TEST_F(AudioDemo, TheBellAndASongsNoteSoundAtTheirPitchOnTheSoundBlaster16) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-pitch-sb16"));
  BellRingsAtItsPitch();
  host::advance_us(1500000);  // the bell has died away
  ASSERT_EQ(InitMusik(), 0);
  const std::vector<uint8_t> song = MidiFile(
      0, 96, {{0x00, 0xC0, 16, 0x00, 0xB0, 7, 127, 0x00, 0x90, 69, 110, 0x83, 0x00, 0x80, 69, 0, 0x00, 0xFF, 0x2F, 0x00}});
  Lied("LA.MID", song);
  host::advance_us(200000);
  ASSERT_EQ(SpieleMusik("LA.MID"), 0);
  host::advance_us(300000);
  size_t from = host::audio_captured().size();
  host::advance_us(1000000);
  const std::vector<int16_t>& out = host::audio_captured();
  EXPECT_GT(Rms(out, from, out.size()), 500.0);
  ExpectStereoPitch(out, from, out.size(), 440);
  StoppeMusik();
  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// With an AWE32 beside the Sound Blaster 16 the demo's configuration plays
// its music on the EMU8000: the patch list's tubular bells go into the
// card's memory, a song's note of that program sounds from there at the
// sample's 440 Hz on a borrowed channel, and the channel goes back to its
// user once the sample has passed.
TEST_F(AudioDemo, TubularBellsSoundFromTheAwe32sMemory) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-awe-demo", "awe32"));
  EXPECT_EQ(MusikIstFM(), 0);
  ASSERT_NE(ProgramMap[14], 0);
  const Patch& bells = Patches[ProgramMap[14] - 1];
  EXPECT_NE(bells.aweNumber, 0);
  EXPECT_EQ(bells.data, nullptr);
  ASSERT_EQ(InitMusik(), 0);
  ASSERT_NO_FATAL_FAILURE(EinA4KlingtMit440Hz("ROEHRE.MID", 14));
  ASSERT_GE(AweSampleChannel, 0);
  EXPECT_EQ(Channels[AweSampleChannel].state, 2);
  int borrowed = AweSampleChannel;
  host::advance_us(1000000);  // the second of the sample has passed
  EXPECT_EQ(AweSampleChannel, -1);
  EXPECT_EQ(Channels[borrowed].state, 0);
  StoppeMusik();
  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// A program the demo's patch list leaves to the AWE32's ROM: a song's flute
// A4 plays through the driver from the ROM's General MIDI set on the
// machine's EMU8000 and is heard at 440 Hz.
class AweRom : public AudioDemo {};

TEST_F(AweRom, AFluteNoteFromTheAwe32sRomIsHeardAtItsPitch) {
  if (std::string why = NoSoundFont(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-awe-rom", "awe32"));
  EXPECT_EQ(ProgramMap[73], 0) << "not from the card's memory";
  ASSERT_EQ(InitMusik(), 0);
  ASSERT_NO_FATAL_FAILURE(EinA4KlingtMit440Hz("FLOETE.MID", 73));
  StoppeMusik();
  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// The level of the output's stereo samples from `from` on, both sides
// summed, over windows of romklang::kStufe from the first loud sample on,
// in dB to the loudest window.
std::vector<double> OutputLevels(const std::vector<int16_t>& out, size_t from) {
  while (from + 1 < out.size() && std::abs(out[from]) + std::abs(out[from + 1]) < 64) from += 2;
  const size_t window = 2 * size_t(romklang::kStufe * host::output_rate());
  std::vector<double> levels;
  for (size_t at = from; at + window <= out.size(); at += window) {
    double sum = 0;
    for (size_t i = at; i + 1 < at + window; i += 2) sum += (double(out[i]) + out[i + 1]) * (double(out[i]) + out[i + 1]);
    levels.push_back(10 * std::log10(sum / double(window) + 1e-9));
  }
  const double top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
  for (double& l : levels) l -= top;
  return levels;
}

// A song's middle C of the piano and of the strings, held 2 s and let go,
// and its crash cymbal, struck for an eighth of a second, as the game plays
// them through the driver from the ROM's General MIDI set: the piano dies
// away, the strings hold, and each fades once let go, the cymbal rings on,
// level by level as the font's note through FluidSynth: every 50 ms while
// the font's is above -40 dB of its loudest, within 6 dB of it.
TEST_F(AweRom, ASongsHeldNotesDieAwayAndFadeAsTheFontPlaysThem) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-awe-halten", "awe32"));
  ASSERT_EQ(InitMusik(), 0);
  struct Note {
    uint8_t channel, program, key;
    int ticks;  // 96 a beat at 120 beats a minute: 192 a second
  };
  for (const Note& n : {Note{0, 0, 60, 384}, Note{0, 48, 60, 384}, Note{9, 0, 49, 24}}) {
    SCOPED_TRACE(int(n.key) + 1000 * int(n.program) + 100000 * int(n.channel));
    if (n.channel != 9) {
      ASSERT_EQ(ProgramMap[n.program], 0) << "not from the card's memory";
    }
    Lied("HALTEN.MID",
         MidiFile(0, 96, {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, uint8_t(0xC0 | n.channel), n.program, 0x00,
                           uint8_t(0x90 | n.channel), n.key, 127, uint8_t(0x80 | n.ticks >> 7), uint8_t(n.ticks & 0x7F),
                           uint8_t(0x80 | n.channel), n.key, 0, 0x83, 0x00, 0xFF, 0x2F, 0x00}}));
    host::advance_us(200000);
    const size_t from = host::audio_captured().size();
    ASSERT_EQ(SpieleMusik("HALTEN.MID"), 0);
    host::advance_us(3600000);
    StoppeMusik();
    std::string why;
    std::vector<double> font =
        romklang::FontPegel(n.channel == 9 ? 128 : 0, n.program, n.key, n.ticks / 192.0, 3.5, why);
    ASSERT_TRUE(why.empty()) << why;
    const double top = *std::max_element(font.begin(), font.end());
    for (double& l : font) l -= top;
    std::vector<double> heard = OutputLevels(host::audio_captured(), from);
    ASSERT_GE(heard.size(), font.size());
    const double offset = romklang::Versatz(heard, font, -40);
    int counted = 0, astray = 0;
    std::string where;
    for (size_t i = 0; i < font.size(); ++i) {
      if (font[i] < -40) continue;
      ++counted;
      if (std::fabs(heard[i] - offset - font[i]) <= 6) continue;
      ++astray;
      where += " " + std::to_string(double(i) * romklang::kStufe) + " s: " + std::to_string(heard[i] - offset) +
               " dB against " + std::to_string(font[i]) + ";";
    }
    // A window in ten may stray: the font's ensemble beats, the ROM's loop holds.
    EXPECT_LE(astray, counted / 10) << where;
  }
  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
}

// Neither font's piano has a zone above key 108: a song's note there is
// silent from the ROM's General MIDI set, as from the font, where the same
// song's key 108 sounds (the top note of FluidR3's piano at an rms of 86
// over its first second).
TEST_F(AweRom, AKeyTheFontHasNoZoneForIsSilent) {
  if (std::string why = NoSoundFont(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-awe-tasten", "awe32"));
  ASSERT_EQ(InitMusik(), 0);
  ASSERT_EQ(ProgramMap[0], 0) << "not from the card's memory";
  for (uint8_t key : {120, 108}) {
    SCOPED_TRACE(int(key));
    Lied("TASTE.MID", MidiFile(0, 96, {{0x00, 0xC0, 0, 0x00, 0x90, key, 127, 0x81, 0x40, 0x80, key, 0, 0x00, 0xFF,
                                        0x2F, 0x00}}));
    host::advance_us(200000);
    const size_t from = host::audio_captured().size();
    ASSERT_EQ(SpieleMusik("TASTE.MID"), 0);
    host::advance_us(1000000);
    StoppeMusik();
    const std::vector<int16_t>& out = host::audio_captured();
    double sum = 0;
    for (size_t i = from; i < out.size(); ++i) sum += double(out[i]) * out[i];
    const double rms = out.size() > from ? std::sqrt(sum / double(out.size() - from)) : 0;
    if (key == 108) {
      EXPECT_GT(rms, 30.0);
    } else {
      EXPECT_LT(rms, 1.0);
    }
  }
  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
}

// The demo bank's first program held at key 107 (3951 Hz) on the OPL3: its
// third harmonic sounds at 11853 Hz, where it lies, and nothing at 10197 Hz,
// where it folded back as a whistle 2.7 dB under the note while the chip
// ran at 22050 Hz.
class FmObertoene : public AudioDemo {};

TEST_F(FmObertoene, AHighNotesHarmonicSoundsWhereItLiesWithoutAWhistle) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-fm-obertoene"));
  ASSERT_EQ(InitMusik(), 0);
  Lied("HOCH.MID", MidiFile(0, 96, {{0x00, 0xC0, 0, 0x00, 0xB0, 7, 127, 0x00, 0x90, 107, 127, 0x83, 0x00, 0x80, 107, 0,
                                     0x00, 0xFF, 0x2F, 0x00}}));
  host::advance_us(200000);
  ASSERT_EQ(SpieleMusik("HOCH.MID"), 0);
  host::advance_us(100000);
  const size_t from = host::audio_captured().size();
  host::advance_us(1000000);
  const std::vector<int16_t> links = Side(host::audio_captured(), from, host::audio_captured().size(), 0);
  const std::vector<double> w = BlackmanHarris({links.begin(), links.end()});
  const double rate = host::output_rate(), note = 440 * std::pow(2.0, (107 - 69) / 12.0);
  const auto db = [&](double f) { return 10 * std::log10(Leistung(w, f, rate) / Leistung(w, note, rate)); };
  EXPECT_GT(db(3 * note), -20) << "the third harmonic";
  EXPECT_LT(db(22050 - 3 * note), -60) << "its fold at 22050 Hz";
  StoppeMusik();
  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
}

// With General MIDI through the MPU-401 in qxsound.cfg, a song of a flute
// playing A4 then E5, half a second each, reaches FluidSynth through the
// library's MIDI output and is heard at each pitch beside the DSP's stream.
TEST_F(AudioDemo, AGeneralMidiSongIsHeardFromTheMpu401) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-mpu-demo", "",
                                 "midi=mpu401\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\nmpuio=330\r\n"
                                 "awe=0\r\n16bit=1\r\n"));
  EXPECT_EQ(MusikIstFM(), 0);
  ASSERT_EQ(InitMusik(), 0);
  // 96 ticks a quarter note at the default 120 beats a minute: half a second.
  const std::vector<uint8_t> floete = MidiFile(
      0, 96, {{0x00, 0xC0, 73, 0x00, 0x90, 69, 110, 0x60, 69, 0, 0x00, 76, 110, 0x60, 76, 0, 0x00, 0xFF, 0x2F, 0x00}});
  Lied("FLOETE.MID", floete);

  host::advance_us(200000);
  size_t before = host::audio_captured().size();
  ASSERT_EQ(SpieleMusik("FLOETE.MID"), 0);
  host::advance_us(1000000);
  const std::vector<int16_t>& out = host::audio_captured();
  ASSERT_NEAR(double(out.size() - before), double(Samples(1)), 400);
  EXPECT_FALSE(host::mpu_log().empty());
  std::vector<int16_t> a4 = Side(out, before + Samples(0.1), before + Samples(0.45), 0);
  std::vector<int16_t> e5 = Side(out, before + Samples(0.6), before + Samples(0.95), 0);
  EXPECT_GT(Rms(a4, 0, a4.size()), 300.0);
  ExpectPitch(a4, 0, a4.size(), 440.0, host::output_rate());
  ExpectPitch(e5, 0, e5.size(), 659.26, host::output_rate());

  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// A song's tempo is the library's until a song sets another; a program
// started anew finds the default again, so a song without a tempo plays
// its 96 ticks at 120 quarters a minute, whatever the run before set.
class AudioDemoNeustart : public AudioDemo {};

TEST_F(AudioDemoNeustart, ASongWithoutATempoPlaysAtTheDefaultPaceAfterAnEarlierRunsTempo) {
  const std::string cfg = "midi=none\r\nwave=none\r\n";
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-neustart", "", cfg));
  // A quarter a second: half the default pace.
  Lied("LANGSAM.MID", MidiFile(0, 96, {{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x60, 0xFF, 0x2F, 0x00}}));
  int lied = LadeLied("MUSIK\\LANGSAM.MID");
  ASSERT_GE(lied, 0);
  ASSERT_EQ(SpieleLied(lied, 0), 0);
  host::advance_us(200000);
  GibLiedFrei(lied);
  EXPECT_EQ(ExitModul(), 0);

  ASSERT_NO_FATAL_FAILURE(Starte("tarq-neustart", "", cfg));
  Lied("VIERTEL.MID", MidiFile(0, 96, {{0x00, 0x90, 60, 100, 0x60, 0xFF, 0x2F, 0x00}}));
  lied = LadeLied("MUSIK\\VIERTEL.MID");
  ASSERT_GE(lied, 0);
  ASSERT_EQ(SpieleLied(lied, 0), 0);
  host::advance_us(400000);
  EXPECT_EQ(LiedSpielt(lied), 1);
  host::advance_us(200000);  // half a second has passed
  EXPECT_EQ(LiedSpielt(lied), 0);
  GibLiedFrei(lied);
  EXPECT_EQ(ExitModul(), 0);
}

}  // namespace
