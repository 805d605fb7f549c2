// The wave buffer placed through Virtual DMA Services: locked through int
// 4Bh with translation off for the card's channel while the device runs,
// the conditions that keep the services out, and a lock limit that makes
// the placement fall back to smaller sizes without losing DOS memory.
#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/waveout.h"
#include "audiotest.h"
#include "host/host.h"

namespace {

constexpr char kSb8[] = "midi=none\nwave=blaster\nblaster=A220 I5 D1 T6\n";

bool CrossesBoundary(uint32_t phys, uint32_t size, uint32_t boundary) { return phys % boundary + size > boundary; }

TEST_F(Audio, TheRingIsLockedThroughTheServicesWhileTheDeviceRuns) {
  host::set_vds(true);
  ASSERT_EQ(Start(kSb16), 1);
  ASSERT_TRUE(Wave.bufferVds);
  EXPECT_EQ(Wave.bufferSize, 61440u);
  EXPECT_EQ(Wave.bufferPhys, uint32_t(host::phys(Wave.buffer)));
  EXPECT_FALSE(CrossesBoundary(Wave.bufferPhys, Wave.bufferSize, 0x20000)) << "word channel 5";
  EXPECT_EQ(host::vds_open_locks(), 1);
  EXPECT_TRUE(host::vds_translation_disabled(5));
  std::vector<int16_t> out = HalfSecondOfSquareWave();
  EXPECT_GT(Rms(out, 0, out.size()), 1000.0) << "the card plays the ring";
  StopAudioDrivers("C:\\GAME.EXE");
  EXPECT_FALSE(host::vds_translation_disabled(5));
  EXPECT_EQ(host::vds_open_locks(), 1) << "the buffer stays until the memory is freed";
  FreeSoundMemory();
  started = false;
  EXPECT_EQ(host::vds_open_locks(), 0);
}

// Each of these keeps the buffer in plain DOS memory.
TEST_F(Audio, NoVdsTheDosVersionOrAbsentServicesKeepTheRingInDosMemory) {
  struct Case {
    bool present;
    const char* extra;
    uint8_t dosMajor;
    uint32_t size;
  } cases[] = {{true, "novds=1\n", 7, 61440}, {true, "", 10, 32768}, {false, "", 7, 61440}};
  for (const Case& c : cases) {
    host::set_vds(c.present);
    host::set_dos_version(c.dosMajor, 0);
    ASSERT_EQ(Start(std::string(kSb8) + c.extra), 1) << c.extra << int(c.dosMajor);
    EXPECT_FALSE(Wave.bufferVds) << c.extra << int(c.dosMajor);
    EXPECT_EQ(Wave.bufferSize, c.size);
    EXPECT_EQ(host::vds_open_locks(), 0);
    Stop();
  }
  host::set_dos_version(7, 10);
}

// Locks of more than 40000 bytes fail: 61440 bytes cannot be had, 32768 are
// placed in the largest lockable region, and the blocks of the failed
// attempts go back to DOS.
TEST_F(Audio, ALockLimitGivesTheLargestSizeThatFitsAndLeavesNoBlocksBehind) {
  host::set_vds(true, 40000);
  ASSERT_EQ(Start(kSb8), 1);
  ASSERT_TRUE(Wave.bufferVds);
  EXPECT_EQ(Wave.bufferSize, 32768u);
  EXPECT_EQ(Wave.vdsLocked, 40000u);
  EXPECT_FALSE(CrossesBoundary(Wave.bufferPhys, Wave.bufferSize, 0x10000));
  EXPECT_TRUE(host::vds_translation_disabled(1));
  uint16_t segment = 0, selector = 0;
  EXPECT_EQ(host::dpmi_dos_alloc(400 * 64, segment, selector), 0) << "400 KB of DOS memory are still free";
  host::dpmi_dos_free(selector);
  Stop();
  EXPECT_EQ(host::vds_open_locks(), 0);
}

}  // namespace
