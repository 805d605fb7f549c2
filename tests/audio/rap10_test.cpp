// The RAP-10 driver against a scripted card and the host's DMA controller:
// the channel pairs and buffer sizes, the Roland exclusive messages with
// their checksums, the stop, the volumes and the start from the
// configuration.
#include <vector>

#include "audiotest.h"
#include "audio/audio.h"
#include "audio/cards/rap10/rap10.h"
#include "audio/core/config.h"
#include "audio/core/mixer.h"
#include "audio/core/waveout.h"
#include "host/host.h"

namespace {

// The 16-bit DMA channels take word addresses: 24000h / 2 is 12000h, whose low 16 bits go out as
// 00h, 20h.
constexpr uint32_t kBufferPhys = 0x24000;

// The scripted card sits at ports 330h to 339h, and the port trace feeds Written, Words and Reads.
// The trace keeps growing, so a test clears it before the step it checks.
class Rap10_ : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    ::Rap10 = Rap10State{};
    Config.rap10 = true;
    host::map_ports(0x330, 0x339, &card);
    host::trace_ports(true);
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own stop, so a wave still running is stopped here,
    // ahead of the base class.
    if (Wave.running) StopRap10Wave();
    Audio::TearDown();
  }
  void Buffer(uint32_t size) {
    Wave.buffer = host::lin(kBufferPhys);
    Wave.bufferPhys = kBufferPhys;
    Wave.bufferSize = size;
  }
  std::vector<uint8_t> Written(uint16_t port) const {
    std::vector<uint8_t> v;
    for (const host::PortAccess& a : host::port_trace())
      if (a.write && a.port == port) v.push_back(uint8_t(a.value));
    return v;
  }
  // Word writes keep their whole value in the trace.
  std::vector<uint32_t> Words(uint16_t port) const {
    std::vector<uint32_t> v;
    for (const host::PortAccess& a : host::port_trace())
      if (a.write && a.port == port && a.width == 16) v.push_back(a.value);
    return v;
  }
  int Reads(uint16_t port) const {
    int n = 0;
    for (const host::PortAccess& a : host::port_trace()) n += !a.write && a.port == port;
    return n;
  }
  host::ScriptedDevice card{0x00};
};

// One channel pair and the form the start must choose. ring is the size of one plane in bytes; for
// rows with result 0 the columns after it go unchecked.
struct PairCase {
  uint8_t dma, dma1;
  bool want16;
  uint32_t buffer;
  int result;
  uint16_t control;
  uint8_t mode;
  uint32_t ring, words;
  bool stereo, out16;
};

TEST_F(Rap10_, ChannelsAndBufferSizeDecideTheForm) {
  // A second channel above the first gives stereo; 6/5, 7/5 and a missing second channel give
  // mono. Stereo splits the buffer into two planes, each rounded down to a power of two: 40000 / 2
  // = 20000 becomes 16384. 2047 fails because its half, 1023, falls below the 1024 that the mono
  // row still accepts. Channel 1 is refused even with 65536 bytes.
  const PairCase cases[] = {
      {5, 6, false, 65536, 1, 0x2840, 0xD3, 32768, 8192, true, false},
      {5, 7, true, 65536, 1, 0x3840, 0xDF, 32768, 8192, true, true},
      {5, 0, true, 65536, 1, 0x1840, 0xE2, 65536, 32768, false, false},
      {6, 7, false, 40000, 1, 0x5840, 0xC3, 16384, 4096, true, false},
      {6, 5, false, 16384, 1, 0x4840, 0xC2, 16384, 8192, false, false},
      {7, 5, false, 1024, 1, 0x6840, 0x82, 1024, 512, false, false},
      {5, 6, false, 2047, 0, 0, 0, 0, 0, false, false},
      {5, 0, false, 1000, 0, 0, 0, 0, 0, false, false},
      {1, 0, false, 65536, 0, 0, 0, 0, 0, false, false},
  };
  for (const PairCase& c : cases) {
    std::string row = std::to_string(c.dma) + "/" + std::to_string(c.dma1) + " " + std::to_string(c.buffer);
    Config.dma = c.dma;
    Config.dma16 = c.dma1;
    Config.out16 = c.want16;
    Buffer(c.buffer);
    host::clear_port_trace();
    ASSERT_EQ(StartRap10Wave(), c.result) << row;
    if (!c.result) {
      EXPECT_EQ(host::open_locks(), 0) << row;
      EXPECT_TRUE(Written(0x330).empty()) << row;
      continue;
    }
    EXPECT_EQ(Words(0x336), (std::vector<uint32_t>{c.control})) << row;
    EXPECT_EQ(Written(0x335).back(), c.mode) << row;
    EXPECT_EQ(Mix.size, c.ring) << row;
    EXPECT_EQ(Config.stereo != 0, c.stereo) << row;
    EXPECT_EQ(Config.out16, c.out16) << row;
    EXPECT_EQ(Reads(0x336), c.stereo ? 2 : 1) << row;
    // The first channel from the buffer's start; the second one plane on.
    uint16_t addressPort = uint16_t(0xC0 + 4 * (c.dma & 3));
    EXPECT_EQ(Written(addressPort), (std::vector<uint8_t>{0x00, 0x20})) << row;
    // The controller is given one less than the words to move: 1024 mono bytes are 512 words,
    // written as FFh, 01h.
    EXPECT_EQ(Written(uint16_t(addressPort + 2)), (std::vector<uint8_t>{uint8_t(c.words - 1), uint8_t((c.words - 1) >> 8)}))
        << row;
    // 18h asks for auto-init transfers from memory to the card, so the channel begins the ring
    // again by itself.
    EXPECT_EQ(Written(0xD6).front(), 0x18 | (c.dma & 3)) << row;
    if (c.stereo) {
      uint32_t second = kBufferPhys + c.ring;
      EXPECT_EQ(Written(uint16_t(0xC0 + 4 * (c.dma1 & 3))),
                (std::vector<uint8_t>{uint8_t(second >> 1), uint8_t(second >> 9)}))
          << row;
    }
    EXPECT_TRUE(Wave.running);
    // The refused rows expect no open lock, so a started wave is stopped before the next row.
    StopRap10Wave();
  }
}

TEST_F(Rap10_, StartMessagesCarryTheRolandChecksum) {
  Config.dma = 5;
  Config.dma16 = 6;
  Buffer(65536);
  ASSERT_EQ(StartRap10Wave(), 1);
  // The checksum brings the sum to a multiple of 128: bytes 5 to 15 add up to 452, 452 mod 128 is
  // 68, and 128 - 68 = 60 is 3Ch.
  const std::vector<uint8_t> stereo = {0xF0, 0x41, 0x10, 0x56, 0x12, 0x03, 0x00, 0x01, 0x01, 0x7F,
                                       0x7F, 0x01, 0x40, 0x00, 0x40, 0x40, 0x3C, 0xF7};
  EXPECT_EQ(Written(0x330), stereo);
  StopRap10Wave();
  host::clear_port_trace();
  Config.dma16 = 0;
  ASSERT_EQ(StartRap10Wave(), 1);
  std::vector<uint8_t> mono = Written(0x330);
  ASSERT_EQ(mono.size(), 18u);
  EXPECT_EQ(mono[5], 0x02);
  EXPECT_EQ(mono[7], 0x0B);
  // Byte 5 is one lower and byte 7 ten higher than in stereo, so the sum grows by 9 and the
  // checksum falls from 3Ch to 33h.
  EXPECT_EQ(mono[16], 0x33);
}

TEST_F(Rap10_, StopSilencesTheCardAndMasksItsChannels) {
  Config.dma = 6;
  Config.dma16 = 7;
  Buffer(32768);
  ASSERT_EQ(StartRap10Wave(), 1);
  host::clear_port_trace();
  StopRap10Wave();
  std::vector<uint8_t> stop = Written(0x330);
  ASSERT_EQ(stop.size(), 18u);
  // Bytes 8 and 11 were 01h in the start message.
  EXPECT_EQ(stop[8], 0x00);
  EXPECT_EQ(stop[11], 0x00);
  // The mask register takes 4 plus the channel's low two bits, which for 6 and 7 gives the channel
  // number itself.
  EXPECT_EQ(Written(0xD4), (std::vector<uint8_t>{6, 7}));
  EXPECT_EQ(Words(0x336), (std::vector<uint32_t>{0x5860}));
  EXPECT_EQ(Written(0x335), (std::vector<uint8_t>{0}));
  EXPECT_FALSE(Wave.running);
  EXPECT_EQ(host::open_locks(), 0);
}

TEST_F(Rap10_, TheControlBitIsSetInTheKeptWord) {
  Rap10.control = 0x5800;
  host::clear_port_trace();
  SetRap10ControlBit();
  SetRap10ControlBit();
  // 40h is ORed into the kept word, so a second call writes the same value again.
  EXPECT_EQ(Words(0x336), (std::vector<uint32_t>{0x5840, 0x5840}));
  EXPECT_EQ(Rap10.control, 0x5840);
}

struct Rap10LevelCase {
  int channel, level;
  std::vector<uint8_t> midi;
};

TEST_F(Rap10_, VolumesAsMessagesOrThroughTheLinePort) {
  // An empty midi column means no message and no read of 336h. For channel 1 the checksum covers
  // 02h, 00h, 00h and 100: 128 - 102 = 26, or 1Ah. Channel 2 gets the universal MIDI master volume
  // message, which carries no checksum.
  const Rap10LevelCase cases[] = {
      {1, 100, {0xF0, 0x41, 0x10, 0x56, 0x12, 0x02, 0x00, 0x00, 100, 0x1A, 0xF7}},
      {2, 90, {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x11, 90, 0xF7}},
      {3, 90, {}},
      {0, 90, {}},
  };
  for (const Rap10LevelCase& c : cases) {
    host::clear_port_trace();
    SetRap10Volume(c.channel, c.level);
    EXPECT_EQ(Written(0x330), c.midi) << c.channel;
    EXPECT_EQ(Reads(0x336), c.midi.empty() ? 0 : 1) << c.channel;
  }
  host::clear_port_trace();
  // 339h is the high byte of the word at 338h, so 04h there is its bit 10.
  card.on_read(0x339, {0x04, 0x04, 0x00});  // bit 10 clears on the third look
  SetRap10Volume(4, 60);
  EXPECT_EQ(Written(0x333), (std::vector<uint8_t>{8}));
  EXPECT_EQ(Written(0x332), (std::vector<uint8_t>{120}));
  host::clear_port_trace();
  card.set_fixed(0x339, 0x04);  // never ready: the level is not written
  SetRap10Volume(4, 60);
  EXPECT_TRUE(Written(0x332).empty());
}

TEST_F(Rap10_, StartsFromTheConfigurationWithTheLargestBuffer) {
  ASSERT_EQ(Start("midi=none\nwave=rap10\nmpuio=330\ndma=5\ndma1=6\n"), 1);
  // 16h sets bits 1, 2 and 4, the channels that SetRap10Volume answers for; 0 and 3 send nothing.
  EXPECT_EQ(MixerMask, 0x16);
  EXPECT_EQ(Wave.bufferSize, 65536u);
  EXPECT_EQ(Mix.size, 32768u);
  EXPECT_EQ(Mix.silence, 0u);
  EXPECT_TRUE(Wave.started && Wave.running && Wave.mixing);
  EXPECT_EQ(host::get_pm_vector(0x1C), UserTickHandler);
  host::clear_port_trace();
  SetMixerVolume(2, 127);
  EXPECT_EQ(Written(0x330).size(), 8u);
  Stop();
  EXPECT_NE(host::get_pm_vector(0x1C), UserTickHandler);
  EXPECT_FALSE(Wave.running);
}

struct PlaneCase {
  const char* what;
  uint8_t stereo;
  bool out16;
  std::vector<uint8_t> sample;
  int channels, bits, volume, pan;
  int dLeft, dRight;  // the first frame's values before and after
  int left, right;
};

// Signed 8-bit planes through the soft-clipping curve, 16-bit planes with
// saturation; a mono ring has no right plane.
TEST_F(Rap10_, VoicesAreMixedIntoTheLeftAndRightPlanes) {
  // SoftClip is indexed by the sum plus 256 and holds unsigned levels; taking off 80h gives the
  // signed byte.
  auto t1 = [](int i) { return int8_t(SoftClip[size_t(i)] - 0x80); };
  const int16_t big = 10000, word = 1000;
  auto bytes16 = [](int16_t a, int16_t b) {
    return std::vector<uint8_t>{uint8_t(a), uint8_t(a >> 8), uint8_t(b), uint8_t(b >> 8)};
  };
  // Volume 127 leaves the mono byte at 64, while 119 gives 64 * 119 / 128 = 59. Pan 0 silences the
  // right side of a mono sample, but a stereo sample keeps both sides. In the last row 30000 +
  // 10000 stops at 32767.
  const PlaneCase cases[] = {
      {"mono full", 0, false, {0x40}, 1, 8, 127, 64, 0x10, 0x55, t1(64 + 16 + 256), 0x55},
      {"mono scaled", 0, false, {0x40}, 1, 8, 119, 64, 0x10, 0x55, t1(59 + 16 + 256), 0x55},
      {"stereo pan 0", 1, false, {0x40}, 1, 8, 127, 0, 0, 0, t1(63 + 256), 0},
      {"stereo sample", 1, false, {0x40, 0xC0}, 2, 8, 127, 0, 0, 0, t1(63 + 256), t1(-64 + 256)},
      {"16-bit mono sample", 1, true, bytes16(word, 0), 1, 16, 127, 64, 0, 0, word, word},
      {"8-bit stereo on 16-bit", 1, true, {0x40, 0xC0}, 2, 8, 127, 0, 0, 0, 64 << 7, -(64 << 7)},
      {"saturation", 1, true, bytes16(big, big), 2, 16, 127, 64, 30000, -30000, 32767, -20000},
  };
  for (const PlaneCase& c : cases) {
    Config.stereo = c.stereo;
    Config.out16 = c.out16;
    // Mix.size is one plane, so the right one starts at byte 16. In the mono rows the 55h put
    // there must survive.
    std::vector<uint8_t> ring(32, 0);
    Mix.ring = ring.data();
    Mix.size = 16;
    auto at = [&](int plane) -> int {
      uint8_t* p = ring.data() + plane * 16;
      return c.out16 ? int(int16_t(p[0] | p[1] << 8)) : int(int8_t(p[0]));
    };
    auto set = [&](int plane, int v) {
      uint8_t* p = ring.data() + plane * 16;
      p[0] = uint8_t(v);
      if (c.out16) p[1] = uint8_t(v >> 8);
    };
    set(0, c.dLeft);
    set(1, c.dRight);
    MixVoice(0, c.sample.data(), uint32_t(c.sample.size()), 0, c.volume, c.pan, c.channels, c.bits);
    EXPECT_EQ(at(0), c.left) << c.what;
    EXPECT_EQ(at(1), c.right) << c.what;
  }
}

}  // namespace
