// Brushes: the engine's sprites. A brush set (`Brushsatz`) is a brush file
// loaded whole into one memory block, in the plain format (raw pixels with a
// key colour) or the run-length format "RLES" "V0.9" (key colour 0). This
// unit loads and frees sets, draws a brush onto the drawing page, a named
// page or the picture buffer, unscaled or stretched, mirrored and recoloured,
// grabs a screen rectangle as an opaque brush, restores the background under
// a brush, and holds the RLES encoder, decoder and bounding box.
//
// Every set is checked whole when it is loaded: each offset, head and the
// bytes of its pixels or rows must lie inside the file, so the drawing
// routines can read it in place (their row decoders stop at a brush's bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Brushsatz;  // the loaded file; drawing writes the last position into it

constexpr int kRlesZeilenMax = 2048;  // widest RLES row the scaled copies draw

// ---------------------------------------------------------------- format

// True when the routines here read nothing outside the bytes of the set:
// with a count of brushes (a plain set's 32 bits, an RLES set's signed 16
// at byte 8) below 1 there is nothing to read; else its offset table, every
// brush head and its pixels or its rows' bytes lie inside, and no two
// heads share bytes (table entries naming the same brush may).
bool PruefeBrushsatz(const uint8_t* daten, size_t laenge);
// The sets LoadBrush takes: "RLES" "V0.9", or a first 16 bits of 1..9999;
// and readable (PruefeBrushsatz).
bool PruefeBrushdatei(const uint8_t* daten, size_t laenge);
bool IstRles(const Brushsatz* satz);
int BrushAnzahl(const Brushsatz* satz);
// Start of brush n (its head), null for a null set or n out of range.
uint8_t* BrushKopf(Brushsatz* satz, int n);
const uint8_t* BrushKopf(const Brushsatz* satz, int n);

// Sizes of brush n and, when out[0] and out[1] are both -1 on entry, its
// stored position in out[2], out[3]; returns the pixels (plain) or the head
// (RLES), null when n is out of range (out[0] = out[1] = -1 then).
uint8_t* GetBrushInfo(Brushsatz* satz, int n, int32_t out[4]);
// The fields of a plain brush; false for an RLES set or n out of range.
bool GetBrushData(Brushsatz* satz, int n, uint8_t** pixel, int* breite, int* hoehe,
                  uint8_t* schluessel);

// ---------------------------------------------------------------- sets

// Loads a set from the brush directory; null for a missing, empty, short or
// malformed file.
Brushsatz* LoadBrush(const char* name);
void FreeBrush(Brushsatz* satz);

// ---------------------------------------------------------------- drawing
// A null set or a brush number out of range draws nothing. x and y of
// DrawBrush are logical coordinates; the place drawn is stored in the brush.

void DrawBrush(Brushsatz* satz, int n, int x, int y);  // (32767, 32767): an opaque brush at its place
void DrawBrushBlock(Brushsatz* satz, int n, int x, int y);
void DrawBrushToBackground(Brushsatz* satz, int n, int x, int y);
void DrawBrushToPage(Brushsatz* satz, int n, int x, int y, int seite);
void DrawBrushRect(Brushsatz* satz, int n, int x, int y, int seite, int breite, int hoehe, int spiegeln);
// Brush colours erste..erste+anzahl-1 drawn as ziel..ziel+anzahl-1.
void DrawBrushClip(Brushsatz* satz, int n, int x, int y, int seite, int breite, int hoehe, int spiegeln,
                   int erste, int ziel, int anzahl);
void DrawBrushScaled(Brushsatz* satz, int n, int x, int y, int breite, int hoehe, int spiegeln);
// Into a plain-memory buffer with the screen's line width.
void DrawBrushToBuffer(uint8_t* puffer, Brushsatz* satz, int n, int x, int y, int breite, int hoehe,
                       int spiegeln);
// The rectangle of the drawing page as a new opaque one-brush set; null for
// an empty or too wide rectangle.
Brushsatz* GrabBrush(int x, int y, int breite, int hoehe);
void RestoreBrushBackground(Brushsatz* satz, int n);
void RestoreBrushBackgroundAt(Brushsatz* satz, int n, int x, int y);
// 1 when the two plain brushes overlap pixel for pixel (widths and heights
// of -1 take the brushes' own), 0 when not, -1 for a null set.
int TestBrushCollision(Brushsatz* satzA, int a, Brushsatz* satzB, int b, int xA, int yA, int xB, int yB,
                       int breiteA, int hoeheA, int breiteB, int hoeheB);

// Copies a rectangle from a buffer of virtual-width rows (the picture
// buffer) to the same window place of the target, shifted by scroll x,
// row by row clipped to the clip rectangle.
void KopiereHintergrundVersetzt(const uint8_t* quelle, uint8_t* ziel, int x, int y, int breite, int hoehe);

// ---------------------------------------------------------------- RLES codec

// One RLES row: decodes `breite` pixels into ziel (runs of 0 included) and
// returns the bytes of row data used; runs are cut at the row end and at
// `ende`.
const uint8_t* DekodiereRlesZeile(const uint8_t* daten, const uint8_t* ende, uint8_t* ziel,
                                  int breite);
// Skips one row's control bytes.
const uint8_t* UeberspringeRlesZeile(const uint8_t* daten, const uint8_t* ende, int breite);
// Whether `laenge` bytes hold exactly `hoehe` whole rows of `breite` pixels
// (at most; runs never cross a row's end).
bool PruefeRlesZeilen(const uint8_t* daten, size_t laenge, int breite, int hoehe);

// A one-brush RLES set of the box left..right x top..bottom (inclusive) of
// an image of bildB x bildH pixels, appended to ausgabe after it is cleared.
// Returns the row data length; -5 when bildB or bildH is not a positive
// 16-bit value. An empty image or a box outside it gives an empty brush.
int EncodeRles(const uint8_t* bild, std::vector<uint8_t>& ausgabe, int bildB, int bildH,
               int links, int oben, int rechts, int unten);
// Decodes brush 0 of an RLES set into an image of its stored source size
// (cleared first, colour 0 left as is), as far as the capacity reaches;
// returns that size in bytes, -1 for a set that is not RLES.
int DecodeRles(const Brushsatz* satz, uint8_t* ausgabe, size_t kapazitaet);
// First and last rows with a non-zero pixel, and the smallest first and
// largest last non-zero column of the rows between; an image without ink
// reports top 0 (and the other edges as found: left = width, right = -1,
// bottom = -1).
void FindBrushBounds(int* links, int* oben, int* rechts, int* unten, const uint8_t* bild,
                     int breite, int hoehe);
