// The engine's small text-file readers: ini sections held in memory,
// configuration lines and paragraphs, and section lists of other files, all
// read through the file callbacks (so files may lie in archives). Text is
// compared as unsigned bytes: bytes 128 and above are text, not blanks.
#pragma once

#include <cstddef>
#include <string>

#include "engine/platform/dateizugriff.h"

// An ini file in memory: trimmed non-empty lines, each ending in NUL, the
// sequence ending in an empty string; and the buffer a section is copied to.
struct IniPuffer {
  char* text = nullptr;
  char* sektion = nullptr;
  size_t sektionGroesse = 0;
};

// Header lines compare with the whole line, ASCII letters without case.
bool GleicheKopfzeile(const char* zeile, const char* kopf);

// Copies the section (header line, its lines, each NUL-terminated, then one
// more NUL) into dest, never beyond kapazitaet; 0 when found, 1 when not.
int LiesIniSektion(char* dest, size_t kapazitaet, const char* iniText, const char* kopf);
// The first line after the header, with a backslash appended when it is
// not empty and lacks one; logged to the start log. 0 found, 1 not
// (dest unchanged).
int LiesIniPfad(std::string& dest, const IniPuffer& ini, const char* kopf, const char* label);

// The next non-empty line, cut at ';' and trimmed of bytes 0 to 32 at both
// ends; null at the end of the file.
char* LiesCfgZeile(char* puffer, int max, Datei* datei);
// A paragraph of lines joined into one string (150 bytes of the capacity
// per line read); null at the end of the file or when the capacity runs out.
char* LiesCfgAbsatz(char* puffer, int kapazitaet, Datei* datei);
// Bytes below 32 and ':', ',' and ';' become blanks.
void NormiereTrenner(char* zeile);
// The section of another text file: the header (upper-cased) and its lines
// as consecutive NUL-terminated strings, ended by an empty string. The
// buffer needs kTextListePuffer bytes. 0, -1 (no file), -2 (no section).
constexpr int kTextListePuffer = 16151;
int LadeTextListe(char* puffer, const char* name, const char* kopf);
// The first line of such a section as it stands (empty when the section
// has none); false when the file or the section is missing.
bool ErsteListenzeile(const char* name, const char* kopf, std::string& zeile);

// The films' directory, which the game and the setup program both read:
// the first line of [ANIM.CFG] of "velkoran.ini", else "tarq.ini", else
// "slide.ini", as it stands (a directory ends with its own backslash);
// false when none of them holds the section.
bool FindeAnimPfad(std::string& pfad);
// The subtitle font of the films: the first line of [FONT.CFG] of
// "tarq.ini" followed by "fonttarq".
std::string AnimFontPfad();
