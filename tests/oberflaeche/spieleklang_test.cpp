// The game's sound effects on the engine started with sound on a demo
// installation of the test's own: one effect at a time, the name DUMMY and
// the two switches that keep every effect silent, and a file that cannot
// be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/sound/demo_mit_ton.h"
#include "engine/sound/sound.h"
#include "oberflaeche/klang.h"
#include "welt/einstellungen.h"

namespace {

class Effekte : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_ = DemoImBaum("oberflaeche/effekte");
    ASSERT_NO_FATAL_FAILURE(StarteDemoMitTon(demo_));
    std::snprintf(Einstellungen.Soundpfad, sizeof Einstellungen.Soundpfad, "SOUND\\");
    Einstellungen.SoundVerfuegbar = 1;
    Einstellungen.Geraeuschschalter = 1;
    StoppeKlaenge();
    LetzterKlang = 0;
  }
  void TearDown() override {
    StoppeKlaenge();
    ExitModul();
    std::filesystem::remove_all(demo_);
  }
  static int BelegteSlots() {
    return int(std::count_if(std::begin(Klangslot), std::end(Klangslot), [](const KlangslotSatz& s) { return s.Handle != 0; }));
  }

  std::filesystem::path demo_;
};

// The second effect ends the first: after the bell, the demo's silent
// DUMMY.WAV (a file, not the name DUMMY) leaves the output silent while
// the bell alone would still ring. It
// plays looped, centred, at full volume, and is the only slot taken.
TEST_F(Effekte, TheFirstEffectStopsWhenTheSecondStarts) {
  ASSERT_EQ(SpieleKlang("GLOCKE.WAV", 0), 0);
  host::advance_us(200000);
  const size_t glocke = host::audio_captured().size();
  host::advance_us(200000);
  EXPECT_GT(LautesteProbe(glocke), 1000);
  ASSERT_EQ(SpieleKlang("DUMMY.WAV", 1), 0);
  // What the card had mixed ahead plays out first.
  host::advance_us(800000);
  const size_t still = host::audio_captured().size();
  host::advance_us(200000);
  EXPECT_EQ(LautesteProbe(still), 0) << "the bell rings on";
  EXPECT_EQ(BelegteSlots(), 1);
  const KlangslotSatz& s = *std::find_if(std::begin(Klangslot), std::end(Klangslot),
                                         [](const KlangslotSatz& k) { return k.Handle != 0; });
  EXPECT_EQ(s.Handle, LetzterKlang);
  EXPECT_EQ(s.Schleife, -1);
  EXPECT_EQ(s.Pan, 64);
  EXPECT_EQ(s.Lautstaerke, 127);
  host::advance_us(3000000);
  EXPECT_EQ(SoundSpieltNoch(LetzterKlang), 1) << "looped";
}

// DUMMY in any case, and either switch off: nothing is loaded, and the
// effect that plays goes on.
TEST_F(Effekte, DummyAndTheSwitchesPlayNothingAndStopNothing) {
  const struct {
    const char* Name;
    int8_t Verfuegbar, Schalter;
  } faelle[] = {{"DUMMY", 1, 1}, {"dummy", 1, 1}, {"GLOCKE.WAV", 0, 1}, {"GLOCKE.WAV", 1, 0}};
  ASSERT_EQ(SpieleKlang("BRANDUNG.WAV", 1), 0);
  const int32_t brandung = LetzterKlang;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    Einstellungen.SoundVerfuegbar = f.Verfuegbar;
    Einstellungen.Geraeuschschalter = f.Schalter;
    EXPECT_EQ(SpieleKlang(f.Name, 0), -1);
    EXPECT_EQ(LetzterKlang, brandung);
    EXPECT_EQ(BelegteSlots(), 1);
    EXPECT_EQ(SoundSpieltNoch(brandung), 1);
  }
}

// A file that cannot be loaded has stopped the other effects all the same.
TEST_F(Effekte, AMissingFileLeavesEverySlotEmpty) {
  ASSERT_EQ(SpieleKlang("BRANDUNG.WAV", 1), 0);
  const int32_t brandung = LetzterKlang;
  EXPECT_EQ(SpieleKlang("FEHLT.WAV", 0), -1);
  EXPECT_EQ(BelegteSlots(), 0);
  EXPECT_EQ(SoundSpieltNoch(brandung), 0);
}

}  // namespace
