// The battle's sound switch with the engine started with sound on a demo
// installation of the test's own: every battle object built keeps the
// switch the launch set, and a battle sound is heard only while it is on.
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/objects/schlachttabellen.h"
#include "engine/sound/demo_mit_ton.h"
#include "schlachtfeld.h"

namespace {

class Schlachtklang : public Schlachtfeld {
 protected:
  void StarteEngine() override {
    demo_ = DemoImBaum("battle/schlachtklang");
    StarteDemoMitTon(demo_);
  }
  void TearDown() override {
    Schlachtfeld::TearDown();
    std::filesystem::remove_all(demo_);
  }

  std::filesystem::path demo_;
};

// The launch's switch, then a ship built and the hit played: with the
// engine's sound ready the ship keeps the switch as it was, off included
// (the code's choice: the switch the launch turned off stays off).
TEST_F(Schlachtklang, ABattleSoundIsHeardOnlyWhileTheSwitchIsOn) {
  for (const int8_t schalter : {1, 0}) {
    SCOPED_TRACE(+schalter);
    SchlachtSoundAn = schalter;
    Schlacht();
    Bringe(1, 0, 0, 400, 400, 1600, 140, true);
    EXPECT_EQ(SchlachtSoundAn, schalter);
    NimmSchlachtSound(SoundTreffer);
    ASSERT_NE(SchlachtSoundTabelle.handle[SoundTreffer], 0);
    host::advance_us(200000);
    const size_t vorher = host::audio_captured().size();
    SpieleSchlachtSound(SoundTreffer);
    host::advance_us(300000);
    if (schalter == 1) {
      EXPECT_GT(LautesteProbe(vorher), 1000);
    } else {
      EXPECT_EQ(LautesteProbe(vorher), 0);
    }
    GibSchlachtSound(SoundTreffer);
    schlacht_.reset();
    SchiffListe.clear();
  }
}

}  // namespace
