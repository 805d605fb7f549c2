// The host on the real clock. RechenzeitJeSekunde: the game's start menu
// and the launcher run as programs on the demo installation with no input,
// headless and (with a display) in the window; the CPU time they take per
// second of wall time once started. RechenzeitImSpiel: the game as a player
// runs it, in the window with its sound through a PulseAudio server of the
// benchmark's own (a null sink): the start menu, a new game's town with its
// music, and a sea battle (the final battle of a game begun in June 1588,
// its music and effects); a figure only where the game's window opened and
// its stream played, else an error. TARQ_BENCH_BAU names another build
// folder whose programs are measured in place of this build's (two builds
// side by side, on the same scenes). Takt: the 70 Hz retrace and
// a 512 Hz timer (the music's clock) counted against wall time while the
// program waits on them, and the CPU time that waiting costs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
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

// The build folder whose programs run.
std::string Bau() {
  const char* bau = std::getenv("TARQ_BENCH_BAU");
  return bau && *bau ? bau : TARQ_BINARY_DIR;
}

// A folder of this run's own (mkdtemp), removed with it: two runs at once
// keep apart.
struct Ordner {
  fs::path pfad;
  explicit Ordner(const char* name) {
    std::string muster = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(muster.data())) pfad = muster;
  }
  ~Ordner() {
    if (!pfad.empty()) fs::remove_all(pfad);
  }
  Ordner(const Ordner&) = delete;
  Ordner& operator=(const Ordner&) = delete;
};

// The demo installation in the language given ("" both) into dir; false
// when mkdemo failed.
bool Demo(const fs::path& dir, const char* sprache) {
  const std::string cmd = Bau() + "/tools/mkdemo/mkdemo " + dir.string() + " " + sprache + " > /dev/null";
  return !dir.empty() && std::system(cmd.c_str()) == 0;
}

const fs::path& Installation() {
  static const Ordner ordner("tarq-bench-rechenzeit");
  static const fs::path demo = Demo(ordner.pfad, "") ? ordner.pfad : fs::path();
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
                    " ASAN_OPTIONS=detect_leaks=0 TARQ_INPUT=leerlauf.txt " + Bau() + "/" + program + " " +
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

std::string Text(const fs::path& datei) {
  std::ifstream f(datei, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A PulseAudio server of the benchmark's own with a null sink, as the sound
// tests start one (also as root and without a desktop session; the sink
// without rewinds, as they make it, rendering no further ahead than a
// sound card); `Umgebung` points a program's libpulse at it.
struct Tonserver {
  Ordner ordner{"tarq-bench-ton"};
  pid_t pid = -1;
  std::string Umgebung;

  // False when it does not answer within 10 s (or pulseaudio is missing).
  bool Starte() {
    const fs::path& dir = ordner.pfad;
    if (dir.empty()) return false;
    fs::create_directories(dir / "run");
    fs::create_directories(dir / "state");
    const std::string run = (dir / "run").string();
    Umgebung = "HOME=" + dir.string() + " XDG_RUNTIME_DIR=" + run + " PULSE_RUNTIME_PATH=" + run +
               " PULSE_STATE_PATH=" + (dir / "state").string() + " PULSE_SERVER=unix:" + run + "/native";
    pid = ::Starte("env " + Umgebung + " pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no " +
                   "-L 'module-null-sink sink_name=probe rate=48000 channels=2 norewinds=1' " +
                   "-L 'module-native-protocol-unix auth-anonymous=1 socket=" + run + "/native'");
    for (int i = 0; i < 100 && pid > 0; ++i) {
      if (Frage("pactl info", "/dev/null")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // A client's command line run against the server, its output into the
  // file; false when it failed.
  bool Frage(const std::string& befehl, const std::string& datei) const {
    return std::system(("env " + Umgebung + " " + befehl + " > " + datei + " 2>&1").c_str()) == 0;
  }
  // Whether the process's stream plays: on the server, not corked, and
  // the sink running (it takes the stream's sound; a quiet scene plays
  // silence).
  bool Spielt(pid_t spieler) const {
    const fs::path liste = ordner.pfad / "eingaenge.txt", senken = ordner.pfad / "senken.txt";
    if (!Frage("pactl list sink-inputs", liste.string()) || !Frage("pactl list short sinks", senken.string())) return false;
    const std::string text = Text(liste), wer = "application.process.id = \"" + std::to_string(spieler) + "\"";
    const size_t bei = text.find(wer), anfang = text.rfind("Sink Input #", bei);
    if (bei == std::string::npos || anfang == std::string::npos) return false;
    return text.substr(anfang, bei - anfang).find("Corked: no") != std::string::npos &&
           Text(senken).find("RUNNING") != std::string::npos;
  }
  ~Tonserver() { Beende(pid); }
};

// Whether the display answers; the game falls back to no window where it
// does not.
bool AnzeigeAntwortet() {
  Display* anzeige = XOpenDisplay(nullptr);
  if (anzeige) XCloseDisplay(anzeige);
  return anzeige != nullptr;
}

// Whether a window below w of the process (_NET_WM_PID, which SDL sets) is
// mapped on the screen.
bool FensterVon(Display* anzeige, Window w, pid_t pid) {
  const Atom atom = XInternAtom(anzeige, "_NET_WM_PID", False);
  Atom typ = 0;
  int format = 0;
  unsigned long anzahl = 0, rest = 0;
  unsigned char* wert = nullptr;
  bool seins = false;
  if (XGetWindowProperty(anzeige, w, atom, 0, 1, False, XA_CARDINAL, &typ, &format, &anzahl, &rest, &wert) ==
          Success &&
      wert && anzahl == 1 && format == 32) {
    XWindowAttributes a{};
    seins = pid_t(*reinterpret_cast<unsigned long*>(wert)) == pid && XGetWindowAttributes(anzeige, w, &a) &&
            a.map_state == IsViewable;
  }
  if (wert) XFree(wert);
  Window wurzel = 0, eltern = 0, *kinder = nullptr;
  unsigned int n = 0;
  if (!seins && XQueryTree(anzeige, w, &wurzel, &eltern, &kinder, &n))
    for (unsigned int i = 0; i < n && !seins; ++i) seins = FensterVon(anzeige, kinder[i], pid);
  if (kinder) XFree(kinder);
  return seins;
}

bool HatFenster(pid_t pid) {
  Display* anzeige = XOpenDisplay(nullptr);
  if (!anzeige) return false;
  const bool da = FensterVon(anzeige, DefaultRootWindow(anzeige), pid);
  XCloseDisplay(anzeige);
  return da;
}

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

// The scenes of a player's game: whether a new game is begun first, the
// script after that, the file whose opening starts the scene and the one
// that ends it, the year the new game begins in.
struct Spielszene {
  bool neues_spiel;
  const char* skript;
  const char* beginn;
  const char* ende;
  int jahr;
};

// The start menu with its music; the town view of London; and the final
// battle: the court's summons of June 1588 waited out, then the chart (F3)
// and Hamburg, whose voyage ends the game.
const Spielszene kStartmenue{false, "wait 3600000\n", "BILDER/LOGB001.PIZ", "", 1558};
const Spielszene kStadt{true, "wait 3600000\n", "BILDER/london.piz", "", 1558};
const Spielszene kSeeschlacht{true, "wait 30000\nkey F3\nwait 1500\nmove 348 144\nwait 300\nclick left\nwait 3600000\n",
                              "BILDER/meer.piz", "BILDER/BLACK.PIZ", 1588};

// The demo installation for a scene into dir, its new game in the scene's
// year; false when it could not be made.
bool SzenenInstallation(const Spielszene& szene, const fs::path& dir) {
  if (!Demo(dir, "ENG")) return false;
  std::string text = Text(dir / "editor.txt");
  for (char& ch : text) ch = char(ch ^ 0x5C);  // the data files' key
  const std::string jahr = ">JAHR = 1558;";
  if (const size_t i = text.find(jahr); i != std::string::npos) text.replace(i, jahr.size(), ">JAHR = " + std::to_string(szene.jahr) + ";");
  for (char& ch : text) ch = char(ch ^ 0x5C);
  std::ofstream(dir / "editor.txt", std::ios::binary) << text;
  return true;
}

bool Enthaelt(const fs::path& datei, const char* text) {
  return *text != '\0' && Text(datei).find(text) != std::string::npos;
}

// Waits up to three minutes for the scene's beginning in the trace; false
// when the game ended first or it never came.
bool WarteAufBeginn(const fs::path& spur, const Spielszene& szene, pid_t pid) {
  for (int i = 0; i < 1800 && !Enthaelt(spur, szene.beginn); ++i) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return Enthaelt(spur, szene.beginn);
}

// The CPU time per second of wall time over `measure_s` seconds, from
// `warm_s` seconds on; -1 when the process did not keep running.
double Miss(pid_t pid, int warm_s, int measure_s) {
  std::this_thread::sleep_for(std::chrono::seconds(warm_s));
  const double before = CpuSekunden(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(measure_s));
  const double after = CpuSekunden(pid);
  const double cpu = (after - before) / std::chrono::duration<double>(Clock::now() - start).count();
  return waitpid(pid, nullptr, WNOHANG) != 0 || before < 0 || after < before ? -1 : cpu;
}

// The scene's CPU time over `measure_s` seconds of wall time from
// `warm_s` seconds after its beginning, in the game's window with its
// stream playing; why not, when it could not be measured so.
std::string MissImSpiel(const Spielszene& szene, const Tonserver& server, int warm_s, int measure_s, double& cpu) {
  const Ordner ordner("tarq-bench-spiel");
  const fs::path& demo = ordner.pfad;
  if (demo.empty() || !SzenenInstallation(szene, demo)) return "no demo installation";
  std::ofstream(demo / "skript.txt") << (szene.neues_spiel ? NeuesSpiel() : "") << szene.skript;
  pid_t pid = Starte("env -C " + demo.string() + " -u TARQ_CLOCK " + server.Umgebung +
                     " TARQ_HOST=window ASAN_OPTIONS=detect_leaks=0 TARQ_TRACE=spur.txt TARQ_INPUT=skript.txt " +
                     Bau() + "/game/game ENG");
  if (pid < 0) return "the game did not start";
  std::string fehler;
  if (!WarteAufBeginn(demo / "spur.txt", szene, pid)) fehler = std::string("the game never opened ") + szene.beginn;
  else if (!HatFenster(pid)) fehler = "the game opened no window on the display";
  else if ((cpu = Miss(pid, warm_s, measure_s)) < 0) fehler = "the game did not keep running";
  else if (!server.Spielt(pid)) fehler = "the game's stream did not play on the sound server";
  else if (Enthaelt(demo / "spur.txt", szene.ende)) fehler = std::string("the scene ended before the measurement: ") + szene.ende;
  Beende(pid);
  return fehler;
}

void RechenzeitImSpiel(benchmark::State& state, const Spielszene* szene) {
  if (!AnzeigeAntwortet()) return state.SkipWithError("no window: the display does not answer (DISPLAY)");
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
BENCHMARK_CAPTURE(RechenzeitImSpiel, startmenue, &kStartmenue)->Iterations(1)->UseRealTime();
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
