// Fonts and text output: bitmap fonts loaded from font files (a big-endian
// record behind a 90-byte preamble, glyphs in Latin-1 order), one current
// font and text colour, text widths and the line routines that write as much
// of a text as fits a box (left, centred or right, plain or outlined) and
// return the rest, and the scrolling text window with its printf console.
//
// Texts are zero-terminated code page 437 strings; y arguments name the
// bottom row of the line box.
#pragma once

#include <cstddef>
#include <cstdint>

struct Font;  // the font record in one memory block; its owner frees it

// ---------------------------------------------------------------- format

constexpr int kFontVorspann = 90;   // bytes of the file before the record
constexpr int kFontKopf = 52;       // record bytes before the tables
constexpr int kFontHoeheMax = 255;  // tallest glyph box accepted

// True when the record (the file less its preamble) can be drawn from: a
// height of 1..kFontHoeheMax, first <= last code, every table and the bit
// image inside the record, each glyph inside its bit-image row and no wider
// than its 32-bit read allows.
bool PruefeFontRecord(const uint8_t* record, size_t laenge);
// Turns a checked record into a `Font` in place (header fields native,
// positions relative to the tables). The block must hold 4 more bytes after
// the record, zero, for the glyph reads at the end of the bit image.
Font* WandleFontRecord(uint8_t* record);

// ---------------------------------------------------------------- fonts

Font* LadeFont(const char* name);
void SetzeFont(Font* font);
Font* HoleFont();
int FontHoeheVon(const Font* font);  // rows, unscaled

// The `Zeichenumsetzung`: code page 437 umlauts and sharp s to Latin-1.
uint8_t SetzeZeichenUm(uint8_t c);
char* SetzeTextUm(char* text);

// The text colour: a number of the text colour table (remapped while the
// remap is on) or, outside 0..17, a palette index.
int SetzeFarbe(int farbe);  // the colour as set (before the remap)
int HoleFarbe();

// Metrics in the current font.
int FontHoehe();
int ZeichenBreite(uint8_t c);
int ZeichenVersatz(uint8_t c);
int TextBreite(const char* text);
int TextBreiteN(const char* text, size_t n);
int TextPasst(const char* text, int breite);

// ---------------------------------------------------------------- writing

// Draws one character with its top row at `oben` into the drawing target
// (clipped); returns the next pen x.
int ZeichneZeichen(uint8_t c, int stiftX, int oben);
// Writes as much of the text as fits the box whose bottom row is y, cut
// after a blank (alignment 0 left, 1 centred, 2 right; a restore flag first
// restores the box from the picture buffer); returns the rest after the
// blank, the text itself when it is empty, null when it is null or its
// first word does not fit.
const char* SchreibeZeile(int y, int x, int breite, const char* text, int ausrichtung, int wiederherstellen);
// The same with every ink pixel ringed by the outline colour.
const char* SchreibeZeileUmrandet(int y, int x, int breite, const char* text, int ausrichtung,
                                  int wiederherstellen, int umrandung);
// On the grid of the line height: y = (zeile + 1) x line height - 1.
const char* SchreibeRasterZeile(int zeile, int x, int breite, const char* text, int ausrichtung,
                                int wiederherstellen);
// Into a buffer with the screen's stride (no scroll, restore or cursor).
const char* SchreibeZeileInPuffer(int y, int x, int breite, const char* text, int ausrichtung, uint8_t* puffer);
int LeerAufruf(int wert);
