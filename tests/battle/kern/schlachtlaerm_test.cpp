// The battle's loudest moment on the Sound Blaster 16: broadsides of every
// cannon and a hit at once, again and again, over the battle's song on the
// FM chip, reach the output at full level without a sample at full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

#include "battle/objects/schlachttabellen.h"
#include "engine/sound/demo_mit_ton.h"
#include "engine/sound/sound.h"
#include "schlachtfeld.h"

namespace {

class Schlachtlaerm : public Schlachtfeld {
 protected:
  void StarteEngine() override {
    demo_ = DemoImBaum("battle/schlachtlaerm");
    StarteDemoMitTon(demo_);
    // The program keeps its battle sounds loaded until it ends: those of a
    // case before went with its engine.
    std::fill(std::begin(SchlachtSoundTabelle.handle), std::end(SchlachtSoundTabelle.handle), 0);
    std::fill(std::begin(SchlachtSoundTabelle.anzahl), std::end(SchlachtSoundTabelle.anzahl), 0);
  }
  void TearDown() override {
    for (int n : kLaerm) GibSchlachtSound(n);
    StoppeMusik();
    Schlachtfeld::TearDown();
    std::filesystem::remove_all(demo_);
  }

  static constexpr int kLaerm[] = {SoundKanoneFremd, SoundKanone0, SoundKanone0 + 1, SoundKanone0 + 2, SoundTreffer};
  std::filesystem::path demo_;
};

TEST_F(Schlachtlaerm, BroadsidesOverTheSongSoundAtFullLevelBelowFullScale) {
  ASSERT_EQ(MusikIstFM(), 1);
  SchlachtSoundAn = 1;
  Schlacht();
  for (int n : kLaerm) {
    NimmSchlachtSound(n);
    ASSERT_NE(SchlachtSoundTabelle.handle[n], 0) << n;
  }
  ASSERT_EQ(SpieleMusik("SCHLACHT"), 0);
  host::advance_us(1000000);
  const size_t vorher = host::audio_captured().size();
  // Ship after ship fires while the last broadsides still sound.
  for (int salve = 0; salve < 6; ++salve) {
    for (int n : kLaerm) SpieleSchlachtSound(n);
    host::advance_us(300000);
  }
  host::advance_us(1000000);
  // At full level, held below full scale by the limiter, which lowers the
  // sum's gain rather than cutting its peaks: no side holds a sample near
  // the peak twice in a row, as a clipped top would.
  const int spitze = LautesteProbe(vorher);
  EXPECT_GT(spitze, 29491);  // 0.9 of full scale
  EXPECT_LT(spitze, 32767);
  const std::vector<int16_t>& aus = host::audio_captured();
  size_t flach = 0;
  for (size_t i = vorher + 2; i < aus.size(); ++i)
    if (std::abs(aus[i]) >= spitze * 0.98 && aus[i] == aus[i - 2]) ++flach;
  EXPECT_EQ(flach, 0u);
}

}  // namespace
