// The engine's module state, which every build shares: the nesting of the
// starts, the start flags taken, the abort flag, the saved BIOS mode and
// timer vector; the directories by kind of file that the ini gives; the
// Ctrl-Break handler, the once-only shutdown of a fatal exit, the BIOS
// keyboard buffer emptied after an abort, and ZufallImBereich. The start
// and stop are the build's own (engine/start/start.h; the fatal exit and
// the width presets in nahtstelle.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/nahtstelle.h"
#include "host/host.h"

// Bits of the first argument of InitModul (of either build).
enum Startflags : int {
  StartBreitzeile = 1,         // whole virtual screen in video memory, wide line
  StartZweiSeiten = 2,         // page flipping by display start
  StartSound = 4,              // start the audio library, effects and music
  StartKorrektur = 8,          // display-start correction
  StartKeineKartenmenues = 32, // never run the sound card menus
};

struct ModulDaten {
  int verschachtelung = 0;        // InitModul calls not yet matched by ExitModul
  uint8_t breitzeile = 0;         // cleared when the card cannot take the widths
  uint8_t zweiSeiten = 0;
  int sound = 0;
  int startKorrektur = 0;
  uint8_t keineKartenmenues = 0;
  int qxRet = -1;                 // result of InitSound
  uint8_t biosModus = 3;          // BIOS video mode found at start
  uint8_t startlogFertig = 0;     // set once; LogPrintf is silent afterwards
  volatile uint8_t abbruch = 0;   // Alt-X or Ctrl-Break; the next mouse poll ends
  void (*schliessen)() = nullptr; // the program's own quit, taken when its window is closed
  host::Isr alterTimerVektor = nullptr;  // int 8 handler found at start
  uint8_t modus320 = 0;           // BIOS mode 13h at the next start
  uint8_t interruptSpeicherGesperrt = 0;
};
extern ModulDaten Modulzustand;

// Directories by kind of file, each ending in a backslash, empty when the
// ini gave none (the loader then reads its own configuration file).
enum Pfadart {
  QxsoundPfad,
  HigruPfad,
  BrushPfad,
  PalPfad,
  SchmuPfad,
  MusikPfad,
  FontPfad,
  SoundPfad,
  SchreibPfad,
  AnimPfad,
  kPfadarten
};
extern std::string Pfadtabelle[kPfadarten];

// The Ctrl-Break handler: sets the abort flag.
void BreakRueckruf(int signal);
// The shutdown of a fatal exit, run once (nested starts count as one); a
// fault during it does not run it again.
void HerunterfahrenImAbbruch(int (*herunterfahren)());
// No key typed before an abort reaches the DOS prompt: the BIOS keyboard
// buffer is emptied.
void LeereBiosTastaturpuffer();

// low + rand() x (high - low) / 32767 with a 64-bit product: a number
// from low to high (from high to low when high is the smaller).
int ZufallImBereich(int low, int high);
