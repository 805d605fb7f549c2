// IMA ADPCM in the sound library's own layout, written by the tests from
// 16-bit samples: blocks of block-align bytes, each channel's header (first
// sample, step index, a spare byte), then the data; a mono byte holds two
// samples, the high nibble first, a stereo byte one frame, the high nibble
// the left channel's. Also the rate and 16-bit samples of a plain PCM WAV,
// which sox writes as the encoder's source.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ima {

inline constexpr int kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
inline constexpr int kMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One channel's predictor and step index.
struct Channel {
  int predictor = 0, index = 0;

  // The sample a nibble gives, the channel moved on.
  int Decode(int nibble) {
    int step = kSteps[index];
    int d = step >> 3;
    if (nibble & 4) d += step;
    if (nibble & 2) d += step >> 1;
    if (nibble & 1) d += step >> 2;
    predictor = std::clamp(predictor + (nibble & 8 ? -d : d), -32768, 32767);
    index = std::clamp(index + kMoves[nibble & 7], 0, 88);
    return predictor;
  }

  // The nibble nearest the sample, the channel moved on as a decoder moves.
  uint8_t Encode(int sample) {
    int step = kSteps[index], diff = sample - predictor, nibble = 0;
    if (diff < 0) {
      nibble = 8;
      diff = -diff;
    }
    for (int bit = 4; bit > 0; bit >>= 1, step >>= 1) {
      if (diff >= step) {
        nibble |= bit;
        diff -= step;
      }
    }
    Decode(nibble);
    return uint8_t(nibble);
  }
};

// The samples (interleaved for stereo) as IMA ADPCM blocks of `align`
// bytes; the last block holds what is left.
inline std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int channels, size_t align) {
  std::vector<uint8_t> out;
  const size_t frames = samples.size() / size_t(channels);
  const size_t perBlock = channels == 1 ? 1 + 2 * (align - 4) : 1 + (align - 8);
  Channel ch[2];  // the step index runs on from block to block
  for (size_t first = 0; first < frames; first += perBlock) {
    for (int c = 0; c < channels; ++c) {
      const int16_t s = samples[first * size_t(channels) + size_t(c)];
      ch[c].predictor = s;
      out.insert(out.end(), {uint8_t(s), uint8_t(uint16_t(s) >> 8), uint8_t(ch[c].index), 0});
    }
    const size_t end = std::min(frames, first + perBlock);
    if (channels == 2) {
      for (size_t f = first + 1; f < end; ++f)
        out.push_back(uint8_t(ch[0].Encode(samples[2 * f]) << 4 | ch[1].Encode(samples[2 * f + 1])));
      continue;
    }
    for (size_t f = first + 1; f < end; f += 2) {
      const uint8_t high = ch[0].Encode(samples[f]);
      out.push_back(uint8_t(high << 4 | (f + 1 < end ? ch[0].Encode(samples[f + 1]) : 0)));
    }
  }
  return out;
}

// A PCM WAV file's rate and the 16-bit samples of its data chunk.
struct Pcm {
  uint32_t rate = 0;
  std::vector<int16_t> samples;
};

inline Pcm ReadPcm(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto le32 = [&](size_t at) {
    return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) | uint32_t(bytes[at + 3]) << 24;
  };
  Pcm pcm;
  if (bytes.size() < 28) return pcm;
  pcm.rate = le32(24);
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + le32(at + 4) + (le32(at + 4) & 1)) {
    if (std::memcmp(&bytes[at], "data", 4) != 0) continue;
    pcm.samples.resize(std::min<size_t>(le32(at + 4), bytes.size() - at - 8) / 2);
    std::memcpy(pcm.samples.data(), &bytes[at + 8], 2 * pcm.samples.size());
    break;
  }
  return pcm;
}

}  // namespace ima
