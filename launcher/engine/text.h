// The launcher's fonts and text lines: the font loader (by the plain name,
// fonts without width tables refused), the character helpers, one
// character or an outlined text onto a page, and the line routines, whose
// plain form shows "FALSCHE KOORDS!" for a line box wholly off the screen.
// Fonts are the engine's (`Font`); the metrics are the engine's.
#pragma once

#include <cstdint>

struct Font;

// The font or null (missing, 90 bytes or less, malformed, no advance and
// left-offset tables). The first font loaded becomes the current font.
Font* LadeFontAlt(const char* name);
// Advance plus left offset, and the left offset, of a character in the
// current font.
int ZeichenBreiteAlt(uint8_t c);
int ZeichenAbstandAlt(uint8_t c);
// One character onto the page with its top row at `oben`, at x plus its
// left offset; with the centre flag at x less half its width (offset and
// advance), the offset not added. Returns the x after it.
int ZeichneZeichenAlt(int seite, uint8_t c, int x, int oben, int zentriert);
// The text with a one-pixel outline onto the page, composed off-screen and
// copied without its key colour; stops after the character that takes the
// rendered width past 1888 pixels. Returns the x after the text.
int TextInPufferAlt(int seite, const char* text, int x, int oben, int breite, int umrandung);
// As the engine's line routines (y the bottom row of the line box); a box
// wholly off the virtual screen draws "FALSCHE KOORDS!" in the middle of the
// screen instead and returns null.
const char* SchreibeZeileAlt(int y, int x, int breite, const char* text, int ausrichtung, int wiederherstellen);
const char* SchreibeZeileUmrandetAlt(int y, int x, int breite, const char* text, int ausrichtung,
                                     int wiederherstellen, int umrandung);
