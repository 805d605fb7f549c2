// The host on the real clock. RechenzeitJeSekunde: the game's start menu
// and the launcher run as programs on the demo installation with no input,
// headless and (with a display) in the window; the CPU time they take per
// second of wall time once started. RechenzeitImSpiel: the game as a player
// runs it, in the window with its sound through a PulseAudio server of the
// benchmark's own (a null sink): a new game's town with its music, and a sea
// battle (the final battle of a game begun in June 1588, its music and
// effects). Takt: the 70 Hz retrace and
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

// Starts a command line through the shell, its output nowhere; -1 when it
// could not.
pid_t Starte(const std::string& befehl) {
  const std::string cmd = "exec " + befehl + " > /dev/null 2>&1";
  char sh[] = "/bin/sh", c[] = "-c";
  char* argv[] = {sh, c, const_cast<char*>(cmd.c_str()), nullptr};
  pid_t pid;
  return posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

void Beende(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// A PulseAudio server of the benchmark's own with a null sink, as
// tools/tischton/lauf.sh starts one (also as root and without a desktop
// session); `Umgebung` points a program's libpulse at it.
struct Tonserver {
  fs::path dir = fs::temp_directory_path() / ("tarq-bench-ton-" + std::to_string(getpid()));
  pid_t pid = -1;
  std::string Umgebung;

  // False when it does not answer within 10 s (or pulseaudio is missing).
  bool Starte() {
    fs::remove_all(dir);
    fs::create_directories(dir / "run");
    fs::create_directories(dir / "state");
    const std::string run = (dir / "run").string();
    Umgebung = "HOME=" + dir.string() + " XDG_RUNTIME_DIR=" + run + " PULSE_RUNTIME_PATH=" + run +
               " PULSE_STATE_PATH=" + (dir / "state").string() + " PULSE_SERVER=unix:" + run + "/native";
    pid = ::Starte("env " + Umgebung + " pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no " +
                   "-L 'module-null-sink sink_name=probe rate=48000 channels=2' " +
                   "-L 'module-native-protocol-unix auth-anonymous=1 socket=" + run + "/native'");
    const std::string frage = "env " + Umgebung + " pactl info > /dev/null 2>&1";
    for (int i = 0; i < 100 && pid > 0; ++i) {
      if (std::system(frage.c_str()) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  ~Tonserver() {
    Beende(pid);
    fs::remove_all(dir);
  }
};

// A new game of one merchant through the start menu, as the game's tests
// start it: her name, her ship's, the first coat of arms, no prologue.
std::string NeuesSpiel() {
  std::ostringstream s;
  const auto klick = [&s](int x, int y, int warten) {
    s << "move " << x << " " << y << "\nwait 300\nclick left\nwait " << warten << "\n";
  };
  const auto name = [&s](const char* text) {
    for (int i = 0; i < 22; ++i) s << "key Backspace\nwait 60\n";
    s << "type " << text << "\nwait 300\nkey Enter\nwait 800\n";
  };
  s << "wait 6000\nmove 300 200\nwait 300\n";
  klick(300, 170, 5000);
  s << "type 1\nwait 300\nkey Enter\nwait 1000\n";
  name("Clara");
  s << "wait 4000\n";
  name("Moewe");
  s << "wait 1500\n";
  klick(162, 279, 2000);
  klick(320, 233, 2000);
  return s.str();
}

// The scenes of a player's game: the script after the new game, the file
// whose opening starts the scene and the one that ends it, the year the
// new game begins in.
struct Spielszene {
  const char* skript;
  const char* beginn;
  const char* ende;
  int jahr;
};

// The town view of London, and the final battle: the court's summons of
// June 1588 waited out, then the chart (F3) and Hamburg, whose voyage ends
// the game.
const Spielszene kStadt{"wait 3600000\n", "BILDER/london.piz", "", 1558};
const Spielszene kSeeschlacht{"wait 30000\nkey F3\nwait 1500\nmove 348 144\nwait 300\nclick left\nwait 3600000\n",
                              "BILDER/meer.piz", "BILDER/BLACK.PIZ", 1588};

// The demo installation for a scene, its new game in the scene's year.
fs::path SzenenInstallation(const Spielszene& szene) {
  const fs::path p = fs::temp_directory_path() / ("tarq-bench-spiel-" + std::to_string(szene.jahr));
  fs::remove_all(p);
  const std::string cmd = std::string(TARQ_BINARY_DIR) + "/tools/mkdemo/mkdemo " + p.string() + " ENG > /dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  std::ifstream in(p / "editor.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  for (char& ch : text) ch = char(ch ^ 0x5C);  // the data files' key
  const std::string jahr = ">JAHR = 1558;";
  if (const size_t i = text.find(jahr); i != std::string::npos) text.replace(i, jahr.size(), ">JAHR = " + std::to_string(szene.jahr) + ";");
  for (char& ch : text) ch = char(ch ^ 0x5C);
  std::ofstream(p / "editor.txt", std::ios::binary) << text;
  return p;
}

bool Enthaelt(const fs::path& datei, const char* text) {
  std::ifstream f(datei);
  const std::string inhalt((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return *text != '\0' && inhalt.find(text) != std::string::npos;
}

// The scene's CPU time over `measure_s` seconds of wall time from
// `warm_s` seconds after its beginning; why not, when it could not be
// measured.
std::string MissImSpiel(const Spielszene& szene, const Tonserver& server, int warm_s, int measure_s, double& cpu) {
  const fs::path demo = SzenenInstallation(szene);
  if (demo.empty()) return "no demo installation";
  std::ofstream(demo / "skript.txt") << NeuesSpiel() << szene.skript;
  pid_t pid = Starte("env -C " + demo.string() + " -u TARQ_CLOCK " + server.Umgebung +
                     " TARQ_HOST=window ASAN_OPTIONS=detect_leaks=0 TARQ_TRACE=spur.txt TARQ_INPUT=skript.txt " +
                     TARQ_BINARY_DIR + "/game/game ENG");
  if (pid < 0) return "the game did not start";
  const fs::path spur = demo / "spur.txt";
  std::string fehler;
  for (int i = 0; i < 1800 && !Enthaelt(spur, szene.beginn); ++i) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!Enthaelt(spur, szene.beginn)) fehler = std::string("the game never opened ") + szene.beginn;
  if (fehler.empty()) {
    std::this_thread::sleep_for(std::chrono::seconds(warm_s));
    const double before = CpuSekunden(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(measure_s));
    const double after = CpuSekunden(pid);
    cpu = (after - before) / std::chrono::duration<double>(Clock::now() - start).count();
    if (waitpid(pid, nullptr, WNOHANG) != 0 || before < 0 || after < before) fehler = "the game did not keep running";
    else if (Enthaelt(spur, szene.ende)) fehler = std::string("the scene ended before the measurement: ") + szene.ende;
  }
  Beende(pid);
  fs::remove_all(demo);
  return fehler;
}

void RechenzeitImSpiel(benchmark::State& state, const Spielszene* szene) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display");
  Tonserver server;
  if (!server.Starte()) return state.SkipWithError("no PulseAudio server started (pulseaudio, pactl)");
  for (auto _ : state) {
    double cpu = 0;
    const std::string fehler = MissImSpiel(*szene, server, 5, 10, cpu);
    if (!fehler.empty()) {
      static std::string warum;
      warum = fehler;
      return state.SkipWithError(warum.c_str());
    }
    state.counters["cpu_je_sekunde"] = cpu;
  }
}
BENCHMARK_CAPTURE(RechenzeitImSpiel, stadt, &kStadt)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(RechenzeitImSpiel, seeschlacht, &kSeeschlacht)->Iterations(1)->UseRealTime();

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
