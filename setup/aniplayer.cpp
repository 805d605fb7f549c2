#include "setup/aniplayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/archivdatei.h"
#include "basis/bytefolge.h"
#include "engine/platform/dpmi.h"
#include "engine/platform/lzss.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "setup/anisound.h"
#include "setup/anivga.h"

AniParamBlock AniParams;

namespace {

constexpr int kHeaderBytes = 48;
constexpr int kHeaderlessFields = 32;  // a file without magic: fields 16..47
constexpr int kBrleHeader = 40;
constexpr int kPaletteBytes = 768;
constexpr int kDefaultRing = 306176;
constexpr int kWholeFrame = 256;  // the picture step's unit
constexpr int32_t kMaxFrames = 1 << 20;
constexpr int kAbortEsc = 17;
constexpr uint16_t kEscWord = 0x011B;
constexpr char kAllRight[] = "Alles i.O. !";
constexpr char kOpenFailed[] = "Oeffnung der Ani fehlgeschlagen !";

enum class Kind { San, Ani, Headerless };

// Where a file's bytes come from: a file of the installation, or memory.
struct Source {
  FILE* file = nullptr;
  const uint8_t* memory = nullptr;
  size_t size = 0, pos = 0;
  bool Open() const { return file != nullptr || memory != nullptr; }
  uint64_t Length() const { return file != nullptr ? uint64_t(std::max(StromLaenge(file), 0L)) : size; }
};

// One file of the list as its header describes it.
struct AniFile {
  Source file;
  Kind kind = Kind::Headerless;
  int32_t width = 320, height = 200;
  int32_t rate = 0, perFrame = 0, pictureBytes = 64000, frames = 0, paletteCycle = 0;
  int32_t indexOffset = 0, hasBackground = 0, trackInfo = 0;
  int32_t soundBytes = 0;  // SBF
  std::vector<uint32_t> pictureOffsets, startOffsets;
  int tracks = 0;
  bool Sound16() const { return (trackInfo & int32_t(0x80000000u)) != 0; }
};

// The ring of frames read ahead, and everything the display side keeps.
struct Ring {
  int slots = 0, pictureBytes = 0, soundBytes = 0;
  uint8_t silence = 128;  // of the first file's sound, which plays throughout
  uint8_t* pictures = nullptr;
  uint8_t* palettes = nullptr;
  uint8_t* paletteFlags = nullptr;
  uint8_t* sounds = nullptr;
  uint8_t* soundOut = nullptr;
  int write = 0, read = 0;
  int loaded = 0, shown = 0;  // frames put into and taken out of the ring
};

struct Player {
  AniFile file;
  // Settings of the caller (SetAniReading); they last until changed.
  bool lzss = false;
  bool repeat = false;
  int32_t repeatCount = 0;
  int32_t pictureStep = kWholeFrame;
  int32_t readSteps = 0, showSteps = 0;  // the two accumulators, in 1/256 frames
  bool sound = false, soundRunning = false;
  int fileIndex = 0;  // of the list
  Ring ring;
  // Kept from play to play while their size stays: a fresh block for every
  // play cost more than the playing. Refilled each time as if fresh.
  std::vector<uint8_t> ringBlock, brle, ownBackground;
  const uint8_t* background = nullptr;
  std::string directory;
  bool initialised = false;
  int32_t frame = 0, lastFrame = 0;
  int paletteCounter = -1, colourOffset = 0;
  bool firstPalette = true, palettePending = false;
  uint8_t workPalette[kPaletteBytes] = {};
  int timerSlot = -1;
  bool showing = false;
  AniFrameHook hook = nullptr;
};
Player P;
volatile uint8_t DisplayDue = 0;

int32_t Le32(const uint8_t* p) { return int32_t(LiesLe32(p)); }

void SetResult(int code, const char* message) {
  AniParams.errorCode = code;
  if (message != nullptr) std::snprintf(AniParams.message, sizeof AniParams.message, "%s", message);
}

// ------------------------------------------------------------ the pacing

void FrameTick() { DisplayDue = 1; }

bool StartFrameTimer(const AniFile& f) {
  // A file's rate may be any int: the product needs 64 bits, the quotient fits.
  const int64_t tenths = f.perFrame >= 256 ? int64_t(f.rate) * 10 / f.perFrame : int64_t(f.perFrame) * 10;
  P.timerSlot = FreierZeitslot();
  if (P.timerSlot < 0 || tenths <= 0) return false;
  SperreSpeicher(const_cast<const uint8_t*>(&DisplayDue), sizeof DisplayDue);
  return SetzeZeitslot(P.timerSlot, unsigned(tenths), FrameTick) == 0;
}

void StopFrameTimer() {
  if (P.timerSlot >= 0) LoescheZeitslot(P.timerSlot);
  P.timerSlot = -1;
}

// ------------------------------------------------------------ the file

void CloseFile() {
  if (P.file.file.file != nullptr) std::fclose(P.file.file.file);
  P.file.file = Source{};
}

size_t ReadPlain(void* context, uint8_t* to, size_t n) {
  Source& source = *static_cast<Source*>(context);
  if (source.file != nullptr) return std::fread(to, 1, n, source.file);
  const size_t got = std::min(n, source.size - std::min(source.pos, source.size));
  if (got > 0) std::memcpy(to, source.memory + source.pos, got);
  source.pos += got;
  return got;
}

// Through the engine's LZSS decoder: the file is one stream.
// Departs: the decoder is reset only when the file (re)starts, as a reset before each part drops its read-ahead input and the next part with it.
size_t ReadLzss(void* to, size_t n) {
  return size_t(std::max(LzssLiesAus(ReadPlain, &P.file.file, to, int(n)), 0));
}

size_t ReadUpTo(void* to, size_t n) {
  return P.lzss ? ReadLzss(to, n) : ReadPlain(&P.file.file, static_cast<uint8_t*>(to), n);
}

bool ReadBytes(void* to, size_t n) { return n == 0 || ReadUpTo(to, n) == n; }

bool Seek(uint32_t offset) {
  Source& source = P.file.file;
  if (P.lzss) LzssStart();
  if (source.file != nullptr) return std::fseek(source.file, long(offset), SEEK_SET) == 0;
  source.pos = offset;
  return offset <= source.size;
}

long Tell() {
  const Source& source = P.file.file;
  return source.file != nullptr ? std::ftell(source.file) : long(source.pos);
}

// Bytes of a part whose picture is not loaded this time.
bool SkipBytes(size_t n) {
  if (!P.lzss) return Seek(uint32_t(Tell() + long(n)));
  uint8_t scratch[1024];
  for (size_t left = n; left > 0;) {
    const size_t part = std::min(left, sizeof scratch);
    if (!ReadBytes(scratch, part)) return false;
    left -= part;
  }
  return true;
}

// The header fields of the open file; a file of neither magic is
// headerless 320x200 whose first 32 bytes are the fields from offset 16 on.
// Later files of a list play only as ANI or headerless.
bool ReadHeader(AniFile& f, bool first) {
  uint8_t h[kHeaderBytes] = {};
  const size_t got = ReadUpTo(h, kHeaderBytes);
  const bool san = got == kHeaderBytes && std::memcmp(h, "SAN\x09", 4) == 0 && first;
  const bool ani = got == kHeaderBytes && std::memcmp(h, "ANI\x09", 4) == 0;
  f.kind = san ? Kind::San : ani ? Kind::Ani : Kind::Headerless;
  uint8_t fields[kHeaderBytes] = {};
  if (f.kind == Kind::Headerless) {
    if (got < kHeaderlessFields) return false;
    std::memcpy(fields + 16, h, kHeaderlessFields);
    // The frames follow the 32 bytes of fields.
    if (!Seek(0) || !SkipBytes(kHeaderlessFields)) return false;
    f.width = 320;
    f.height = 200;
  } else {
    std::memcpy(fields, h, kHeaderBytes);
    f.width = Le32(h + 4);
    f.height = Le32(h + 8);
  }
  f.rate = Le32(fields + 16);
  f.perFrame = Le32(fields + 20);
  f.pictureBytes = Le32(fields + 24);
  f.frames = Le32(fields + 28);
  f.paletteCycle = Le32(fields + 32);
  f.indexOffset = f.kind == Kind::Headerless ? 0 : Le32(fields + 36);
  f.hasBackground = f.kind == Kind::San ? Le32(fields + 40) : 0;
  f.trackInfo = Le32(fields + 44);
  f.tracks = f.trackInfo & 0xFF;
  if (f.width <= 0 || f.height <= 0 || f.width > 4096 || f.height > 4096 || f.frames < 0 || f.frames > kMaxFrames ||
      f.perFrame <= 0)
    return false;
  if (f.kind == Kind::San) f.pictureBytes = f.width * f.height;
  if (f.pictureBytes <= 0 || f.pictureBytes > f.width * f.height) return false;
  int64_t sbf = f.perFrame >= 256 ? f.perFrame : f.rate / f.perFrame;
  if (f.Sound16()) sbf *= 2;
  if (f.trackInfo & 0x40000000) sbf *= 2;
  f.soundBytes = int32_t(std::clamp<int64_t>(sbf, 0, kAniSoundBuffer + 1));
  return true;
}

// The index table: frame count picture offsets, then the frame starts
// (frame count x tracks entries, or frame count without tracks).
bool ReadIndex(AniFile& f) {
  f.pictureOffsets.clear();
  f.startOffsets.clear();
  // An LZSS stream has no file offsets of its parts.
  if (f.indexOffset == 0 || P.lzss) return true;
  const long here = Tell();
  const size_t starts = size_t(f.frames) * size_t(std::max(f.tracks, 1));
  // Departs: a table past the file's end is refused before it is allocated, as the header's size is untrusted input.
  const uint64_t tableEnd = uint64_t(uint32_t(f.indexOffset)) + (uint64_t(f.frames) + starts) * 4;
  if (tableEnd > f.file.Length()) return false;
  std::vector<uint8_t> bytes((size_t(f.frames) + starts) * 4);
  if (!Seek(uint32_t(f.indexOffset)) || !ReadBytes(bytes.data(), bytes.size())) return false;
  for (size_t i = 0; i < size_t(f.frames); ++i) f.pictureOffsets.push_back(uint32_t(Le32(&bytes[i * 4])));
  for (size_t i = 0; i < starts; ++i) f.startOffsets.push_back(uint32_t(Le32(&bytes[(f.frames + i) * 4])));
  return Seek(uint32_t(here));
}

Source OpenInDirectory(const char* name) {
  Source source;
  source.file = host::dos_fopen((P.directory + name).c_str(), "rb");
  return source;
}

// ------------------------------------------------------------ the ring

// Zeros in exactly `bytes` bytes, so that a read past the end is caught.
void Refill(std::vector<uint8_t>& store, size_t bytes) {
  if (store.size() != bytes) std::vector<uint8_t>(bytes).swap(store);
  std::memset(store.data(), 0, bytes);
}

int AllocAniRing(const AniFile& f) {
  Ring& r = P.ring;
  const int ringBytes = AniParams.ringMarker == kAniRingMarker && AniParams.ringKb > 0 ? AniParams.ringKb * 1024
                                                                                        : kDefaultRing;
  const size_t block = (size_t(ringBytes) / 1024 + 1) * 1024;
  // A slot holds the whole picture drawn, whatever a frame reads into it.
  const size_t picture = size_t(f.width) * size_t(f.height);
  const size_t perSlot = picture + kPaletteBytes + 1 + size_t(f.soundBytes);
  const size_t slots = block > size_t(f.soundBytes) ? (block - size_t(f.soundBytes)) / perSlot : 0;
  // Departs: fewer than two slots fail as no memory, as one slot cannot read ahead and none would divide by zero.
  if (slots < 2) return AniNoMemory;
  r = Ring{};
  Refill(P.ringBlock, block);
  std::memset(P.ringBlock.data(), 128, size_t(ringBytes));
  r.slots = int(slots);
  r.pictureBytes = int(picture);
  r.soundBytes = f.soundBytes;
  r.silence = f.Sound16() ? 0 : 128;
  r.pictures = P.ringBlock.data();
  r.palettes = r.pictures + slots * picture;
  r.paletteFlags = r.palettes + slots * kPaletteBytes;
  r.sounds = r.paletteFlags + slots;
  r.soundOut = r.sounds + slots * size_t(f.soundBytes);
  // Departs: the sound parts start as the sound's own silence, as the 128 of the rest is a loud 16-bit value.
  std::memset(r.sounds, r.silence, (slots + 1) * size_t(f.soundBytes));
  // Departs: the BRLE buffer holds header and twice the picture's bytes, as runs of single pixels overflow one of the picture's size.
  Refill(P.brle, 2 * picture + kBrleHeader);
  return AniOk;
}

void FreeAniRing() {
  P.ring = Ring{};
  P.background = nullptr;
}

// ------------------------------------------------------------ drawing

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
// byte into the next.
void CopyWithColourOffset(const uint8_t* from, uint8_t* to, int count, int offset) {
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
                         P.colourOffset);
}

// One output line: the plain types copy the source line, the scaled and
// the doubled one pick their pixels from it.
void BuildRow(const uint8_t* source, int type, uint32_t stepX, uint32_t mask, uint8_t* row, int outW) {
  if (type != 3 && type != 4) return CopyWithColourOffset(source, row, outW, P.colourOffset);
  for (int i = 0; i < outW; ++i) {
    const int column = type == 3 ? int((uint64_t(i) * stepX) >> 16) : i / 2;
    uint8_t pixel = uint8_t(source[column] + P.colourOffset);
    if (type == 4) pixel &= uint8_t(mask >> (8 * (i & 3)));
    row[size_t(i)] = pixel;
  }
}

void FrameDrawn() {
  if (P.hook != nullptr) P.hook();
  ++AniParams.frameCounter;
}

void DrawAniPicture(const uint8_t* picture, int width, int height) {
  const int type = AniParams.displayType;
  const int w = AniParams.width > 0 ? std::min(AniParams.width, width) : width;
  const int h = AniParams.height > 0 ? std::min(AniParams.height, height) : height;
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

// ------------------------------------------------------------ frames

// The picture part into the slot: a SAN frame's BRLE block decoded onto
// the background, else the raw picture.
bool LoadPicture(uint8_t* picture) {
  const AniFile& f = P.file;
  Ring& r = P.ring;
  if (f.kind != Kind::San) return ReadBytes(picture, size_t(f.pictureBytes));
  if (P.background != nullptr) {
    std::memcpy(picture, P.background + kPaletteBytes, size_t(r.pictureBytes));
  } else {
    std::memset(picture, 0, size_t(r.pictureBytes));
  }
  uint8_t* block = P.brle.data();
  if (!ReadBytes(block, kBrleHeader)) return false;
  const int32_t length = Le32(block + 20);
  if (length < 0 || size_t(length) > P.brle.size() - kBrleHeader || !ReadBytes(block + kBrleHeader, size_t(length)))
    return false;
  return DecodeBrle(block, kBrleHeader + length, picture, r.pictureBytes) >= 0;
}

// The picture part passed over.
bool SkipPicture() {
  const AniFile& f = P.file;
  if (f.kind != Kind::San) return SkipBytes(size_t(f.pictureBytes));
  uint8_t header[kBrleHeader];
  if (!ReadBytes(header, kBrleHeader)) return false;
  const int32_t length = Le32(header + 20);
  return length >= 0 && SkipBytes(size_t(length));
}

// Loads the next frame of the file into slot W; its picture only when the
// picture step makes up a whole frame.
bool ReadAniFrame() {
  AniFile& f = P.file;
  Ring& r = P.ring;
  const int slot = r.write;
  const size_t frame = size_t(P.frame);
  if (!f.startOffsets.empty()) {
    const size_t tracks = size_t(std::max(f.tracks, 1));
    const size_t track = AniParams.soundTrack >= 0 && size_t(AniParams.soundTrack) < tracks ? size_t(AniParams.soundTrack) : 0;
    if (frame * tracks + track >= f.startOffsets.size() || !Seek(f.startOffsets[frame * tracks + track])) return false;
  }
  uint8_t* sound = r.sounds + size_t(slot) * size_t(r.soundBytes);
  if (!ReadBytes(sound, size_t(f.soundBytes))) return false;
  // A later file with less sound a frame keeps the first file's pace, the rest of the slot silent.
  std::memset(sound + f.soundBytes, r.silence, size_t(r.soundBytes - f.soundBytes));
  if (!f.pictureOffsets.empty() && (frame >= f.pictureOffsets.size() || !Seek(f.pictureOffsets[frame]))) return false;
  P.readSteps += P.pictureStep;
  const bool whole = P.readSteps >= kWholeFrame;
  if (!(whole ? LoadPicture(r.pictures + size_t(slot) * size_t(r.pictureBytes)) : SkipPicture())) return false;
  uint8_t flag = 0;
  if (!ReadBytes(&flag, 1)) return false;
  r.paletteFlags[slot] = flag;
  if (flag == 1 && !ReadBytes(r.palettes + size_t(slot) * kPaletteBytes, kPaletteBytes)) return false;
  if (whole) P.readSteps -= kWholeFrame;
  ++P.frame;
  return true;
}

void PaletteToDac() {
  if (P.firstPalette) {
    SetDacColoursFast(P.workPalette, 0, 128);
    SetDacColoursFast(P.workPalette + 128 * 3, 128, 128);
    P.firstPalette = false;
  } else {
    P.colourOffset ^= 128;
    SetDacColoursFast(P.workPalette, P.colourOffset, 128);
  }
  P.palettePending = false;
}

// Shows slot R once the frame after it is loaded as well (or the last
// frame is read).
void ShowAniFrame(bool allRead) {
  Ring& r = P.ring;
  if (P.showing || r.loaded == r.shown || (!allRead && r.loaded - r.shown < 2)) return;
  P.showing = true;
  const int slot = r.read;
  std::memcpy(r.soundOut, r.sounds + size_t(slot) * size_t(r.soundBytes), size_t(r.soundBytes));
  if (r.paletteFlags[slot] == 1) {
    if (P.file.paletteCycle > 0) P.paletteCounter = (P.paletteCounter + 1) % P.file.paletteCycle;
    std::memcpy(P.workPalette, r.palettes + size_t(slot) * kPaletteBytes, kPaletteBytes);
    if (P.file.kind != Kind::San) P.palettePending = true;
  }
  P.showSteps += P.pictureStep;
  if (P.showSteps >= kWholeFrame) {
    P.showSteps -= kWholeFrame;
    if (P.palettePending) PaletteToDac();
    DrawAniPicture(r.pictures + size_t(slot) * size_t(r.pictureBytes), P.file.width, P.file.height);
  }
  r.read = (r.read + 1) % r.slots;
  ++r.shown;
  P.showing = false;
}

// ------------------------------------------------------------ the loop

bool EscWaiting() {
  while (host::bios_key_waiting()) {
    if (host::bios_read_key() == kEscWord) return true;
  }
  return false;
}

enum class Step { Ended, Aborted, Failed, NoSound };

// The sound's buffer interrupts pace the frames when it plays, else a
// timer slot at the frame rate.
bool StartPacing() {
  if (!P.sound) return StartFrameTimer(P.file);
  const AniFile& f = P.file;
  P.soundRunning = StartAniSound({uint32_t(std::max(f.rate, 0)), f.Sound16(),
                                  (f.trackInfo & 0x40000000) != 0, P.ring.soundOut, uint32_t(f.soundBytes),
                                  &DisplayDue});
  return P.soundRunning;
}

void StopPacing() {
  StopFrameTimer();
  if (P.soundRunning) StopAniSound();
  P.soundRunning = false;
}

// Reads the SAN background: the caller's buffer as it is, or read into a
// block of our own.
bool TakeBackground(const AniFile& f) {
  if (f.kind != Kind::San || f.hasBackground == 0) return true;
  if (AniParams.background != nullptr) {
    P.background = AniParams.background;
    return true;
  }
  Refill(P.ownBackground, size_t(f.width) * size_t(f.height) + kPaletteBytes);
  P.background = P.ownBackground.data();
  return ReadBytes(P.ownBackground.data(), P.ownBackground.size());
}

// The start and end frames of a SAN file with a valid range marker.
bool ApplyRange(AniFile& f) {
  if (AniParams.rangeMarker != kAniRangeMarker || f.kind != Kind::San) return true;
  int32_t start = 0;
  if (AniParams.startFrame > 0) {
    if (f.indexOffset == 0 || P.lzss || AniParams.startFrame >= f.frames) return false;
    uint8_t entry[4];
    if (!Seek(uint32_t(f.indexOffset) + 4u * uint32_t(f.frames + AniParams.startFrame)) || !ReadBytes(entry, 4) ||
        !Seek(uint32_t(Le32(entry))))
      return false;
    start = AniParams.startFrame;
  }
  int32_t end = AniParams.endFrame < 0 || AniParams.endFrame >= f.frames ? f.frames - 1 : AniParams.endFrame;
  P.frame = start;
  P.lastFrame = end + 1;
  return end >= start;
}

// The open file once more from its start frame; the header is read again,
// which an LZSS stream needs to be at its frames.
bool Restart() {
  P.frame = 0;
  P.lastFrame = P.file.frames;
  return Seek(0) && ReadHeader(P.file, P.fileIndex == 0) && TakeBackground(P.file) && ApplyRange(P.file) &&
         ReadIndex(P.file);
}

// Reads and shows the frames of the open file; the pacing starts once the
// ring is full or the file is read. After the last file the ring is shown
// to its end.
Step PlayFrames(bool& pacing, bool lastFile) {
  Ring& r = P.ring;
  for (;;) {
    if (P.frame >= P.lastFrame && P.repeat && P.repeatCount > 0) {
      --P.repeatCount;
      if (!Restart()) return Step::Failed;
    }
    if (P.frame >= P.lastFrame && !(lastFile && r.loaded > r.shown)) break;
    const bool allRead = lastFile && P.frame >= P.lastFrame;
    if (!allRead && r.loaded - r.shown < r.slots) {
      host::cli();
      const bool read = ReadAniFrame();
      r.write = (r.write + 1) % r.slots;
      host::sti();
      if (!read) return Step::Failed;
      ++r.loaded;
    } else {
      host::idle();
    }
    if (!pacing && (r.loaded - r.shown == r.slots || P.frame >= P.lastFrame)) {
      if (!StartPacing()) return P.sound ? Step::NoSound : Step::Failed;
      pacing = true;
    }
    if (DisplayDue) {
      DisplayDue = 0;
      ShowAniFrame(allRead);
    }
    if (EscWaiting()) {
      AniParams.abortCode = kAbortEsc;
      return Step::Aborted;
    }
  }
  return Step::Ended;
}

void Finish(int code, const char* message) {
  StopPacing();
  FreeAniRing();
  CloseFile();
  SetResult(code, message);
}

bool RunCommand(const char* name) {
  auto is = [&](const char* command) {
    std::string lower = name;
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == command;
  };
  if (is("initiali.ani")) {
    P.directory = AniParams.directory;
    if (AniParams.soundFlag == 1 && InitAniSound() != AniOk) {
      SetResult(AniOpenFailed, kOpenFailed);
    } else {
      SetResult(AniOk, kAllRight);
      P.initialised = true;
    }
    return true;
  }
  if (is("exitiali.ani")) {
    if (AniParams.soundFlag == 1) ExitAniSound();
    SetResult(AniOk, kAllRight);
    P.initialised = false;
    return true;
  }
  return false;
}

// The animation directory from the first line of "anim.cfg".
void ReadDirectory() {
  if (!P.directory.empty()) return;
  FILE* cfg = host::dos_fopen("anim.cfg", "rb");
  if (cfg == nullptr) return;
  char line[101] = {};
  if (std::fgets(line, sizeof line, cfg) != nullptr) {
    std::string dir = line;
    while (!dir.empty() && static_cast<unsigned char>(dir.back()) <= 32) dir.pop_back();
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    P.directory = dir;
  }
  std::fclose(cfg);
}

// Opens the next file of the list; its pictures and sound must fit the
// ring laid out for the first file: no larger, no more sound a frame.
bool OpenNext(const char* name) {
  CloseFile();
  P.file.file = OpenInDirectory(name);
  if (!P.file.file.Open()) return false;
  if (P.lzss) LzssStart();
  AniFile next;
  if (!ReadHeader(next, false) || int64_t(next.width) * next.height > P.ring.pictureBytes ||
      next.soundBytes > P.ring.soundBytes)
    return false;
  next.file = P.file.file;
  P.file = next;
  if (!ReadIndex(P.file)) return false;
  ++P.fileIndex;
  P.frame = 0;
  P.lastFrame = next.frames;
  return true;
}

// Plays the list whose first file is open as `first`.
void PlayList(const char* const* names, Source first) {
  P.file = AniFile{};
  P.file.file = first;
  P.fileIndex = 0;
  P.readSteps = P.showSteps = 0;
  if (!first.Open()) return SetResult(AniOpenFailed, kOpenFailed);
  if (P.lzss) LzssStart();
  if (!ReadHeader(P.file, true)) return Finish(AniOpenFailed, kOpenFailed);
  if (AniParams.mode == -10) {
    AniParams.width = P.file.width;
    AniParams.height = P.file.height;
    CloseFile();
    return SetResult(AniOk, "");
  }
  if (!TakeBackground(P.file)) return Finish(AniNoMemory, "SpeicherHolen");
  for (int j = 0; j < 256; ++j) std::memset(P.workPalette + j * 3, j / 4, 3);
  if (P.file.soundBytes > kAniSoundBuffer) return Finish(AniNoMemory, "PufLenB>SOUNDPUF");
  P.frame = 0;
  P.lastFrame = P.file.frames;
  if (!ApplyRange(P.file)) return Finish(AniOpenFailed, kOpenFailed);
  AniParams.frameCounter = P.frame;
  if (AllocAniRing(P.file) != AniOk) return Finish(AniNoMemory, "SpeicherHolen");
  if (!ReadIndex(P.file)) return Finish(AniOpenFailed, kOpenFailed);
  P.sound = AniParams.soundFlag == 1 && AniParams.soundDevice != 0;
  WaitRetraceStart();
  bool pacing = false;
  for (size_t i = 0;; ++i) {
    const bool last = names == nullptr || names[i + 1] == nullptr;
    const Step step = PlayFrames(pacing, last);
    if (step == Step::Aborted) return Finish(AniAborted, nullptr);
    if (step == Step::NoSound) return Finish(AniNoSound, nullptr);
    if (step == Step::Failed) return Finish(AniOpenFailed, kOpenFailed);
    if (last) break;
    if (!OpenNext(names[i + 1])) return Finish(AniOpenFailed, kOpenFailed);
  }
  Finish(AniOk, nullptr);
}

void ResetCall() {
  AniParams.abortCode = 0;
  P.paletteCounter = -1;
  P.colourOffset = 0;
  P.firstPalette = true;
  P.palettePending = false;
  DisplayDue = 0;
}

}  // namespace

void PlayAniWithSound() {
  ResetCall();
  if (AniParams.names == nullptr || AniParams.names[0] == nullptr) return SetResult(AniOpenFailed, kOpenFailed);
  if (RunCommand(AniParams.names[0])) return;
  ReadDirectory();
  PlayList(AniParams.names, OpenInDirectory(AniParams.names[0]));
}

void PlayAniMemory(const uint8_t* data, size_t size) {
  ResetCall();
  Source source;
  source.memory = data;
  source.size = data != nullptr ? size : 0;
  PlayList(nullptr, source);
}

void SetAniReading(const AniReading& reading) {
  P.lzss = reading.lzss;
  P.repeat = reading.repeat;
  P.repeatCount = reading.repeatCount;
  P.pictureStep = std::max(reading.pictureStep, 1);
}

void ResetAniScreen() {
  if (AniParams.mode == 0) {
    SetMode13();
  } else if (AniParams.mode == 4 && InitVesa(kVesaModus) == 0) {
    SetzeVesaModus(kVesaModus);
  }
  AniParams.errorCode = 0;
}

AniFrameHook SetAniFrameHook(AniFrameHook hook) {
  AniFrameHook previous = P.hook;
  P.hook = hook;
  return previous;
}

int DecodeBrle(const uint8_t* block, int32_t blockLength, uint8_t* picture, int32_t pictureBytes) {
  if (blockLength < kBrleHeader || std::memcmp(block, "BRLE", 4) != 0 || std::memcmp(block + 4, "V0.9", 4) != 0)
    return -1;
  const int x = LiesLe16(block + 8), y = LiesLe16(block + 10), rectW = LiesLe16(block + 12), rectH = LiesLe16(block + 14);
  const int lineW = LiesLe16(block + 16), targetH = LiesLe16(block + 18);
  const int64_t target = int64_t(lineW) * targetH;
  if (target > pictureBytes || x + rectW > lineW || rectW <= 0) return -1;
  const int64_t dataEnd = std::min<int64_t>(blockLength, kBrleHeader + int64_t(std::max(Le32(block + 20), 0)));
  int64_t pos = int64_t(y) * lineW + x;
  int64_t in = kBrleHeader;
  int column = 0, lines = 0;
  // One pixel at a time so every write stays inside the rectangle's lines.
  auto advance = [&]() {
    ++pos;
    if (++column == rectW) {
      column = 0;
      ++lines;
      pos += lineW - rectW;
    }
  };
  while (lines < rectH && pos < target && in < dataEnd) {
    const int count = block[in++];
    if (count == 0) {
      if (in >= dataEnd) break;
      for (int skip = block[in++]; skip > 0 && lines < rectH && pos < target; --skip) advance();
    } else {
      for (int i = 0; i < count && in < dataEnd && lines < rectH && pos < target; ++i) {
        picture[pos] = block[in++];
        advance();
      }
    }
  }
  return int(target);
}

void ConvertUmlauts(char* text) {
  static const struct {
    unsigned char from, to;
  } kMap[] = {{0x81, 0xFC}, {0x84, 0xE4}, {0x8E, 0xC4}, {0x94, 0xF6},
              {0x99, 0xD6}, {0x9A, 0xDC}, {0x9E, 0xDF}, {0xE1, 0xDF}};
  for (; *text != '\0'; ++text) {
    for (const auto& m : kMap) {
      if (static_cast<unsigned char>(*text) == m.from) *text = static_cast<char>(m.to);
    }
  }
}
