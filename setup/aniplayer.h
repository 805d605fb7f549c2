// The setup program's older animation player: plays a list of animation
// files with a "SAN" or "ANI" header, or headerless 320x200 files, on the
// VGA or VESA screen, reading frames ahead into a ring (plainly or through
// the LZSS decoder), pacing them by a timer slot or by the buffers of the
// frames' sound on the Sound Blaster 16, and switching palettes without
// flicker between the two halves of the DAC. Driven by the global
// parameter block (aniparams.h). The file reader (anifile.h), the ring (aniring.h), the
// drawing (anidraw.h) and the pacing (anipace.h) are units of their own;
// this one runs the list and the loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "setup/anidraw.h"
#include "setup/aniparams.h"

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
