// The file reader of the setup's older animation player: a file of the
// installation or a block of memory, read plainly or through the LZSS
// decoder; the header of a "SAN", "ANI" or headerless 320x200 file, its
// index table and the position of the frames to read; the BRLE pictures of
// SAN frames. Packed, a SAN or ANI file is packed part by part: the header
// (with a SAN background), each frame's sound, each frame's picture with
// its palette, and the index table, whose offsets are those of the packed
// parts; a headerless file is one stream.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int kAniPaletteBytes = 768;
constexpr int kBrleHeader = 40;

enum class AniKind { San, Ani, Headerless };

// Where a file's bytes come from: a file of the installation, or memory.
struct AniSource {
  FILE* file = nullptr;
  const uint8_t* memory = nullptr;
  size_t size = 0, pos = 0;
  bool Open() const { return file != nullptr || memory != nullptr; }
  uint64_t Length() const;
};

// One file of the list as its header describes it.
struct AniFile {
  AniSource file;
  AniKind kind = AniKind::Headerless;
  int32_t width = 320, height = 200;
  int32_t rate = 0, perFrame = 0, pictureBytes = 64000, frames = 0, paletteCycle = 0;
  int32_t indexOffset = 0, hasBackground = 0, trackInfo = 0;
  int32_t soundBytes = 0;  // SBF
  std::vector<uint32_t> pictureOffsets, startOffsets;
  int tracks = 0;
  bool Sound16() const { return (trackInfo & int32_t(0x80000000u)) != 0; }
  // A ring slot's picture: the picture bytes of a frame, and at least
  // the width x height drawn.
  size_t SlotBytes() const { return std::max(size_t(width) * size_t(height), size_t(pictureBytes)); }
};

// The file being read, how, and which of its frames.
struct AniInputState {
  AniFile file;
  bool lzss = false;      // read through the LZSS decoder
  std::string directory;  // of the animations, ending in a backslash
  int32_t frame = 0, lastFrame = 0;  // the next frame to read; the end
};
extern AniInputState AniInput;

// A file of the animation directory, opened for reading.
AniSource OpenAniInDirectory(const char* name);
void CloseAniFile();
// The next bytes of the open file (through the LZSS decoder when set):
// as many as there are, or all of them or false.
size_t ReadAniUpTo(void* to, size_t n);
bool ReadAniBytes(void* to, size_t n);
// To a file offset (a packed part starts there).
bool SeekAni(uint32_t offset);
// A packed part of a SAN or ANI file starts at the next byte.
void StartAniPart();
// Bytes of a part whose picture is not loaded this time.
bool SkipAniBytes(size_t n);
// The header fields of the open file; a file of neither magic is
// headerless 320x200 whose first 32 bytes are the fields from offset 16 on.
// Later files of a list play only as ANI or headerless.
bool ReadAniHeader(AniFile& f, bool first);
// The index table: frame count picture offsets, then the frame starts
// (frame count x tracks entries, or frame count without tracks).
bool ReadAniIndex(AniFile& f);
// One entry of the index table as it stands in the file (the start frame's
// offset before the table is read); the file is left after it.
bool ReadAniIndexEntry(const AniFile& f, uint32_t entry, uint32_t& value);

// Decodes a BRLE block ("BRLE" "V0.9", 40-byte header, runs) onto a
// picture of lineWidth x targetHeight pixels given its size; the pixels
// covered, or -1 for a bad header.
int DecodeBrle(const uint8_t* block, int32_t blockLength, uint8_t* picture, int32_t pictureBytes);
