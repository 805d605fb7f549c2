// The library's own music timer on INT 8: the PIT programmed once however
// often it starts, counter 0 back at FFFFh after the stop, and a lock that
// fails partway leaving nothing locked and the timer untouched.
#include <utility>
#include <vector>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audiotest.h"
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

}  // namespace
