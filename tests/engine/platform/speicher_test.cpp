// The memory manager: table limits, foreign pointers, resizing, fill byte,
// the fatal messages and the shutdown sweep.
#include <cstring>

#include "engine/platform/protokoll.h"
#include "engine/platform/speicher.h"
#include "host/host.h"
#include "plattform.h"

namespace {

using Speicher = Plattform;

// InitMem comes first because without tables the count would be -1 and not 0. A request for 0
// bytes gives null without taking a table entry.
TEST_F(Speicher, NullGroesseGibtNullUndBelegtNichts) {
  InitMem();
  EXPECT_EQ(SpeicherHolen(0), nullptr);
  EXPECT_EQ(SpeicherStatistik(), 0);
}

// No InitMem here: the first SpeicherHolen sets up the tables itself. The sum follows the live
// blocks, 100 + 28 = 128, and drops to 28 once the first one is freed.
TEST_F(Speicher, ZaehltBloeckeUndSumme) {
  void* a = SpeicherHolen(100);
  void* b = SpeicherHolen(28);
  EXPECT_EQ(SpeicherStatistik(), 2);
  EXPECT_EQ(Speicherblock.gesamt, 128);
  EXPECT_EQ(SpeicherFrei(a), 0);
  EXPECT_EQ(SpeicherStatistik(), 1);
  EXPECT_EQ(Speicherblock.gesamt, 28);
  EXPECT_EQ(SpeicherFrei(b), 0);
}

// A pointer that the tables don't hold is refused with -2 and stays with its owner, which is why
// the heap can still free it afterwards. Null is no error: both free calls answer 0 for it.
TEST_F(Speicher, FremderZeigerWirdNichtFreigegeben) {
  InitMem();
  void* fremd = host::heap_alloc(16);
  EXPECT_EQ(SpeicherFrei(fremd), -2);
  EXPECT_EQ(SpeicherFreiStill(fremd), -2);
  EXPECT_EQ(SpeicherNeu(fremd, 32), nullptr);
  host::heap_free(fremd);
  EXPECT_EQ(SpeicherFrei(nullptr), 0);
  EXPECT_EQ(SpeicherFreiStill(nullptr), 0);
}

// Before any allocation there are no tables, and that state has its own answer, -1, distinct from
// the -2 for an unknown pointer. The resize call reports it as null.
TEST_F(Speicher, OhneTabellen) {
  EXPECT_EQ(SpeicherStatistik(), -1);
  int x;
  EXPECT_EQ(SpeicherFrei(&x), -1);
  EXPECT_EQ(SpeicherNeu(&x, 4), nullptr);
}

// Entries don't move when another is freed. Freeing the first block leaves a gap at index 0, the
// next allocation fills it, and b keeps index 1.
TEST_F(Speicher, FreieStelleWirdWiederBenutzt) {
  void* a = SpeicherHolen(1);
  void* b = SpeicherHolen(2);
  SpeicherFrei(a);
  void* c = SpeicherHolen(3);
  EXPECT_EQ(Speicherblock.bloecke[0], c);
  EXPECT_EQ(Speicherblock.bloecke[1], b);
}

// SetzeFuellByte returns the value it replaces, so the first call shows the starting value -1 and
// the last one gets 0xAA back. Growing keeps the 64 old bytes and replaces the entry: the count
// stays 1 and the sum is 4096, not 64 + 4096.
TEST_F(Speicher, FuellByteUndVergroessern) {
  InitMem();
  EXPECT_EQ(SetzeFuellByte(0xAA), -1);
  auto* p = static_cast<uint8_t*>(SpeicherHolen(64));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0xAA);
  std::memset(p, 7, 64);
  auto* q = static_cast<uint8_t*>(SpeicherNeu(p, 4096));
  ASSERT_NE(q, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(q[i], 7);
  EXPECT_EQ(SpeicherStatistik(), 1);
  EXPECT_EQ(Speicherblock.gesamt, 4096);
  EXPECT_EQ(SetzeFuellByte(-1), 0xAA);
}

// The two edge cases of resizing: a null pointer makes it an allocation, and size 0 makes it a
// free that returns null and drops the entry.
TEST_F(Speicher, NeuMitNullZeigerUndNullGroesse) {
  void* p = SpeicherNeu(nullptr, 10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(SpeicherStatistik(), 1);
  EXPECT_EQ(SpeicherNeu(p, 0), nullptr);
  EXPECT_EQ(SpeicherStatistik(), 0);
}

// InitMem may run after the first allocation. It must keep the tables that are already there, or
// the early block would turn into a foreign pointer and its free would give -2.
TEST_F(Speicher, InitMemBehaeltBekannteBloecke) {
  void* frueh = SpeicherHolen(10);
  InitMem();
  EXPECT_EQ(SpeicherStatistik(), 1);
  EXPECT_EQ(SpeicherFrei(frueh), 0);
}

// The callback gets no argument, so it can only report through a global; the test sets it to 0
// before use.
int vergessen = 0;
void Vergiss() { ++vergessen; }

// Registering the same function twice makes it run once. The sweep also takes the tables with it,
// hence -1 afterwards, and the next allocation builds new ones that count from 1 again, without
// the two blocks left over from before.
TEST_F(Speicher, AllesFreiVergisstZeigerUndTabellen) {
  vergessen = 0;
  BeiAllesFrei(Vergiss);
  BeiAllesFrei(Vergiss);
  SpeicherHolen(5);
  SpeicherHolenStill(6);
  SpeicherAllesFrei();
  EXPECT_EQ(vergessen, 1);
  EXPECT_EQ(SpeicherStatistik(), -1);
  SpeicherHolen(1);
  EXPECT_EQ(SpeicherStatistik(), 1);
}

TEST_F(Speicher, StillOhneHeapGibtNull) {
  // The tables are set up before the limit is lowered, so the request of 1048576 bytes is what
  // fails against 200000. The silent variant answers null where SpeicherHolen would end the
  // program.
  InitMem();
  host::faults().heap_limit = 200000;
  EXPECT_EQ(SpeicherHolenStill(1u << 20), nullptr);
  EXPECT_EQ(SpeicherStatistik(), 0);
}

using SpeicherTod = Plattform;

// The statement runs in a child process, so the full table never reaches the other tests. The
// output goes to stderr because that is what EXPECT_EXIT matches. The message names the refused
// request, 7 bytes, while the count and sum cover the 2000 blocks of 1 byte already held.
TEST_F(SpeicherTod, ZweitausendUndErsterBlock) {
  EXPECT_EXIT(
      {
        StdoutNachStderr();
        for (int i = 0; i < kSpeicherBloecke; ++i) SpeicherHolen(1);
        SpeicherHolen(7);
      },
      ::testing::ExitedWithCode(1),
      "\n\n\n\n ERROR:  2000 - Not Enough Memory Handles \n   \\(Anz:           7 Bloecke:2000 GesAnz:        2000\\) !\n");
}

// The 10 bytes still fit, so the message shows one block and a sum of 10 next to the refused 1 <<
// 20 = 1048576 bytes.
TEST_F(SpeicherTod, HeapErschoepft) {
  EXPECT_EXIT(
      {
        StdoutNachStderr();
        host::faults().heap_limit = 100000;
        SpeicherHolen(10);
        SpeicherHolen(1u << 20);
      },
      ::testing::ExitedWithCode(1),
      "ERROR:  1000 - Not Enough Memory \n   \\(Anz:     1048576 Bloecke:   1 GesAnz:          10\\) !");
}

// Running out of heap while growing is fatal and has its own number, 1100, unlike a foreign
// pointer, for which SpeicherNeu just returns null.
TEST_F(SpeicherTod, VergroessernOhneHeap) {
  EXPECT_EXIT(
      {
        StdoutNachStderr();
        host::faults().heap_limit = 100000;
        void* p = SpeicherHolen(10);
        SpeicherNeu(p, 1u << 20);
      },
      ::testing::ExitedWithCode(1), "ERROR:  1100 - Not Enough Memory \n   \\(Anz:     1048576 Bloecke:   1");
}

// The log lines show the state before the call takes effect: the allocation prints 0 blocks and a
// sum of 0, the free prints 1 block and 12.
TEST_F(Speicher, DebugLogZeilen) {
  host::setenv("DEBUGAUS", "1");
  void* p = SpeicherHolen(12);
  SpeicherFrei(p);
  SpeicherHolenStill(3);
  std::string log = Lies("DebugAus.Vlk");
  EXPECT_EQ(log.rfind("\n#### Start ####\nAnz:          12 Ptr:", 0), 0u) << log;
  EXPECT_NE(log.find("  Bloecke:   0 GesAnz:           0\nFree Anz:          12 Ptr:"), std::string::npos) << log;
  EXPECT_NE(log.find("  Bloecke:   1 GesAnz:          12\n"), std::string::npos) << log;
  // Two line ends belong to the start mark, one to the allocation and one to the free.
  // SpeicherHolenStill must add none.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);
}

// The heap check prints one line for each answer of the runtime's check: an
// empty heap, whole blocks, a head written over behind the heap's start or
// at the start itself (the manager's first table).
using Heappruefung = Plattform;

// The order matters: the empty answer can only be seen before the first allocation, because that
// one also creates the tables on the heap.
TEST_F(Heappruefung, EineZeileJeAntwortDesLaufzeitHeaps) {
  ASSERT_EQ(host::heap_check(), host::HeapCheck::empty);  // the reset freed every block
  auto zeile = [](const char* name) {
    testing::internal::CaptureStdout();
    PruefeHeap(name);
    return testing::internal::GetCapturedStdout();
  };
  EXPECT_EQ(zeile("Leer"), "Leer OK - heap is empty\n");
  void* block = SpeicherHolen(16);
  EXPECT_EQ(zeile("Gut"), "Gut OK - heap is good\n");
  for (void* kopf : {block, static_cast<void*>(Speicherblock.bloecke)}) {
    // The byte just before a block belongs to the heap's own head for it. XOR with 0x5A damages
    // it, and the same XOR after the check restores it, so the next round and the final free meet
    // a whole heap.
    uint8_t& davor = static_cast<uint8_t*>(kopf)[-1];
    davor ^= 0x5A;
    std::string text = zeile("Test");
    davor ^= 0x5A;
    EXPECT_EQ(text, kopf == block ? "Test ERROR - bad node in heap\n" : "Test ERROR - heap is damaged\n");
  }
  EXPECT_EQ(zeile("Wieder"), "Wieder OK - heap is good\n");
  SpeicherFrei(block);
}

}  // namespace
