// The host on the real clock. RechenzeitJeSekunde: the game's start menu,
// the launcher, the town view and a sea battle run as programs on the demo
// installation with no input, headless and (with a display) in the window;
// the CPU time they take per second of wall time once started. Takt: the 70 Hz retrace and
// a 512 Hz timer (the music's clock) counted against wall time while the
// program waits on them, and the CPU time that waiting costs.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "host/host.h"
#include "maschine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path& Installation() {
  static const fs::path demo = [] {
    fs::path p = fs::temp_directory_path() / "tarq-bench-rechenzeit";
    fs::remove_all(p);
    std::string cmd = std::string(TARQ_BINARY_DIR) + "/tools/mkdemo/mkdemo " + p.string() + " > /dev/null";
    return std::system(cmd.c_str()) == 0 ? p : fs::path();
  }();
  return demo;
}

// CPU time of a process so far (user and system), in seconds.
double CpuSekunden(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t after_name = text.rfind(')');
  if (after_name == std::string::npos) return -1;
  std::istringstream fields(text.substr(after_name + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);  // utime, stime
  return ticks / double(sysconf(_SC_CLK_TCK));
}

// The program runs with no input; after warm_s seconds of starting up, its
// CPU time over the next measure_s seconds of wall time, per second; -1
// when it did not run that long.
double CpuJeSekunde(const std::string& program, const std::string& args, bool window, int warm_s, int measure_s) {
  const fs::path& demo = Installation();
  std::ofstream(demo / "leerlauf.txt") << "wait 3600000\n";
  std::string cmd = "cd " + demo.string() + " && exec env -u TARQ_CLOCK TARQ_HOST=" + (window ? "window" : "headless") +
                    " ASAN_OPTIONS=detect_leaks=0 TARQ_INPUT=leerlauf.txt " + TARQ_BINARY_DIR + "/" + program + " " +
                    args + " > /dev/null 2>&1";
  char sh[] = "/bin/sh", c[] = "-c";
  char* argv[] = {sh, c, cmd.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return -1;
  std::this_thread::sleep_for(std::chrono::seconds(warm_s));
  double before = CpuSekunden(pid);
  auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(measure_s));
  double after = CpuSekunden(pid);
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  bool running = waitpid(pid, nullptr, WNOHANG) == 0;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return running && before >= 0 && after >= before ? (after - before) / wall : -1;
}

// The window starts slowly under a virtual display (X, GL), so it warms
// up longer.
void RechenzeitJeSekunde(benchmark::State& state, const char* program, const char* args, bool window) {
  if (Installation().empty()) return state.SkipWithError("no demo installation");
  if (window && !std::getenv("DISPLAY")) return state.SkipWithError("no display");
  for (auto _ : state) {
    double cpu = CpuJeSekunde(program, args, window, window ? 20 : 5, 5);
    if (cpu < 0) return state.SkipWithError("the program did not keep running");
    state.counters["cpu_je_sekunde"] = cpu;
  }
}

#define SZENE(name, program, args)                                                                         \
  BENCHMARK_CAPTURE(RechenzeitJeSekunde, name##_headless, program, args, false)->Iterations(1)->UseRealTime(); \
  BENCHMARK_CAPTURE(RechenzeitJeSekunde, name##_fenster, program, args, true)->Iterations(1)->UseRealTime()

SZENE(startmenue, "game/game", "ENG");
SZENE(launcher, "launcher/launcher", "");
SZENE(stadtansicht, "tests/town/stadtlauf", "2000");
SZENE(seeschlacht, "tests/battle/schlachtlauf", "");

double Sekunden(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

void TimerTick() {
  host::poke16(0x46C, uint16_t(host::peek16(0x46C) + 1));
  host::outp(0x20, 0x20);
}

bool Retrace() { return host::inp(0x3DA) & 0x08; }

const Einrichtung kTakt{nullptr};

void Takt(benchmark::State& state) {
  Richte(kTakt);
  for (auto _ : state) {
    host::reset();
    host::set_virtual_clock(false);
    host::set_pm_vector(8, TimerTick);
    constexpr uint16_t kDivisor = 2330;  // 1193182 Hz / 2330 = 512 Hz
    host::outp(0x43, 0x36);
    host::outp(0x40, uint8_t(kDivisor));
    host::outp(0x40, uint8_t(kDivisor >> 8));
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    auto start = Clock::now();
    int frames = 0;
    while (Clock::now() - start < std::chrono::seconds(3)) {
      while (Retrace()) {
      }
      while (!Retrace()) {
      }
      ++frames;
    }
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    double ticks = host::peek16(0x46C);
    state.counters["bilder_je_sekunde"] = frames / wall;
    state.counters["ticks_je_sekunde"] = ticks / wall;
    state.counters["cpu_je_sekunde"] =
        (Sekunden(after.ru_utime) + Sekunden(after.ru_stime) - Sekunden(before.ru_utime) - Sekunden(before.ru_stime)) /
        wall;
    host::set_virtual_clock(true);
    if (std::abs(frames / wall - 70) > 70 * 0.02 || std::abs(ticks / wall - 512) > 512 * 0.02) {
      static std::string why;
      why = "retrace or timer off by more than 2%: " + std::to_string(frames / wall) + " frames and " +
            std::to_string(ticks / wall) + " ticks a second";
      state.SkipWithError(why.c_str());
    }
  }
}
BENCHMARK(Takt)->Iterations(1)->UseRealTime();

}  // namespace
