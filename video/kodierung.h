// Encoding services of the frame codecs, for the tools that write
// animation files and for the tests: the bit writer, the encoders of the
// luminance delta codes and of the chroma run code, the changed rectangle
// of a plane, and the conversion between RGB triples and YCbCr planes with
// one chroma sample per 4 x 4 (or 2 x 2) block, and a check sum.
#pragma once

#include <cstdint>

// Writes the low `anzahl` bits of the value MSB first; the new bit position.
uint32_t SchreibeBits(uint8_t* puffer, uint32_t bitStelle, int anzahl, uint32_t wert);
// Differences (bytes, modulo 256) into a delta code: a difference becomes
// the code d >> 3 (6-bit: d >> 2), one that gives code 0 counts as none;
// runs of none as a 0 code and the run length. Bytes written, or -1 when
// the code would reach `grenze` bytes.
int32_t KodiereDelta5(const uint8_t* differenzen, uint8_t* ziel, int32_t anzahl, int32_t grenze);
int32_t KodiereDelta6(const uint8_t* differenzen, uint8_t* ziel, int32_t anzahl, int32_t grenze);
// Differences into the chroma run code; bytes written or -1 at the limit.
int32_t KodiereLauflaenge(const uint8_t* differenzen, uint8_t* ziel, int32_t anzahl, int32_t grenze);
// The bounding box of the samples that differ from the value; all 0 when
// none differ.
void SucheAenderungsRechteck(const uint8_t* ebene, int breite, int hoehe, uint8_t wert, int* x1, int* x2, int* y1,
                             int* y2);
// The conversions build the colour tables first.
// RGB triples to planes: the chroma of a 4 x 4 block is its average
// weighted by luminance + bias (a plain average when all weights are 0).
void WandleRgbInYcc44(const uint8_t* rgb, uint8_t* y, uint8_t* cb, uint8_t* cr, int breite, int hoehe, int bias);
// The same with one chroma sample per 2 x 2 block, a plain average.
void WandleRgbInYcc22(const uint8_t* rgb, uint8_t* y, uint8_t* cb, uint8_t* cr, int breite, int hoehe);
// Planes back to triples the way the player computes its pixels: red,
// green, blue (4 x 4 or 2 x 2 chroma blocks), or blue, green, red.
void WandleYccInRgb44(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* rgb, int breite, int hoehe);
void WandleYccInRgb22(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* rgb, int breite, int hoehe);
void WandleYccInBgr44(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* bgr, int breite, int hoehe);
// The check sum of a block: byte i shifted left by i mod 32, summed.
uint32_t AnimPruefsumme(const uint8_t* daten, uint32_t anzahl);
