// The ESS chip: its rate dividers, and the settings probe against a scripted
// chip that answers the reset, the extended mode and two register reads.
#include "audiotest.h"
#include "audio/cards/ess/ess.h"
#include "audio/core/config.h"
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
