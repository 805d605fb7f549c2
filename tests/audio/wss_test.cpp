// The Windows Sound System codec driver: the rate table, the muted mode
// change against the board model, a busy codec, the board configuration and
// the free-interrupt probe against scripted boards, and a voice heard
// through the board model.
#include "audiotest.h"
#include "audio/audio.h"
#include "audio/cards/wss/wss.h"
#include "audio/core/config.h"
#include "audio/core/waveout.h"
#include "host/host.h"

namespace {

struct RateCase {
  uint32_t rate;
  uint8_t code;
};

TEST(WssRate, EachRateTakesTheFirstBoundItDoesNotExceed) {
  // The neighbouring pairs sit on either side of a bound: 6065 still takes 01h and 6066 the next
  // code, likewise 24735 and 24736. Rates below the first bound take its code, as 4000 does.
  const RateCase cases[] = {{4000, 0x01},  {6065, 0x01},  {6066, 0x0F},  {8000, 0x00},  {11025, 0x03},
                            {22050, 0x07}, {24735, 0x07}, {24736, 0x04}, {44100, 0x0B}, {48000, 0x0B}};
  for (const RateCase& c : cases) EXPECT_EQ(WssRateCode(c.rate), c.code) << c.rate;
}

class Wss_ : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    ::Wss = WssState{};
  }
  void TearDown() override {
    FreeWssRoutine();
    Audio::TearDown();
  }
  // Writes to the codec's data port while register r was selected.
  static int RegisterWrites(uint8_t r) {
    int n = 0;
    uint8_t index = 0;
    for (const host::PortAccess& a : host::port_trace()) {
      if (!a.write) continue;
      // The data port does not say which register it reaches, so the replay remembers the last
      // index written. The low five bits are the register number; a write made under index 48h
      // counts for register 8.
      if (a.port == 0x534) index = uint8_t(a.value);
      if (a.port == 0x535 && (index & 0x1F) == r) ++n;
    }
    return n;
  }
};

TEST_F(Wss_, RateChangeMutesCalibratesAndProgramsOnce) {
  ASSERT_TRUE(host::plug_sound_card("wss"));
  Wave.rate = 22050;
  Wave.playStereo = true;
  // Eight different levels, so a restore that mixes up two registers is noticed.
  for (uint8_t r = 0; r < 8; ++r) ASSERT_TRUE(WriteWssRegister(r, uint8_t(0x10 + r)));
  host::trace_ports(true);
  SetWssRate();
  SetWssRate();  // the same rate and form: nothing to do
  EXPECT_EQ(RegisterWrites(8), 1);
  uint8_t v = 0;
  ASSERT_TRUE(ReadWssRegister(8, v));
  // 07h is the code for 22050 and 10h the stereo bit.
  EXPECT_EQ(v, 0x17);  // 22050 stereo 8-bit
  for (uint8_t r = 0; r < 8; ++r) {
    ASSERT_TRUE(ReadWssRegister(r, v));
    EXPECT_EQ(v, 0x10 + r) << "level " << int(r) << " restored";
  }
  ASSERT_TRUE(ReadWssRegister(10, v));
  EXPECT_EQ(v & 0x40, 0) << "unmuted";
  EXPECT_EQ(::Wss.indexFlags, 0);
  Config.out16 = true;
  SetWssRate();
  ASSERT_TRUE(ReadWssRegister(8, v));
  // Only the sample width changed, yet the format is programmed again: 17h with 40h added for 16
  // bits.
  EXPECT_EQ(v, 0x57);
}

TEST_F(Wss_, BusyCodecChangesNothingAndIsTriedAgain) {
  host::ScriptedDevice busy(0x00);
  // Bit 7 set at the index port is the codec's sign that it is busy.
  busy.set_fixed(0x534, 0x80);
  host::map_ports(0x530, 0x537, &busy);
  Wave.rate = 11025;
  SetWssRate();
  for (const host::PortAccess& a : busy.writes()) EXPECT_NE(a.port, 0x535);
  // The format must stay at FFh after a failure. Had the new one been noted, the second call would
  // take the rate as set and skip it.
  EXPECT_EQ(::Wss.format, 0xFF);
  EXPECT_EQ(::Wss.pinControl & 0x40, 0);
  host::unmap_ports(&busy);
  ASSERT_TRUE(host::plug_sound_card("wss"));
  SetWssRate();
  EXPECT_EQ(::Wss.format, 0x03);
}

struct BoardCase {
  uint8_t irq, dma;
  int configWrite;  // -1: the board is left alone
};

TEST_F(Wss_, BoardGetsItsInterruptAndDmaSelectOnlyForLinesItHas) {
  // The value written is the interrupt select in bits 3 to 5 plus the DMA select below it: 7, 9,
  // 10 and 11 give 08h, 10h, 18h and 20h; channels 0, 1 and 3 give 1, 2 and 3. So 10 with channel
  // 3 is 18h | 3 = 1Bh.
  const BoardCase cases[] = {{7, 1, 0x0A}, {9, 0, 0x11}, {10, 3, 0x1B}, {11, 1, 0x22},
                             {5, 1, -1},   {7, 2, -1},   {7, 5, -1}};
  for (const BoardCase& c : cases) {
    host::ScriptedDevice board(0x00);
    board.set_fixed(0x533, 0x04);
    host::map_ports(0x530, 0x537, &board);
    Config.irq = c.irq;
    Config.dma = c.dma;
    ConfigureWssBoard();
    int written = -1;
    // The -1 survives only if nothing was written to 530h; otherwise the last value written there
    // counts.
    for (const host::PortAccess& a : board.writes())
      if (a.port == 0x530) written = int(a.value);
    EXPECT_EQ(written, c.configWrite) << int(c.irq) << " " << int(c.dma);
    host::unmap_ports(&board);
  }
}

TEST_F(Wss_, OtherBoardIsNeitherConfiguredNorProbed) {
  host::ScriptedDevice board(0x00);
  // Only 533h tells this board from the accepted one, which answers 04h.
  board.set_fixed(0x533, 0x05);
  host::map_ports(0x530, 0x537, &board);
  ConfigureWssBoard();
  EXPECT_EQ(ProbeWssIrqs(0x530), 0);
  for (const host::PortAccess& a : board.writes()) EXPECT_NE(a.port, 0x530);
}

TEST_F(Wss_, ProbeMarksFreeLinesAndSkipsTenAndElevenWhenTold) {
  host::ScriptedDevice board(0x00);
  // identification, then one answer per select written: 10 and 11 free, 7 taken, 9 free
  board.on_read(0x533, {0x04, 0x40, 0x40, 0x00, 0x40});
  host::map_ports(0x530, 0x537, &board);
  // Bit 0 stands for 7, bit 1 for 9, bits 2 and 3 for 10 and 11, so all but 7 gives 0Eh.
  EXPECT_EQ(ProbeWssIrqs(0x530), 0x0E);
  // The identification with bit 7 set leaves out 10 and 11. The two answers then belong to 7 and
  // 9, which gives 03h.
  board.on_read(0x533, {0x84, 0x40, 0x40});
  EXPECT_EQ(ProbeWssIrqs(0x530), 0x03);
  EXPECT_EQ(::Wss.port, 0x530);
}

TEST_F(Wss_, WithoutWindowsTheConfiguredValuesStay) {
  uint16_t port = 0x604;
  uint8_t dma = 3, irq = 9;
  EXPECT_EQ(GetWssFromWindows(&port, &dma, &irq), 0);
  EXPECT_EQ(port, 0x604);
  EXPECT_EQ(dma, 3);
  EXPECT_EQ(irq, 9);
  EXPECT_EQ(::Wss.boardFlags, 0);
}

TEST_F(Wss_, PlaybackCountIsCountedInFrames) {
  ASSERT_TRUE(host::plug_sound_card("wss"));
  Wave.playStereo = true;
  Config.out16 = true;
  StartWssPlayback(0x3FFF);
  uint8_t high = 0, low = 0;
  ASSERT_TRUE(ReadWssRegister(14, high));
  ASSERT_TRUE(ReadWssRegister(15, low));
  // The argument is a byte count less one: 4000h bytes at 4 bytes per 16-bit stereo frame are
  // 1000h frames, and the codec also takes the count less one. Register 14 holds the high byte.
  EXPECT_EQ(high << 8 | low, 0x0FFF);
}

struct WssLevelCase {
  int channel, level;
  uint8_t reg, value;
};

TEST_F(Wss_, MixerLevelsGoToTheCodecsLineAndDigitalRegisters) {
  ASSERT_TRUE(host::plug_sound_card("wss"));
  Config.wss = true;
  // The registers hold attenuation, so 127 gives 0. Registers 6 and 7 have six bits, (127 - 64) /
  // 2 = 31 = 1Fh; registers 2 and 3 have five, so level 0 gives 1Fh there and 3Fh in register 6.
  const WssLevelCase cases[] = {{1, 127, 6, 0x00}, {1, 127, 7, 0x00}, {1, 0, 6, 0x3F},
                             {1, 64, 7, 0x1F},  {4, 0, 2, 0x1F},   {4, 127, 3, 0x00}};
  for (const WssLevelCase& c : cases) {
    SetMixerVolume(c.channel, c.level);
    uint8_t v = 0xEE;
    ASSERT_TRUE(ReadWssRegister(c.reg, v));
    EXPECT_EQ(v, c.value) << c.channel << " " << c.level;
    EXPECT_EQ(MixerLevels[c.channel], c.level);
  }
}

// Without the board nothing answers at the codec's ports: the wave start
// fails at once instead of waiting out the codec at every register.
TEST_F(Wss_, WithoutTheBoardTheStartFailsAtOnce) {
  const uint64_t before = host::now_us();
  EXPECT_EQ(Start("midi=none\nwave=wss\nirq=7\ndma=1\n"), 0);
  // Measured on the host's simulated clock, so the limit of 100 ms does not depend on the speed of
  // the test machine.
  EXPECT_LT(host::now_us() - before, 100000u);
}

TEST_F(Wss_, AVoiceIsHeardThroughTheBoard) {
  ASSERT_TRUE(host::plug_sound_card("wss"));
  ASSERT_EQ(Start("midi=none\nwave=wss\nirq=7\ndma=1\n"), 1);
  EXPECT_EQ(MixerMask, 0x12);
  host::advance_us(200000);
  size_t before = host::stream_captured().size();
  // The stream runs before any voice starts: 0.2 seconds are about 8820 samples, both channels
  // counted.
  EXPECT_NEAR(double(before), 2 * 22050 * 0.2, 500);  // stereo at the board's 22050 Hz
  std::vector<int16_t> heard = HalfSecondOfSquareWave();
  EXPECT_NEAR(double(heard.size()), 2 * 22050 * 0.5, 500);
  // The sample count alone would also pass on silence.
  EXPECT_GT(Rms(heard, 0, heard.size()), 1000.0);
}

}  // namespace
