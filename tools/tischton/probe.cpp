// probe: how the machine gives the window's sound threads a core: two
// threads, one at the program's priority and one at its sound thread's
// (real-time where the system allows it), sleep 5 ms at a time until it is
// sent SIGTERM; then it prints how late either woke at worst and the time
// both lost in all in waits longer than 50 ms (what the sound covers), in ms.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

std::atomic<bool> stop{false};

struct Given {
  double worst = 0, lost = 0;
};

void Watch(Given& g) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kSleep = std::chrono::milliseconds(5);
  while (!stop) {
    const auto t = Clock::now();
    std::this_thread::sleep_for(kSleep);
    const double late = std::chrono::duration<double, std::milli>(Clock::now() - t - kSleep).count();
    g.worst = std::max(g.worst, late);
    g.lost += std::max(0.0, late - 50);
  }
}

}  // namespace

int main() {
  std::signal(SIGTERM, [](int) { stop = true; });
  Given given[2];
  std::thread normal(Watch, std::ref(given[0]));
  std::thread raised([&given] {
    // The window's sound thread's priority (host/sdl/window.cpp); on Linux
    // the calling thread's alone.
    sched_param p{};
    p.sched_priority = 4;
    sched_setscheduler(0, SCHED_RR, &p);
    Watch(given[1]);
  });
  normal.join();
  raised.join();
  std::printf("%.0f %.0f\n", std::max(given[0].worst, given[1].worst), given[0].lost + given[1].lost);
  return 0;
}
