// The launcher's engine start and stop. InitModulAlt reads the picture,
// brush and palette directories from Velkoran.ini, starts the memory
// manager, VESA mode 101h with its two page buffers, the mouse, the 512 Hz
// timer and the keyboard; a missing VESA BIOS, page buffer, mode or mouse
// driver ends the program there with its own exit code. ExitModulAlt undoes
// the start; FehlerAbbruchAlt is the fatal exit. The engine's module state
// (Modulzustand: nesting, start flags, saved BIOS mode, timer vector, abort
// flag) and its directory table (Pfadtabelle) belong to this unit here.
#pragma once

#include <cstdint>
#include <string>

struct StartAltDaten {
  std::string plimDatei = "VelkPlim.cfg";  // the sound-card table
  uint8_t* seiten[2] = {};                 // page buffers (the first may be video memory)
  uint8_t modusZurueck = 1;                // the shutdown restores the BIOS mode
};
extern StartAltDaten Startzustand;

// 0; -1 when already started (the call only counts); -10 when the section
// buffer cannot be had (nothing else done). The ini name is not used.
int InitModulAlt(int startflags, const char* ininame);
// 0 after the shutdown, -1 while nested starts remain.
int ExitModulAlt();
// Shuts down, prints "\n ERROR: <message> !\n" and ends with exit code 1.
[[noreturn]] void FehlerAbbruchAlt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Virtual screen presets of the launcher's build.
void SetzeBreite1920Alt();
void SetzeBreite1088Alt();
void SetzeBreite640Alt();

// One line to the debug log, whatever the environment says; the first call
// fixes the file name (null: "DebugAus.Vlk").
void DebugAusAlt(const char* datei, const char* format, ...) __attribute__((format(printf, 2, 3)));
