// The ring of the setup's older animation player: frames read ahead from
// the open file into slots of sound, picture, palette flag and palette,
// and taken out in order to be shown; the picture step, by which only some
// frames' pictures are read and drawn; the SAN background the frames'
// pictures are decoded onto.
#pragma once

#include <cstdint>
#include <vector>

#include "setup/anifile.h"

constexpr int kWholeFrame = 256;  // the picture step's unit

struct AniRing {
  int slots = 0, pictureBytes = 0, soundBytes = 0;
  uint8_t silence = 128;  // of the first file's sound, which plays throughout
  uint8_t* pictures = nullptr;
  uint8_t* palettes = nullptr;
  uint8_t* paletteFlags = nullptr;
  uint8_t* sounds = nullptr;
  uint8_t* soundOut = nullptr;  // the sound of the frame shown
  int write = 0, read = 0;
  int loaded = 0, shown = 0;  // frames put into and taken out of the ring
};

struct AniRingState {
  AniRing ring;
  int32_t pictureStep = kWholeFrame;
  int32_t readSteps = 0, showSteps = 0;  // the two accumulators, in 1/256 frames
  // Kept from play to play while their size stays: a fresh block for every
  // play cost more than the playing. Refilled each time as if fresh.
  std::vector<uint8_t> ringBlock, brle, ownBackground;
  const uint8_t* background = nullptr;
  int paletteCounter = -1;
  bool showing = false;
};
extern AniRingState AniFrames;

// Lays the ring out for the file from the block the parameter block asks
// for; AniNoMemory when fewer than two frames fit.
int AllocAniRing(const AniFile& f);
void FreeAniRing();
// Takes the SAN background: the caller's buffer as it is, or read into a
// block of our own.
bool TakeAniBackground(const AniFile& f);
// Loads the next frame of the file into slot W; its picture only when the
// picture step makes up a whole frame.
bool ReadAniFrame();
// Shows slot R once the frame after it is loaded as well (or the last
// frame is read).
void ShowAniFrame(bool allRead);
