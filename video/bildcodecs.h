// Frame codecs: the colour-conversion tables, the luminance delta codes,
// the chroma run code, the block copy, the interface of an external decoder
// for codec-16 frames, and the frame routine that decodes the frame in the
// frame buffer and hands it to the pixel output and the overlays.
#pragma once

#include <cstdint>

// 16.16 fixed point per byte value (BT.601, full range).
struct Farbtabellen {
  int32_t crRot[256], cbGruen[256], crGruen[256], cbBlau[256];
  int32_t rotY[256], gruenY[256], blauY[256];
  int32_t rotCb[256], gruenCb[256], blauCb[256];
  int32_t rotCr[256], gruenCr[256], blauCr[256];
  uint8_t klemme[1024];  // index v + 512 for v in -512..511: v clamped to 0..255
};
extern Farbtabellen AnimFarben;
void BaueFarbTabellen();

// Bits MSB first from a buffer of `bytes` bytes; bits past its end read 0.
uint32_t LiesBits(const uint8_t* daten, uint32_t bytes, uint32_t bitStelle, int anzahl);

// Luminance delta codes (5- or 6-bit) and the chroma run code applied to
// the first n samples of a plane; a code never reads past its `bytes`.
void AddiereDelta5(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n);
void AddiereDelta6(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n);
void AddiereLauflaenge(const uint8_t* code, uint8_t* ebene, uint32_t bytes, int32_t n);
// Their readers for the tools: a code sets the sample (5-bit: 8 x c, 6-bit:
// 4 x c, chroma: the byte) instead of adding; a run keeps its samples. The
// chroma reader returns the samples its code covers, or -1 when the code
// runs past `grenze` samples.
void LiesDelta5(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n);
void LiesDelta6(const uint8_t* code, uint32_t bytes, uint8_t* ebene, int32_t n);
int32_t LiesLauflaenge(const uint8_t* code, uint8_t* ziel, uint32_t bytes, int32_t grenze);
// Codec 4: one 19-bit code per 8x8 block (source row << 10 | column); a
// source block is kept inside the plane.
void KopiereBloecke(const uint8_t* codes, uint32_t bytes, const uint8_t* quelle, uint8_t* ziel, int breite,
                    int hoehe);

// The external decoder of codec-16 frames, should one be linked in: its
// start (0 when ready) with the player's memory hooks, its reset at frame 0
// of an entry, its frame (width x height RGB triples, or none), its error
// step after a frame that gave none, and its end. None is linked in by
// default (all empty): it starts, and every frame decodes to nothing.
struct FremdDekoderHaken {
  int (*starte)(void* (*holen)(unsigned), int (*frei)(void*)) = nullptr;
  void (*zuruecksetzen)() = nullptr;
  const uint8_t* (*dekodiere)(const uint8_t* daten, uint32_t groesse, int art) = nullptr;
  void (*fehler)() = nullptr;
  void (*beende)() = nullptr;
};
extern FremdDekoderHaken FremdDekoder;

// 0, or -1 when the decoder failed to start (its failure flag is then set).
int StarteFremdDekoder();
void BeendeFremdDekoder();
const uint8_t* DekodiereFremdBild(const uint8_t* daten, uint32_t groesse, int art);
// The failure flag: a play that sees it set ends with code 1.
bool FremdDekoderFehlgeschlagen();

// Decodes the frame in the frame buffer; the skip request may drop a
// codec-3 or codec-4 frame (never two in a row more than twice).
int ZeigeAnimBild(int auslassen);
// Start of an entry: skip counter and the rectangle still to draw cleared.
void SetzeBildfolgeZurueck();
