// The engine's start and shutdown in the game's and the setup's build:
// InitModul reads the engine ini, starts the file access layer, memory,
// sound, video mode, screen buffers, timer, mouse and keyboard; ExitModul
// undoes it in reverse order. Here too the build's fatal exit FehlerAbbruch
// and its screen-width presets (declared in engine/platform/nahtstelle.h,
// as the launcher's build has its own).
#pragma once

#include <cstddef>
#include <string>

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
// A program's own quit through the fatal exit: its shutdown, line and code,
// without holding the window for the line.
[[noreturn]] void BeendeProgramm(const char* text);

// A sound interface that does nothing: every call answers 0 (the older
// animation player registers its buffer and plays through it).
int ReturnZeroCallback();
