// Pictures and palettes: the "PITZ" picture file (a 768-byte 6-bit palette
// and the virtual screen's pixels, plain or as one LZSS stream) loaded into
// the picture buffer, palette files, putting the picture on a page and
// showing a page with its palette, copying the drawing page back into the
// picture buffer, matching the 17 text colours to the palette, and the
// palette effects for fades, tints and colour rotation.
#pragma once

#include <cstdint>
#include <string>

// The current palette: 256 entries of red, green, blue (0..63).
extern uint8_t Palette[768];
// The name LadeBild last loaded successfully.
extern std::string LetzterBildname;

// 0; -1 no memory; -4 the file does not open; -8 short read; -9 wrong magic.
int LadeBild(const char* name);
// Entries erster..letzter into the current palette and the picture buffer's,
// and to the DAC with a non-zero flag. 0; -1 a range outside 0..255 or
// letzter < erster; -4 no file; -8 short read.
int LadePalette(const char* name, int dac, int erster, int letzter);
void ZeigeBild(int seite);
void ZeigeSeite(int seite);
void ZeigeSeiteGepuffert(int seite);
void SichereBild();
void StelleHintergrundHer(int x, int y, int breite, int hoehe);
// The picture buffer's rectangle, held to the clip rectangle, onto the
// drawing target; nothing without a picture buffer.
void KopiereHintergrundImClip(int x, int y, int breite, int hoehe);
// The same, but a page that holds only the window takes the rectangle from
// the scroll position, unclipped.
void StelleFensterHer(int x, int y, int breite, int hoehe);
void SetzeCursorInSeite(uint8_t an);
void HoleBildPalette(uint8_t* palette);
void SetzeBildPalette(const uint8_t* palette);
void HoleBildPixel(uint8_t* pixel);
void SetzeBildPixel(const uint8_t* pixel);
int NaechsteFarbe(const uint8_t* palette, uint8_t rot, uint8_t gruen, uint8_t blau);
void FarbenAnpassen();
void DimmePalette(int schritt);
// The picture's brightness from `von` to `bis` in steps of 8 (the last one
// shorter where the range asks it), one frame each when `warten` is set.
void BlendePalette(int von, int bis, bool warten);
void ToenePalettenbereich(int erster, int anzahl, int rot, int gruen, int blau);
void RotierePalette(int erster, int anzahl, int schritt, uint8_t init);
