// Engine start and shutdown: InitModul reads the engine ini, starts the file
// access layer, memory, sound, video mode, screen buffers, timer, mouse and
// keyboard; ExitModul undoes it in reverse order; FehlerAbbruch is the one
// fatal exit. Also the directories by kind of file that the ini gives, the
// screen-width presets of the game's screens and ZufallImBereich.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/host.h"

// Bits of the first argument of InitModul.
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

// The engine ini's name: "Velkoran.ini" until InitModul is given another.
extern std::string IniName;

// The steps of the start that take what the ini (IniName) gives: access
// directories, the path table, the VESA and mouse values. The section buffer
// holds kIniSektionsPuffer bytes; 0, also without an ini, -11 without memory.
constexpr size_t kIniSektionsPuffer = 16384;
int LiesModulIni(char* sektion);

// QXret (-1 without the sound flag), -1 when already started (the call only
// counts), -10 / -11 when the section buffer / ini text cannot be had.
int InitModul(int startflags, const char* ininame);
// 0 after the shutdown, -1 while earlier nested starts remain.
int ExitModul();
// Shuts the engine down fully (once), prints "\n\n\n\n ERROR: %s !\n" and
// ends the program with exit code 1; in the window the line is shown until
// the player answers it.
[[noreturn]] void FehlerAbbruch(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A program's own quit through the fatal exit: its shutdown, line and code,
// without holding the window for the line.
[[noreturn]] void BeendeProgramm(const char* text);
// The Ctrl-Break handler: sets the abort flag.
void BreakRueckruf(int signal);
// The shutdown of a fatal exit, run once (nested starts count as one); a
// fault during it does not run it again.
void HerunterfahrenImAbbruch(int (*herunterfahren)());
// No key typed before an abort reaches the DOS prompt: the BIOS keyboard
// buffer is emptied.
void LeereBiosTastaturpuffer();

// Screen-width presets: pages 0, virtual, logical and mouse size w x 480.
int SetzeBreite1920();
int SetzeBreite1088();
int SetzeBreite640();
// Sets the card's line width for the virtual width (fatal when impossible).
int SetzeLogBreite();

// low + rand() x (high - low) / 32767 with a 64-bit product.
int ZufallImBereich(int low, int high);

// A sound interface that does nothing: every call answers 0 (the older
// animation player registers its buffer and plays through it).
int ReturnZeroCallback();
