// The launcher's pictures and text colours: the picture loader (plain
// "PITZ" or the whole file LZSS-packed, read by the standard library from
// the picture directory), saving the drawing page into the picture buffer,
// and the table of eight text colours matched to the palette.
#pragma once

#include <cstdint>

constexpr int kTextfarbenAlt = 8;
// The eight text colours as 8-bit red, green and blue.
extern uint8_t TextfarbenAlt[kTextfarbenAlt][3];

// 0; -1 no memory; -4 the file does not open; -8 short read; -9 wrong
// magic, or a virtual screen larger than the picture buffer.
int LadeBildAlt(const char* name);
void SichereBildAlt();
// Remap entries 0-7 := the palette entries nearest the eight text colours,
// entry 8 := 255; the current text colour is refreshed.
void NaechsteFarbeAlt();
void SetzeFarbTabelleAlt(const uint8_t rgb[kTextfarbenAlt * 3]);
