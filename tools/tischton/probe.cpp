// probe: how the machine gives a thread at the program's priority a core:
// it sleeps 5 ms at a time until it is sent SIGTERM, then prints how late it
// woke at worst and the time it lost in all in waits longer than 50 ms
// (what the window's sound covers), in ms.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

volatile std::sig_atomic_t stop = 0;

}  // namespace

int main() {
  std::signal(SIGTERM, [](int) { stop = 1; });
  using Clock = std::chrono::steady_clock;
  constexpr auto kSleep = std::chrono::milliseconds(5);
  double worst = 0, lost = 0;
  while (!stop) {
    const auto t = Clock::now();
    std::this_thread::sleep_for(kSleep);
    const double late = std::chrono::duration<double, std::milli>(Clock::now() - t - kSleep).count();
    worst = std::max(worst, late);
    lost += std::max(0.0, late - 50);
  }
  std::printf("%.0f %.0f\n", worst, lost);
  return 0;
}
