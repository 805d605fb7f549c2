// The player's own text routines over a bitmap font in the engine's font
// format: loading, metrics, line breaking, and the glyph writers that draw
// straight into video memory in every pixel size, with the text colour as
// the player keeps it.
#pragma once

#include <cstdint>

struct AnimFont;  // the font file from byte 90 on, header fields converted

AnimFont* LadeAnimFont(const char* pfad);
void SetzeAnimFont(AnimFont* font);
AnimFont* HoleAnimFont();
void GibAnimFontFrei();  // frees the player's font
int AnimFontHoehe();

int AnimZeichenBreite(uint8_t code);
int AnimZeichenVersatz(uint8_t code);
int AnimTextBreite(const char* text);
int AnimTextBreiteN(const char* text, int n);
int PasstInZeile(const char* text, int breite);
int ZaehleAnimZeilen(const char* text, int breite);
// y is the bottom row of the line; alignment 0 left, 1 centred, 2 right.
const char* SchreibeAnimZeile(int y, int x, int breite, const char* text, int ausrichtung);

void SetzeAnimFarbe(int rot, int gruen, int blau);
void HoleAnimFarbe(int* rot, int* gruen, int* blau);

// 1 to 5: the 8-, 15-, 16-, 24- and 32-bit writer; other kinds keep it.
void WaehleGlyphSchreiber(int art);
int SchreibeGlyph8(int code, int x, int oben, int mittig);
int SchreibeGlyph15(int code, int x, int oben, int mittig);
int SchreibeGlyph16(int code, int x, int oben, int mittig);
int SchreibeGlyph24(int code, int x, int oben, int mittig);
int SchreibeGlyph32(int code, int x, int oben, int mittig);
// Code page 437's German letters to their Latin-1 codes, in place.
char* WandleZeichensatz(char* text);
