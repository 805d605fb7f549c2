// The drawing of the setup's older animation player: a picture onto the
// screen as the parameter block's display type asks (mode 13h, banked,
// scaled, or doubled with line masks), every pixel shifted into the half
// of the DAC in use, and the palettes written into the two halves of the
// DAC in turn so that a change does not flicker.
#pragma once

#include <cstdint>

#include "setup/anifile.h"

using AniFrameHook = void (*)();

struct AniScreenState {
  int colourOffset = 0;  // 0 or 128: the half of the DAC the pictures use
  bool firstPalette = true, palettePending = false;
  uint8_t workPalette[kAniPaletteBytes] = {};
  AniFrameHook hook = nullptr;  // called after each drawn frame
};
extern AniScreenState AniScreen;

// The picture of width x height pixels; counts the frame drawn.
void DrawAniPicture(const uint8_t* picture, int width, int height);
// The working palette into the DAC: the first one into both halves, each
// later one into the half not in use, which the pictures then take.
void PaletteToDac();
