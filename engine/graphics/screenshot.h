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

// With capturing on: saves the visible screen (visible width x virtual
// height) as the next picture of the series and returns SchreibeBmp's
// result; with capturing off: nothing (0).
int SpeichereBildschirmfoto();
// One picture now.
int MacheBildschirmfoto();
// One picture per mouse poll from now on, under the next series number.
void StarteBildschirmfotoSerie();
void StoppeBildschirmfotoSerie();
// Sets to colour 0 every pixel whose 4x4 dither threshold lies below the
// level (0: nothing, 16: the whole screen).
void BlendeRasterAus(int stufe);
