// The ESS chip: its rate dividers, and the settings probe against a scripted
// chip that answers the reset, the extended mode and two register reads.
#include <algorithm>

#include "audiotest.h"
#include "audio/audio.h"
#include "audio/cards/ess/ess.h"
#include "audio/core/config.h"
#include "audio/core/waveout.h"
#include "host/host.h"

namespace {

TEST(EssRate, DividersOfTheOutputRates) {
  EXPECT_EQ(EssRateDivider(22050), 0xDC);
  EXPECT_EQ(EssFilterDivider(22050), 0xF7);
  EXPECT_EQ(EssRateDivider(11025), 0x5C);
  EXPECT_EQ(EssRateDivider(22000), (128 - 397700 / 22000) & 0x7F);
}

struct ProbeCase {
  uint8_t irqRegister, dmaRegister;
  uint16_t result;
};

using EssProbe = Audio;

TEST_F(EssProbe, SettingsComeFromTheInterruptAndDmaRegisters) {
  const ProbeCase cases[] = {{0x00, 0x04, 0x0900}, {0x04, 0x08, 0x0501}, {0x58, 0x5C, 0x0703},
                             {0x0C, 0x08, 0x0A01}, {0x04, 0x00, 0xFFFF}, {0x04, 0xF0, 0xFFFF}};
  for (const ProbeCase& c : cases) {
    host::ScriptedDevice chip(0x00);
    chip.set_fixed(0x24E, 0x80);  // data waiting
    chip.on_read(0x24A, {0xAA, c.irqRegister, c.dmaRegister, 0xAA});
    host::map_ports(0x240, 0x24F, &chip);
    EXPECT_EQ(ProbeEssSettings(0x240), c.result) << int(c.irqRegister) << " " << int(c.dmaRegister);
    EXPECT_EQ(Config.sbPort, 0x220);
    EXPECT_FALSE(Config.essMode16);
    bool extended = false;
    for (const host::PortAccess& a : chip.writes()) extended |= a.port == 0x24C && a.value == 0xC6;
    EXPECT_TRUE(extended);
    host::unmap_ports(&chip);
  }
}

TEST_F(EssProbe, NoChipGivesFFFF) { EXPECT_EQ(ProbeEssSettings(0x250), 0xFFFF); }

}  // namespace

namespace {

class EssPlay : public Audio {
 protected:
  // A voice on the running output is heard.
  void PlaysAVoice(const std::string& cfg) {
    ASSERT_TRUE(host::plug_sound_card("ess"));
    ASSERT_EQ(Start(cfg), 1);
    host::advance_us(200000);
    EXPECT_GT(host::audio_captured().size(), 0u);
    std::vector<int16_t> heard = HalfSecondOfSquareWave();
    EXPECT_NEAR(double(heard.size()), 2 * 22050 * 0.5, 1500);  // stereo at 22050 Hz
    EXPECT_GT(Rms(heard, 0, heard.size()), 1000.0);
  }
  // The DSP command and data bytes written since tracing began.
  static std::vector<uint8_t> DspBytes() {
    std::vector<uint8_t> b;
    for (const host::PortAccess& a : host::port_trace())
      if (a.write && a.port == 0x22C) b.push_back(uint8_t(a.value));
    return b;
  }
};

TEST_F(EssPlay, ExtendedModeIsHeard) { PlaysAVoice("midi=none\nwave=ess\nblaster=A220 I5 D1 T4\n16bit=1\n"); }

TEST_F(EssPlay, SoundBlasterProModeIsHeard) { PlaysAVoice("midi=none\nwave=ess\nblaster=A220 I5 D1 T4\n"); }

// The drain waits for the chip's FIFO, which a Sound Blaster 16 answering
// in its place never empties: the stop must still end in the time a card's
// FIFO needs at its slowest rate, not after 15 s.
TEST_F(EssPlay, StopOnASoundBlaster16EndsWithinTheFifosTime) {
  ASSERT_EQ(Start("midi=none\nwave=ess\nblaster=A220 I5 D1 T6\n16bit=1\n"), 1);
  host::advance_us(200000);
  const uint64_t before = host::now_us();
  Stop();
  EXPECT_LT(host::now_us() - before, 200000u);
}

// The short stereo play before the output starts programs a count of two
// bytes; the output's own start must program the whole ring again.
TEST_F(EssPlay, TheRingsCountFollowsTheShortFirstPlay) {
  ASSERT_TRUE(host::plug_sound_card("ess"));
  host::trace_ports(true);
  ASSERT_EQ(Start("midi=none\nwave=ess\nblaster=A220 I5 D1 T4\n16bit=1\n"), 1);
  std::vector<uint8_t> b = DspBytes();
  int low = -1, high = -1;
  for (size_t i = 0; i + 1 < b.size(); ++i) {
    if (b[i] == 0xA4) low = b[i + 1];
    if (b[i] == 0xA5) high = b[i + 1];
  }
  EXPECT_EQ(high << 8 | low, Wave.dmaCount);
  EXPECT_GT(Wave.dmaCount, 1000);
}

// In its Sound Blaster Pro mode the ESS is a DSP of version 3 that plays
// the ring with auto-init: each block's interrupt is acknowledged at
// base + 0Eh, although the reloaded DMA count never reads FFFFh.
class OlderDspAutoInit : public EssPlay {};

int g_essIrqs = 0;
host::Isr g_essHandler = nullptr;
void CountEssIrq() {
  ++g_essIrqs;
  g_essHandler();
}

TEST_F(OlderDspAutoInit, EveryBlockEndIsAcknowledged) {
  ASSERT_TRUE(host::plug_sound_card("ess"));
  ASSERT_EQ(Start("midi=none\nwave=ess\nblaster=A220 I5 D1 T4\n"), 1);
  ASSERT_EQ(Wave.dspVersion >> 8, 3);
  ASSERT_TRUE(Config.autoInit);
  g_essIrqs = 0;
  g_essHandler = host::get_pm_vector(0x0D);
  host::set_pm_vector(0x0D, CountEssIrq);
  host::trace_ports(true);
  host::clear_port_trace();
  host::advance_us(3000000);  // the 61440-byte ring of 8-bit stereo lasts 1.4 s
  host::set_pm_vector(0x0D, g_essHandler);
  const auto& trace = host::port_trace();
  const auto acknowledged =
      std::count_if(trace.begin(), trace.end(), [](const host::PortAccess& a) { return !a.write && a.port == 0x22E; });
  host::trace_ports(false);
  EXPECT_GE(g_essIrqs, 2);
  EXPECT_EQ(acknowledged, g_essIrqs);
}

}  // namespace
