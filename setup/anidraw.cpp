#include "setup/anidraw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/platform/vesa.h"
#include "host/host.h"
#include "setup/aniparams.h"
#include "setup/anivga.h"

AniScreenState AniScreen;

namespace {

// Writes a run of pixels at a byte offset of the banked screen.
void PutBanked(uint32_t offset, const uint8_t* pixels, int count) {
  while (count > 0) {
    WaehleBank(uint16_t(offset >> 16));
    const int inBank = std::min<int>(count, int(0x10000 - (offset & 0xFFFF)));
    std::memcpy(host::vga_window() + (offset & 0xFFFF), pixels, size_t(inBank));
    offset += uint32_t(inBank);
    pixels += inBank;
    count -= inBank;
  }
}

// The visible part of a row of `width` pixels at (x, y) on a screen of the
// given size: first column and count, none when it lies outside.
bool ClipRow(int x, int y, int width, int screenW, int screenH, int& from, int& count) {
  if (y < 0 || y >= screenH) return false;
  from = std::max(0, -x);
  count = std::min(width, screenW - x) - from;
  return count > 0;
}

void PutBankedRow(int x, int y, const uint8_t* row, int width) {
  int from = 0, count = 0;
  if (ClipRow(x, y, width, AniParams.screenWidth, AniParams.screenHeight, from, count))
    PutBanked(uint32_t(y) * uint32_t(HoleZeilenBreite()) + uint32_t(x + from), row + from, count);
}

uint32_t LineMask(int style, bool second) {
  switch (style) {
    case 1: return second ? 0 : 0xFF00FF00u;
    case 2: return second ? 0 : 0xFFFFFFFFu;
    case 3: return 0xFF00FF00u;
    case 4: return second ? 0x00FF00FFu : 0xFF00FF00u;
    default: return 0xFFFFFFFFu;
  }
}

// The offset is added to eight pixels at a time, without carries from one
// byte into the next. A picture 0 wide has no row to copy.
void CopyWithColourOffset(const uint8_t* from, uint8_t* to, int count, int offset) {
  if (count <= 0) return;
  std::memcpy(to, from, size_t(count));
  if (uint8_t(offset) == 0) return;
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t add = 0x0101010101010101ull * uint8_t(offset);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t v = 0;
    std::memcpy(&v, to + i, 8);
    v = ((v & kLow7) + (add & kLow7)) ^ ((v ^ add) & ~kLow7);
    std::memcpy(to + i, &v, 8);
  }
  for (; i < count; ++i) to[i] = uint8_t(to[i] + offset);
}

// Mode 13h: the visible part of each line straight onto the screen.
void PutLinearRows(int x, int y, const uint8_t* picture, int width, int w, int h) {
  int from = 0, count = 0;
  if (!ClipRow(x, 0, w, 320, 200, from, count)) return;
  uint8_t* screen = host::vga_window();
  for (int j = std::max(0, -y); j < std::min(h, 200 - y); ++j)
    CopyWithColourOffset(picture + size_t(j) * size_t(width) + size_t(from), screen + (y + j) * 320 + x + from, count,
                         AniScreen.colourOffset);
}

// One output line: the plain types copy the source line, the scaled and
// the doubled one pick their pixels from it.
void BuildRow(const uint8_t* source, int type, uint32_t stepX, uint32_t mask, uint8_t* row, int outW) {
  if (type != 3 && type != 4) return CopyWithColourOffset(source, row, outW, AniScreen.colourOffset);
  for (int i = 0; i < outW; ++i) {
    const int column = type == 3 ? int((uint64_t(i) * stepX) >> 16) : i / 2;
    uint8_t pixel = uint8_t(source[column] + AniScreen.colourOffset);
    if (type == 4) pixel &= uint8_t(mask >> (8 * (i & 3)));
    row[size_t(i)] = pixel;
  }
}

void FrameDrawn() {
  if (AniScreen.hook != nullptr) AniScreen.hook();
  ++AniParams.frameCounter;
}

}  // namespace

void DrawAniPicture(const uint8_t* picture, int width, int height) {
  const int type = AniParams.displayType;
  // Departs: a size above the file's is held to it, and one below -1 counts as -1, as either would read rows and columns from outside the picture.
  const int w = AniParams.width < 0 ? width : std::min(AniParams.width, width);
  const int h = AniParams.height < 0 ? height : std::min(AniParams.height, height);
  int outW = w, outH = h;
  if (type == 3) {
    outW = AniParams.scaledWidth > 0 ? AniParams.scaledWidth : w;
    outH = AniParams.scaledHeight > 0 ? AniParams.scaledHeight : h;
  } else if (type == 4) {
    outW = 2 * w;
    outH = 2 * h;
  }
  const int screenW = type == 1 ? 320 : AniParams.screenWidth, screenH = type == 1 ? 200 : AniParams.screenHeight;
  const int x = AniParams.x == -1 ? (screenW - outW) / 2 : AniParams.x;
  const int y = AniParams.y == -1 ? (screenH - outH) / 2 : AniParams.y;
  if (type == 1) {
    PutLinearRows(x, y, picture, width, w, h);
    return FrameDrawn();
  }
  std::vector<uint8_t> row(static_cast<size_t>(outW));
  const uint32_t stepX = uint32_t((int64_t(w) << 16) / std::max(outW, 1));
  const uint32_t stepY = uint32_t((int64_t(h) << 16) / std::max(outH, 1));
  // Only the lines on the screen are built.
  for (int j = std::max(0, -y); j < std::min(outH, screenH - y); ++j) {
    const int sourceRow = type == 3 ? int((uint64_t(j) * stepY) >> 16) : type == 4 ? j / 2 : j;
    const uint32_t mask = LineMask(AniParams.doubledStyle, (j & 1) != 0);
    BuildRow(picture + size_t(sourceRow) * size_t(width), type, stepX, mask, row.data(), outW);
    PutBankedRow(x, y + j, row.data(), outW);
  }
  FrameDrawn();
}

void PaletteToDac() {
  if (AniScreen.firstPalette) {
    SetDacColoursFast(AniScreen.workPalette, 0, 128);
    SetDacColoursFast(AniScreen.workPalette + 128 * 3, 128, 128);
    AniScreen.firstPalette = false;
  } else {
    AniScreen.colourOffset ^= 128;
    SetDacColoursFast(AniScreen.workPalette, AniScreen.colourOffset, 128);
  }
  AniScreen.palettePending = false;
}
