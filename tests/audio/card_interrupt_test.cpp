// A card's interrupt line hooked and let go: the vectors come back, and the
// controllers' masks end as each card's stop leaves them, also when another
// program changed them meanwhile.
#include "audio/core/interrupttime.h"
#include "audiotest.h"
#include "host/host.h"

namespace {

void CardLineHandler() {}

struct CardLineCase {
  const char* what;
  MaskRestore restore;
  uint8_t line;
  uint8_t found[2];    // ports 21h and A1h before the hook
  uint8_t changed[2];  // written while the line was hooked
  uint8_t left[2];     // after the unhook
};

void SetMasks(const uint8_t (&m)[2]) {
  host::outp(0x21, m[0]);
  host::outp(0xA1, m[1]);
}

TEST_F(Audio, ACardLineLeavesTheMasksAsItsCardsStopSays) {
  const CardLineCase cases[] = {
      {"masked: the line shut though it was open", MaskRestore::Masked, 11, {0xB8, 0xF7}, {0xB8, 0xF6}, {0xB8, 0xFE}},
      {"masked: the cascade stays open", MaskRestore::Masked, 2, {0xB8, 0xEF}, {0xB8, 0xEF}, {0xB8, 0xEF}},
      {"as found: only the line's bit back", MaskRestore::AsFound, 11, {0xB8, 0xFF}, {0xB8, 0xF6}, {0xB8, 0xFE}},
      {"as found: an open line stays open", MaskRestore::AsFound, 11, {0xB8, 0xF7}, {0xB8, 0xF6}, {0xB8, 0xF6}},
      {"both as found: each port ANDed", MaskRestore::BothAsFound, 5, {0xB8, 0xEF}, {0x99, 0xEE}, {0xB8, 0xEE}},
      {"both as found: a high line", MaskRestore::BothAsFound, 10, {0xB8, 0xEF}, {0xB9, 0xEA}, {0xB8, 0xEE}},
  };
  for (const CardLineCase& c : cases) {
    const uint8_t vector = uint8_t(c.line < 8 ? c.line + 8 : c.line + 0x68);
    const host::Isr oldVector = host::get_pm_vector(vector), old1F = host::get_pm_vector(0x1F);
    const uint32_t oldReal = host::get_rm_vector(vector);
    uint16_t selector = 0;
    uint8_t* relayCode = AllocRelayCode(&selector);
    ASSERT_NE(relayCode, nullptr);
    SetMasks(c.found);
    CardInterrupt irq;
    HookCardInterrupt(irq, c.line, CardLineHandler, relayCode, c.restore);
    EXPECT_EQ(irq.vector, vector) << c.what;
    EXPECT_EQ(host::get_pm_vector(vector), &CardLineHandler) << c.what;
    EXPECT_EQ(host::inp(c.line < 8 ? 0x21 : 0xA1) & (1 << (c.line & 7)), 0) << c.what << ": the line open";
    if (c.line >= 8) {
      EXPECT_EQ(host::get_pm_vector(0x1F), &CardLineHandler) << c.what;
      EXPECT_EQ(host::get_rm_vector(vector), uint32_t(host::phys(relayCode) >> 4) << 16) << c.what;
    }
    SetMasks(c.changed);
    UnhookCardInterrupt(irq);
    EXPECT_EQ(host::inp(0x21), c.left[0]) << c.what;
    EXPECT_EQ(host::inp(0xA1), c.left[1]) << c.what;
    EXPECT_EQ(host::get_pm_vector(vector), oldVector) << c.what;
    EXPECT_EQ(host::get_pm_vector(0x1F), old1F) << c.what;
    EXPECT_EQ(host::get_rm_vector(vector), oldReal) << c.what;
    // A second unhook finds the line let go and leaves everything alone.
    SetMasks(c.changed);
    UnhookCardInterrupt(irq);
    EXPECT_EQ(host::inp(0x21), c.changed[0]) << c.what;
    EXPECT_EQ(host::inp(0xA1), c.changed[1]) << c.what;
    FreeDosMemory(selector);
  }
}

}  // namespace
