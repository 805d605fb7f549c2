// The host clock: the monotonic clock, or a virtual one that moves only
// when the program waits or touches the hardware, so runs repeat exactly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "host/internal.h"
#include "host/video.h"

namespace host {

namespace {

using Steady = std::chrono::steady_clock;

uint64_t g_virtual_us = 0;
Steady::time_point g_real_start = Steady::now();
// Real clock: the time the port accesses have taken on the bus. A loop that
// counts port reads to wait for a device sees the time an ISA bus would
// give it, however fast the reads are here.
uint64_t g_bus_us = 0;
// Real clock: when the program's last idle step ended.
uint64_t g_idle_us = 0;

uint64_t real_us() {
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - g_real_start).count());
}

void check_time_limit() {
  uint64_t limit = detail::settings().max_time_us;
  if (limit && detail::clock_us() > limit) {
    std::fprintf(stderr, "host: time limit of %llu ms reached\n", (unsigned long long)(limit / 1000));
    exit(124);
  }
}

constexpr uint64_t kIdleUs = 1000;
// Bus time runs at most this far ahead of the real clock, so the program's
// timing stays real when it writes ports without pause.
constexpr uint64_t kBusLeadUs = 2000;

}  // namespace

// While the devices catch up, the clock reads the time of the step.
uint64_t g_step_us = UINT64_MAX;
// The latest reading the program was given. On the real clock a catch-up
// runs while real time goes on, and between two host calls the program
// reads a time that the devices reach only at the next: a step before it
// reads this instead, as the clock never goes back.
uint64_t g_given_us = 0;

uint64_t now_us() {
  g_given_us = std::max(g_given_us, detail::clock_us());
  return g_given_us;
}

bool clock_is_virtual() { return detail::settings().virtual_clock; }

void set_virtual_clock(bool on) {
  if (on == clock_is_virtual()) return;
  uint64_t now = now_us();
  detail::settings().virtual_clock = on;
  if (on) g_virtual_us = now;
  else g_real_start = Steady::now() - std::chrono::microseconds(now);
  g_bus_us = now;
}

void advance_us(uint64_t us) {
  uint64_t target = now_us() + us;
  while (detail::clock_us() < target) {
    if (clock_is_virtual()) detail::charge_us(std::min<uint64_t>(kIdleUs, target - detail::clock_us()));
    else detail::sleep_until(target);
    detail::service();
  }
}

void hold_program_us(uint64_t us) {
  if (in_interrupt()) return;
  if (clock_is_virtual()) g_virtual_us += us;
  else std::this_thread::sleep_for(std::chrono::microseconds(us));
  check_time_limit();
  // The devices catch up and the interrupts of the hold are taken.
  detail::service();
}

namespace detail {

void charge_us(uint64_t us) {
  if (in_interrupt()) return;
  if (!settings().virtual_clock) {
    uint64_t real = real_us();
    g_bus_us = std::min(std::max(g_bus_us, real) + us, real + kBusLeadUs);
    return;
  }
  g_virtual_us += us;
  check_time_limit();
}

// One idle step: the virtual clock moves on; the real one sleeps until the
// next event. A program that read no input status since its last idle step
// waits for something else than the retrace, whose edges then wake nobody
// (they came twice a frame, most of the host's wakings).
void idle_wait() {
  if (settings().virtual_clock) {
    charge_us(kIdleUs);
    return;
  }
  sleep_until(UINT64_MAX, vga().status_read_us >= g_idle_us);
  g_idle_us = clock_us();
  check_time_limit();
}

// The sleep ends when the real time reaches the event (bus time may be
// ahead of it).
void sleep_until(uint64_t us, bool retrace) {
  if (settings().virtual_clock) return;
  uint64_t due = std::min(us, next_event_us(clock_us(), retrace)), real = real_us();
  if (due <= real) return;
  std::this_thread::sleep_for(std::chrono::microseconds(due - real));
  woke();
}

void read_clock_at(uint64_t us) { g_step_us = us; }

uint64_t clock_us() {
  return std::min(settings().virtual_clock ? g_virtual_us : std::max(real_us(), g_bus_us), g_step_us);
}

void clock_power_on() {
  g_step_us = UINT64_MAX;
  g_given_us = 0;
  g_virtual_us = 0;
  g_bus_us = 0;
  g_idle_us = 0;
  g_real_start = Steady::now();
}

}  // namespace detail

}  // namespace host
