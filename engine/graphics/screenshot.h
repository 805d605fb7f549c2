// Screenshots: the 8-bit BMP writer, single pictures and numbered series of
// the visible screen ("SB" + series + picture number + ".bmp" in the
// screenshot directory), and an ordered-dither dissolve of the screen.
#pragma once

#include <cstdint>

// Writes pixels (breite x hoehe, top row first) with a palette of 256 6-bit
// DAC colours. 0; -4 when the file cannot be created; -11 when it could not
// be written whole (the file is deleted then).
int SchreibeBmp(const char* name, int breite, int hoehe, const uint8_t* pixel,
                const uint8_t* palette);
