// Reading the logic buffer: the current quest script as the engine's reader
// left it (lines separated by NUL bytes). Every command reads its line
// through these helpers, which never look outside the 30,000 bytes of the
// buffer: a position outside it reads as a line end.
#pragma once

#include <cstdint>
#include <string>

#include "welt/texte.h"
#include "engine/platform/zeichen.h"

inline constexpr int32_t Logikende = Logikpuffergroesse;

// The byte at pos; 0 outside the buffer.
char SkriptZeichen(int32_t pos);
// Rewrites one byte of the buffer (the answer switches); nothing outside it.
void SetzeSkriptZeichen(int32_t pos, char zeichen);
// The first `zeichen` at or after pos, or Logikende.
int32_t NaechstesZeichen(int32_t pos, char zeichen);
// Past the blanks at pos.
int32_t UeberspringeLeer(int32_t pos);
// To the first blank at or after pos, or the line's end.
int32_t BisLeer(int32_t pos);
// To the end of the line at pos (its first NUL).
int32_t Zeilenende(int32_t pos);
// Reads a word from pos up to the line's end or one of the characters of
// `ende` (the blank included when it is listed), at most `hoechstens`
// characters; pos is left on the first character not taken.
std::string LiesWort(int32_t& pos, size_t hoechstens, const char* ende);
