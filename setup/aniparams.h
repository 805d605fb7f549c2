// The older animation player's parameter block, which the caller fills and
// every unit of the player reads, with its markers and result codes.
#pragma once

#include <cstdint>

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
