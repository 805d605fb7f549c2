// Writer of the setup program's older animation files: "SAN" files with a
// background and BRLE frames, "ANI" files with raw pictures, and headerless
// 320x200 files; each frame with its sound bytes and an optional palette,
// an optional index table; packed, a SAN or ANI file part by part (the
// header with its background, each frame's sound, each frame's picture
// with its palette, the index table), a headerless one as one LZSS stream.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

enum class AltArt { San, Ani, Kopflos };

struct AltBild {
  std::vector<uint8_t> ton;    // the frame's sound bytes
  std::vector<uint8_t> pixel;  // breite x hoehe
  bool mitPalette = false;
  std::array<uint8_t, 768> palette{};  // 6-bit red, green, blue
};

struct AltAnimation {
  AltArt art = AltArt::Ani;
  int32_t breite = 320, hoehe = 200;
  int32_t rate = 0;        // sound samples a second
  int32_t proBild = 10;    // frames a second below 256, else sound bytes per frame
  int32_t paletteZyklus = 0;
  int32_t tonart = 0;      // bit 31 16-bit samples, bit 30 two channels
  bool index = false;
  // SAN only: a background of a palette and breite x hoehe pixels.
  bool mitHintergrund = false;
  std::array<uint8_t, 768> hintergrundPalette{};
  std::vector<uint8_t> hintergrund;
  std::vector<AltBild> bilder;
};

// The file, with `lzss` packed.
std::vector<uint8_t> AltAnimationBytes(const AltAnimation& a, bool lzss = false);
// A BRLE block ("BRLE" "V0.9") of the pixels that differ from the ground,
// over the rectangle that holds them all.
std::vector<uint8_t> BrleBlock(const std::vector<uint8_t>& bild, const std::vector<uint8_t>& grund, int breite,
                               int hoehe);
