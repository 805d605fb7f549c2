// The battle's sound switch with the engine started with sound on a demo
// installation of the test's own: every battle object built keeps the
// switch the launch set, and a battle sound is heard only while it is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/audio.h"
#include "battle/objects/schlachttabellen.h"
#include "engine/sound/demo_mit_ton.h"
#include "schlachtfeld.h"

namespace {

// The loudest sample captured from `ab` on.
int Spitze(size_t ab) {
  const std::vector<int16_t>& aus = host::audio_captured();
  int spitze = 0;
  for (size_t i = ab; i < aus.size(); ++i) spitze = std::max(spitze, std::abs(int(aus[i])));
  return spitze;
}

class Schlachtklang : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_ = DemoImBaum("battle/schlachtklang");
    ASSERT_NO_FATAL_FAILURE(StarteDemoMitTon(demo_));
    SetzeBreite640();
    uhr_ = std::make_unique<SchlachtUhr>(42);
    AktuelleSchlachtUhr = uhr_.get();
  }
  void TearDown() override {
    schlacht_.reset();
    AktuelleSchlachtUhr = nullptr;
    uhr_.reset();
    SchiffListe.clear();
    ExitModul();
    std::filesystem::remove_all(demo_);
  }

  std::filesystem::path demo_;
  std::unique_ptr<SchlachtUhr> uhr_;
  std::unique_ptr<Seeschlacht> schlacht_;
};

// The launch's switch, then a ship built and the hit played: with the
// engine's sound ready the ship keeps the switch as it was, off included
// (the code's choice: the switch the launch turned off stays off).
TEST_F(Schlachtklang, ABattleSoundIsHeardOnlyWhileTheSwitchIsOn) {
  for (const int8_t schalter : {1, 0}) {
    SCOPED_TRACE(+schalter);
    SchlachtSoundAn = schalter;
    schlacht_ = std::make_unique<Seeschlacht>(15, 0, 0, 3);
    Schiff* s = NeuesSchiff(1, 400, 400, 1600, 140);
    s->SetSchiffDaten(Schiffsdaten(0, 0, "Hirsch"));
    schlacht_->AddSchiff(s, 0, true);
    EXPECT_EQ(SchlachtSoundAn, schalter);
    NimmSchlachtSound(SoundTreffer);
    ASSERT_NE(SchlachtSoundTabelle.handle[SoundTreffer], 0);
    host::advance_us(200000);
    const size_t vorher = host::audio_captured().size();
    SpieleSchlachtSound(SoundTreffer);
    host::advance_us(300000);
    if (schalter == 1) {
      EXPECT_GT(Spitze(vorher), 1000);
    } else {
      EXPECT_EQ(Spitze(vorher), 0);
    }
    GibSchlachtSound(SoundTreffer);
    schlacht_.reset();
    SchiffListe.clear();
  }
}

}  // namespace
