/*
 * Forks programs as child processes and follows them by their pid, so that a test can disturb them
 * while they run. StarteAnzeige supplies a display whose name goes to Starte; WarteAuf then tells
 * when the program has got far enough, and Ende collects its exit code. Polling looks at a child
 * without reaping it, which leaves the code for Ende. With TARQ_TEST_X11 a second X connection can
 * also destroy the program's window; otherwise ZerstoereFenster just returns false.
 */
#include "aussen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#if TARQ_TEST_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

// POSIX leaves this declaration to the program.
extern char** environ;

namespace aussen {

namespace {

using Uhr = std::chrono::steady_clock;

// A program in the PATH, or empty.
std::string ImPfad(const std::string& name) {
  const char* pfad = std::getenv("PATH");
  std::string rest = pfad ? pfad : "";
  // Walks the parts between the colons: for "/usr/bin:/bin" von is 0, then 9, then 14, which is
  // past the length 13 and ends the loop. An empty part leaves the bare name, looked up in the
  // current directory.
  for (size_t von = 0; von <= rest.size();) {
    size_t bis = rest.find(':', von);
    if (bis == std::string::npos) bis = rest.size();
    const fs::path p = fs::path(rest.substr(von, bis - von)) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
    von = bis + 1;
  }
  return "";
}

// The environment of the test with the settings given in place of its own.
std::vector<std::string> Umgebung(const std::vector<std::string>& eigene) {
  std::vector<std::string> u = eigene;
  for (char** e = environ; *e; ++e) {
    const std::string eintrag = *e;
    // The name keeps its '=', so a setting replaces only the variable of exactly that name and not
    // a longer one that begins alike.
    const std::string name = eintrag.substr(0, eintrag.find('=') + 1);
    bool ersetzt = false;
    for (const std::string& s : eigene) ersetzt = ersetzt || s.rfind(name, 0) == 0;
    if (!ersetzt) u.push_back(eintrag);
  }
  return u;
}

// The pointers lead into the strings themselves, so texte must outlive the exec call and stay
// unchanged; the null at the end is what exec needs to find the end of the list.
std::vector<char*> Zeiger(std::vector<std::string>& texte) {
  std::vector<char*> z;
  for (std::string& t : texte) z.push_back(t.data());
  z.push_back(nullptr);
  return z;
}

}  // namespace

Anzeige StarteAnzeige() {
  Anzeige a;
  const std::string xvfb = ImPfad("Xvfb");
  int rohr[2];
  if (xvfb.empty() || pipe(rohr) != 0) return a;
  // Xvfb picks a free display number itself and writes it to the pipe's write end, which therefore
  // stays open across the exec.
  std::vector<std::string> argumente = {xvfb, "-displayfd", std::to_string(rohr[1]), "-screen", "0", "800x600x24",
                                        "-nolisten", "tcp"};
  std::vector<char*> argv = Zeiger(argumente);
  const pid_t pid = fork();
  if (pid == 0) {
    close(rohr[0]);
    const int leer = open("/dev/null", O_WRONLY);
    dup2(leer, 1);
    dup2(leer, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // With the parent's write end closed, a server that dies early gives end of file at once instead
  // of using up the wait.
  close(rohr[1]);
  std::string nummer;
  // The ten seconds hold for each character, not for the whole number.
  pollfd p{rohr[0], POLLIN, 0};
  char c;
  while (pid > 0 && poll(&p, 1, 10000) == 1 && read(rohr[0], &c, 1) == 1 && c != '\n') nummer += c;
  close(rohr[0]);
  a.Pid = pid;
  // The number counts only if something was read; otherwise Beende ends the child and sets Pid
  // back to -1.
  if (pid > 0 && !nummer.empty()) a.Name = ":" + nummer;
  else Beende(a.Pid);
  return a;
}

void Beende(pid_t& pid) {
  // Zero and negative pids address whole groups of processes in kill, so they must not get
  // through. Since pid is set to -1 below, a second call does nothing.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

pid_t Starte(const fs::path& demo, const std::string& programm, const std::string& skript,
             const std::string& anzeige, bool echteUhr, int hoechstens) {
  std::ofstream(demo / "eingabe.txt") << skript;
  std::vector<std::string> umgebung =
      Umgebung({std::string("TARQ_HOST=") + (anzeige.empty() ? "headless" : "window"), "DISPLAY=" + anzeige,
                std::string("TARQ_CLOCK=") + (echteUhr ? "real" : "virtual"), "TARQ_SEED=1",
                "TARQ_MAX_TIME=" + std::to_string(hoechstens), "TARQ_INPUT=eingabe.txt",
                // The X libraries' own blocks would count as leaks and change the code.
                "ASAN_OPTIONS=detect_leaks=0"});
  std::vector<std::string> argumente = {std::string(TARQ_BINARY_DIR) + "/" + programm};
  std::vector<char*> argv = Zeiger(argumente), envp = Zeiger(umgebung);
  const std::string ausgabe = (demo / "ausgabe.txt").string(), fehler = (demo / "fehler.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    // Opened before the chdir, so that a relative demo still names the same files.
    const int aus = open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(demo.c_str()) != 0 || aus < 0 || err < 0) _exit(127);
    dup2(aus, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails; _exit keeps the child from running the test's own exit
    // handlers, and Ende then reports 127.
    _exit(127);
  }
  return pid;
}

namespace {

// Whether the process has ended, left for Ende to collect.
bool Beendet(pid_t pid) {
  siginfo_t info{};
  // WNOWAIT leaves the child to be collected later. While it still runs, waitid succeeds with
  // si_pid 0; an error, such as for a pid that is no child, counts as ended so that the waiting
  // loops stop.
  return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

}  // namespace

bool WarteAuf(const fs::path& datei, pid_t pid, int ms) {
  const auto ende = Uhr::now() + std::chrono::milliseconds(ms);
  while (Uhr::now() < ende) {
    // The file is looked for first, so one left by a process that has already ended still counts.
    if (fs::exists(datei)) return true;
    if (Beendet(pid)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int Ende(pid_t pid, int ms) {
  const auto ende = Uhr::now() + std::chrono::milliseconds(ms);
  while (!Beendet(pid)) {
    if (Uhr::now() >= ende) {
      // The waitpid after the kill reaps the child, so no zombie is left behind.
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return kLaeuftNoch;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#if TARQ_TEST_X11

namespace {

// The window below `fenster` (itself included) whose _NET_WM_PID is pid.
Window FensterVon(Display* d, Window fenster, Atom pidAtom, pid_t pid) {
  Atom typ;
  int format;
  unsigned long anzahl, rest;
  unsigned char* wert = nullptr;
  if (XGetWindowProperty(d, fenster, pidAtom, 0, 1, False, XA_CARDINAL, &typ, &format, &anzahl, &rest, &wert) ==
          Success &&
      wert) {
    // Xlib hands out 32-bit properties as an array of unsigned long, even where that type has 64
    // bits.
    const bool seins = anzahl == 1 && *reinterpret_cast<unsigned long*>(wert) == static_cast<unsigned long>(pid);
    XFree(wert);
    if (seins) return fenster;
  }
  Window wurzel, eltern, *kinder = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, fenster, &wurzel, &eltern, &kinder, &n)) return 0;
  Window gefunden = 0;
  // Searches depth first and stops at the first match; 0 means none in this branch.
  for (unsigned int i = 0; i < n && !gefunden; ++i) gefunden = FensterVon(d, kinder[i], pidAtom, pid);
  if (kinder) XFree(kinder);
  return gefunden;
}

}  // namespace

bool ZerstoereFenster(const std::string& anzeige, pid_t pid, bool versteckt) {
  Display* d = XOpenDisplay(anzeige.c_str());
  if (!d) return false;
  const Window w = FensterVon(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WM_PID", False), pid);
  if (w && versteckt) {
    XUnmapWindow(d, w);
    // XSync waits until the server has handled the unmapping, so the half second the program gets
    // to notice it starts only then.
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  if (w) XDestroyWindow(d, w);
  XSync(d, False);
  XCloseDisplay(d);
  return w != 0;
}

#else

bool ZerstoereFenster(const std::string&, pid_t, bool) { return false; }

#endif

}  // namespace aussen
