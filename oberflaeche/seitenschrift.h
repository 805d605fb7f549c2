// Writing over a place's picture: a line (plain or outlined) or a number
// with the mouse pointer hidden and the background under the line restored
// first, the picture put back whole, and the main font the place screens
// write most lines in.
#pragma once

#include <cstdint>

// A line whose bottom row is y, `SchreibeZeile` alignment (0 left, 1 centre,
// 2 right).
void SeitenText(int y, int x, int breite, const char* text, int ausrichtung = 0);
// The same line outlined in colour 0.
void SeitenTextUmrandet(int y, int x, int breite, const char* text, int ausrichtung = 1);
// A number through a printf format, right-aligned unless told.
void SeitenZahl(int y, int x, int breite, const char* format, int32_t wert, int ausrichtung = 2);
// Page 0 of the picture shown again.
void NeuesBild();
// The main font in the colour, as the place screens write most lines.
void SetzeHauptschrift(int farbe);
