// The Gravis UltraSound with files nobody here made (label real-files):
// the distribution's freepats GF1 patches play at pitch, waves that play
// once to their end; patches that cannot load or do not fit say why and
// are left out, the effects keeping their memory; WAVs written by sox
// stream at their pitch and level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/start.h"
#include "audio/core/config.h"
#include "audio/core/soundmemory.h"
#include "audio/core/voices.h"
#include "host/host.h"
#include "tests/audio/audiotest.h"
#include "tests/fremdwerkzeug.h"
#include "tests/hoeren/hoeren.h"
#include "tests/host/pitch.h"
#include "tests/ultrasound/tonmessung.h"

namespace {

class GusFremdeDateien : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    host::plug_gus(0x240, 4);
  }
  int StartGus(const std::string& ultramid = "-l-m110") {
    return Start("midi=gravis\r\nwave=gravis\r\nultrasnd=240,3,3,11,7\r\nultradir=C:\\ULTRASND\r\nultramid=" +
                 ultramid + "\r\n16bit=1\r\n");
  }
  // A patch of the distribution's freepats set in the board's MIDI folder.
  void Patch(const std::string& from, const std::string& name) const {
    std::filesystem::path src = std::filesystem::path("/usr/share/midi/freepats") / from;
    ASSERT_TRUE(std::filesystem::exists(src)) << src << " (scripts/setup.sh installs freepats)";
    std::filesystem::create_directories(root / "ULTRASND/MIDI");
    std::filesystem::copy_file(src, root / "ULTRASND/MIDI" / (name + ".pat"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  // A note held for ms on channel 0 with the program (on channel 10 for a
  // program of 128 and above: the drum note program - 128), its patch loaded
  // as a song would; the captured samples from its start.
  std::vector<int16_t> Note(int program, int note, int ms) {
    MarkAllPatchesDiscardable();
    LoadPatchForMapEntry(program);
    return Play(program, note, ms);
  }
  // The same with the patches as they are.
  std::vector<int16_t> Play(int program, int note, int ms) {
    uint8_t channel = program < 128 ? 0 : 9;
    GusMidiMessage(uint8_t(0xC0 | channel), uint8_t(program), 0);
    size_t from = hoeren::Ausgabe().size();
    GusMidiMessage(uint8_t(0x90 | channel), uint8_t(note), 110);
    host::advance_us(uint64_t(ms) * 1000);
    GusMidiMessage(uint8_t(0x80 | channel), uint8_t(note), 0);
    const std::vector<int16_t> out = hoeren::Ausgabe();
    std::vector<int16_t> heard(out.begin() + std::ptrdiff_t(from), out.end());
    host::advance_us(300000);
    return heard;
  }
};

// Equal temperament at A 440.
double NoteHz(int note) { return 440 * std::pow(2.0, (note - 69) / 12.0); }

// The pitch a looped wave sounds at for a note, as a perfect resampler
// would play it at the exact rate: the harmonic of its loop nearest the
// note. The loop runs from its start up to its end address, the sample
// there only the one its last is interpolated toward: patch files repeat
// the loop's first sample at its end.
double LoopPitch(const GusWave& w, int note) {
  double loop = double(w.loopEnd - w.loopStart) + ((w.fractions >> 4) - (w.fractions & 15)) / 16.0;
  double rate = w.sampleRate * NoteHz(note) / (w.rootFreq / 1000.0);
  double cycles = std::round(loop * (w.rootFreq / 1000.0) / w.sampleRate);
  return cycles * rate / loop;
}

// How far the driver's frequency control lies from the exact one: it goes
// from the note over the root, rounded, then through the wave's rate ratio.
double FrequencyControlCents(const GusMidiVoice& v, int note) {
  const GusWave& w = *v.wave;
  double exact = NoteHz(note) * 1000 / w.rootFreq * w.sampleRate * 512 / GusOutputRate();
  return std::abs(Cent(v.fc, exact));
}

// Waves that play once sound to their end while the key is held, not to
// their loop end: freepats' High Q has a loop end of 0, the timpani's lies
// 242 samples (11 ms) before its end.
TEST_F(GusFremdeDateien, AWaveThatDoesNotLoopPlaysToItsEnd) {
  const struct {
    const char* file;
    int program, note;
    double endMs;  // the wave's samples at its rate for the note
  } cases[] = {{"Drum_000/027_High_Q.pat", 155, 27, 3393 / (32000 * 261.626 / 261.474)},
               {"Tone_000/047_Timpani.pat", 47, 48, 19207 / (22216 * 130.813 / 129.522)}};
  Write("ULTRASND/MIDI/ULTRAMID.INI", "155, 155, 155, 155, 155, highq\r\n47, 47, 47, 47, 47, timpani\r\n");
  Patch(cases[0].file, "highq");
  Patch(cases[1].file, "timpani");
  ASSERT_EQ(StartGus(), 1);
  for (const auto& c : cases) {
    std::vector<int16_t> heard = Note(c.program, c.note, 1200);
    size_t last = 0;
    for (size_t i = 0; i < heard.size(); ++i)
      if (std::abs(heard[i]) > 8) last = i;
    // The output gives every sound 2 ms late: its limiter looks that far ahead.
    EXPECT_NEAR(double(last) / 22.05, c.endMs * 1000 + 2, 3) << c.file;
    EXPECT_GT(Rms(heard, 0, 1102), 300) << c.file;
  }
}

// A patch set of freepats, named in ULTRAMID.INI as a player would and
// loaded as songs load it: each instrument's note stands out at its pitch
// against the semitones either side, and the drums sound.
TEST_F(GusFremdeDateien, AFreepatsSetPlaysAtPitch) {
  const struct {
    const char *file, *name;
    int program, note;
  } set[] = {{"Tone_000/002_Electric_Grand_Piano.pat", "elgrand", 2, 69},
             {"Tone_000/021_Accordion.pat", "accordn", 21, 67},
             {"Tone_000/033_Finger_Bass.pat", "fingbass", 33, 40},
             {"Tone_000/042_Cello.pat", "cello", 42, 48},
             {"Tone_000/071_Clarinet.pat", "clarinet", 71, 62},
             {"Tone_000/075_Pan_Flute.pat", "panflute", 75, 79},
             {"Drum_000/035_Kick_1.pat", "kick", 163, 35},
             {"Drum_000/038_Snare_1.pat", "snare", 166, 38},
             {"Drum_000/042_Hi-Hat_Closed.pat", "hihat", 170, 42}};
  std::string ini;
  for (const auto& p : set) {
    Patch(p.file, p.name);
    std::string n = std::to_string(p.program);
    ini += n + ", " + n + ", " + n + ", " + n + ", " + n + ", " + p.name + "\r\n";
  }
  Write("ULTRASND/MIDI/ULTRAMID.INI", ini);
  ASSERT_EQ(StartGus(), 1);
  for (const auto& p : set) {
    SCOPED_TRACE(p.name);
    std::vector<int16_t> heard = Note(p.program, p.note, 300);
    // The board has the output's whole range.
    EXPECT_GT(Rms(heard, 0, heard.size()), 100) << p.name;
    if (p.program < 128) ExpectPitch(heard, 1102, heard.size(), NoteHz(p.note));
  }
}

// A 440 Hz sine of half scale, written by sox as 8-bit and 16-bit WAVs,
// mono and stereo, streams through the board at its pitch within the GF1's
// frequency step (22050 Hz plays at 439/512 of 25725 Hz: +0.6 cent), with
// no side bands at the rate its ring passes (1024 bytes, or 512 a side for
// stereo), and all at one level.
TEST_F(GusFremdeDateien, SoxWavsStreamAtTheirPitch) {
  const struct {
    int bits, channels;
    double passHz;
  } cases[] = {{8, 1, 22050.0 / 1024}, {16, 1, 22050.0 / 512}, {8, 2, 22050.0 / 512}, {16, 2, 22050.0 / 256}};
  Write("ULTRASND/MIDI/ULTRAMID.INI", "0, 0, 0, 0, 0, klavier\r\n");
  ASSERT_EQ(StartGus(), 1);
  double first = 0;
  for (const auto& c : cases) {
    std::string form = std::to_string(c.bits) + " bits, " + std::to_string(c.channels) + " channels";
    std::string name = "TON" + std::to_string(c.bits) + std::to_string(c.channels) + ".WAV";
    std::string cmd = "sox -D -n -r 22050 -b " + std::to_string(c.bits) + " -c " + std::to_string(c.channels) +
                      " " + name + " synth 1 sine 440 vol 0.5";
    ASSERT_TRUE(Werkzeug(root, cmd)) << cmd << " (scripts/setup.sh installs sox)";
    uint8_t* data = nullptr;
    int32_t length = 0, rate = 0;
    uint8_t channels = 0, bits = 0;
    ASSERT_EQ(LoadSampleFile(name.c_str(), &data, &length, &rate, &channels, &bits), 1) << form;
    uint16_t handle = StartVoice(data, length, 127, 0, 64, channels, bits, 0);
    ASSERT_NE(handle, kNoHandle) << form;
    host::advance_us(100000);
    size_t from = hoeren::Ausgabe().size();
    host::advance_us(600000);
    std::vector<double> w = Gefenstert(hoeren::Ausgabe(), from, from + 11025);
    double f = Tonhoehe(w, 440);
    EXPECT_NEAR(Cent(f, 440), 0, 1) << form;
    for (double side : {-c.passHz, c.passHz}) EXPECT_LT(Dezibel(w, f + side, f), -60) << form << ", " << side;
    double level = Rms(hoeren::Ausgabe(), from, from + 11025);
    if (first == 0) first = level;
    EXPECT_NEAR(20 * std::log10(level / first), 0, 0.5) << form << ": as loud as 8-bit mono";
    StopVoice(handle);
    UnlockMemory(data, uint32_t(length));
    SoundFree(data);
  }
}

// Looped waves of freepats play their loops as long as the files count
// them, up to the sample before the loop's end: the soprano sax's E5 and
// the ocarina's D7 and E7 (a loop of 10 samples) sound at their notes
// within the board's frequency steps; a loop one sample longer sounded
// 31, 167 and 168 cents flat.
class GusFremdeSchleifen : public GusFremdeDateien {};

TEST_F(GusFremdeSchleifen, LoopedWavesSoundAtTheirNotes) {
  const struct {
    const char *file, *name;
    int program, note;
  } cases[] = {{"Tone_000/064_Soprano_Sax.pat", "sopsax", 64, 76},
               {"Tone_000/079_Ocarina.pat", "ocarina", 79, 98},
               {"Tone_000/079_Ocarina.pat", "ocarina", 79, 100}};
  Write("ULTRASND/MIDI/ULTRAMID.INI", "64, 64, 64, 64, 64, sopsax\r\n79, 79, 79, 79, 79, ocarina\r\n");
  for (const auto& c : cases) Patch(c.file, c.name);
  ASSERT_EQ(StartGus("-l-m127"), 1);
  for (const auto& c : cases) {
    std::vector<int16_t> heard = Note(c.program, c.note, 1000);
    // From 400 ms on, well inside the loop.
    double f = Tonhoehe(Gefenstert(heard, 8820, 8820 + 11025), NoteHz(c.note));
    EXPECT_NEAR(Cent(f, NoteHz(c.note)), 0, 3) << c.name << " " << c.note;
  }
}

// A patch file with every forward loop's wave cut after the loop's end, as
// other programs write them: the loop ends with the wave's data.
std::vector<uint8_t> CutAfterLoops(const std::vector<uint8_t>& f) {
  auto le32 = [&](size_t at) { return uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t(f[at + 3]) << 24); };
  std::vector<uint8_t> out(f.begin(), f.begin() + 192);
  size_t at = 192;
  for (int layer = 0; layer < f[151] && at + 47 <= f.size(); ++layer) {
    int waves = f[at + 6];
    out.insert(out.end(), f.begin() + std::ptrdiff_t(at), f.begin() + std::ptrdiff_t(at + 47));
    at += 47;
    for (int i = 0; i < waves && at + 96 <= f.size(); ++i) {
      uint32_t size = le32(at + 8), loopEnd = le32(at + 16), kept = size;
      if ((f[at + 55] & 0x0C) == 0x04 && loopEnd < size) kept = loopEnd;
      size_t header = out.size();
      out.insert(out.end(), f.begin() + std::ptrdiff_t(at), f.begin() + std::ptrdiff_t(at + 96 + kept));
      for (int b = 0; b < 4; ++b) out[header + 8 + size_t(b)] = uint8_t(kept >> (8 * b));
      at += 96 + size;
    }
  }
  return out;
}

// The ocarina's D7 and E7 (a loop of 10 samples) with nothing after their
// loop: at their notes, whether the board keeps the waves at 16 bits or 8.
class GusSchleifenAmWellenende : public GusFremdeDateien {};

TEST_F(GusSchleifenAmWellenende, LoopsEndingWithTheirWavesDataSoundAtTheirNotes) {
  std::ifstream in("/usr/share/midi/freepats/Tone_000/079_Ocarina.pat", std::ios::binary);
  std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 192u) << "scripts/setup.sh installs freepats";
  Write("ULTRASND/MIDI/ocarina.pat", CutAfterLoops(whole));
  Write("ULTRASND/MIDI/ULTRAMID.INI", "79, 79, 79, 79, 79, ocarina\r\n");
  for (const char* switches : {"-l-m127", "-16-l-m127"}) {
    ASSERT_EQ(StartGus(switches), 1);
    for (int note : {98, 100}) {
      std::vector<int16_t> heard = Note(79, note, 1000);
      double f = Tonhoehe(Gefenstert(heard, 8820, 8820 + 11025), NoteHz(note));
      EXPECT_NEAR(Cent(f, NoteHz(note)), 0, 3) << switches << " " << note;
    }
    Stop();
  }
}

class GusFremdeDateienAsWritten : public GusFremdeDateien {};

// The trombone's notes sound at the pitch of their looped waves, as a
// perfect resampler would play them, within the board's frequency steps
// (2 cents at these notes: the GF1 steps in 1/512 of its output rate) and
// as far as the driver's frequency control lies from the exact one.
TEST_F(GusFremdeDateienAsWritten, NotesSoundAtTheirWavesPitch) {
  Patch("Tone_000/057_Trombone.pat", "trombone");
  Write("ULTRASND/MIDI/ULTRAMID.INI", "57, 57, 57, 57, 57, trombone\r\n");
  ASSERT_EQ(StartGus("-l-m127"), 1);
  for (int note : {46, 48, 62, 71, 73}) {
    std::vector<int16_t> heard = Note(57, note, 1000);
    const GusMidiVoice* v = nullptr;
    for (const GusMidiVoice& m : GusMidi.voices)
      if (m.state & kMidiInUse) v = &m;
    ASSERT_NE(v, nullptr) << note;
    // From 400 ms on, well inside the loop.
    double expect = LoopPitch(*v->wave, note), f = Tonhoehe(Gefenstert(heard, 8820, 8820 + 11025), expect);
    EXPECT_NEAR(Cent(f, expect), 0, 1.1 + FrequencyControlCents(*v, note)) << note;
    EXPECT_GT(Rms(heard, 8820, 8820 + 11025), 1000) << note;  // at the board's own level
  }
}

// More patch data than a board of 512 KB holds, all loaded at start (-c,
// as the demo's qxsound.gus has it): the effects keep their memory, the
// patches load in the table's order, and those that find no room (the
// church organ larger than the board, the trombone, the flute) are left
// out, their programs silent, each said.
TEST_F(GusFremdeDateienAsWritten, PreloadedPatchesThatDoNotFitAreLeftOut) {
  host::plug_gus(0x240, 2);
  const std::pair<const char*, const char*> patches[] = {
      {"Tone_000/002_Electric_Grand_Piano.pat", "elgrand"}, {"Tone_000/016_Hammond_Organ.pat", "hammond"},
      {"Tone_000/019_Church_Organ.pat", "church"},          {"Tone_000/057_Trombone.pat", "trombone"},
      {"Tone_000/071_Clarinet.pat", "clarinet"},            {"Tone_000/073_Flute.pat", "flute"},
      {"Drum_000/035_Kick_1.pat", "kick"},                  {"Drum_000/038_Snare_1.pat", "snare"},
      {"Drum_000/042_Hi-Hat_Closed.pat", "hihat"},          {"Drum_000/032_Square_Click.pat", "click"}};
  for (const auto& [from, name] : patches) Patch(from, name);
  std::string ini =
      "# program, substitutes for 256 KB, 512 KB, 768 KB, 1 MB, patch\r\n"
      "0, 0, 0, 0, 0, elgrand\r\n16, 16, 16, 16, 16, hammond\r\n19, 16, 19, 19, 19, church\r\n"
      "57, 57, 57, 57, 57, trombone\r\n71, 71, 71, 71, 71, clarinet\r\n73, 71, 73, 73, 73, flute\r\n"
      "163, 163, 163, 163, 163, kick\r\n166, 166, 166, 166, 166, snare\r\n170, 170, 170, 170, 170, hihat\r\n";
  // Clicks on the other programs and drum notes fill what room is left in
  // blocks of 192 bytes.
  for (int n = 210; n < 256; ++n) {
    if (n >= 128 && n < 188) continue;
    std::string k = std::to_string(n);
    ini += k + ", " + k + ", " + k + ", " + k + ", " + k + ", click\r\n";
  }
  Write("ULTRASND/MIDI/ULTRAMID.INI", ini);
  testing::internal::CaptureStdout();
  int started = StartGus("-c-l-m127");
  std::string said = testing::internal::GetCapturedStdout();
  ASSERT_EQ(started, 1) << said;
  for (const char* line : {"church.pat needs 649 KB, more than the board's 512 KB",
                           "no room left on the board for trombone.pat", "no room left on the board for flute.pat"})
    EXPECT_NE(said.find(line), std::string::npos) << line << " in:\n" << said;
  EXPECT_EQ(said.find("in its place"), std::string::npos) << said;

  std::vector<uint8_t> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = uint8_t(int8_t(std::lround(60 * std::sin(i * M_PI / 25))));
  uint16_t effect = StartVoice(tone.data(), int32_t(tone.size()), 127, 0, 64, 1, 8, 0);
  ASSERT_NE(effect, kNoHandle) << "the effects keep their memory";
  host::advance_us(50000);
  size_t from = hoeren::Ausgabe().size();
  host::advance_us(200000);
  ExpectPitch(hoeren::Ausgabe(), from, hoeren::Ausgabe().size(), 441);
  StopVoice(effect);

  const struct {
    int program;
    bool heard;
  } music[] = {{0, true}, {16, true}, {71, true}, {19, false}, {57, false}, {73, false}};
  for (const auto& m : music) {
    std::vector<int16_t> heard = Play(m.program, 60, 600);
    if (!m.heard) {
      EXPECT_LT(Rms(heard, 0, heard.size()), 1) << m.program << " is left out";
      continue;
    }
    EXPECT_GT(Rms(heard, 2205, 13230), 300) << m.program;
    ExpectPitch(heard, 2205, 13230, 261.63);
  }
}

// Patches that cannot load, loaded per song: each says which and why,
// once, and the program stays silent, though the file offers smaller
// boards a substitute (1 MB board).
TEST_F(GusFremdeDateienAsWritten, APatchThatCannotLoadSaysWhyAndItsNotesAreSilent) {
  const std::pair<const char*, const char*> patches[] = {
      {"Tone_000/014_Tubular_Bells.pat", "tubebell"}, {"Tone_000/009_Glockenspiel.pat", "glocken"},
      {"Tone_000/001_Acoustic_Brite_Piano.pat", "brite"}, {"Tone_000/002_Electric_Grand_Piano.pat", "elgrand"},
      {"Tone_000/042_Cello.pat", "violonce"},           {"Drum_000/035_Kick_1.txt", "kicktext"}};
  for (const auto& [from, name] : patches) Patch(from, name);
  Write("ULTRASND/MIDI/ULTRAMID.INI",
        "14, 9, 9, 14, 14, tubebell\r\n9, 9, 9, 9, 9, glocken\r\n1, 2, 2, 1, 1, brite\r\n"
        "2, 2, 2, 2, 2, elgrand\r\n40, 40, 40, 40, 40, fehlt\r\n42, 42, 42, 42, 42, violoncello\r\n"
        "43, 43, 43, 43, 43, kicktext\r\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(StartGus(), 1);
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("ULTRAMID.INI names the patch violoncello, longer than 8 characters: read as violonce"),
            std::string::npos)
      << said;
  const struct {
    int program, note;
    const char* said;
  } cases[] = {
      {14, 72, "tubebell.pat holds a wave of 370 KB, more than a bank of 256 KB"},
      {1, 60, "brite.pat needs 1149 KB, more than the board's 1024 KB"},
      {40, 60, "fehlt.pat not found"},
      {42, 48, nullptr},
      {43, 60, "kicktext.pat is not a GF1 patch"},
  };
  for (int song = 0; song < 2; ++song)
    for (const auto& c : cases) {
      testing::internal::CaptureStdout();
      std::vector<int16_t> heard = Note(c.program, c.note, 600);
      said = testing::internal::GetCapturedStdout();
      if (c.said && song == 0) {
        EXPECT_NE(said.find(c.said), std::string::npos) << c.said << " in:\n" << said;
      } else {
        EXPECT_EQ(said, "") << c.program << ", song " << song;
      }
      if (c.program != 42) {
        EXPECT_LT(Rms(heard, 0, heard.size()), 1) << c.program << " is silent";
        continue;
      }
      EXPECT_GT(Rms(heard, 2205, 13230), 100) << c.program;
      ExpectPitch(heard, 2205, 13230, NoteHz(c.note));
    }
}

}  // namespace
