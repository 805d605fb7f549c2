// The random player: plays a program in this process on the virtual clock
// with weighted random input drawn from a seed (clicks on the screen's hot
// spots and anywhere, right clicks, drags, hot keys, Esc and Enter, typed
// text, long and short presses, waits), after an optional start script.
// Each step is fed to the host as a short input script once the last one
// has run. What the program knows of its screens (hot spots, answers, the
// screen's name) and its checks come from the program's own part. A fault
// (a broken check, a hang) prints the seed, the step and the last
// screenshot's file and ends the run; the same seed repeats it.
//
// A hang: a key has waited unread in the keyboard buffer for a stretch of
// virtual time while the player kept giving input; or the virtual clock has
// stood still for a stretch of real time (the program spins without calling
// the host), which a watchdog thread reports.
//
// A test tool, not part of the programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Heissstelle {
  int X = 0, Y = 0, Breite = 0, Hoehe = 0;  // mouse coordinates of the screen
};

struct Programmkenntnis {
  // The hot spots of the screen shown now; clicks lean toward them.
  std::vector<Heissstelle> (*Heissstellen)() = nullptr;
  // A name of the screen shown now, counted as reached.
  std::string (*Bildschirm)() = nullptr;
  // Checks of the program's state between steps: empty, or what broke.
  std::string (*Pruefe)() = nullptr;
  // Cheap checks at every host call the program makes, also while a step
  // runs (a voyage's days pass without the player): empty, or what broke.
  std::string (*Beobachte)() = nullptr;
  // Checks at the end of the run, made while the program's statics live
  // (at the player's time limit, or through `Abschluss` before the
  // program's main exits), and the run's own figures for the report.
  std::string (*Schluss)() = nullptr;
  std::string (*Zahlen)() = nullptr;
  // Whether an exit with this code is one of the program's own ends (asked
  // at the exit, when the program's statics may be gone: plain state
  // only); without it, only 0.
  bool (*EigenesEnde)(int code) = nullptr;
  // Keys that mean something in the program (hot keys), by host name.
  std::vector<std::string> Tasten;
  // The inputs that end the program: keys (by host name; a one-character
  // name also as typed text), the right button, the left button on a hot
  // spot of these. For the first `Vorlauf` steps the player keeps off
  // them (a click there only points), so that the screens are played
  // before the run may end.
  std::vector<std::string> Endtasten;
  bool RechtsEndet = false;
  std::vector<Heissstelle> (*Endstellen)() = nullptr;
  uint64_t Vorlauf = 0;
  // Told as the player is about to close the window (the step's script is
  // loaded, nothing of it has run): the program's part notes what it will
  // judge the close by when the program has ended.
  void (*Schliesst)() = nullptr;
  // Whether the screen shown now is one where closes are worth more of the
  // run's closes (with `Laufoptionen::Schliessstelle`).
  bool (*Schliessstelle)() = nullptr;
};

struct Laufoptionen {
  unsigned Saat = 1;
  uint64_t Minuten = 5;          // virtual minutes of play
  std::string Startskript;       // run first, as it stands
  std::string Fehlerbild = "zufallsspieler-fehler.png";
  uint64_t Haengezeit_s = 120;   // the watchdog's stretch
  uint64_t Stillstand_s = 60;    // real seconds the virtual clock may stand still (0: never asked)
  // One step in this many, after the first `Vorlauf` steps, closes the
  // window and answers the program's question with Enter (yes); 0: never.
  uint64_t Schliessen = 0;
  // The same on the screens `Programmkenntnis::Schliessstelle` names, one
  // step in this many there, besides; 0: no more often there.
  uint64_t Schliessstelle = 0;
};

// Reads "--saat N --minuten N --start FILE --fehlerbild FILE --stillstand S
// --schliessen N --schliessstelle N" from the arguments; the others stay, in order, for the
// program. False on a bad option (a message is printed).
bool LiesLaufoptionen(int argc, char** argv, Laufoptionen& o, std::vector<char*>& rest);

// Sets the host's environment for the run (headless, virtual clock, the
// seed, the time limit) and starts the host; then the player takes over
// at the program's first host calls. Call before the program starts.
void StarteZufallsspieler(int argc, char** argv, const Laufoptionen& o, const Programmkenntnis& k);

// The end of a run whose program has returned to its main: the last checks
// and the report, before the process exits.
void Abschluss();

// A coarse name of what the screen shows: its size and a hash of a grid of
// its pixels (for programs whose screens have no names of their own).
std::string Bildsignatur();

// A fault found by the program's part outside the checks: reported as any.
[[noreturn]] void MeldeFehler(const std::string& was);

// The program's mouse scale for the script's "move" lines (driver units per
// pixel); 4 unless the program's part sets another.
inline int Mausmassstab = 4;
