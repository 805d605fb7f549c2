// The setup program's older animation player: plays a list of animation
// files with a "SAN" or "ANI" header, or headerless 320x200 files, on the
// VGA or VESA screen, reading frames ahead into a ring (plainly or through
// the LZSS decoder), pacing them by a timer slot or by the buffers of the
// frames' sound on the Sound Blaster 16, and switching palettes without
// flicker between the two halves of the DAC. Driven by the global
// parameter block. The file reader (anifile.h), the ring (aniring.h), the
// drawing (anidraw.h) and the pacing (anipace.h) are units of their own;
// this one runs the list and the loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "setup/anidraw.h"

constexpr uint32_t kAniRangeMarker = 0x12894634;  // start and end frame count
constexpr uint32_t kAniRingMarker = 0x66578416;   // ring size in KB counts
constexpr int kAniSoundBuffer = 10240;            // sound bytes per frame at most

// Result codes of PlayAniWithSound.
enum AniError { AniOk = 0, AniNoSound = 1000, AniNoMemory = 2000, AniOpenFailed = 3000, AniAborted = 5000 };

struct AniParamBlock {
  int32_t mode = 0;               // -10 size only; 0 mode 13h; 4 VESA 101h (ResetAniScreen)
  const char** names = nullptr;   // ended by null; the first may be a command
  int32_t soundFlag = 0;
  int32_t soundDevice = 0;
  int32_t errorCode = 0;
  char message[101] = {};
  int32_t abortCode = 0;          // 17 after Esc
  int32_t screenWidth = 320, screenHeight = 200;
  int32_t displayType = 1;        // 1 mode 13h, 2 banked, 3 scaled, 4 doubled
  int32_t x = -1, y = -1;         // -1 centres
  int32_t width = -1, height = -1;
  int32_t scaledWidth = -1, scaledHeight = -1;
  int32_t doubledStyle = 0;       // 0..4, the line masks of type 4
  int32_t frameCounter = 0;
  uint8_t* background = nullptr;  // the caller's SAN background (palette, pixels)
  uint32_t rangeMarker = 0;
  int32_t startFrame = -1, endFrame = -1;
  char directory[101] = {};
  int32_t soundTrack = 0;
  uint32_t ringMarker = 0;
  int32_t ringKb = 0;
};
extern AniParamBlock AniParams;

// Runs the command or plays the name list of AniParams; the result is in
// its error code and message.
void PlayAniWithSound();
// Plays the bytes of one animation file as the only file of a list.
void PlayAniMemory(const uint8_t* data, size_t size);

// How the next calls read (the parameter block has no field for these):
// files as one LZSS stream each, a file played
// repeatCount more times when repeat is set, and the picture step in
// 1/256 frames (256 shows every picture, 128 every second one).
struct AniReading {
  bool lzss = false;
  bool repeat = false;
  int32_t repeatCount = 0;
  int32_t pictureStep = 256;
};
void SetAniReading(const AniReading& reading);
// Mode 13h (mode 0) or VESA 101h (mode 4) by the mode field; clears the
// error code.
void ResetAniScreen();
// Called after each drawn frame; returns the previous hook.
AniFrameHook SetAniFrameHook(AniFrameHook hook);
