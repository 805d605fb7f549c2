// The library's own music timer on INT 8: the PIT programmed once however
// often it starts, counter 0 back at FFFFh after the stop, and a lock that
// fails partway leaving nothing locked and the timer untouched. The music
// timer on the engine's 128 Hz tick: the song's divisor in steps of the
// engine's 9321 clocks.
#include <utility>
#include <vector>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audiotest.h"
#include "musictest.h"
#include "host/host.h"

namespace {

using PitWrites = std::vector<std::pair<uint16_t, uint32_t>>;

PitWrites PitTrace() {
  PitWrites w;
  for (const host::PortAccess& a : host::port_trace())
    if (a.write && (a.port == 0x40 || a.port == 0x43)) w.emplace_back(a.port, a.value);
  host::clear_port_trace();
  return w;
}

class MusicTimerOnInt8 : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    HostTimerCount = 0;
    MusicTimer.tempoDivisor = 0x1234;
    host::trace_ports(true);
    host::clear_port_trace();
  }
  void TearDown() override {
    StopMusicTimer();
    host::trace_ports(false);
    Audio::TearDown();
  }
};

TEST_F(MusicTimerOnInt8, ASecondStartProgramsNothingAndTheStopLeavesCounterZeroAtFFFFh) {
  const host::Isr bios = host::get_pm_vector(8);
  ASSERT_EQ(StartMusicTimer(), 1);
  const int locks = host::open_locks();
  ASSERT_EQ(StartMusicTimer(), 1);
  EXPECT_EQ(PitTrace(), (PitWrites{{0x43, 0x36}, {0x40, 0x34}, {0x40, 0x12}}));
  EXPECT_NE(host::get_pm_vector(8), bios);
  EXPECT_EQ(host::open_locks(), locks) << "locked once";
  StopMusicTimer();
  EXPECT_EQ(PitTrace(), (PitWrites{{0x43, 0x36}, {0x40, 0xFF}, {0x40, 0xFF}}));
  EXPECT_EQ(host::get_pm_vector(8), bios);
  EXPECT_EQ(host::open_locks(), 0);
  StopMusicTimer();
  EXPECT_TRUE(PitTrace().empty()) << "a stopped timer stops nothing";
}

// The AWE32's list fails after the music list locked in full.
TEST_F(MusicTimerOnInt8, ALockThatFailsInTheCardsListUnlocksTheMusicListToo) {
  ASSERT_EQ(StartMusicTimer(), 1);
  const int musicList = host::open_locks();
  StopMusicTimer();
  host::clear_port_trace();
  const host::Isr bios = host::get_pm_vector(8);
  Config.aweSelector = 1;
  host::faults().locks_before_failure = musicList;
  EXPECT_EQ(StartMusicTimer(), 0);
  EXPECT_EQ(host::open_locks(), 0);
  EXPECT_EQ(MusicTimer.started, 0);
  EXPECT_EQ(host::get_pm_vector(8), bios);
  EXPECT_TRUE(PitTrace().empty());
}

// The engine's tick brings 9321 PIT clocks. A song with a note on every
// tick, from tick 1 on, on the MPU-401.
class MusicTimerOnTheEngine : public Music {
 protected:
  // The notes played so far.
  int Noten() const {
    int n = 0;
    for (uint8_t b : Midi()) n += b == 0x90;
    return n;
  }
  static std::vector<uint8_t> JederTickEineNote() {
    std::vector<uint8_t> s;
    for (uint8_t k = 0; k < 40; ++k) s.insert(s.end(), {0x01, 0x90, uint8_t(0x30 + k), 0x40});
    s.insert(s.end(), {0x00, 0xFF, 0x2F, 0x00});
    return s;
  }
};

// A divisor three steps long counts one tick every third call and runs the
// sequencer only then; one of 2000 counts four ticks in the first call
// (1321 clocks left over) and five in the second, and the notes that came
// due are played in the same call. The PIT and INT 8 stay untouched.
TEST_F(MusicTimerOnTheEngine, TheSongsDivisorIsCountedInStepsOfTheEnginesTick) {
  const struct {
    uint16_t Teiler;
    int Ticks[3];
  } faelle[] = {{3 * 9321, {0, 0, 1}}, {2000, {4, 5, 4}}, {9321, {1, 1, 1}}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Teiler);
    UseMpu();
    const host::Isr bios = host::get_pm_vector(8);
    host::trace_ports(true);
    host::clear_port_trace();
    const std::vector<uint8_t> lied = JederTickEineNote();
    const uint16_t h = PlaySong(lied.data(), int32_t(lied.size()), 0, 96);
    ASSERT_NE(h, kNoHandle);
    MusicTimer.tempoDivisor = f.Teiler;
    int ticks = 0;
    for (const int neu : f.Ticks) {
      const uint32_t vorher = MusicTimer.globalTicks;
      MusicTimerTick();
      ticks += neu;
      EXPECT_EQ(MusicTimer.globalTicks - vorher, uint32_t(neu));
      EXPECT_EQ(Noten(), ticks);
    }
    EXPECT_TRUE(PitTrace().empty());
    EXPECT_EQ(host::get_pm_vector(8), bios);
    host::trace_ports(false);
    StopSong(h);
    StopMusicTimer();
  }
}

}  // namespace
