// WAV files and the conversion to the mixer's form: lengths and values of
// each step, the G.711 and IMA ADPCM decoders, and damaged files refused;
// files that sox wrote: IMA ADPCM decoded as sox decodes it, the encodings
// the reader does not take refused with a line that names file and form.
#include <algorithm>
#include <cstring>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/samples.h"
#include "audio/core/soundmemory.h"
#include "audiotest.h"
#include "engine/platform/speicher.h"
#include "fremdwerkzeug.h"

namespace {

void Form(bool out16, uint8_t stereo) {
  Config.out16 = out16;
  Config.stereo = stereo;
}

struct Loaded {
  int ok = 0;
  uint8_t* data = nullptr;
  int32_t length = 0, rate = 0;
  uint8_t channels = 0, bits = 0;
  std::vector<int> Samples() const {
    std::vector<int> v;
    for (int32_t i = 0; i < length / (bits / 8); ++i) {
      if (bits == 8) v.push_back(int8_t(data[i]));
      else {
        int16_t s;
        std::memcpy(&s, data + 2 * i, 2);
        v.push_back(s);
      }
    }
    return v;
  }
};

class Samples : public Audio {
 protected:
  Loaded Load(const std::vector<uint8_t>& file) {
    Write("x.wav", file);
    Loaded l;
    l.ok = LoadSampleFile("x.wav", &l.data, &l.length, &l.rate, &l.channels, &l.bits);
    if (l.ok) loaded.push_back(l);
    return l;
  }
  void TearDown() override {
    for (const Loaded& l : loaded) {
      UnlockMemory(l.data, uint32_t(l.length));
      SpeicherFrei(l.data);
    }
    Audio::TearDown();
  }
  std::vector<Loaded> loaded;
};

std::vector<uint8_t> Fuellbytes(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

TEST_F(Samples, LengthsOfTheConversion) {
  struct R {
    const char* what;
    bool out16;
    uint8_t stereo;
    uint16_t tag, channels, bits;
    uint32_t rate;
    size_t bytes;
    int32_t length;
    uint8_t endChannels, endBits;
  } rows[] = {
      {"44100 16-bit stereo on 8-bit mono", false, 0, 1, 2, 16, 44100, 8000, 1000, 1, 8},
      {"11025 8-bit mono", false, 0, 1, 1, 8, 11025, 1000, 2000, 1, 8},
      {"8000 Hz 8-bit mono", false, 0, 1, 1, 8, 8000, 8000, 22048, 1, 8},
      {"48000 Hz 16-bit mono on 16-bit", true, 2, 1, 1, 16, 48000, 9600, 4408, 1, 16},
      {"22050 16-bit stereo kept", true, 2, 1, 2, 16, 22050, 4000, 4000, 2, 16},
      {"22050 8-bit stereo on 16-bit", true, 2, 1, 2, 8, 22050, 4000, 4000, 2, 8},
      {"mu-law 22050 on 16-bit", true, 2, 7, 1, 8, 22050, 1001, 2000, 1, 16},
      {"A-law 11025 on 8-bit", false, 1, 6, 1, 8, 11025, 1000, 2000, 1, 8},
  };
  for (const R& r : rows) {
    Form(r.out16, r.stereo);
    uint16_t align = uint16_t(r.channels * std::max<uint16_t>(r.bits, 8) / 8);
    Loaded l = Load(WavFile(r.tag, r.channels, r.rate, r.bits, align, Fuellbytes(r.bytes, 0x80)));
    ASSERT_EQ(l.ok, 1) << r.what;
    EXPECT_EQ(l.length, r.length) << r.what;
    EXPECT_EQ(l.rate, int32_t(r.rate)) << r.what;  // the file's rate is reported
    EXPECT_EQ(l.channels, r.endChannels) << r.what;
    EXPECT_EQ(l.bits, r.endBits) << r.what;
    uint32_t endLength = 0;
    int endChannels = 0, endBits = 0;
    EXPECT_GE(GetConvertedSize(uint32_t(r.bytes), r.rate, r.channels, r.bits, r.tag, align, &endLength,
                               &endChannels, &endBits),
              uint32_t(r.length))
        << r.what;
    EXPECT_EQ(endLength, uint32_t(r.length)) << r.what;
  }
}

TEST_F(Samples, ValuesOfTheConversion) {
  Form(false, 0);
  EXPECT_EQ(Load(WavFile(1, 1, 22050, 8, 1, {0x80, 0xFF, 0x00, 0x90})).Samples(), (std::vector<int>{0, 127, -128, 16}));
  EXPECT_EQ(Load(WavFile(1, 1, 11025, 8, 1, {0x90, 0xA0, 0xB0, 0xD0})).Samples(),
            (std::vector<int>{16, 24, 32, 40, 48, 64, 80, 80}));
  EXPECT_EQ(Load(WavFile(1, 2, 44100, 8, 2, {0x90, 0x70, 0xA0, 0x70, 0x80, 0x80, 0x80, 0x84})).Samples(),
            (std::vector<int>{4, 1}));  // left and right mixed, then pairs of frames averaged
  Form(true, 2);
  EXPECT_EQ(Load(WavFile(7, 1, 22050, 8, 1, {0xFF, 0x00, 0x7F, 0x80})).Samples(),
            (std::vector<int>{0, -32124, 0, 32124}));
  EXPECT_EQ(Load(WavFile(6, 1, 22050, 8, 1, {0xD5, 0x55, 0xD5, 0x55})).Samples(), (std::vector<int>{8, -8, 8, -8}));
  EXPECT_EQ(Load(WavFile(1, 1, 22050, 16, 2, {0x34, 0x12, 0xCC, 0xED})).Samples(), (std::vector<int>{0x1234, -0x1234}));
  Form(false, 1);  // 16-bit samples on 8-bit output keep their high byte
  EXPECT_EQ(Load(WavFile(1, 2, 22050, 16, 4, {0x34, 0x12, 0xCC, 0xED})).Samples(), (std::vector<int>{0x12, -0x13}));
}

// The reference decoder of the IMA ADPCM layout, written apart from the
// library's: one nibble at a time, the low nibble of a byte first; stereo
// data in runs of four bytes, left then right.
std::vector<int> ReferenceIma(const std::vector<uint8_t>& data, size_t align, int channels) {
  static const int steps[89] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55,
                                60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307,
                                337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411,
                                1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358,
                                5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
                                20350, 22385, 24623, 27086, 29794, 32767};
  static const int moves[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
  std::vector<int> out;
  for (size_t at = 0; at + size_t(4 * channels) <= data.size(); at += align) {
    int pred[2], index[2];
    std::vector<int> nibbles[2];
    size_t begin = at + size_t(4 * channels), end = std::min(at + align, data.size());
    if (channels == 2) end = begin + (end - begin) / 8 * 8;
    for (size_t i = begin; i < end; ++i) {
      int c = channels == 2 ? int((i - begin) / 4 % 2) : 0;
      nibbles[c].push_back(data[i] & 15);
      nibbles[c].push_back(data[i] >> 4);
    }
    for (int c = 0; c < channels; ++c) {
      pred[c] = int16_t(data[at + 4 * c] | data[at + 4 * c + 1] << 8);
      index[c] = data[at + 4 * c + 2];
      out.push_back(pred[c]);
    }
    for (size_t k = 0; k < nibbles[0].size(); ++k) {
      for (int c = 0; c < channels; ++c) {
        int n = nibbles[c][k];
        int step = steps[index[c]];
        int diff = step / 8 + (n & 4 ? step : 0) + (n & 2 ? step / 2 : 0) + (n & 1 ? step / 4 : 0);
        pred[c] = std::clamp(pred[c] + (n & 8 ? -diff : diff), -32768, 32767);
        index[c] = std::clamp(index[c] + moves[n], 0, 88);
        out.push_back(pred[c]);
      }
    }
  }
  return out;
}

TEST_F(Samples, ImaAdpcmMatchesTheReference) {
  Form(true, 2);
  for (int channels : {1, 2}) {
    size_t align = channels == 1 ? 36 : 72;
    std::vector<uint8_t> data;
    uint32_t seed = 7;
    for (size_t i = 0; i < align * 3 + 20; ++i) {
      seed = seed * 1103515245u + 12345u;
      data.push_back(uint8_t(seed >> 16));
    }
    for (size_t block = 0; block * align + 4 * size_t(channels) <= data.size(); ++block)
      for (int c = 0; c < channels; ++c) data[block * align + 4 * c + 2] = uint8_t((block * 31 + c * 7) % 89);
    Loaded l = Load(WavFile(17, uint16_t(channels), 22050, 4, uint16_t(align), data));
    ASSERT_EQ(l.ok, 1) << channels;
    EXPECT_EQ(l.Samples(), ReferenceIma(data, align, channels)) << channels;
    data[2] = 89;  // a step index out of the table fails the whole file
    EXPECT_EQ(Load(WavFile(17, uint16_t(channels), 22050, 4, uint16_t(align), data)).ok, 0);
  }
  EXPECT_EQ(ImaDecodedSize(100, 0, 1, false), 0u);
  EXPECT_EQ(ImaDecodedSize(100, 3, 1, false), 0u);
  EXPECT_EQ(ImaDecodedSize(36 + 3, 36, 1, false), 65u);  // a trailing piece without its header is dropped
  EXPECT_EQ(ImaDecodedSize(36 + 6, 36, 1, true), 2u * (65 + 5));
}

TEST_F(Samples, ChunksBeforeTheDataAreSkipped) {
  Form(false, 0);
  std::vector<uint8_t> extra = Chunk("LIST", {'I', 'N', 'F', 'O'});
  std::vector<uint8_t> odd = Chunk("junk", {1, 2, 3});  // odd size, no pad byte
  extra.insert(extra.end(), odd.begin(), odd.end());
  EXPECT_EQ(Load(WavFile(1, 1, 22050, 8, 1, Fuellbytes(400, 0x80), extra)).length, 400);
}

// The extensible format chunk (40 bytes) names its form in its subformat:
// 16-bit PCM plays as PCM, 32-bit float is refused as without it.
TEST_F(Samples, AnExtensibleFormatChunkIsReadByItsSubformat) {
  Form(true, 2);
  auto extensible = [](uint16_t sub, uint16_t bits, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f = WavFile(0xFFFE, 1, 22050, bits, uint16_t(bits / 8), data);
    const std::vector<uint8_t> ext = {22, 0, uint8_t(bits), 0, 4, 0, 0, 0, uint8_t(sub), 0, 0, 0,
                                      0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    f.insert(f.begin() + 36, ext.begin(), ext.end());
    f[16] = 40;
    f[4] = uint8_t(f[4] + 24);
    return f;
  };
  const Loaded pcm = Load(extensible(1, 16, {0x34, 0x12, 0xCC, 0xED}));
  ASSERT_EQ(pcm.ok, 1);
  EXPECT_EQ(pcm.Samples(), (std::vector<int>{0x1234, -0x1234}));
  EXPECT_EQ(Load(extensible(3, 32, std::vector<uint8_t>(8, 0))).ok, 0);
}

TEST_F(Samples, DamagedFilesAreRefused) {
  Form(true, 2);
  std::vector<uint8_t> good = WavFile(1, 1, 22050, 8, 1, Fuellbytes(400, 0x80));
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> f = good;
    std::copy(bytes.begin(), bytes.end(), f.begin() + long(at));
    return f;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } rows[] = {
      {"not WAVE", with(8, {'X', 'Y'})},
      {"format chunk of 12", with(16, {12, 0, 0, 0})},
      {"three channels", with(22, {3})},
      {"12-bit PCM", with(34, {12})},
      {"rate 0", with(24, {0, 0})},
      {"unknown format", with(20, {2, 0})},
      {"data chunk of 0", with(40, {0, 0, 0, 0})},
      {"no data chunk", with(36, {'d', 'u', 'c', 'k'})},
      {"chunk id 0", with(36, {0, 'a', 't', 'a'})},
      {"ADPCM with 8 bits", WavFile(17, 1, 22050, 8, 36, Fuellbytes(72, 0))},
      {"ADPCM with align 0", WavFile(17, 1, 22050, 4, 0, Fuellbytes(72, 0))},
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"PCM with align 0", with(32, {0, 0})},
      {"data cut one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"data chunk far beyond the file", with(40, {0xFF, 0xFF, 0xFF, 0x7F})},
  };
  for (const auto& r : rows) EXPECT_EQ(Load(r.file).ok, 0) << r.what;
  EXPECT_EQ(GetConvertedSize(1000, 0, 1, 8, 1, 1, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(GetConvertedSize(0xFFFFFFF0u, 4000, 2, 16, 1, 4, nullptr, nullptr, nullptr), 0u);
}

// A WAV whose samples find no memory is refused with a line that says so.
TEST_F(Samples, AWavWithoutMemoryForItsSamplesSaysSo) {
  CollectNotices();
  const SoundMemoryHooks vorher = SoundMemory;
  SoundMemory.allocate = [](uint32_t) -> void* { return nullptr; };
  const int ok = Load(WavFile(1, 1, 22050, 8, 1, Fuellbytes(100, 0x80))).ok;
  SoundMemory = vorher;
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(Notices, (std::vector<std::string>{"x.wav: not enough memory for its samples"}));
}

// WAVs that sox writes into the test's folder, and the lines the library
// gives for the files it refuses.

class SoxSamples : public Samples {
 protected:
  void SetUp() override {
    Samples::SetUp();
    if (std::string why = FehlendeWerkzeuge({"sox"}); !why.empty()) GTEST_SKIP() << why;
    CollectNotices();
  }
  // The samples of a file that sox wrote, as the library converts them.
  Loaded Sox(const std::string& name) {
    Loaded l;
    l.ok = LoadSampleFile(name.c_str(), &l.data, &l.length, &l.rate, &l.channels, &l.bits);
    if (l.ok) loaded.push_back(l);
    return l;
  }
};

// Sweeps in both directions over several blocks, decoded by sox to 16-bit
// PCM: the library's samples are the same, block headers and all.
TEST_F(SoxSamples, ImaAdpcmDecodesAsSoxDoes) {
  Form(true, 2);
  for (const char* kanaele : {"1", "2"}) {
    SCOPED_TRACE(kanaele);
    ASSERT_TRUE(Werkzeug(root, std::string("sox -n -r 22050 -c ") + kanaele +
                                   " -e ima-adpcm ima.wav synth 0.4 sine 200-4000 sine 3000-300 vol 0.5"));
    ASSERT_TRUE(Werkzeug(root, "sox ima.wav -e signed -b 16 pcm.wav"));
    const Loaded ima = Sox("ima.wav"), pcm = Sox("pcm.wav");
    ASSERT_EQ(ima.ok, 1);
    ASSERT_EQ(pcm.ok, 1);
    EXPECT_GT(pcm.length, 16000);  // several blocks
    EXPECT_EQ(ima.channels, pcm.channels);
    EXPECT_EQ(ima.Samples(), pcm.Samples());
  }
}

// Each is refused (the result 0) with one line that names the file and
// its encoding.
TEST_F(SoxSamples, EncodingsTheReaderDoesNotTakeAreRefusedWithALine) {
  Form(true, 2);
  const struct {
    const char* art;
    const char* form;
  } faelle[] = {
      {"-r 22050 -c 1 -e ms-adpcm", "MS ADPCM"},
      {"-r 22050 -c 1 -b 24", "24-bit PCM"},
      {"-r 22050 -c 2 -e floating-point -b 32", "32-bit float"},
      {"-r 8000 -c 1 -e gsm-full-rate", "GSM 6.10"},
      {"-r 22050 -c 4 -b 16", "4 channels"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.form);
    ASSERT_TRUE(Werkzeug(root, std::string("sox -n ") + f.art + " fremd.wav synth 0.2 sine 440"));
    Notices.clear();
    EXPECT_EQ(Sox("fremd.wav").ok, 0);
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0].rfind("fremd.wav: " + std::string(f.form) + " is not a form", 0), 0u)
        << Notices[0];
  }
}

}  // namespace
