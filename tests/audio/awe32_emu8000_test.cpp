// The EMU8000's start-up: detection in both port layouts, the register
// addressing, the sizing of the sample memory, the initialisation arrays,
// refresh channels left alone when already set up, the wall-clock wait, and
// the MIDI device start with and without a chip.
#include <memory>

#include "audio/audio.h"
#include "audio/cards/awe32/emu8000.h"
#include "audio/core/config.h"
#include "audio/music/midi.h"
#include "audiotest.h"
#include "awe32_fake.h"
#include "host/host.h"

namespace {

class Awe32Start : public Audio {};

// A chipAt of 0 means no chip is created; a result of 0 means found, 1 not found.
struct DetectCase {
  const char* name;
  uint16_t chipAt, port;
  bool alternative;
  uint16_t id, hwcf1;
  uint16_t result, data0, data1, data3;
};

// A failed detection leaves the ports at the second layout's addresses, and the last three cases
// pin that down. Passing 0x220 or 0x620 must lead to the same ports, since 0x220 + 0x400 = 0x620.
// Both 0x58 and 0x59 are accepted as configuration, 0x18 is not.
TEST_F(Awe32Start, DetectionFindsTheChipInEitherLayoutOrSaysNo) {
  const DetectCase cases[] = {
      {"Sound Blaster port", 0x220, 0x220, false, 0x000C, 0x58, 0, 0x620, 0xA20, 0xE20},
      {"AWE port given", 0x220, 0x620, false, 0x000C, 0x58, 0, 0x620, 0xA20, 0xE20},
      {"second layout", 0x220, 0x220, true, 0x000C, 0x59, 0, 0x624, 0x628, 0x62C},
      {"no chip", 0, 0x220, false, 0, 0, 1, 0x624, 0x628, 0x62C},
      {"another chip", 0x220, 0x220, false, 0x000B, 0x58, 1, 0x624, 0x628, 0x62C},
      {"configuration differs", 0x220, 0x220, false, 0x000C, 0x18, 1, 0x624, 0x628, 0x62C},
  };
  for (const DetectCase& c : cases) {
    std::unique_ptr<FakeEmu8000> chip;
    if (c.chipAt) {
      chip = std::make_unique<FakeEmu8000>(c.chipAt, c.alternative);
      chip->id = c.id;
      chip->Set(kAweHwcf1, c.hwcf1);
    }
    EXPECT_EQ(DetectAwe(c.port), c.result) << c.name;
    EXPECT_EQ(AwePort.data0, c.data0) << c.name;
    EXPECT_EQ(AwePort.data1, c.data1) << c.name;
    EXPECT_EQ(AwePort.data3, c.data3) << c.name;
  }
}

struct AddressCase {
  AweRegister reg;
  uint16_t pointer, port;
};

// The pointer's low five bits are the channel, the upper three the register: kAwePsst + 5 gives
// 0xC0 + 5 = 0xC5. The code also picks the data port, so the cases cover several ports and
// channels.
TEST_F(Awe32Start, RegisterCodesSelectPointerAndDataPort) {
  FakeEmu8000 chip;
  ASSERT_EQ(DetectAwe(0x220), 0);
  const AddressCase cases[] = {
      {uint16_t(kAwePsst + 5), 0xC5, 0x620},   {uint16_t(kAweCcca + 31), 0x1F, 0xA20},
      {kAweWc, 0x3B, 0xA22},                   {uint16_t(kAweInit2 + 7), 0x47, 0xA22},
      {uint16_t(kAweFm2frq2 + 3), 0xA3, 0xE20}, {kAweId, 0xE0, 0xE20},
  };
  for (const AddressCase& c : cases) {
    // The trace is emptied and runs around this one write, so it must hold exactly three accesses:
    // the pointer, the low word, then the high word two ports up.
    host::clear_port_trace();
    host::trace_ports(true);
    WriteAweDword(0x12345678, c.reg);
    host::trace_ports(false);
    const auto& t = host::port_trace();
    ASSERT_EQ(t.size(), 3u) << std::hex << c.reg;
    EXPECT_EQ(t[0].port, 0xE22) << std::hex << c.reg;
    EXPECT_EQ(t[0].value, c.pointer) << std::hex << c.reg;
    EXPECT_EQ(t[1].port, c.port) << std::hex << c.reg;
    EXPECT_EQ(t[1].value, 0x5678u) << std::hex << c.reg;
    EXPECT_EQ(t[2].port, c.port + 2) << std::hex << c.reg;
    EXPECT_EQ(t[2].value, 0x1234u) << std::hex << c.reg;
  }
  // The value is placed in the chip directly, so the read is tested without relying on the write
  // path.
  chip.Set(uint16_t(kAweVtft + 9), 0xABCD0123);
  EXPECT_EQ(ReadAweDword(uint16_t(kAweVtft + 9)), 0xABCD0123u);
}

struct MemoryCase {
  uint32_t ramWords;
  bool wraps;
  uint32_t size;
};

// Sizes are in words. The same 0x40000 words must be found whether the fake wraps or not, and
// 0x1000000 words are reported as 0xE00000, the largest size expected here.
TEST_F(Awe32Start, InitialisationSizesTheSampleMemory) {
  const MemoryCase cases[] = {{0, false, 0},
                              {0x40000, false, 0x40000},
                              {0x40000, true, 0x40000},
                              {0x100000, false, 0x100000},
                              {0x1000000, false, 0xE00000}};
  for (const MemoryCase& c : cases) {
    FakeEmu8000 chip;
    chip.ramWords = c.ramWords;
    chip.wraps = c.wraps;
    ASSERT_EQ(DetectAwe(0x220), 0);
    ASSERT_EQ(InitAwe(), 0);
    EXPECT_EQ(AweMemoryWords, c.size) << std::hex << c.ramWords << " wraps " << c.wraps;
    EXPECT_EQ(chip.Word(kAweHwcf3), 4);
  }
}

TEST_F(Awe32Start, InitialisationArraysEndWithTheEffectProgram) {
  FakeEmu8000 chip;
  ASSERT_EQ(DetectAwe(0x220), 0);
  ASSERT_EQ(InitAwe(), 0);
  // Entry 1 (INIT1 channel 1): the first array, again marked, then the third
  // array marked and plain.
  std::vector<uint16_t> entry1;
  // Keeps the writes in their order, so a missing, extra or swapped pass over the arrays fails the
  // comparison. Marking sets bit 15: 0x0030 becomes 0x8030, while 0x8470 has the bit already and
  // looks the same marked and plain.
  for (const FakeEmu8000::Write& w : chip.writes)
    if (w.reg == kAweInit1 + 1) entry1.push_back(w.value);
  EXPECT_EQ(entry1, (std::vector<uint16_t>{0x0030, 0x8030, 0x8470, 0x8470}));
  EXPECT_EQ(chip.Word(kAweInit1 + 0), 0x0C10);
  // Each INIT register takes 32 entries, one per channel, so entry 34 is INIT2, channel 34 - 32 =
  // 2.
  EXPECT_EQ(chip.Word(kAweInit2 + 2), 0x2C29);  // entry 34
  EXPECT_EQ(chip.Word(kAweInit4 + 31), 0x9570);
  EXPECT_EQ(chip.Dword(kAweHwcf5), 0x83u);
  EXPECT_EQ(chip.Dword(uint16_t(kAwePsst + 30)), 0xFFFFFFE0u);
  EXPECT_EQ(chip.Dword(uint16_t(kAwePtrx + 31)), 0xFFu);
  EXPECT_EQ(chip.Dword(uint16_t(kAweVtft + 31)), 0xFFFFFFFFu);
}

TEST_F(Awe32Start, ChipWithoutItsConfigurationIsRefused) {
  FakeEmu8000 chip;
  ASSERT_EQ(DetectAwe(0x220), 0);
  // Changed after detection has succeeded, so the refusal has to come from InitAwe's own check.
  chip.id = 0x0003;
  EXPECT_EQ(InitAwe(), 1);
}

TEST_F(Awe32Start, RefreshChannelsSetUpBeforeAreLeftAlone) {
  FakeEmu8000 chip;
  ASSERT_EQ(DetectAwe(0x220), 0);
  ASSERT_EQ(InitAwe(), 0);
  // A recognisable value that any new set-up of channel 30 would overwrite. The write list is then
  // cleared so that InitAwe's own writes do not count.
  chip.Set(uint16_t(kAweCsl + 30), 0x12345678);
  chip.writes.clear();
  EXPECT_EQ(StopAwe(), 0);
  for (AweRegister r : {kAweCsl, kAwePtrx, kAweCpf, kAweVtft, kAweDcysusv}) {
    EXPECT_EQ(chip.Writes(uint16_t(r + 30)), 0) << std::hex << r;
    EXPECT_EQ(chip.Writes(uint16_t(r + 31)), 0) << std::hex << r;
  }
  EXPECT_EQ(chip.Dword(uint16_t(kAweCsl + 30)), 0x12345678u);
}

TEST_F(Awe32Start, ClockWaitEndsOnAStoppedClock) {
  FakeEmu8000 chip;
  ASSERT_EQ(DetectAwe(0x220), 0);
  chip.clockStep = 0;
  WaitAweClock(10);
  // One read for the starting time, then 16384 that see no movement before the wait gives up.
  EXPECT_EQ(chip.clockReads, 1 + 16384);
}

class Awe32StartAsWritten : public Awe32Start {};

// The wait compares for its target: a clock that steps past it (by 3 a
// read) is waited on until it comes round, 3 x 21888 = 65536 + 128.
TEST_F(Awe32StartAsWritten, AClockThatStepsPastItsTargetIsWaitedOnUntilItComesRound) {
  FakeEmu8000 chip;
  ASSERT_EQ(DetectAwe(0x220), 0);
  chip.clockStep = 3;
  chip.clockReads = 0;
  WaitAweClock(128);
  // Counted from the start, the clock goes from 126 to 129 and misses 128. On the next lap of the
  // 16-bit counter, 21888 steps of 3 make 65664, which is 128 again. That is more than the 16384
  // reads after which a stopped clock is given up, so a moving clock must not run into that limit.
  EXPECT_EQ(chip.clockReads, 1 + 21888);
}

TEST_F(Awe32Start, ShutdownSilencesTheVoicesAndRestoresTheRefresh) {
  FakeEmu8000 chip;
  ASSERT_EQ(DetectAwe(0x220), 0);
  ASSERT_EQ(InitAwe(), 0);
  // Spoils one refresh register, so that StopAwe finds channel 30 no longer set up and has to
  // write it again; with the registers intact it would leave the channel alone.
  chip.Set(uint16_t(kAwePsst + 30), 0);
  EXPECT_EQ(StopAwe(), 0);
  // Channels 0 and 29 are the first and last voices; 30 and 31 are the refresh channels.
  EXPECT_EQ(chip.Word(uint16_t(kAweDcysusv + 0)), 0x00FF);
  EXPECT_EQ(chip.Word(uint16_t(kAweDcysusv + 29)), 0x00FF);
  EXPECT_EQ(chip.Dword(uint16_t(kAwePsst + 30)), 0xFFFFFFE0u);
}

// The configuration names the MPU-401 in both passes, so the chip's presence alone decides where
// the music goes: with it the MPU log stays empty, without it the log fills.
TEST_F(Awe32Start, MusicGoesToTheChipOnlyWhenItAnswers) {
  const char* cfg = "midi=mpu401\nwave=none\nblaster=A220 I5 D1 H5 T6\n";
  for (bool present : {false, true}) {
    // Created before Start, which looks for the chip, and destroyed at the end of the pass, after
    // Stop has shut it down.
    std::unique_ptr<FakeEmu8000> chip;
    if (present) chip = std::make_unique<FakeEmu8000>();
    host::clear_mpu_log();
    ASSERT_EQ(Start(cfg), 1) << present;
    EXPECT_EQ(Config.awe, present);
    const uint8_t program[1] = {0}, note[2] = {60, 100};
    SendMidiMessage(0xC0, 0, program);
    SendMidiMessage(0x90, 0, note);
    if (present) {
      EXPECT_TRUE(host::mpu_log().empty());
      // On this chip 0xE000 is playback at 44100 Hz and 0x1000 is one octave, so a 22050 Hz
      // recording at its root key gives 0xD000.
      EXPECT_EQ(chip->Word(kAweIp), 0xD000) << "the ROM's piano at its root key, recorded at 22050 Hz";
    } else {
      EXPECT_FALSE(host::mpu_log().empty());
    }
    Stop();
  }
}

}  // namespace
