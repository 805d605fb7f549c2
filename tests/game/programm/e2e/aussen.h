// Runs of a program of the build tree that something outside ends while it
// runs: a signal, or the display under its window gone (the X server
// killed, the window destroyed by another client). The display is a virtual
// one of the run's own, which the test may kill.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace aussen {

namespace fs = std::filesystem;

// A virtual X display (Xvfb) at 800 x 600, where the window opens at scale
// 1; Pid -1 where none started (no Xvfb).
struct Anzeige {
  pid_t Pid = -1;
  std::string Name;  // ":N"
};
Anzeige StarteAnzeige();
// Ends a process of the test's (SIGTERM) and waits for it.
void Beende(pid_t& pid);

// The program started in the background in the installation with the input
// script, the seed 1 and TARQ_MAX_TIME, on the virtual clock (the real one
// with echteUhr), in a window on the display given (headless with an empty
// one); its output into ausgabe.txt and fehler.txt there. -1 when it could
// not be started.
pid_t Starte(const fs::path& demo, const std::string& programm, const std::string& skript,
             const std::string& anzeige, bool echteUhr, int hoechstens);
// Waits up to ms of real time for the file while the process runs; false
// when the process ended or the time ran out first.
bool WarteAuf(const fs::path& datei, pid_t pid, int ms);

constexpr int kLaeuftNoch = -2;
// The exit code of the process, -1 after a signal; kLaeuftNoch for one still
// running after ms of real time, which is then killed.
int Ende(pid_t pid, int ms);

// The process's window on the display destroyed by another client, as a
// desktop's tool does it (found by its _NET_WM_PID), taken off the screen
// a moment before (as a window manager minimizes it) when versteckt; false
// when it found none.
bool ZerstoereFenster(const std::string& anzeige, pid_t pid, bool versteckt);

}  // namespace aussen
