// Writer of animation files for the demo installation and the tests: the
// chunks (AN15 header, PALT palette with its colour lookup, SAMP sound,
// BILD frames in codecs 2, 3, 4 and 16, ENDE), with the frames encoded
// against the planes the player will hold when it reaches them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A chunk: id, length, the header (its length field set here from its
// size) and the payload. The header holds at least its 8 framing bytes.
std::vector<uint8_t> AnimChunk(const char (&id)[5], std::vector<uint8_t> kopf, const std::vector<uint8_t>& nutz);
// A header of n bytes, zero but for its length field.
std::vector<uint8_t> AnimKopf(size_t n);
void SetzeKopf16(std::vector<uint8_t>& kopf, size_t stelle, uint16_t wert);
void SetzeKopf32(std::vector<uint8_t>& kopf, size_t stelle, uint32_t wert);

// The 15-bit colour lookup of a 6-bit palette: for every colour (blue in
// bits 0-4, green 5-9, red 10-14) the nearest palette entry.
std::vector<uint8_t> FarbLookup(const std::array<uint8_t, 768>& palette);

struct AnimSchreiber {
  std::vector<uint8_t> bytes;
  int breite = 0, hoehe = 0;
  int bits = 5;  // luminance bits of codec-2 frames; 6 selects the 6-bit delta code
  int bilder = 0;
  // The planes as the player holds them after the frames written so far.
  std::vector<uint8_t> y, cb, cr;
};

void SchreibeAnimKopf(AnimSchreiber& a, int32_t bilder, int32_t rate, int32_t samplesProBild);
void SchreibeAnimPalette(AnimSchreiber& a, const std::array<uint8_t, 768>& palette,
                         const std::vector<uint8_t>& lookup);
void SchreibeAnimTon(AnimSchreiber& a, uint16_t rate, uint8_t kanaele, uint8_t bits, const std::vector<uint8_t>& pcm);
// A frame of RGB triples in codec 2, 3 or 4 (codec 4 copies every 8 x 8
// block from dx, dy pixels back in the previous frame first).
void SchreibeAnimBild(AnimSchreiber& a, const std::vector<uint8_t>& rgb, int breite, int hoehe, int codec, int dx = 0,
                      int dy = 0);
// A codec-16 frame: data for an external decoder.
void SchreibeFremdBild(AnimSchreiber& a, int breite, int hoehe, const std::vector<uint8_t>& daten);
void SchreibeAnimEnde(AnimSchreiber& a);
