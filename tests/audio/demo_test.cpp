// The engine started with the sound flag on the demo installation: the
// library runs the Sound Blaster 16 from the demo's qxsound.cfg, a scene
// sound loads and plays, and its samples reach the host's audio capture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "audio/audio.h"
#include "engine/platform/modul.h"
#include "engine/sound/demo_mit_ton.h"
#include "engine/sound/sound.h"
#include "host/host.h"

namespace {

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The engine started with sound on a demo installation of the test's own.
class AudioDemo : public ::testing::Test {
 protected:
  void Starte(const std::string& name) {
    demo = DemoImBaum("audio/" + name);
    StarteDemoMitTon(demo);
  }
  void TearDown() override { std::filesystem::remove_all(demo); }

  std::filesystem::path demo;
};

TEST_F(AudioDemo, EngineStartsWithSoundAndASceneSoundIsHeard) {
  ASSERT_NO_FATAL_FAILURE(Starte("tarq-audio-demo"));
  EXPECT_EQ(SoundGeraetDa(), 1);
  EXPECT_EQ(MixerLevels[1], 127);

  host::advance_us(300000);
  size_t before = host::audio_captured().size();
  EXPECT_GT(before, 0u);  // the ring plays silence from the start
  EXPECT_EQ(Rms(host::audio_captured(), 0, before), 0.0);

  int32_t bell = LadeSound("GLOCKE.WAV");
  ASSERT_NE(bell, 0);
  ASSERT_EQ(SpieleSound(bell), 0);
  EXPECT_EQ(SoundSpieltNoch(bell), 1);
  host::advance_us(500000);
  const std::vector<int16_t>& out = host::audio_captured();
  // 22050 Hz stereo: half a second is about 22050 samples, and the bell rings.
  EXPECT_NEAR(double(out.size() - before), 22050, 200);
  EXPECT_GT(Rms(out, before, out.size()), 1000.0);
  host::advance_us(1500000);
  EXPECT_EQ(SoundSpieltNoch(bell), 0);  // 1.5 s of bell have passed
  size_t end = host::audio_captured().size();
  EXPECT_EQ(Rms(host::audio_captured(), end - 4410, end), 0.0);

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
  EXPECT_NEAR(double(out.size() - before), 2 * 44100, 400);  // still the DSP's pace
  double playing = Rms(out, before + 4410, out.size());
  EXPECT_GT(playing, 500.0);
  EXPECT_FALSE(host::opl_log().empty());

  StoppeMusik();
  host::advance_us(1500000);
  size_t end = host::audio_captured().size();
  // Silenced voices keep the chip's weakest level, far below the music.
  EXPECT_LT(Rms(host::audio_captured(), end - 4410, end), playing / 50);
  ExitMusik();
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

}  // namespace
