// The DPMI wrappers and the locking of the interrupt memory in pairs.
#include "engine/platform/dpmi.h"

#include "engine/platform/modul.h"
#include "host/host.h"
#include "plattform.h"

namespace {

using Dpmi = Plattform;

// This fixture never starts the engine, so nothing else holds a lock and the host's count after
// SperreSpeicher is exactly 1.
TEST_F(Dpmi, Dienste) {
  uint16_t selektor = 0, segment = 0;
  EXPECT_EQ(DosSpeicherHolen(1000, &selektor, &segment), 0);
  EXPECT_NE(segment, 0);
  EXPECT_EQ(DosSpeicherFrei(selektor), 0);
  // Real-mode memory ends near 1 MB, so a request for 2000000 cannot be met and has to return an
  // error.
  EXPECT_NE(DosSpeicherHolen(2000000, &selektor, &segment), 0);
  uint16_t version = 0xFFFF;
  EXPECT_EQ(HoleDpmiVersion(&version), 0);
  EXPECT_GT(version, 0);
  SetzeRealVektor(0x60, 0x12345678);
  EXPECT_EQ(HoleRealVektor(0x60), 0x12345678u);
  int x = 0;
  EXPECT_EQ(SperreSpeicher(&x, 4), 0);
  EXPECT_EQ(host::open_locks(), 1);
  EXPECT_EQ(EntsperreSpeicher(&x, 4), 0);
  uintptr_t linear = 0;
  EXPECT_EQ(BildePhysAdresse(host::kLfbPhys, 640 * 480, &linear), 0);
  EXPECT_NE(linear, 0u);
  EXPECT_EQ(GibPhysAdresseFrei(linear), 0);
}

// Locking does not nest: the second call succeeds but leaves the host's count unchanged, and a
// surplus unlock also returns 0. Once the host refuses locks, both directions report a non-zero
// result.
TEST_F(Dpmi, InterruptSpeicherEinmalUndPaarweise) {
  EXPECT_EQ(SperreInterruptSpeicher(), 0);
  int offen = host::open_locks();
  EXPECT_GT(offen, 0);
  EXPECT_EQ(SperreInterruptSpeicher(), 0);
  EXPECT_EQ(host::open_locks(), offen);
  EXPECT_EQ(EntsperreInterruptSpeicher(), 0);
  EXPECT_EQ(EntsperreInterruptSpeicher(), 0);
  EXPECT_EQ(host::open_locks(), 0);
  host::faults().lock_fails = true;
  EXPECT_NE(SperreInterruptSpeicher(), 0);
  EXPECT_NE(EntsperreInterruptSpeicher(), 0);
}

}  // namespace
