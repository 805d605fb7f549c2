#include "audio/core/samples.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/soundmemory.h"
#include "audio/core/soundnotice.h"
#include "basis/bytefolge.h"
#include "host/host.h"

namespace {

constexpr int kPcm = 1, kALaw = 6, kMuLaw = 7, kImaAdpcm = 17;
constexpr uint32_t kTargetRate = 22050;
// Departs: samples whose data or conversion buffer would pass 64 MB are refused, as a file's size must not reach the engine's allocator, whose exhaustion ends the program.
constexpr uint64_t kLargestSample = 64u << 20;
constexpr uint32_t kHighestRate = 0xFFFF;

constexpr int16_t kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexMove[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

bool Out16() { return Config.out16; }
bool OutStereo() { return Config.stereo != 0; }

int ImaHeader(int channels) { return 4 * channels; }

int16_t MuLaw(uint8_t u) {
  u = uint8_t(~u);
  int exponent = (u >> 4) & 7, mantissa = u & 0x0F;
  int s = (((mantissa << 3) + 0x84) << exponent) - 0x84;
  return int16_t(u & 0x80 ? -s : s);
}

int16_t ALaw(uint8_t a) {
  a ^= 0x55;
  int t = (a & 0x0F) << 4;
  int segment = (a & 0x70) >> 4;
  if (segment == 0) t += 8;
  else t = (t + 0x108) << (segment - 1);
  return int16_t(a & 0x80 ? t : -t);
}

// The sizes along the conversion, which ConvertSampleData follows step by
// step: the final length and form, and the largest length on the way. They
// are counted in 64 bits, so no size of a file wraps.
struct Chain {
  bool ok = false;
  uint64_t length = 0, largest = 0;
  int channels = 0, bits = 0;
};

// Departs: the 44100 Hz step's size counts whole pairs of frames as the conversion does; a size rounded to four bytes for 8-bit mono named a length the conversion does not give.
uint64_t RateChange(uint64_t length, uint32_t rate, int frame) {
  if (rate == 44100) return length / uint64_t(2 * frame) * uint64_t(frame);
  if (rate == 11025) return (length & ~uint64_t(3)) * 2;
  if (rate == kTargetRate) return length;
  return length * kTargetRate / rate & ~uint64_t(3);
}

Chain SizeChain(uint32_t length, uint32_t rate, int channels, int bits, int tag, int align) {
  Chain c;
  if ((channels != 1 && channels != 2) || rate == 0 || length == 0) return c;
  c.channels = channels;
  c.bits = bits;
  c.length = length;
  if (tag == kImaAdpcm) {
    if (bits != 4) return c;
    c.length = ImaDecodedSize(length, uint32_t(align), channels, Out16());
    if (c.length == 0) return c;
    c.bits = Out16() ? 16 : 8;
  } else if (tag == kALaw || tag == kMuLaw) {
    c.length = (c.length & ~uint64_t(3)) * 2;
    if (c.length == 0) return c;
    c.bits = 16;
  } else if (tag != kPcm) {
    return c;
  }
  if (c.bits != 8 && c.bits != 16) return c;
  c.largest = c.length;
  int frame = c.channels * c.bits / 8;
  // Departs: a frame cut short at the data's end is dropped, as the steps count whole frames and the voice plays whole frames only.
  c.length = c.length / uint64_t(frame) * uint64_t(frame);
  if (c.bits == 16 && !Out16()) {
    c.length /= 2;
    c.bits = 8;
    frame /= 2;
  }
  if (!OutStereo() && c.channels == 2) {
    c.length /= 2;
    c.channels = 1;
    frame /= 2;
  }
  c.length = RateChange(c.length, rate, frame);
  c.largest = std::max(c.largest, c.length);
  c.ok = true;
  return c;
}

// The buffer a conversion needs: the compressed data beside its decoded
// form for IMA ADPCM, never less than the data.
uint64_t BufferSize(const Chain& c, uint32_t length, int tag) {
  return std::max<uint64_t>(tag == kImaAdpcm ? length + c.largest : c.largest, length);
}

// Samples of a buffer by index, signed, of 8 or 16 bits.
int Get(const uint8_t* p, size_t i, int bits) {
  if (bits == 8) return int8_t(p[i]);
  int16_t v;
  std::memcpy(&v, p + 2 * i, 2);
  return v;
}

void Set(uint8_t* p, size_t i, int bits, int v) {
  if (bits == 8) {
    p[i] = uint8_t(int8_t(v));
    return;
  }
  int16_t s = int16_t(v);
  std::memcpy(p + 2 * i, &s, 2);
}

struct ImaChannel {
  int predictor = 0, index = 0;
  int Decode(int nibble) {
    int step = kImaSteps[index];
    int d = step >> 3;
    if (nibble & 4) d += step;
    if (nibble & 2) d += step >> 1;
    if (nibble & 1) d += step >> 2;
    if (nibble & 8) d = -d;
    predictor = std::clamp(predictor + d, -32768, 32767);
    index = std::clamp(index + kImaIndexMove[nibble & 7], 0, 88);
    return predictor;
  }
};

// Decodes IMA ADPCM blocks in this library's layout from in to out: a
// mono byte holds two samples, its high nibble first; a stereo byte one
// frame, the high nibble the left channel's and the low one the right's.
// False for a bad step index.
bool DecodeIma(const uint8_t* in, uint32_t length, uint32_t align, int channels, uint8_t* out) {
  int bits = Out16() ? 16 : 8;
  int shift = Out16() ? 0 : 8;
  size_t n = 0;
  uint32_t header = uint32_t(ImaHeader(channels));
  for (uint64_t at = 0; at + header <= length; at += align) {
    ImaChannel ch[2];
    for (int c = 0; c < channels; ++c) {
      const uint8_t* h = in + at + 4 * c;
      ch[c].predictor = int16_t(LiesLe16(h));
      if (h[2] > 88) return false;
      ch[c].index = h[2];
      Set(out, n++, bits, ch[c].predictor >> shift);
    }
    const uint8_t* end = in + std::min<uint64_t>(at + align, length);
    for (const uint8_t* p = in + at + header; p < end; ++p) {
      Set(out, n++, bits, ch[0].Decode(*p >> 4) >> shift);
      Set(out, n++, bits, ch[channels - 1].Decode(*p & 15) >> shift);
    }
  }
  return true;
}

// Rate steps on whole frames of signed samples.
uint32_t ChangeRate(uint8_t* buf, uint32_t length, uint32_t rate, int channels, int bits) {
  int frame = channels * bits / 8;
  uint32_t outLength = RateChange(length, rate, frame);
  if (rate == kTargetRate) return length;
  std::vector<uint8_t> in(buf, buf + length);
  size_t inFrames = length / size_t(frame), outFrames = outLength / size_t(frame);
  // Doubling works on the frames of the length rounded down to 4 bytes.
  size_t used = rate == 11025 ? outFrames / 2 : inFrames;
  if (used == 0) return 0;
  for (int c = 0; c < channels; ++c) {
    auto at = [&](size_t f) { return Get(in.data(), std::min(f, used - 1) * size_t(channels) + size_t(c), bits); };
    auto put = [&](size_t f, int v) { Set(buf, f * size_t(channels) + size_t(c), bits, v); };
    if (rate == 44100) {
      for (size_t f = 0; f < outFrames; ++f) put(f, (at(2 * f) + at(2 * f + 1)) / 2);
    } else if (rate > kTargetRate) {
      size_t f = 0;
      uint32_t acc = 0;
      for (size_t o = 0; o < outFrames; ++o) {
        put(o, at(f));
        for (acc += rate; acc >= kTargetRate; acc -= kTargetRate) f = std::min(f + 1, used - 1);
      }
    } else if (rate == 11025) {
      for (size_t f = 0; f < used; ++f) {
        put(2 * f, at(f));
        put(2 * f + 1, (at(f) + at(f + 1)) / 2);
      }
    } else {
      // From the end: a straight line from each input frame to the one before.
      size_t f = used - 1;
      int v = at(f), step = (at(f == 0 ? 0 : f - 1) - v) * int(rate) / int(kTargetRate);
      uint32_t acc = 0;
      for (size_t o = outFrames; o-- > 0;) {
        put(o, v);
        v += step;
        acc += rate;
        if (acc >= kTargetRate) {
          acc -= kTargetRate;
          if (f > 0) --f;
          v = at(f);
          step = (at(f == 0 ? 0 : f - 1) - v) * int(rate) / int(kTargetRate);
        }
      }
    }
  }
  return outLength;
}

}  // namespace

// Departs: a block align shorter than a block's header gives 0 and a trailing piece shorter than one counts nothing, as the size formula went negative there and the decoder would read a header past the data.
uint64_t ImaDecodedSize(uint32_t length, uint32_t blockAlign, int channels, bool out16) {
  uint64_t header = uint64_t(ImaHeader(channels));
  if (blockAlign < header) return 0;
  auto block = [&](uint64_t bytes) -> uint64_t { return bytes < header ? 0 : uint64_t(channels) + 2 * (bytes - header); };
  uint64_t samples = uint64_t(length / blockAlign) * block(blockAlign) + block(length % blockAlign);
  return out16 ? 2 * samples : samples;
}

uint32_t GetConvertedSize(uint32_t length, uint32_t rate, int channels, int bits, int formatTag, int blockAlign,
                          uint32_t* endLength, int* endChannels, int* endBits) {
  Chain c = SizeChain(length, rate, channels, bits, formatTag, blockAlign);
  uint64_t need = BufferSize(c, length, formatTag);
  if (!c.ok || need > kLargestSample) return 0;
  if (endLength) *endLength = uint32_t(c.length);
  if (endChannels) *endChannels = c.channels;
  if (endBits) *endBits = c.bits;
  return uint32_t(need);
}

uint32_t ConvertSampleData(uint8_t* buf, uint32_t length, uint32_t rate, int channels, int bits, int formatTag,
                           int blockAlign, uint32_t bufferSize) {
  uint32_t endLength = 0;
  uint32_t need = GetConvertedSize(length, rate, channels, bits, formatTag, blockAlign, &endLength, nullptr, nullptr);
  if (need == 0 || bufferSize < need || buf == nullptr) return 0;
  bool unsignedBytes = formatTag == kPcm && bits == 8;
  if (formatTag == kImaAdpcm) {
    std::memmove(buf + bufferSize - length, buf, length);
    if (!DecodeIma(buf + bufferSize - length, length, uint32_t(blockAlign), channels, buf)) return 0;
    length = uint32_t(ImaDecodedSize(length, uint32_t(blockAlign), channels, Out16()));
    bits = Out16() ? 16 : 8;
  } else if (formatTag == kALaw || formatTag == kMuLaw) {
    length &= ~3u;
    for (uint32_t i = length; i-- > 0;) Set(buf, i, 16, formatTag == kALaw ? ALaw(buf[i]) : MuLaw(buf[i]));
    length *= 2;
    bits = 16;
  }
  int frame = channels * bits / 8;
  length = length / uint32_t(frame) * uint32_t(frame);
  if (bits == 16 && !Out16()) {
    for (uint32_t i = 0; i < length / 2; ++i) buf[i] = buf[2 * i + 1];
    length /= 2;
    bits = 8;
  } else if (unsignedBytes) {
    for (uint32_t i = 0; i < length; ++i) buf[i] = uint8_t(buf[i] - 0x80);
  }
  if (!OutStereo() && channels == 2) {
    uint32_t frames = length / uint32_t(bits / 4);
    for (uint32_t f = 0; f < frames; ++f) Set(buf, f, bits, (Get(buf, 2 * f, bits) + Get(buf, 2 * f + 1, bits)) >> 1);
    length /= 2;
    channels = 1;
  }
  length = ChangeRate(buf, length, rate, channels, bits);
  return length == endLength ? length : 0;
}

namespace {

constexpr uint16_t kExtensible = 0xFFFE;

// The encoding a format tag and sample size name, as a player knows them.
std::string Encoding(uint16_t tag, int bits) {
  const std::string size = std::to_string(bits) + "-bit ";
  switch (tag) {
    case kPcm: return size + "PCM";
    case 2: return "MS ADPCM";
    case 3: return size + "float";
    case kALaw: return "A-law";
    case kMuLaw: return "mu-law";
    case kImaAdpcm: return size + "IMA ADPCM";
    case 0x31: return "GSM 6.10";
    case 0x55: return "MPEG layer 3";
    default: return "format " + std::to_string(tag);
  }
}

// The form named when the library does not play it; empty when it does. An
// extensible format chunk is named by its subformat, which is not played
// in such a chunk either.
std::string FormNotPlayed(uint16_t tag, int channels, int bits, int subformat = -1) {
  const std::string played = " is not a form the sound library plays (8- or 16-bit PCM, A-law, mu-law or 4-bit "
                             "IMA ADPCM, mono or stereo)";
  if (tag == kExtensible) {
    if (subformat < 0) return "an extensible format chunk" + played;
    return Encoding(uint16_t(subformat), bits) + " in an extensible format chunk" + played;
  }
  bool known = (tag == kPcm && (bits == 8 || bits == 16)) || tag == kALaw || tag == kMuLaw ||
               (tag == kImaAdpcm && bits == 4);
  if (known && (channels == 1 || channels == 2)) return "";
  return (known ? std::to_string(channels) + " channels" : Encoding(tag, bits)) + played;
}

std::string TooLarge(const char* when) {
  return "its samples take more than " + std::to_string(kLargestSample >> 20) + " MB" + when;
}

struct WavHead {
  uint32_t length = 0;
  uint16_t rate = 0, tag = 0, align = 0;
  uint8_t channels = 0, bits = 0;
};

// The extensible chunk's subformat, read for its name only; -1 when the
// chunk is too short to hold one.
int Subformat(FILE* f, uint32_t rest) {
  uint8_t ext[24];
  if (rest < sizeof ext || std::fread(ext, 1, sizeof ext, f) != sizeof ext) return -1;
  return LiesLe16(ext + 8);
}

// The fixed header's fields up to the end of the format chunk: why they are
// refused, or empty with f behind the format chunk.
std::string ReadFormat(FILE* f, const uint8_t* h, long fileSize, WavHead& w) {
  uint32_t fmtSize = LiesLe32(h + 16);
  w.tag = LiesLe16(h + 20);
  w.channels = h[22];
  w.bits = h[34];
  w.rate = LiesLe16(h + 24);
  w.align = LiesLe16(h + 32);
  // Departs: short format chunks, forms the mixer has no kernel for and a rate of 0 are refused: a short chunk would seek backwards, such samples would be mixed as another form, and the conversion divides by the rate.
  if (fmtSize < 16 || fmtSize - 16 > uint32_t(fileSize)) return "damaged: its format chunk has a wrong size";
  if (w.tag == kExtensible) return FormNotPlayed(w.tag, w.channels, w.bits, Subformat(f, fmtSize - 16));
  if (w.channels != 1 && w.channels != 2) return FormNotPlayed(w.tag, w.channels, w.bits);
  if (w.tag == kPcm && w.bits != 8 && w.bits != 16) return FormNotPlayed(w.tag, w.channels, w.bits);
  // Departs: a rate above 65535 Hz is refused, as its low 16 bits alone would play it at another pitch.
  if (uint32_t rate = LiesLe32(h + 24); rate > kHighestRate)
    return "its sample rate of " + std::to_string(rate) + " Hz lies above the " + std::to_string(kHighestRate) +
           " Hz the sound library reads";
  if (w.rate == 0) return "damaged: its sample rate is 0";
  if (std::fseek(f, long(fmtSize - 16), SEEK_CUR) != 0) return "damaged: its format chunk is cut short";
  return "";
}

// The chunks after the format chunk, skipped by their size up to the first
// "data" chunk: why the walk fails, or empty with f at the data.
std::string FindData(FILE* f, long fileSize, WavHead& w) {
  bool odd = false;
  for (;;) {
    uint8_t chunk[8];
    bool read = std::fread(chunk, 1, 8, f) == 8 && chunk[0] != 0;
    uint32_t size = read ? LiesLe32(chunk + 4) : 0;
    long here = std::ftell(f);
    // Departs: data beyond the file's end is refused here, before its length reaches the allocator, not by the later short read.
    bool fits = read && uint64_t(size) <= uint64_t(fileSize - here);
    bool data = read && std::memcmp(chunk, "data", 4) == 0;
    // A chunk of odd size is skipped without its pad byte, so a walk that
    // fails after one has read from the middle of the next.
    if (odd && !data && !fits) return "a chunk of odd size lies before its data: the sound library skips it without its pad byte";
    if (!read) return "damaged: it has no data chunk";
    if (!fits) return "damaged: a chunk runs past the file's end";
    if (data) {
      if (size == 0) return "damaged: its data chunk is empty";
      if (size > kLargestSample) return TooLarge("");
      w.length = size;
      return "";
    }
    odd = odd || (size & 1);
    std::fseek(f, long(size), SEEK_CUR);
  }
}

// Reads the header up to the sample data: why the file is refused, or empty
// with f at the data. The fixed header is read whatever chunk begins the
// file; a refusal then says where the format chunk is not.
std::string ReadHead(FILE* f, WavHead& w) {
  std::fseek(f, 0, SEEK_END);
  long fileSize = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  uint8_t h[36];
  if (std::fread(h, 1, 36, f) != 36 || h[8] != 'W' || h[9] != 'A') return "not a WAV file";
  std::string why = ReadFormat(f, h, fileSize, w);
  if (!why.empty() && std::memcmp(h + 12, "fmt ", 4) != 0) return "its format chunk is not at the start of the file";
  return why.empty() ? FindData(f, fileSize, w) : why;
}

}  // namespace

FILE* ReadWavHeader(const char* name, uint32_t* length, uint16_t* rate, uint8_t* channels, uint8_t* bits,
                    uint16_t* formatTag, uint16_t* blockAlign) {
  FILE* f = name ? host::dos_fopen(name, "rb") : nullptr;
  if (!f) return nullptr;
  WavHead w;
  if (std::string why = ReadHead(f, w); !why.empty()) {
    SoundNotice(name, why);
    std::fclose(f);
    return nullptr;
  }
  *length = w.length;
  *rate = w.rate;
  *channels = w.channels;
  *bits = w.bits;
  *formatTag = w.tag;
  *blockAlign = w.align;
  return f;
}

uint32_t ReadBlocks(FILE* file, uint8_t* buffer, uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    size_t got = std::fread(buffer + done, 1, std::min<uint32_t>(count - done, 16384), file);
    if (got == 0) break;
    done += uint32_t(got);
  }
  return done;
}

int LoadWavFile(const char* name, uint8_t** data, uint32_t* length, uint16_t* rate, uint8_t* channels,
                uint8_t* bits, uint16_t* formatTag, uint16_t* blockAlign) {
  FILE* f = ReadWavHeader(name, length, rate, channels, bits, formatTag, blockAlign);
  if (!f) return 0;
  auto* block = static_cast<uint8_t*>(SoundAlloc(*length));
  bool ok = block && ReadBlocks(f, block, *length) == *length;
  std::fclose(f);
  if (!ok) {
    SoundNotice(name, block ? "its samples cannot be read" : "not enough memory for its samples");
    SoundFree(block);
    return 0;
  }
  *data = block;
  return 1;
}

int LoadSampleFile(const char* name, uint8_t** data, int32_t* length, int32_t* rate, uint8_t* channels,
                   uint8_t* bits) {
  uint8_t* block = nullptr;
  uint32_t len = 0;
  uint16_t r = 0, tag = 0, align = 0;
  uint8_t ch = 0, b = 0;
  if (!LoadWavFile(name, &block, &len, &r, &ch, &b, &tag, &align)) return 0;
  uint32_t endLength = 0;
  int endChannels = 0, endBits = 0;
  auto fail = [&](const std::string& why) {
    SoundNotice(name, why);
    SoundFree(block);
    return 0;
  };
  const std::string noMemory = "not enough memory for its samples";
  std::string form = FormNotPlayed(tag, ch, b);
  if (!form.empty()) return fail(form);
  if (len == 0 || align == 0) return fail("damaged: its block align is 0");
  uint32_t need = GetConvertedSize(len, r, ch, b, tag, align, &endLength, &endChannels, &endBits);
  if (need == 0 && SizeChain(len, r, ch, b, tag, align).ok) return fail(TooLarge(" once converted"));
  if (need == 0) return fail("damaged: its sizes do not fit its form");
  if (need > len) {
    auto* bigger = static_cast<uint8_t*>(SoundRealloc(block, need));
    if (!bigger) return fail(noMemory);
    block = bigger;
  }
  len = ConvertSampleData(block, len, r, ch, b, tag, align, std::max(need, len));
  if (len == 0) return fail(tag == kImaAdpcm ? "damaged: a block's step index lies beyond the table"
                                             : "damaged: its samples cannot be converted");
  if (len != need) {
    auto* smaller = static_cast<uint8_t*>(SoundRealloc(block, len));
    if (!smaller) return fail(noMemory);
    block = smaller;
  }
  if (!LockMemory(block, len)) return fail("its samples cannot be locked in memory");
  *data = block;
  *length = int32_t(len);
  *rate = r;
  *channels = uint8_t(endChannels);
  *bits = uint8_t(endBits);
  return 1;
}
