// The board's start and stop: the settings text, the latch sequence, the
// reset, failed opens that leave nothing behind, nested opens, the switch
// text, and the start from the configuration file with and without a board.
#include "audio/audio.h"
#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/start.h"
#include "audio/core/config.h"
#include "gus_test.h"
#include "host/host.h"

namespace {

struct OpenCase {
  const char* ultrasnd;
  uint16_t boardAt;
  int result;
  uint8_t dmaLatch, irqLatch;
};

TEST_F(Gus1, SettingsTextGivesLatchesOrTheRefusal) {
  const OpenCase cases[] = {
      {"220,1,1,11,7", 0x220, 0, 0x41, 5},   {"240,5,5,12,12", 0x240, 0, 0x43, 6},
      {"220,1,3,5,7", 0x220, 0, 0x11, 2},    {"220,1,1,11", 0x220, kGusNoConfig, 0, 0},
      {"220,0,1,11,7", 0x220, kGusNoConfig, 0, 0}, {"200,1,1,11,7", 0x200, kGusBadPort, 0, 0},
      {"270,1,1,11,7", 0x270, kGusBadPort, 0, 0},  {"220,1,1,9,7", 0x220, kGusBadIrq, 0, 0},
      {"220,1,1,11,9", 0x220, kGusBadIrq, 0, 0},   {"220,2,2,11,7", 0x220, kGusBadDma, 0, 0},
      {"230,1,1,11,7", 0x220, kGusNoBoard, 0, 0},
  };
  const host::Isr before = host::get_pm_vector(0x73);
  for (const OpenCase& c : cases) {
    Gus = GusState{};
    Plug(c.boardAt);
    uint8_t mask = host::inp(0xA1);
    EXPECT_EQ(Open(c.ultrasnd), c.result) << c.ultrasnd;
    if (c.result == 0) {
      EXPECT_EQ(Gus.dmaLatch, c.dmaLatch) << c.ultrasnd;
      EXPECT_EQ(Gus.irqLatch, c.irqLatch) << c.ultrasnd;
      EXPECT_TRUE(Gus.flags & kGusOpen);
      EXPECT_EQ(CloseGus(), 0);
    } else {
      EXPECT_FALSE(Gus.flags & kGusOpen) << c.ultrasnd;
      EXPECT_EQ(host::inp(0xA1), mask) << c.ultrasnd;
    }
    EXPECT_EQ(host::get_pm_vector(0x73), before) << c.ultrasnd;
    if (c.result == kGusBadPort) {
      EXPECT_TRUE(GusWrites(c.boardAt).empty()) << "no port of a bad base is touched";
    }
  }
}

// A number longer than its field is refused, not wrapped into a channel, an
// IRQ or a port the board answers at.
class GusSettingsText : public Gus1 {};

TEST_F(GusSettingsText, ANumberPastItsFieldIsRefusedNotWrapped) {
  const struct {
    const char* ultrasnd;
    int result;
  } cases[] = {{"220,257,257,11,7", kGusBadDma},
               {"220,1,1,267,7", kGusBadIrq},
               {"220,1,1,11,263", kGusBadIrq},
               {"10220,1,1,11,7", kGusBadPort}};
  for (const auto& c : cases) {
    Gus = GusState{};
    Plug(0x220);
    EXPECT_EQ(Open(c.ultrasnd), c.result) << c.ultrasnd;
    EXPECT_FALSE(Gus.flags & kGusOpen) << c.ultrasnd;
  }
}

// A DMA channel without a latch code is refused by the upload's start,
// after the GF1 reset and the latches, which carry no DMA channel then.
TEST_F(Gus1, ABadDmaChannelIsRefusedOnlyAfterTheLatchesWereProgrammed) {
  const host::Isr before = host::get_pm_vector(0x73);
  EXPECT_EQ(Open("220,2,2,11,7"), kGusBadDma);
  bool dmaLatch = false, irqLatch = false;
  for (const host::PortAccess& a : GusWrites()) {
    dmaLatch |= a.port == 0x22B && a.value == 0xC0;
    irqLatch |= a.port == 0x22B && a.value == 5;
  }
  EXPECT_TRUE(dmaLatch && irqLatch);
  EXPECT_FALSE(Gus.flags & kGusOpen);
  EXPECT_EQ(host::get_pm_vector(0x73), before);
}

TEST_F(Gus1, LatchesAreWrittenInTheBoardsOrderAndTheMixerEndsWithLineOutOn) {
  ASSERT_EQ(Open(), 0);
  std::vector<std::pair<int, int>> control;
  for (const host::PortAccess& a : GusWrites()) {
    int off = a.port - 0x220;
    if (off == 0x00 || off == 0x0B || off == 0x0F) control.emplace_back(off, int(a.value));
  }
  const std::vector<std::pair<int, int>> expected = {
      {0x00, 3},    {0x0F, 5},    {0x00, 3},    {0x0B, 0},    {0x0F, 0},    {0x00, 3},
      {0x0B, 0xC1}, {0x00, 0x43}, {0x0B, 5},    {0x00, 3},    {0x0B, 0x41}, {0x00, 0x43},
      {0x0B, 5},    {0x0F, 0},    {0x00, 0x0B}, {0x0F, 0},    {0x00, 0x09}};
  EXPECT_EQ(control, expected);
}

TEST_F(Gus1, ResetLeavesTwentyFourVoicesAtTheirRate) {
  Plug(0x240);
  ASSERT_EQ(Open("240,1,1,11,7"), 0);
  EXPECT_EQ(Gus.activeVoices, 24);
  EXPECT_EQ(GusOutputRate(), 25725u);
  EXPECT_EQ(GusRegister(0, 0x8E), 0xD7);
  EXPECT_EQ(GusRegister(0, 0x4C), 7) << "running, DAC and interrupts on";
  bool selectAt343 = false, controlAt24F = false;
  for (const host::PortAccess& a : GusWrites(0x240)) {
    selectAt343 |= a.port == 0x343;
    controlAt24F |= a.port == 0x24F;
  }
  EXPECT_TRUE(selectAt343 && controlAt24F);
}

TEST_F(Gus1, NestedOpenKeepsTheBoardUntilTheLastClose) {
  const host::Isr before = host::get_pm_vector(0x73);
  const uint32_t realBefore = host::get_rm_vector(0x73);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Open(), 0);
  EXPECT_NE(host::get_rm_vector(0x73), realBefore) << "the relay catches the IRQ in real mode";
  EXPECT_EQ(host::get_pm_vector(0x1F), &GusBoardInterrupt);
  EXPECT_EQ(CloseGus(), 0);
  EXPECT_TRUE(Gus.flags & kGusOpen);
  EXPECT_EQ(host::get_pm_vector(0x73), &GusBoardInterrupt);
  EXPECT_EQ(CloseGus(), 0);
  EXPECT_FALSE(Gus.flags & kGusOpen);
  EXPECT_EQ(host::get_pm_vector(0x73), before);
  EXPECT_EQ(host::get_rm_vector(0x73), realBefore);
  EXPECT_EQ(host::inp(0xA1) & 0x08, 0x08);
  EXPECT_EQ(CloseGus(), kGusNotOpen);
}

struct SwitchCase {
  const char* text;
  bool keep16, preload, lineIn;
  int master;
  const char* dir;
  const char* ini;
};

TEST(GusSwitches, SwitchTextSetsThePlayingMode) {
  const std::string tooLong(80, 'x');
  const std::string longDir = "-d" + tooLong;
  const SwitchCase cases[] = {
      {"-c-l-m110", false, true, true, 110, "", "ULTRAMID.INI"},
      {"-16-l-m110", true, false, true, 110, "", "ULTRAMID.INI"},
      {"/C /L -M 90", false, true, true, 90, "", "ULTRAMID.INI"},
      {"-d c:\\pat\\ -nmy.ini", false, false, false, 127, "c:\\pat\\", "my.ini"},
      {longDir.c_str(), false, false, false, 127, "", "ULTRAMID.INI"},
      {"-nfilenametoolong.ini -x", false, false, false, 127, "", "ULTRAMID.INI"},
  };
  for (const SwitchCase& c : cases) {
    UltramidSwitches sw;
    ApplyUltramid(c.text, sw);
    EXPECT_EQ(sw.keep16, c.keep16) << c.text;
    EXPECT_EQ(sw.preload, c.preload) << c.text;
    EXPECT_EQ(sw.lineIn, c.lineIn) << c.text;
    EXPECT_EQ(sw.master, c.master) << c.text;
    EXPECT_EQ(sw.dir, c.dir) << c.text;
    EXPECT_EQ(sw.iniName, c.ini) << c.text;
  }
}

TEST_F(Gus1, StartFromTheConfigurationPreloadsAndEnablesLineIn) {
  Write("ultra/midi/ultramid.ini", "# programs\n0, 0, 0, 0, 0, piano\n1, 1, 1, 1, 1, missing\n");
  Write("ultra/midi/piano.pat", PatchFile({{PatchWave{}}}));
  Config.ultraSnd = "220,1,1,11,7";
  Config.ultraDir = "C:\\ULTRA";
  Config.ultraMid = "-c-l-m110";
  ASSERT_EQ(OpenGusFromConfig(), 1);
  EXPECT_EQ(OpenGusFromConfig(), 1);
  EXPECT_EQ(Gus.openCount, 1);
  EXPECT_EQ(Gus.mix & 1, 0) << "line input on";
  ASSERT_EQ(GusPatchCount, 2);
  EXPECT_TRUE(GusPatches[GusProgramMap[0]].flags & kPatchLoaded);
  EXPECT_FALSE(GusPatches[GusProgramMap[1]].flags & kPatchLoaded) << "a missing patch is skipped";
}

TEST_F(Gus1, StartFailsCleanlyWithoutBoardSettingsOrPatchNames) {
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, piano\n");
  struct Case {
    const char *ultrasnd, *ultradir;
    uint16_t boardAt;
  } cases[] = {{"220,1,1,11,7", "C:\\ULTRA", 0x240}, {"", "C:\\ULTRA", 0x220}, {"220,1,1,11,7", "", 0x220},
               {"220,1,1,11,7", "C:\\NONE", 0x220}};
  const host::Isr before = host::get_pm_vector(0x73);
  for (const Case& c : cases) {
    Gus = GusState{};
    Plug(c.boardAt);
    Config.ultraSnd = c.ultrasnd;
    Config.ultraDir = c.ultradir;
    EXPECT_EQ(OpenGusFromConfig(), 0) << c.ultrasnd << " " << c.ultradir;
    EXPECT_FALSE(Gus.flags & kGusOpen);
    EXPECT_EQ(host::get_pm_vector(0x73), before);
    EXPECT_EQ(GusPatches, nullptr);
  }
}

// A wave device that fails after the board started as the music device
// leaves neither the board's interrupt handler nor its locks behind.
TEST_F(Gus1, AFailedWaveStartStopsTheBoardThatPlaysTheMusic) {
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, piano\n");
  Write("ultra/midi/piano.pat", PatchFile({{PatchWave{}}}));
  const host::Isr before = host::get_pm_vector(0x73);
  const int locks = host::open_locks();
  host::faults().no_dos_memory = true;  // the stream's DOS block
  EXPECT_EQ(Start("midi=gravis\nwave=gravis\nultrasnd=220,1,1,11,7\nultradir=C:\\ULTRA\n"), 0);
  EXPECT_FALSE(Gus.flags & kGusOpen);
  EXPECT_EQ(host::get_pm_vector(0x73), before);
  EXPECT_EQ(host::open_locks(), locks);
}

// ------------------------------------------------------------ as written

class GusAsWritten : public Gus1 {};

// A close frees the patch table first, also one that leaves a nested open
// running: the board plays on without patches.
TEST_F(GusAsWritten, ANestedCloseFreesThePatchTable) {
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, piano\n");
  Write("ultra/midi/piano.pat", PatchFile({{PatchWave{}}}));
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(ReadUltramidIni("ULTRAMID.INI", 0, "C:\\ULTRA"), 0);
  ASSERT_EQ(LoadPatchForMapEntry(0), 0);
  GusMidiMessage(0xC0, 0, 0);
  EXPECT_EQ(CloseGus(), 0);
  EXPECT_TRUE(Gus.flags & kGusOpen);
  EXPECT_EQ(GusPatches, nullptr);
  EXPECT_EQ(GusPatchCount, 0);
  GusMidiMessage(0x90, 60, 100);
  for (const GusMidiVoice& v : GusMidi.voices) EXPECT_FALSE(v.state & kMidiInUse);
}

// An interrupt already waiting on the board's line when it opens is taken
// once the GF1 is reset and its latches are set, not before: interrupts
// stay off from the detection to the latches.
TEST_F(GusAsWritten, AnInterruptWaitingAtTheOpenIsTakenAfterTheResetAndTheLatches) {
  host::raise_irq(11);
  ASSERT_EQ(Open(), 0);
  const std::vector<host::PortAccess>& trace = host::port_trace();
  size_t lastLatch = 0, firstEoi = trace.size();
  for (size_t i = 0; i < trace.size(); ++i) {
    if (!trace[i].write) continue;
    if (trace[i].port == 0x22B) lastLatch = i;
    if (trace[i].port == 0xA0 && firstEoi == trace.size()) firstEoi = i;
  }
  ASSERT_LT(firstEoi, trace.size()) << "the interrupt was taken";
  EXPECT_LT(lastLatch, firstEoi);
}

// The stop frees the stream channels' blocks: a board still open from a
// nested start has its memory back.
TEST_F(GusAsWritten, TheStopFreesTheWaveBlocks) {
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Open(), 0);
  const uint32_t free = GusMemFreeTotal();
  ASSERT_EQ(StartGusWave(), 1);
  EXPECT_LT(GusMemFreeTotal(), free);
  StopGus();
  EXPECT_TRUE(Gus.flags & kGusOpen);
  EXPECT_EQ(GusMemFreeTotal(), free);
}

}  // namespace
