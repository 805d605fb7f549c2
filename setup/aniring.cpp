#include "setup/aniring.h"

#include <algorithm>
#include <cstring>

#include "basis/bytefolge.h"
#include "setup/anidraw.h"
#include "setup/aniparams.h"

AniRingState AniFrames;

namespace {

constexpr int kDefaultRing = 306176;

// Zeros in exactly `bytes` bytes, so that a read past the end is caught.
void Refill(std::vector<uint8_t>& store, size_t bytes) {
  if (store.size() != bytes) std::vector<uint8_t>(bytes).swap(store);
  std::memset(store.data(), 0, bytes);
}

// The picture part into the slot: a SAN frame's BRLE block decoded onto
// the background, else the raw picture.
bool LoadPicture(uint8_t* picture) {
  const AniFile& f = AniInput.file;
  AniRing& r = AniFrames.ring;
  if (f.kind != AniKind::San) return ReadAniBytes(picture, size_t(f.pictureBytes));
  const size_t drawn = size_t(f.width) * size_t(f.height);
  if (AniFrames.background != nullptr) {
    std::memcpy(picture, AniFrames.background + kAniPaletteBytes, drawn);
  } else {
    std::memset(picture, 0, drawn);
  }
  uint8_t* block = AniFrames.brle.data();
  if (!ReadAniBytes(block, kBrleHeader)) return false;
  const int32_t length = int32_t(LiesLe32(block + 20));
  if (length < 0 || size_t(length) > AniFrames.brle.size() - kBrleHeader ||
      !ReadAniBytes(block + kBrleHeader, size_t(length)))
    return false;
  return DecodeBrle(block, kBrleHeader + length, picture, r.pictureBytes) >= 0;
}

// The picture part passed over.
bool SkipPicture() {
  const AniFile& f = AniInput.file;
  if (f.kind != AniKind::San) return SkipAniBytes(size_t(f.pictureBytes));
  uint8_t header[kBrleHeader];
  if (!ReadAniBytes(header, kBrleHeader)) return false;
  const int32_t length = int32_t(LiesLe32(header + 20));
  return length >= 0 && SkipAniBytes(size_t(length));
}

}  // namespace

int AllocAniRing(const AniFile& f) {
  AniRing& r = AniFrames.ring;
  const int ringBytes = AniParams.ringMarker == kAniRingMarker && AniParams.ringKb > 0 ? AniParams.ringKb * 1024
                                                                                        : kDefaultRing;
  const size_t block = (size_t(ringBytes) / 1024 + 1) * 1024;
  // Departs: a slot holds at least width x height, not only the header's picture bytes, as a frame's picture is drawn (and a SAN frame decoded) that large and would run past a smaller slot.
  const size_t picture = f.SlotBytes();
  const size_t perSlot = picture + kAniPaletteBytes + 1 + size_t(f.soundBytes);
  const size_t slots = block > size_t(f.soundBytes) ? (block - size_t(f.soundBytes)) / perSlot : 0;
  // Departs: fewer than two slots fail as no memory, as one slot cannot read ahead and none would divide by zero.
  if (slots < 2) return AniNoMemory;
  r = AniRing{};
  Refill(AniFrames.ringBlock, block);
  std::memset(AniFrames.ringBlock.data(), 128, size_t(ringBytes));
  r.slots = int(slots);
  r.pictureBytes = int(picture);
  r.soundBytes = f.soundBytes;
  r.silence = f.Sound16() ? 0 : 128;
  r.pictures = AniFrames.ringBlock.data();
  r.palettes = r.pictures + slots * picture;
  r.paletteFlags = r.palettes + slots * kAniPaletteBytes;
  r.sounds = r.paletteFlags + slots;
  r.soundOut = r.sounds + slots * size_t(f.soundBytes);
  // Departs: the sound parts start as the sound's own silence, as the 128 of the rest is a loud 16-bit value.
  std::memset(r.sounds, r.silence, (slots + 1) * size_t(f.soundBytes));
  // Departs: the BRLE buffer holds header and twice the picture's bytes, as runs of single pixels overflow one of the picture's size.
  Refill(AniFrames.brle, 2 * picture + kBrleHeader);
  return AniOk;
}

void FreeAniRing() {
  AniFrames.ring = AniRing{};
  AniFrames.background = nullptr;
}

bool TakeAniBackground(const AniFile& f) {
  if (f.kind != AniKind::San || f.hasBackground == 0) return true;
  if (AniParams.background != nullptr) {
    AniFrames.background = AniParams.background;
    return true;
  }
  Refill(AniFrames.ownBackground, size_t(f.width) * size_t(f.height) + kAniPaletteBytes);
  AniFrames.background = AniFrames.ownBackground.data();
  return ReadAniBytes(AniFrames.ownBackground.data(), AniFrames.ownBackground.size());
}

bool ReadAniFrame() {
  AniFile& f = AniInput.file;
  AniRing& r = AniFrames.ring;
  const int slot = r.write;
  const size_t frame = size_t(AniInput.frame);
  if (!f.startOffsets.empty()) {
    const size_t tracks = size_t(std::max(f.tracks, 1));
    const size_t track =
        AniParams.soundTrack >= 0 && size_t(AniParams.soundTrack) < tracks ? size_t(AniParams.soundTrack) : 0;
    if (frame * tracks + track >= f.startOffsets.size() || !SeekAni(f.startOffsets[frame * tracks + track]))
      return false;
  }
  uint8_t* sound = r.sounds + size_t(slot) * size_t(r.soundBytes);
  StartAniPart();
  if (!ReadAniBytes(sound, size_t(f.soundBytes))) return false;
  // Departs: a later file with less sound a frame keeps the first file's pace with the rest of the slot silent, as it would replay an older frame's sound.
  std::memset(sound + f.soundBytes, r.silence, size_t(r.soundBytes - f.soundBytes));
  if (!f.pictureOffsets.empty() && (frame >= f.pictureOffsets.size() || !SeekAni(f.pictureOffsets[frame])))
    return false;
  StartAniPart();
  AniFrames.readSteps += AniFrames.pictureStep;
  const bool whole = AniFrames.readSteps >= kWholeFrame;
  if (!(whole ? LoadPicture(r.pictures + size_t(slot) * size_t(r.pictureBytes)) : SkipPicture())) return false;
  uint8_t flag = 0;
  if (!ReadAniBytes(&flag, 1)) return false;
  r.paletteFlags[slot] = flag;
  if (flag == 1 && !ReadAniBytes(r.palettes + size_t(slot) * kAniPaletteBytes, kAniPaletteBytes)) return false;
  if (whole) AniFrames.readSteps -= kWholeFrame;
  ++AniInput.frame;
  return true;
}

void ShowAniFrame(bool allRead) {
  AniRing& r = AniFrames.ring;
  if (AniFrames.showing || r.loaded == r.shown || (!allRead && r.loaded - r.shown < 2)) return;
  AniFrames.showing = true;
  const int slot = r.read;
  std::memcpy(r.soundOut, r.sounds + size_t(slot) * size_t(r.soundBytes), size_t(r.soundBytes));
  if (r.paletteFlags[slot] == 1) {
    // Departs: a cycle length of 0 or below leaves the palette counter, as the modulus would divide by zero.
    if (AniInput.file.paletteCycle > 0)
      AniFrames.paletteCounter = (AniFrames.paletteCounter + 1) % AniInput.file.paletteCycle;
    std::memcpy(AniScreen.workPalette, r.palettes + size_t(slot) * kAniPaletteBytes, kAniPaletteBytes);
    if (AniInput.file.kind != AniKind::San) AniScreen.palettePending = true;
  }
  AniFrames.showSteps += AniFrames.pictureStep;
  if (AniFrames.showSteps >= kWholeFrame) {
    AniFrames.showSteps -= kWholeFrame;
    if (AniScreen.palettePending) PaletteToDac();
    DrawAniPicture(r.pictures + size_t(slot) * size_t(r.pictureBytes), AniInput.file.width, AniInput.file.height);
  }
  r.read = (r.read + 1) % r.slots;
  ++r.shown;
  AniFrames.showing = false;
}
