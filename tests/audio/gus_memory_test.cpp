// The board's memory: the bank probe, the allocator's blocks in board
// memory, uploads by DMA and by programmed I/O, and the patch-name file
// and patch files on top of it; a mirrored bank and an upload that never
// ends on the fake.
#include <algorithm>
#include <array>
#include <cstring>

#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/start.h"
#include "audio/core/interrupttime.h"
#include "gus_test.h"
#include "host/host.h"

namespace {

TEST_F(Gus1, ProbeFindsTheBanksThatHoldTheirOwnBytes) {
  for (int banks : {1, 2, 4}) {
    Gus = GusState{};
    GusIrq = GusIrqState{};
    Plug(0x220, banks);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(GusBankMask, (1 << banks) - 1) << banks;
    EXPECT_EQ(GusMemFreeTotal(), uint32_t(banks) * kGusBank);
    CloseGus();
  }
  Gus = GusState{};
  Plug(0x220, 0);
  EXPECT_EQ(Open(), kGusNoMemory);
  EXPECT_FALSE(Gus.flags & kGusOpen);
}

// A board that ignores the bank bits shows its one bank everywhere.
TEST_F(GusFake, ProbeTakesAMirroredBankOnlyOnce) {
  board->mirror = true;
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(GusBankMask, 0x1);
  EXPECT_EQ(GusMemFreeTotal(), kGusBank);
}

class GusMemory : public Gus1 {
 protected:
  void SetUp() override {
    Gus1::SetUp();
    ASSERT_EQ(Open(), 0);
  }
};

// The fake can keep an upload from ending.
class GusFakeMemory : public GusFake {
 protected:
  void SetUp() override {
    GusFake::SetUp();
    ASSERT_EQ(Open(), 0);
  }
};

TEST_F(GusMemory, BlocksSplitOnlyWhenTheRestHoldsSixtyFourBytes) {
  uint32_t a = GusMemAlloc(1000);
  EXPECT_EQ(a, 32u);
  EXPECT_EQ(ReadGusBlock(0).size, 1056u);
  uint32_t b = GusMemAlloc(1000), c = GusMemAlloc(1000);
  GusMemFree(b);
  // 1056 free bytes: a request of 992 leaves 64 (split), one of 1024 leaves 32 (kept).
  uint32_t d = GusMemAlloc(960);
  EXPECT_EQ(d, b);
  EXPECT_EQ(ReadGusBlock(d - 32).size, 992u);
  EXPECT_EQ(ReadGusBlock(d - 32 + 992).flags, 0);
  GusMemFree(d);
  uint32_t e = GusMemAlloc(1024 - 32 + 1);
  EXPECT_EQ(e, b);
  EXPECT_EQ(ReadGusBlock(e - 32).size, 1056u);
  EXPECT_EQ(ReadGusBlock(e - 32).next, c - 32);
}

TEST_F(GusMemory, FreeingAdjacentBlocksInAnyOrderLeavesOneBlock) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    uint32_t blocks[3];
    for (uint32_t& x : blocks) x = GusMemAlloc(1000);
    uint32_t guard = GusMemAlloc(1000);
    for (int i : order) GusMemFree(blocks[i]);
    GusBlockHeader h = ReadGusBlock(blocks[0] - 32);
    EXPECT_EQ(h.size, 3 * 1056u);
    EXPECT_EQ(h.flags, 0);
    EXPECT_EQ(h.next, guard - 32);
    EXPECT_EQ(ReadGusBlock(guard - 32).prev, blocks[0] - 32);
    GusMemFree(guard);
    EXPECT_EQ(GusMemFreeTotal(), 4 * kGusBank);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(GusMemory, AllocationsStayInsideTheirBank) {
  EXPECT_EQ(GusMemAlloc(kGusBank), 0u);
  uint32_t a = GusMemAlloc(kGusBank - 64);
  uint32_t b = GusMemAlloc(1000);
  EXPECT_EQ(a, 32u);
  EXPECT_EQ(b, kGusBank + 32);
  GusMemFree(12345);  // not a block: ignored
  EXPECT_EQ(GusMemFreeTotal(), 3 * kGusBank - 1056) << "the first block keeps the 32 bytes left over";
}

// Each upload of the DOS block is one DMA transfer (a start written to 41h)
// with the edges by programmed I/O; data from the heap goes by I/O alone.
TEST_F(GusMemory, UploadsTakeTheAlignedMiddleByDma) {
  uint16_t selector = 0;
  uint8_t* dos = AllocDosMemory(4096, &selector);
  ASSERT_NE(dos, nullptr);
  for (int i = 0; i < 3000; ++i) dos[i] = uint8_t(i * 13);
  std::vector<uint8_t> heap(dos, dos + 3000);
  struct Case {
    const uint8_t* source;
    uint32_t address;
    uint8_t mode;
    int dmaUploads;
  } cases[] = {{dos, 0x1005, 0, 1}, {dos, 0x2000, 0x80, 1}, {heap.data(), 0x3003, 0, 0}, {dos, 0x4001, 0x80 | 0x40, 1}};
  for (const Case& c : cases) {
    ClearGusWrites();
    ASSERT_EQ(GusUpload(c.source, 3000, c.address, c.mode, 1), 0);
    EXPECT_EQ(WaitGusUpload(), 0);
    int dmaStarts = 0, reg = -1;
    for (const host::PortAccess& a : GusWrites()) {
      if (a.port == 0x323) reg = int(a.value);
      else if (a.port == 0x325 && reg == 0x41 && (a.value & 1)) ++dmaStarts;
    }
    EXPECT_EQ(dmaStarts, c.dmaUploads) << std::hex << c.address;
    for (uint32_t i = 0; i < 3000; ++i) {
      uint32_t a = c.address + i;
      bool flip = (c.mode & 0x80) && (!(c.mode & 0x40) || (a & 1));
      ASSERT_EQ(GusPeek(a), uint8_t(c.source[i] ^ (flip ? 0x80 : 0))) << std::hex << c.address << " " << i;
    }
  }
  FreeDosMemory(selector);
}

TEST_F(GusFakeMemory, AnUploadThatNeverEndsIsAborted) {
  uint16_t selector = 0;
  uint8_t* dos = AllocDosMemory(4096, &selector);
  ASSERT_NE(dos, nullptr);
  board->dmaNeverEnds = true;
  GusUpload(dos, 3000, 0x8000, 0, 1);
  EXPECT_EQ(WaitGusUpload(), kGusBusy);
  AbortGusUpload();
  EXPECT_TRUE(GusUploadIdle());
  FreeDosMemory(selector);
}

// ------------------------------------------------------------ patches

class GusPatches1 : public GusMemory {
 protected:
  int ReadIni(const std::string& text, int cls, bool preload) {
    Write("ultra/midi/ultramid.ini", text);
    GusSwitches.preload = preload;
    return ReadUltramidIni("ULTRAMID.INI", cls, "C:\\ULTRA");
  }
  std::string NameOf(int program) {
    if (GusProgramMap[program] == 0xFF) return "-";
    const GusPatchEntry& e = GusPatches[GusProgramMap[program]];
    return std::string(e.name, strnlen(e.name, 8));
  }
};

TEST_F(GusPatches1, PatchNamesMapProgramsByMemoryClass) {
  const std::string ini =
      "# name file\n27, 27, 27, 26, 26, clean\n26, 26, 26, 26, 26, other\n300, 1, 1, 1, 1, huge\n"
      "128, 128, 128, 128, 128, kickdrumlong\n";
  struct Case {
    int cls;
    bool preload;
    const char *program27, *program0, *drum;
    int count;
  } cases[] = {{0, true, "clean", "-", "kickdrum", 3}, {2, true, "other", "-", "kickdrum", 2},
               {2, false, "clean", "-", "kickdrum", 3}};
  // A number beyond the program map is no entry.
  for (const Case& c : cases) {
    ASSERT_EQ(ReadIni(ini, c.cls, c.preload), 0);
    EXPECT_EQ(NameOf(27), c.program27) << c.cls << c.preload;
    EXPECT_EQ(NameOf(0), c.program0);
    EXPECT_EQ(NameOf(128), c.drum);
    EXPECT_EQ(GusPatchCount, c.count);
  }
  EXPECT_EQ(ReadIni("# nothing\n", 0, false), kGusNoConfig);
  EXPECT_EQ(ReadUltramidIni("ULTRAMID.INI", 0, ""), kGusNoDirectory);
  EXPECT_EQ(ReadUltramidIni("NONE.INI", 0, "C:\\ULTRA"), kGusNoConfig);
}

TEST_F(GusPatches1, BadPatchFilesAreRefused) {
  PatchWave ok;
  PatchWave noRate;
  noRate.rate = 0;
  PatchWave noRoot;
  noRoot.root = 0;
  std::vector<uint8_t> cut = PatchFile({{ok}});
  cut.resize(cut.size() - 10);
  PatchWave huge;
  huge.size = 0x50000;
  huge.data.assign(16, 1);
  std::vector<uint8_t> hugeFile = PatchFile({{huge}});
  std::vector<uint8_t> shortHeader = PatchFile({{ok}});
  shortHeader.resize(100);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int result;
  } cases[] = {
      {"good", PatchFile({{ok}}), 0},
      {"old version", PatchFile({{ok}}, "100"), 1},
      {"short header", shortHeader, 1},
      {"not a patch", std::vector<uint8_t>(300, 'x'), 1},
      {"five layers", PatchFile({{ok}, {ok}, {ok}, {ok}, {ok}}), 1},
      {"no layers", PatchFile({}), 0},
      {"no waves counted", PatchFile({{ok}}, "110", 0), 2},
      {"more waves than counted", PatchFile({{ok, ok}}, "110", 1), 2},
      {"sample rate 0", PatchFile({{noRate}}), 2},
      {"root 0", PatchFile({{noRoot}}), 2},
      {"data cut off", cut, 2},
      {"data beyond the file", hugeFile, 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, test\n1, 1, 1, 1, 1, absent\n", 0, false), 0);
    Write("ultra/midi/test.pat", c.file);
    EXPECT_EQ(LoadGusPatch(GusProgramMap[0]), c.result) << c.what;
    EXPECT_EQ(LoadGusPatch(GusProgramMap[1]), 1);
    if (c.result) {
      EXPECT_EQ(GusMemFreeTotal(), 4 * kGusBank) << c.what << ": nothing stays on the board";
    }
  }
}

TEST_F(GusPatches1, SixteenBitWavesAreReducedUnlessKept) {
  PatchWave w;
  w.size = 20000;
  w.modes = kWave16 | kWaveLoop;
  w.loopStart = 1000;
  w.loopEnd = 19000;
  for (uint32_t i = 0; i < w.size; ++i) w.data.push_back(uint8_t(i % 2 ? i / 2 : 0x55));
  Write("ultra/midi/wide.pat", PatchFile({{w}}));
  for (bool keep : {false, true}) {
    ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, wide\n", 0, false), 0);
    GusSwitches.keep16 = keep;
    ASSERT_EQ(LoadGusPatch(0), 0);
    const GusWave& g = GusPatches[0].firstWave[0][0];
    uint32_t stored = keep ? 20000 : 10000;
    EXPECT_EQ(g.size, stored);
    EXPECT_EQ(GusMemFreeTotal(), 4 * kGusBank - ((stored + 31) / 32 * 32 + 32));
    EXPECT_EQ(g.loopEnd, keep ? 19000u : 9500u);
    EXPECT_EQ(bool(g.modes & kWave16), keep);
    for (uint32_t i = 0; i < 50; ++i)
      ASSERT_EQ(GusPeek(g.address + i), keep ? w.data[i] : w.data[2 * i + 1]) << i;
    FreeGusPatchTable();
  }
}

TEST_F(GusPatches1, RegisterImagesAndRateRatioOfAWave) {
  PatchWave w;
  w.size = 1000;
  w.rate = 44100;
  w.loopStart = 100;
  w.loopEnd = 900;
  Write("ultra/midi/one.pat", PatchFile({{w}}));
  ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, one\n", 0, false), 0);
  uint32_t first = GusMemAlloc(0x4000);  // the wave lands at 4000h + 64
  ASSERT_EQ(LoadGusPatch(0), 0);
  const GusWave& g = GusPatches[0].firstWave[0][0];
  ASSERT_EQ(g.address, first + 0x4000 + 32);
  uint32_t a = g.address;
  EXPECT_EQ(g.startImage[0], a >> 7);
  EXPECT_EQ(g.startImage[1], (a & 0x7F) << 9);
  EXPECT_EQ(g.loopEndImage[0], (a + 900) >> 7);
  EXPECT_EQ(g.endImage[1], ((a + 999) & 0x7F) << 9);
  EXPECT_EQ(g.rateRatio, (25725u * 512 + 22050) / 44100);
}

TEST_F(GusPatches1, AFullBoardEvictsTheDiscardablePatchesOnce) {
  PatchWave big;
  big.size = 0x30000;
  Write("ultra/midi/first.pat", PatchFile({{big}}));
  Write("ultra/midi/second.pat", PatchFile({{big}}));
  ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, first\n1, 1, 1, 1, 1, second\n", 0, false), 0);
  // Only one bank is left for patches.
  for (int b = 1; b < 4; ++b) GusMemAlloc(kGusBank - 64);
  ASSERT_EQ(LoadGusPatch(0), 0);
  EXPECT_EQ(LoadGusPatch(1), 2) << "first is still needed";
  MarkAllPatchesDiscardable();
  EXPECT_EQ(LoadPatchForMapEntry(1), 0);
  EXPECT_FALSE(GusPatches[0].flags & kPatchLoaded);
  EXPECT_TRUE(GusPatches[1].flags & kPatchLoaded);
  EXPECT_EQ(GusPatches[1].flags & kPatchDiscardable, 0);
}

// Patches marked as needed load; with the one-shot flag the others become
// discardable first, and the flag goes down.
TEST_F(GusPatches1, NeededPatchesLoadAndTheOneShotFlagMarksTheRestDiscardable) {
  Write("ultra/midi/first.pat", PatchFile({{PatchWave{}}}));
  Write("ultra/midi/second.pat", PatchFile({{PatchWave{}}}));
  Write("ultra/midi/third.pat", PatchFile({{PatchWave{}}}));
  ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, first\n1, 1, 1, 1, 1, second\n2, 2, 2, 2, 2, third\n", 0, false), 0);
  ASSERT_EQ(LoadGusPatch(0), 0);
  GusPatches[1].flags |= kPatchNeeded;
  GusDiscardBeforeNeeded = true;
  LoadNeededPatches();
  EXPECT_FALSE(GusDiscardBeforeNeeded);
  EXPECT_EQ(GusPatches[0].flags, kPatchLoaded | kPatchDiscardable);
  EXPECT_EQ(GusPatches[1].flags, kPatchLoaded);
  EXPECT_FALSE(GusPatches[2].flags & kPatchLoaded);
  GusPatches[2].flags |= kPatchNeeded;
  LoadNeededPatches();
  EXPECT_EQ(GusPatches[0].flags, kPatchLoaded | kPatchDiscardable) << "no second marking";
  EXPECT_EQ(GusPatches[2].flags, kPatchLoaded);
}

// ------------------------------------------------------------ as written

class GusTinyWaves : public GusPatches1 {};

// A wave of a single sample loads, its end on its start; one that holds no
// whole sample of its width is refused as damaged and leaves nothing on
// the board.
TEST_F(GusTinyWaves, AWaveOfOneSampleLoadsAndOneOfNoneIsRefused) {
  const struct {
    const char* what;
    uint32_t size;
    uint8_t modes;
    bool keep16;
    int result;
  } cases[] = {
      {"8-bit, 1 byte", 1, 0, false, 0},
      {"8-bit looped, 3 bytes", 3, kWaveLoop, false, 0},
      {"16-bit, 2 bytes, reduced", 2, kWave16, false, 0},
      {"16-bit, 2 bytes, kept", 2, kWave16, true, 0},
      {"8-bit, no byte", 0, 0, false, 2},
      {"16-bit, 1 byte", 1, kWave16, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PatchWave w;
    w.size = c.size;
    w.modes = c.modes;
    w.loopEnd = c.size;
    w.data.assign(c.size, 0x40);
    Write("ultra/midi/tiny.pat", PatchFile({{w}}));
    ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, tiny\n", 0, false), 0);
    GusSwitches.keep16 = c.keep16;
    testing::internal::CaptureStdout();
    int result = LoadGusPatch(0);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.result);
    if (c.result) {
      EXPECT_EQ(said, "UltraSound: tiny.pat is damaged: a wave holds no sample\n");
      EXPECT_EQ(GusMemFreeTotal(), 4 * kGusBank);
    } else {
      const GusWave& g = GusPatches[0].firstWave[0][0];
      EXPECT_EQ(said, "");
      if (g.modes & kWaveLoop) {
        // A loop that ends with the data: the loop's first sample follows it.
        EXPECT_EQ(g.loopEnd, g.size);
        EXPECT_EQ(GusPeek(g.address + g.size), GusPeek(g.address + g.loopStart));
      } else {
        EXPECT_LT(g.loopEnd, g.size);
      }
      uint32_t last = (g.modes & kWave16) ? GusAddress16(g.address) : g.address + g.size - 1;
      EXPECT_EQ(g.endImage[0], (last >> 7) & 0x1FFF);
      EXPECT_EQ(g.endImage[1], (last & 0x7F) << 9);
    }
    FreeGusPatchTable();
  }
}

class GusLoopStartPastTheWave : public GusPatches1 {};

// A loop start past the wave's data refuses the patch when the wave loops
// back to it; a wave that plays once never goes there and loads as written.
TEST_F(GusLoopStartPastTheWave, RefusesAWaveThatLoopsAndLoadsOneThatPlaysOnce) {
  const struct {
    const char* what;
    uint8_t modes;
    int result;
    const char* said;
  } cases[] = {
      {"looping", kWaveLoop, 2, "UltraSound: past.pat is damaged: a wave's loop starts past its end\n"},
      {"once", 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PatchWave w;
    w.size = 100;
    w.modes = c.modes;
    w.loopStart = 150;
    w.loopEnd = 99;
    Write("ultra/midi/past.pat", PatchFile({{w}}));
    ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, past\n", 0, false), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadGusPatch(0), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
    if (c.result == 0) {
      EXPECT_EQ(GusPatches[0].firstWave[0][0].size, 100u);
    }
    FreeGusPatchTable();
    EXPECT_EQ(GusMemFreeTotal(), 4 * kGusBank);
  }
}

class GusPatchesAsWritten : public GusPatches1 {};

// A blank line of the patch-name file is an entry: patch 0 without a name,
// whose load fails with 1; so is a line that stops before its name.
TEST_F(GusPatchesAsWritten, ABlankLineIsPatchZeroWithoutAName) {
  Write("ultra/midi/piano.pat", PatchFile({{PatchWave{}}}));
  ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, piano\n\n5, 5, 5, 5\n", 0, false), 0);
  EXPECT_EQ(GusPatchCount, 3);
  EXPECT_EQ(NameOf(0), "");
  EXPECT_EQ(NameOf(5), "");
  EXPECT_EQ(LoadPatchForMapEntry(0), 1);
}

// A patch larger than a bank finds no room: the discardable patches go and
// the load is tried once more before it fails with 2.
TEST_F(GusPatchesAsWritten, APatchThatFindsNoRoomEvictsTheDiscardableOnesFirst) {
  PatchWave huge;
  huge.size = kGusBank + 64;
  Write("ultra/midi/small.pat", PatchFile({{PatchWave{}}}));
  Write("ultra/midi/huge.pat", PatchFile({{huge}}));
  ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, small\n1, 1, 1, 1, 1, huge\n", 0, false), 0);
  ASSERT_EQ(LoadGusPatch(0), 0);
  MarkAllPatchesDiscardable();
  EXPECT_EQ(LoadPatchForMapEntry(1), 2);
  EXPECT_FALSE(GusPatches[0].flags & kPatchLoaded) << "evicted for the second try";
  EXPECT_EQ(GusMemFreeTotal(), 4 * kGusBank);
}

// A patch that cannot load for a song leaves its program's notes silent,
// though the file names a substitute for smaller boards.
TEST_F(GusPatchesAsWritten, APatchThatCannotLoadLeavesItsNotesSilent) {
  Write("ultra/midi/piano.pat", PatchFile({{PatchWave{}}}));
  ASSERT_EQ(ReadIni("0, 0, 0, 0, 0, piano\n1, 0, 0, 1, 1, missing\n", 3, false), 0);
  MarkAllPatchesDiscardable();
  EXPECT_EQ(LoadPatchForMapEntry(0), 0);
  EXPECT_EQ(LoadPatchForMapEntry(1), 1);
  EXPECT_EQ(NameOf(1), "missing");
  GusMidiMessage(0xC0, 1, 0);
  GusMidiMessage(0x90, 60, 100);
  for (const GusMidiVoice& v : GusMidi.voices) EXPECT_FALSE(v.state & kMidiInUse);
}

// Loaded at start (-c), the patches load in the table's order: the second
// finds no room and its program stays silent, though a 256 KB board would
// keep it and not the first.
TEST_F(GusPatchesAsWritten, APreloadTakesTheTableInItsOrder) {
  PatchWave big;
  big.size = 0x30000;
  Write("ultra/midi/first.pat", PatchFile({{big}}));
  Write("ultra/midi/second.pat", PatchFile({{big}}));
  ASSERT_EQ(ReadIni("5, 4, 4, 5, 5, first\n4, 4, 4, 4, 4, second\n", 3, true), 0);
  for (int b = 1; b < 4; ++b) GusMemAlloc(kGusBank - 64);  // one bank left for patches
  PreloadGusPatches();
  EXPECT_EQ(NameOf(5), "first");
  EXPECT_TRUE(GusPatches[GusProgramMap[5]].flags & kPatchLoaded);
  EXPECT_EQ(NameOf(4), "second");
  EXPECT_FALSE(GusPatches[GusProgramMap[4]].flags & kPatchLoaded);
}

class GusFakeAsWritten : public GusFakeMemory {};

// An upload that does not end in time is not the loader's concern: the
// patch loads on.
TEST_F(GusFakeAsWritten, APatchLoadsOnWhenItsUploadNeverEnds) {
  Write("ultra/midi/ultramid.ini", "0, 0, 0, 0, 0, piano\n");
  Write("ultra/midi/piano.pat", PatchFile({{PatchWave{}}}));  // 64 bytes: one DMA
  ASSERT_EQ(ReadUltramidIni("ULTRAMID.INI", 0, "C:\\ULTRA"), 0);
  board->dmaNeverEnds = true;
  EXPECT_EQ(LoadGusPatch(0), 0);
  EXPECT_TRUE(GusPatches[0].flags & kPatchLoaded);
}

class GusMemoryAsWritten : public GusMemory {};

// An upload from host memory over a 64 KB boundary goes in two DMA
// segments; the board's DMA start is written once, the second segment
// going on where the first ended.
TEST_F(GusMemoryAsWritten, AnUploadOverA64KbBoundaryWritesItsStartOnce) {
  const uint32_t n = 0x11000;
  uint16_t selector = 0;
  uint8_t* dos = AllocDosMemory(n, &selector);
  ASSERT_NE(dos, nullptr);
  for (uint32_t i = 0; i < n; ++i) dos[i] = uint8_t(i * 13 + i / 251);
  ClearGusWrites();
  ASSERT_EQ(GusUpload(dos, n, 0x1000, 0, 1), 0);
  EXPECT_EQ(WaitGusUpload(), 0);
  int dmaStarts = 0, startWrites = 0, reg = -1;
  for (const host::PortAccess& a : GusWrites()) {
    if (a.port == 0x323) reg = int(a.value);
    else if (a.port == 0x325 && reg == 0x41 && (a.value & 1)) ++dmaStarts;
    else if (a.port == 0x324 && reg == 0x42) ++startWrites;
  }
  EXPECT_GE(dmaStarts, 2);
  EXPECT_EQ(startWrites, 1);
  for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(GusPeek(0x1000 + i), dos[i]) << i;
  FreeDosMemory(selector);
}

// A request of no bytes takes a block of its header alone.
TEST_F(GusMemoryAsWritten, AnAllocationOfNoBytesTakesAHeaderAlone) {
  EXPECT_EQ(GusMemAlloc(0), 32u);
  EXPECT_EQ(ReadGusBlock(0).size, 32u);
  EXPECT_EQ(GusMemAlloc(1), 64u) << "the next block right behind it";
}

}  // namespace
