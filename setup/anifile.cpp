#include "setup/anifile.h"

#include <algorithm>
#include <cstring>

#include "basis/bytefolge.h"
#include "engine/platform/archivdatei.h"
#include "engine/platform/lzss.h"
#include "host/host.h"
#include "setup/aniparams.h"

AniInputState AniInput;

namespace {

constexpr int kHeaderBytes = 48;
constexpr int kHeaderlessFields = 32;  // a file without magic: fields 16..47
constexpr int32_t kMaxFrames = 1 << 20;
// Eight codes of 18 bytes and their flag byte: what 17 packed bytes give at most.
constexpr uint64_t kMostUnpacked = 9;

int32_t Le32(const uint8_t* p) { return int32_t(LiesLe32(p)); }

size_t ReadPlain(void* context, uint8_t* to, size_t n) {
  AniSource& source = *static_cast<AniSource*>(context);
  if (source.file != nullptr) return std::fread(to, 1, n, source.file);
  const size_t got = std::min(n, source.size - std::min(source.pos, source.size));
  if (got > 0) std::memcpy(to, source.memory + source.pos, got);
  source.pos += got;
  return got;
}

// The decoder's input a byte at a time, as from the stream's own buffer:
// it never holds bytes of the file beyond the code it decodes, so a part
// packed on its own ends where the next one begins.
size_t ReadOneByte(void* context, uint8_t* to, size_t n) { return ReadPlain(context, to, std::min<size_t>(n, 1)); }

// Through the engine's LZSS decoder.
size_t ReadLzss(void* to, size_t n) {
  return size_t(std::max(LzssLiesAus(ReadOneByte, &AniInput.file.file, to, int(n)), 0));
}

// Whether a table of `bytes` bytes at the index offset can be in the file;
// packed, each byte of the file gives at most nine.
bool TableFits(const AniFile& f, uint64_t bytes) {
  const uint64_t at = uint32_t(f.indexOffset), length = f.file.Length();
  return AniInput.lzss ? bytes <= (length - std::min(at, length)) * kMostUnpacked : at + bytes <= length;
}

long Tell() {
  const AniSource& source = AniInput.file.file;
  return source.file != nullptr ? std::ftell(source.file) : long(source.pos);
}

}  // namespace

uint64_t AniSource::Length() const { return file != nullptr ? uint64_t(std::max(StromLaenge(file), 0L)) : size; }

AniSource OpenAniInDirectory(const char* name) {
  AniSource source;
  source.file = host::dos_fopen((AniInput.directory + name).c_str(), "rb");
  return source;
}

void CloseAniFile() {
  if (AniInput.file.file.file != nullptr) std::fclose(AniInput.file.file.file);
  AniInput.file.file = AniSource{};
}

size_t ReadAniUpTo(void* to, size_t n) {
  return AniInput.lzss ? ReadLzss(to, n) : ReadPlain(&AniInput.file.file, static_cast<uint8_t*>(to), n);
}

bool ReadAniBytes(void* to, size_t n) { return n == 0 || ReadAniUpTo(to, n) == n; }

bool SeekAni(uint32_t offset) {
  AniSource& source = AniInput.file.file;
  if (AniInput.lzss) LzssStart();
  if (source.file != nullptr) return std::fseek(source.file, long(offset), SEEK_SET) == 0;
  source.pos = offset;
  return offset <= source.size;
}

void StartAniPart() {
  if (AniInput.lzss && AniInput.file.kind != AniKind::Headerless) LzssStart();
}

bool SkipAniBytes(size_t n) {
  if (!AniInput.lzss) return SeekAni(uint32_t(Tell() + long(n)));
  uint8_t scratch[1024];
  for (size_t left = n; left > 0;) {
    const size_t part = std::min(left, sizeof scratch);
    if (!ReadAniBytes(scratch, part)) return false;
    left -= part;
  }
  return true;
}

bool ReadAniHeader(AniFile& f, bool first) {
  uint8_t h[kHeaderBytes] = {};
  const size_t got = ReadAniUpTo(h, kHeaderBytes);
  const bool san = got == kHeaderBytes && std::memcmp(h, "SAN\x09", 4) == 0 && first;
  const bool ani = got == kHeaderBytes && std::memcmp(h, "ANI\x09", 4) == 0;
  f.kind = san ? AniKind::San : ani ? AniKind::Ani : AniKind::Headerless;
  uint8_t fields[kHeaderBytes] = {};
  if (f.kind == AniKind::Headerless) {
    if (got < kHeaderlessFields) return false;
    std::memcpy(fields + 16, h, kHeaderlessFields);
    // The frames follow the 32 bytes of fields.
    if (!SeekAni(0) || !SkipAniBytes(kHeaderlessFields)) return false;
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
  f.indexOffset = f.kind == AniKind::Headerless ? 0 : Le32(fields + 36);
  f.hasBackground = f.kind == AniKind::San ? Le32(fields + 40) : 0;
  f.trackInfo = Le32(fields + 44);
  f.tracks = f.trackInfo & 0xFF;
  // Departs: sizes and counts no picture can have, or no frames a second, are refused (error 3000), as the ring's arithmetic would overflow or divide by zero.
  if (f.width <= 0 || f.height <= 0 || f.width > 4096 || f.height > 4096 || f.frames < 0 || f.frames > kMaxFrames ||
      f.perFrame <= 0)
    return false;
  if (f.pictureBytes < 0) return false;
  int64_t sbf = f.perFrame >= 256 ? f.perFrame : f.rate / f.perFrame;
  if (f.Sound16()) sbf *= 2;
  if (f.trackInfo & 0x40000000) sbf *= 2;
  f.soundBytes = int32_t(std::clamp<int64_t>(sbf, 0, kAniSoundBuffer + 1));
  return true;
}

bool ReadAniIndex(AniFile& f) {
  f.pictureOffsets.clear();
  f.startOffsets.clear();
  if (f.indexOffset == 0) return true;
  const long here = Tell();
  const size_t starts = size_t(f.frames) * size_t(std::max(f.tracks, 1));
  const uint64_t tableBytes = (uint64_t(f.frames) + starts) * 4;
  // Departs: a table past the file's end is refused before it is allocated, as the header's size is untrusted input.
  if (!TableFits(f, tableBytes)) return false;
  std::vector<uint8_t> bytes(tableBytes);
  if (!SeekAni(uint32_t(f.indexOffset)) || !ReadAniBytes(bytes.data(), bytes.size())) return false;
  for (size_t i = 0; i < size_t(f.frames); ++i) f.pictureOffsets.push_back(uint32_t(Le32(&bytes[i * 4])));
  for (size_t i = 0; i < starts; ++i) f.startOffsets.push_back(uint32_t(Le32(&bytes[(f.frames + i) * 4])));
  return SeekAni(uint32_t(here));
}

bool ReadAniIndexEntry(const AniFile& f, uint32_t entry, uint32_t& value) {
  uint8_t bytes[4];
  const uint64_t before = uint64_t(entry) * 4;
  if (f.indexOffset == 0 || !TableFits(f, before + 4)) return false;
  // A packed table is one part: its entries come only in order.
  const bool read = AniInput.lzss ? SeekAni(uint32_t(f.indexOffset)) && SkipAniBytes(before)
                                  : SeekAni(uint32_t(f.indexOffset) + uint32_t(before));
  if (!read || !ReadAniBytes(bytes, 4)) return false;
  value = LiesLe32(bytes);
  return true;
}

int DecodeBrle(const uint8_t* block, int32_t blockLength, uint8_t* picture, int32_t pictureBytes) {
  if (blockLength < kBrleHeader || std::memcmp(block, "BRLE", 4) != 0 || std::memcmp(block + 4, "V0.9", 4) != 0)
    return -1;
  // Departs: a block whose target exceeds the picture or whose rectangle runs past its line is refused too, as decoding it would write outside the picture.
  const int x = LiesLe16(block + 8), y = LiesLe16(block + 10), rectW = LiesLe16(block + 12),
            rectH = LiesLe16(block + 14);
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
