// WAV files and the conversion to the mixer's form: lengths and values of
// each step, the G.711 decoders and IMA ADPCM in the library's own layout,
// and damaged files refused; files that sox wrote: a sweep put into that
// layout, the encodings the reader does not take refused with a line that
// names file and form.
#include <algorithm>
#include <cstring>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/samples.h"
#include "audio/core/soundmemory.h"
#include "audiotest.h"
#include "engine/platform/speicher.h"
#include "fremdwerkzeug.h"
#include "ima_encoder.h"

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

// The reference decoder of the library's IMA ADPCM layout, written apart
// from the library's: one nibble at a time, the high nibble of a byte
// first; a stereo byte is one frame, left in its high nibble.
std::vector<int> ReferenceIma(const std::vector<uint8_t>& data, size_t align, int channels) {
  std::vector<int> out;
  const size_t header = size_t(4 * channels);
  for (size_t at = 0; at + header <= data.size(); at += align) {
    ima::Channel ch[2];
    for (int c = 0; c < channels; ++c) {
      ch[c].predictor = int16_t(data[at + 4 * size_t(c)] | data[at + 4 * size_t(c) + 1] << 8);
      ch[c].index = data[at + 4 * size_t(c) + 2];
      out.push_back(ch[c].predictor);
    }
    for (size_t i = at + header; i < std::min(at + align, data.size()); ++i) {
      out.push_back(ch[0].Decode(data[i] >> 4));
      out.push_back(ch[channels - 1].Decode(data[i] & 15));
    }
  }
  return out;
}

// IMA ADPCM in the library's own layout: blocks of random data decode as
// the reference does, on 16-bit and on 8-bit output; a bad step index
// fails the file.
class ImaLayout : public Samples {};

TEST_F(ImaLayout, BlocksDecodeAsTheReferenceDoes) {
  for (bool out16 : {true, false}) {
    Form(out16, 2);
    for (int channels : {1, 2}) {
      SCOPED_TRACE(channels);
      size_t align = channels == 1 ? 36 : 72;
      std::vector<uint8_t> data;
      uint32_t seed = 7;
      for (size_t i = 0; i < align * 3 + 20; ++i) {
        seed = seed * 1103515245u + 12345u;
        data.push_back(uint8_t(seed >> 16));
      }
      for (size_t block = 0; block * align + 4 * size_t(channels) <= data.size(); ++block)
        for (int c = 0; c < channels; ++c) data[block * align + 4 * size_t(c) + 2] = uint8_t((block * 31 + size_t(c) * 7) % 89);
      Loaded l = Load(WavFile(17, uint16_t(channels), 22050, 4, uint16_t(align), data));
      ASSERT_EQ(l.ok, 1);
      std::vector<int> want = ReferenceIma(data, align, channels);
      if (!out16)
        for (int& v : want) v >>= 8;  // the high byte
      EXPECT_EQ(l.Samples(), want);
      data[2] = 89;  // a step index out of the table fails the whole file
      EXPECT_EQ(Load(WavFile(17, uint16_t(channels), 22050, 4, uint16_t(align), data)).ok, 0);
    }
  }
}

// Bytes of decoded output: a header's first sample, then two samples a data
// byte in either layout; a trailing piece too short for a header adds
// nothing.
TEST_F(ImaLayout, DecodedSizes) {
  EXPECT_EQ(ImaDecodedSize(100, 0, 1, false), 0u);
  EXPECT_EQ(ImaDecodedSize(100, 3, 1, false), 0u);
  EXPECT_EQ(ImaDecodedSize(36, 36, 1, false), 65u);
  EXPECT_EQ(ImaDecodedSize(36 + 3, 36, 1, false), 65u);
  EXPECT_EQ(ImaDecodedSize(36 + 6, 36, 1, true), 2u * (65 + 5));
  EXPECT_EQ(ImaDecodedSize(72, 72, 2, false), 2u + 2 * 64);
  EXPECT_EQ(ImaDecodedSize(72 + 9, 72, 2, false), 2u + 2 * 64 + 2 + 2);
  EXPECT_EQ(ImaDecodedSize(72 + 7, 72, 2, false), 2u + 2 * 64);
}

TEST_F(Samples, ChunksBeforeTheDataAreSkipped) {
  Form(false, 0);
  std::vector<uint8_t> extra = Chunk("LIST", {'I', 'N', 'F', 'O'});
  std::vector<uint8_t> odd = Chunk("junk", {1, 2, 3});  // odd size, no pad byte
  extra.insert(extra.end(), odd.begin(), odd.end());
  EXPECT_EQ(Load(WavFile(1, 1, 22050, 8, 1, Fuellbytes(400, 0x80), extra)).length, 400);
}

// The extensible format chunk (40 bytes) is none of the four format tags:
// refused with a line that names the form its subformat gives, 16-bit PCM
// as well as 32-bit float.
class ExtensibleFormat : public Samples {};

TEST_F(ExtensibleFormat, IsRefusedWithALineThatNamesItsForm) {
  Form(true, 2);
  CollectNotices();
  auto extensible = [](uint16_t sub, uint16_t bits, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f = WavFile(0xFFFE, 1, 22050, bits, uint16_t(bits / 8), data);
    const std::vector<uint8_t> ext = {22, 0, uint8_t(bits), 0, 4, 0, 0, 0, uint8_t(sub), 0, 0, 0,
                                      0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    f.insert(f.begin() + 36, ext.begin(), ext.end());
    f[16] = 40;
    f[4] = uint8_t(f[4] + 24);
    return f;
  };
  const std::string plays = " is not a form the sound library plays (8- or 16-bit PCM, A-law, mu-law or 4-bit IMA "
                            "ADPCM, mono or stereo)";
  EXPECT_EQ(Load(extensible(1, 16, {0x34, 0x12, 0xCC, 0xED})).ok, 0);
  EXPECT_EQ(Load(extensible(3, 32, std::vector<uint8_t>(8, 0))).ok, 0);
  std::vector<uint8_t> cut = extensible(1, 16, {0x34, 0x12, 0xCC, 0xED});
  cut[16] = 18;  // too short to hold its subformat
  EXPECT_EQ(Load(cut).ok, 0);
  EXPECT_EQ(Notices, (std::vector<std::string>{"x.wav: 16-bit PCM in an extensible format chunk" + plays,
                                               "x.wav: 32-bit float in an extensible format chunk" + plays,
                                               "x.wav: an extensible format chunk" + plays}));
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

// Sizes of data that a header claims, counted without wrapping: four bits
// of IMA ADPCM become sixteen, A-law and mu-law bytes and 11025 Hz samples
// double. What would pass 64 MB is refused before any conversion.
class WavSizes : public Samples {};

TEST_F(WavSizes, ClaimedSizesAreCountedWhole) {
  Form(true, 2);
  const uint32_t gigabyte = 1u << 30, twoGigabytes = 0x80000028u;
  // 2048-byte mono blocks: 4089 samples each, two bytes a sample.
  EXPECT_EQ(ImaDecodedSize(gigabyte, 2048, 1, true), uint64_t(gigabyte / 2048) * 4089 * 2);
  // 1024-byte stereo blocks: 2034 samples each, 2032 in the last piece.
  EXPECT_EQ(ImaDecodedSize(0xFFFFFFFFu, 1024, 2, true), (4194303ull * 2034 + 2032) * 2);
  const struct {
    const char* what;
    uint32_t length, rate;
    int bits, tag, align;
  } rows[] = {
      {"a gigabyte of IMA ADPCM", gigabyte, 22050, 4, 17, 2048},
      {"two gigabytes of A-law", twoGigabytes, 22050, 8, 6, 1},
      {"two gigabytes of mu-law", twoGigabytes, 22050, 8, 7, 1},
      {"two gigabytes at 11025 Hz", twoGigabytes, 11025, 8, 1, 1},
      {"64 MB and a frame of 16-bit PCM", (64u << 20) + 2, 22050, 16, 1, 2},
  };
  for (const auto& r : rows) {
    uint32_t endLength = 7;
    EXPECT_EQ(GetConvertedSize(r.length, r.rate, 1, r.bits, r.tag, r.align, &endLength, nullptr, nullptr), 0u)
        << r.what;
    EXPECT_EQ(endLength, 7u) << r.what;
    uint8_t small[64] = {};
    EXPECT_EQ(ConvertSampleData(small, r.length, r.rate, 1, r.bits, r.tag, r.align, sizeof small), 0u) << r.what;
  }
  EXPECT_EQ(GetConvertedSize(64u << 20, 22050, 1, 16, 1, 2, nullptr, nullptr, nullptr), 64u << 20);
}

// A file whose data chunk holds a gigabyte (sparse on disk) is refused
// before its samples are read; one that would grow past 64 MB in its
// conversion (three megabytes at 1000 Hz) before it is converted.
TEST_F(WavSizes, LargeFilesAreRefusedWithALine) {
  Form(true, 2);
  CollectNotices();
  auto sparse = [&](const char* name, uint16_t tag, uint32_t rate, uint16_t bits, uint16_t align, uint32_t length) {
    std::vector<uint8_t> head = WavFile(tag, 1, rate, bits, align, {});
    head[40] = uint8_t(length);
    head[41] = uint8_t(length >> 8);
    head[42] = uint8_t(length >> 16);
    head[43] = uint8_t(length >> 24);
    Write(name, head);
    std::filesystem::resize_file(root / name, head.size() + length);
  };
  sparse("ima.wav", 17, 22050, 4, 2048, 1u << 30);
  sparse("slow.wav", 1, 1000, 8, 1, 3u << 20);
  Loaded l;
  EXPECT_EQ(LoadSampleFile("ima.wav", &l.data, &l.length, &l.rate, &l.channels, &l.bits), 0);
  EXPECT_EQ(LoadSampleFile("slow.wav", &l.data, &l.length, &l.rate, &l.channels, &l.bits), 0);
  EXPECT_EQ(Notices, (std::vector<std::string>{"ima.wav: its samples take more than 64 MB",
                                               "slow.wav: its samples take more than 64 MB once converted"}));
}

// Files the reader refuses say why, truly: a rate above 16 bits, a chunk
// before the format chunk, an odd chunk with its pad byte before the data.
class WavRefusals : public Samples {};

TEST_F(WavRefusals, TheLineSaysWhatIsTrue) {
  Form(true, 2);
  CollectNotices();
  auto first = [](const std::vector<uint8_t>& chunk) {
    std::vector<uint8_t> f = WavFile(1, 1, 22050, 8, 1, Fuellbytes(400, 0x80));
    f.insert(f.begin() + 12, chunk.begin(), chunk.end());
    f[4] = uint8_t(f[4] + chunk.size());
    return f;
  };
  std::vector<uint8_t> padded = Chunk("junk", {1, 2, 3});
  padded.push_back(0);
  const std::string notAtStart = "its format chunk is not at the start of the file";
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    std::string line;
  } rows[] = {
      {"96 kHz", WavFile(1, 1, 96000, 16, 2, Fuellbytes(400, 0)),
       "its sample rate of 96000 Hz lies above the 65535 Hz the sound library reads"},
      {"65536 Hz", WavFile(1, 2, 65536, 8, 2, Fuellbytes(400, 0)),
       "its sample rate of 65536 Hz lies above the 65535 Hz the sound library reads"},
      {"LIST first", first(Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 4, 0, 0, 0, 's', 'o', 'x', 0})),
       notAtStart},
      {"JUNK first", first(Chunk("JUNK", std::vector<uint8_t>(28, 0))), notAtStart},
      {"fact first", first(Chunk("fact", {0x90, 0x01, 0, 0})), notAtStart},
      {"odd chunk padded", WavFile(1, 1, 22050, 8, 1, Fuellbytes(400, 0x80), padded),
       "a chunk of odd size lies before its data: the sound library skips it without its pad byte"},
  };
  for (const auto& r : rows) {
    Notices.clear();
    EXPECT_EQ(Load(r.file).ok, 0) << r.what;
    EXPECT_EQ(Notices, std::vector<std::string>{"x.wav: " + r.line}) << r.what;
  }
  EXPECT_EQ(Load(WavFile(1, 1, 65535, 8, 1, Fuellbytes(400, 0x80))).ok, 1);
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

// Sweeps in both directions that sox writes as 16-bit PCM, put into the
// library's IMA ADPCM layout by the tests' encoder: the library's samples
// follow the sweep, block headers and all, more than 23 dB above the error.
class SoxIma : public SoxSamples {};

TEST_F(SoxIma, ASweepInTheLibrarysLayoutFollowsTheSource) {
  Form(true, 2);
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    ASSERT_TRUE(Werkzeug(root, "sox -n -r 22050 -b 16 -c " + std::to_string(channels) +
                                   " pcm.wav synth 0.4 sine 200-4000 sine 3000-300 vol 0.5"));
    const std::vector<int16_t> source = ima::ReadPcm(root / "pcm.wav").samples;
    ASSERT_GT(source.size(), 8000u);  // several blocks
    const size_t align = 256 * size_t(channels);
    Write("ima.wav", WavFile(17, uint16_t(channels), 22050, 4, uint16_t(align), ima::Encode(source, channels, align)));
    const Loaded l = Sox("ima.wav");
    ASSERT_EQ(l.ok, 1);
    EXPECT_EQ(l.channels, channels);
    const std::vector<int> got = l.Samples();
    ASSERT_EQ(got.size(), source.size());
    double signal = 0, error = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      signal += double(source[i]) * source[i];
      error += double(got[i] - source[i]) * (got[i] - source[i]);
    }
    EXPECT_LT(error * 200, signal);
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
      {"-r 22050 -c 1 -b 24", "24-bit PCM in an extensible format chunk"},
      {"-r 22050 -c 2 -e floating-point -b 32", "32-bit float"},
      {"-r 8000 -c 1 -e gsm-full-rate", "GSM 6.10"},
      {"-r 22050 -c 4 -b 16", "16-bit PCM in an extensible format chunk"},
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
