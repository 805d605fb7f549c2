// The Gravis UltraSound with files nobody here made: WAVs written by sox
// stream at their pitch, and the freepats GF1 patch set plays at pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/cards/gus/gus.h"
#include "audio/core/config.h"
#include "audio/core/soundspeicher.h"
#include "audio/core/voices.h"
#include "host/host.h"
#include "tests/audio/audiotest.h"
#include "tests/ultrasound/tonmessung.h"

namespace {

class GusFremdeDateien : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    Gus = GusState{};
    GusIrq = GusIrqState{};
    GusUploadNow = GusUploadState{};
    GusSwitches = UltramidSwitches{};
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
  // program of 128 and above: the drum note program - 128), loaded for it as
  // a song would; the captured samples from its start.
  std::vector<int16_t> Note(int program, int note, int ms) {
    MarkAllPatchesDiscardable();
    LoadPatchForMapEntry(program);
    uint8_t channel = program < 128 ? 0 : 9;
    GusMidiMessage(uint8_t(0xC0 | channel), uint8_t(program), 0);
    size_t from = host::audio_captured().size();
    GusMidiMessage(uint8_t(0x90 | channel), uint8_t(note), 110);
    host::advance_us(uint64_t(ms) * 1000);
    GusMidiMessage(uint8_t(0x80 | channel), uint8_t(note), 0);
    const std::vector<int16_t>& out = host::audio_captured();
    std::vector<int16_t> heard(out.begin() + std::ptrdiff_t(from), out.end());
    host::advance_us(300000);
    return heard;
  }
};

// The pitch a looped wave sounds at for a note, as a perfect resampler
// would play it: the harmonic of its loop nearest the note.
double LoopPitch(const GusWave& w, int note) {
  double loop = double(w.loopEnd - w.loopStart) + ((w.fractions >> 4) - (w.fractions & 15)) / 16.0;
  double rate = w.sampleRate * (440.0 * std::pow(2.0, (note - 69) / 12.0)) / (w.rootFreq / 1000.0);
  double cycles = std::round(loop * (w.rootFreq / 1000.0) / w.sampleRate);
  return cycles * rate / loop;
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
    EXPECT_NEAR(double(last) / 22.05, c.endMs * 1000, 3) << c.file;
    EXPECT_GT(Rms(heard, 0, 1102), 300) << c.file;
  }
}

// The trombone's notes sound at the pitch of their looped waves, as a
// perfect resampler would play them, within the board's frequency steps
// (2 cents at these notes: the GF1 steps in 1/512 of its output rate).
TEST_F(GusFremdeDateien, NotesSoundAtTheirWavesPitch) {
  Patch("Tone_000/057_Trombone.pat", "trombone");
  Write("ULTRASND/MIDI/ULTRAMID.INI", "57, 57, 57, 57, 57, trombone\r\n");
  ASSERT_EQ(StartGus("-l-m127"), 1);
  for (int note : {46, 48, 62, 71, 73}) {
    std::vector<int16_t> heard = Note(57, note, 1000);
    const GusWave* w = nullptr;
    for (const GusMidiVoice& v : GusMidi.voices)
      if (v.state & kMidiInUse) w = v.wave;
    ASSERT_NE(w, nullptr) << note;
    // From 400 ms on, well inside the loop.
    double expect = LoopPitch(*w, note), f = Tonhoehe(Gefenstert(heard, 8820, 8820 + 11025), expect);
    EXPECT_NEAR(Cent(f, expect), 0, 1.1) << note;
    EXPECT_GT(Rms(heard, 8820, 8820 + 11025), 1000) << note;
  }
}

}  // namespace
