// The clock a program reads never goes back, on the real clock too, where
// the devices catch up after a hold step by step while real time runs on: a
// timer handler that takes its time makes each catch-up long, and the
// interrupts due meanwhile, a card's among them, come after it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "host/host.h"

namespace uhr_nie_zurueck {

constexpr int kLinie = 5;
constexpr uint64_t kTaktUs = 5000;

// A card that raises its interrupt every 5 ms by itself.
class Taktgeber : public host::Device {
 public:
  uint8_t read8(uint16_t) override { return 0xFF; }
  void write8(uint16_t, uint8_t) override {}
  void advance(uint64_t now) override {
    while (faellig_ <= now) {
      host::raise_irq(kLinie);
      faellig_ += kTaktUs;
    }
  }
  uint64_t next_due(uint64_t) override { return faellig_; }

 private:
  uint64_t faellig_ = kTaktUs;
};

// Every reading of the clock, the program's and its handlers', in order.
std::vector<uint64_t> Lesungen;
host::Isr BiosTakt = nullptr;

void Karte() {
  Lesungen.push_back(host::now_us());
  host::outp(0x20, 0x20);
}

// The timer's handler reads the clock and takes 2 ms of real time.
void Timer() {
  Lesungen.push_back(host::now_us());
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  BiosTakt();
}

TEST(ClockNeverBack, AfterALongCatchUpNoHandlerReadsAnEarlierTime) {
  host::reset();
  Taktgeber karte;
  host::map_ports(0x300, 0x301, &karte);
  BiosTakt = host::get_pm_vector(0x08);
  host::set_pm_vector(0x08, Timer);
  host::set_pm_vector(0x08 + kLinie, Karte);
  host::outp(0x21, uint8_t(host::inp(0x21) & ~(1 << kLinie)));
  Lesungen.clear();
  host::set_virtual_clock(false);
  for (int i = 0; i < 6; ++i) {
    host::hold_program_us(120000);
    Lesungen.push_back(host::now_us());
    host::poll();
    Lesungen.push_back(host::now_us());
  }
  host::set_virtual_clock(true);
  host::unmap_ports(&karte);
  ASSERT_GT(Lesungen.size(), 100u);
  int zurueck = 0;
  for (size_t i = 1; i < Lesungen.size(); ++i) {
    if (Lesungen[i] >= Lesungen[i - 1]) continue;
    if (zurueck++ == 0)
      ADD_FAILURE() << "reading " << i << " is " << Lesungen[i - 1] - Lesungen[i] << " us before the one before it";
  }
  EXPECT_EQ(zurueck, 0) << "of " << Lesungen.size() << " readings";
  host::reset();
}

}  // namespace uhr_nie_zurueck
