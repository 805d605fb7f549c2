// Pixel output: entering and leaving the player's video mode (BIOS 13h or
// a VESA mode in 256 colours or 15, 16, 24 or 32 bits), the pixel tables
// built from a component layout, the writers that turn YCbCr planes or RGB
// triples into pixels at single or double size, centred, over banked video
// memory or a linear frame buffer, and the rectangle fill.
#pragma once

#include <cstdint>

enum Pixelart { PixelVga, PixelLut, PixelWord, PixelDrei, PixelVier };

struct AnimBildschirm {
  int32_t breite = 640, hoehe = 480;
  int32_t bytesProPixel = 2;
  int32_t zeilenBytes = -1;  // -1: breite x bytesProPixel
  uint8_t* basis = nullptr;  // a linear frame buffer, else null (the VGA window)
  uint32_t maske = 0xFFFF;
  int32_t linear = 0;
  int32_t bank = -1;
  uintptr_t abgebildet = 0;
  uint32_t abbildGroesse = 0x200000;
  int32_t modus = 0x110;
  Pixelart art = PixelWord;
};
extern AnimBildschirm AnimSchirm;

// 1024 entries each, index value + 512.
struct Pixeltabellen {
  int32_t rot[1024], gruen[1024], blau[1024];
};
extern Pixeltabellen AnimPixel;

int StarteVideoModus();
int BeendeVideoModus();
// The palette area: 768 bytes of 6-bit colours, then the 15-bit lookup.
void ZeigeYccBild(const uint8_t* palette, bool geaendert, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                  int bildBreite, int bildHoehe, int quelleX, int quelleY, int zielX, int zielY, int breite,
                  int hoehe);
void ZeigeRgbBild(const uint8_t* palette, bool geaendert, const uint8_t* rgb, int bildBreite, int bildHoehe,
                  int quelleX, int quelleY, int zielX, int zielY, int breite, int hoehe);
// Screen coordinates; the index is the colour of the one-byte modes.
void FuelleAnimRechteck(int x, int y, int breite, int hoehe, int rot, int gruen, int blau, int index);
uint32_t AnimFarbwert(int rot, int gruen, int blau);
void KeinBankwechsel(int bank);
// One pixel of the screen (clipped), in the mode's bytes per pixel.
void SetzeAnimPixel(int x, int y, uint32_t wert);
// Bytes from one scan line to the next.
int32_t AnimZeilenabstand();
// The pixel tables of a layout name ("B5G6R5A0", any case); false when the
// name is not one.
bool BauePixeltabellen(const char* layout, bool doppelt);
// The default bank-switch hook: the engine's bank switch.
void AnimSetzeBank(int bank);
