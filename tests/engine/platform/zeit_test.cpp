// The timer service: slot rates, the millisecond clock, the chip, and the
// interrupt handler with its share for the BIOS clock.
#include "engine/platform/zeit.h"

#include <vector>

#include "engine/platform/modul.h"
#include "host/host.h"
#include "plattform.h"

namespace {

using Zeit = Plattform;

// The slot functions take no arguments, so they note the current tick here, one list for each
// function.
std::vector<int> aufrufe[3];
int takt = 0;
void Slot0() { aufrufe[0].push_back(takt); }
void Slot1() { aufrufe[1].push_back(takt); }
void Slot2() { aufrufe[2].push_back(takt); }

// Rates are in tenths of a hertz: 1280 means 128 ticks a second, so 128 ticks are one second and
// must bring 128, 64 and 10 calls and move the clock by 1000 ms. Slot 3 shares Slot2 but has rate
// 0; if it ever fired, the third list would hold more than 10 entries.
TEST_F(Zeit, SlotsFeuernNachIhrerRate) {
  for (auto& a : aufrufe) a.clear();
  InitZeit(1280);
  EXPECT_EQ(SetzeZeitslot(0, 1280, Slot0), 0);
  EXPECT_EQ(SetzeZeitslot(1, 640, Slot1), 0);
  EXPECT_EQ(SetzeZeitslot(2, 100, Slot2), 0);
  EXPECT_EQ(SetzeZeitslot(3, 0, Slot2), 0);
  for (takt = 1; takt <= 128; ++takt) ZeitTakt();
  EXPECT_EQ(aufrufe[0].size(), 128u);
  EXPECT_EQ(aufrufe[1].size(), 64u);
  EXPECT_EQ(aufrufe[1][0], 2);
  // 10 Hz at 128 Hz: four calls 13 ticks apart, then one after 12.
  ASSERT_EQ(aufrufe[2].size(), 10u);
  std::vector<int> abstaende;
  for (size_t i = 1; i < 6; ++i) abstaende.push_back(aufrufe[2][i] - aufrufe[2][i - 1]);
  EXPECT_EQ(aufrufe[2][0], 13);
  EXPECT_EQ(abstaende, (std::vector<int>{13, 13, 13, 12, 13}));
  EXPECT_EQ(Zeitslot.uhr, 1000u);
}

// Setting a slot gives 0 for success, 2 for a slot in use, whose first entry then stays, and 1 for
// a number outside 0 to 31. In the filling loop the call for slot 5 is refused for that reason,
// which does no harm. Clearing a number out of range is ignored.
TEST_F(Zeit, SlotVerwaltung) {
  InitZeit(1280);
  EXPECT_EQ(SetzeZeitslot(5, 100, Slot0), 0);
  EXPECT_EQ(SetzeZeitslot(5, 200, Slot1), 2);
  unsigned rate = 0;
  ZeitRueckruf f = nullptr;
  HoleZeitslot(5, &rate, &f);
  EXPECT_EQ(rate, 100u);
  EXPECT_EQ(f, Slot0);
  EXPECT_EQ(SetzeZeitslot(32, 100, Slot0), 1);
  EXPECT_EQ(SetzeZeitslot(-1, 100, Slot0), 1);
  EXPECT_EQ(FreierZeitslot(), 0);
  for (int i = 0; i < kZeitslots; ++i) SetzeZeitslot(i, 10, Slot0);
  EXPECT_EQ(FreierZeitslot(), -1);
  LoescheZeitslot(7);
  LoescheZeitslot(99);
  EXPECT_EQ(FreierZeitslot(), 7);
}

TEST_F(Zeit, ZweitesInitUndBasisNull) {
  InitZeit(1280);
  SetzeZeitslot(0, 1280, Slot0);
  ZeitTakt();
  InitZeit(640);
  EXPECT_EQ(Zeitslot.basis, 1280u);
  // One tick at 128 Hz is 7.8125 ms, of which the clock shows the whole part. A second InitZeit
  // changes neither base nor clock.
  EXPECT_EQ(Zeitslot.uhr, 7u);
  SetzeZeitBasis(0);
  EXPECT_EQ(Zeitslot.basis, 1280u);
  SetzeZeitBasis(640);
  // Steps are fixed point with 16 fraction bits: rate 1280 on base 640 gives 2, stored as 2 << 16.
  // The slot set earlier is thus converted when the base changes. The millisecond step keeps the
  // whole part of 1000 / 64 = 15.625.
  EXPECT_EQ(Zeitslot.schritt[0], 2u << 16);
  EXPECT_EQ(Zeitslot.msSchritt, 15u);
  ExitZeit();
  EXPECT_EQ(host::open_locks(), 0);
}

// SetzeTimerRate counts in whole hertz. The chip's 1193180 Hz divided by 128 gives 9321 = 0x2469,
// written low byte first after the control byte. At 5 Hz the divisor no longer fits 16 bits, so 0
// is written, which the chip takes as 65536, the same as TimerRateAus.
TEST_F(Zeit, Timerbaustein) {
  host::trace_ports(true);
  SetzeTimerRate(128);
  TimerRateAus();
  SetzeTimerRate(5);
  std::vector<std::pair<int, int>> schreiben;
  for (const auto& z : host::port_trace()) {
    if (z.write) schreiben.emplace_back(z.port, static_cast<int>(z.value));
  }
  EXPECT_EQ(schreiben, (std::vector<std::pair<int, int>>{{0x43, 0x36}, {0x40, 0x69}, {0x40, 0x24},
                                                         {0x43, 0x36}, {0x40, 0}, {0x40, 0},
                                                         {0x43, 0x36}, {0x40, 0}, {0x40, 0}}));
}

TEST_F(Zeit, InterruptHandlerMitBiosAnteil) {
  InitZeit(1280);
  // The old vector must be stored before the handler is installed. The chip's 128 Hz has to match
  // the base of 1280 set above, or the millisecond clock would run at the wrong speed.
  Modulzustand.alterTimerVektor = host::get_pm_vector(8);
  host::set_pm_vector(8, Int8Handler);
  SetzeTimerRate(128);
  uint32_t biosVorher = host::peek16(0x46C);
  host::advance_us(2000000);
  uint32_t ms = HoleZeit();
  EXPECT_GE(ms, 1990u);
  EXPECT_LE(ms, 2010u);
  // 9321 counts of 65536 a tick: 36 or 37 BIOS ticks in 256 engine ticks.
  uint32_t bios = host::peek16(0x46C) - biosVorher;
  EXPECT_GE(bios, 36u);
  EXPECT_LE(bios, 37u);
  host::set_pm_vector(8, Modulzustand.alterTimerVektor);
}

}  // namespace
