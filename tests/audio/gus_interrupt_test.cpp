// The board's interrupt service and the voice allocator: repeated reports,
// handler chains, work deferred by the critical section, stealing.
#include "audio/cards/gus/gus.h"
#include "audio/core/interrupttime.h"
#include "gus_test.h"
#include "host/host.h"

namespace {

std::vector<int> g_calls;
int g_answerA = 1;
int HandlerA(int v) {
  g_calls.push_back(v);
  return g_answerA;
}
int HandlerB(int v) {
  g_calls.push_back(100 + v);
  return 1;
}

class GusIrqs : public Gus1 {
 protected:
  void SetUp() override {
    Gus1::SetUp();
    ASSERT_EQ(Open(), 0);
    g_calls.clear();
    g_answerA = 1;
    ClearGusCallbacks();
  }
};

TEST_F(GusIrqs, HandlerSlotsFillAThenBThenRefuse) {
  EXPECT_EQ(AddGusWaveHandler(HandlerA), 0);
  EXPECT_EQ(AddGusWaveHandler(HandlerB), 0);
  EXPECT_EQ(AddGusWaveHandler(HandlerA), kGusNoSlot);
  EXPECT_EQ(SetGusTimerHandler(3, HandlerA), 13);
  EXPECT_EQ(SetGusTimerHandler(2, HandlerA), 0);
  EXPECT_EQ(SetGusTimerHandler(2, HandlerB), kGusNoSlot);
}

TEST_F(GusIrqs, ARepeatedSampleEndCallsOnceAndAnUnhandledOneGoesToB) {
  AddGusWaveHandler(HandlerA);
  AddGusWaveHandler(HandlerB);
  board->SampleEnd(3);
  board->SampleEnd(3);
  host::raise_irq(11);
  host::poll();
  EXPECT_EQ(g_calls, std::vector<int>({3}));
  g_calls.clear();
  g_answerA = 0;
  board->SampleEnd(5);
  host::raise_irq(11);
  host::poll();
  EXPECT_EQ(g_calls, std::vector<int>({5, 105}));
}

TEST_F(GusIrqs, AnInterruptInsideTheCriticalSectionRunsAtItsEnd) {
  AddGusRampHandler(HandlerA);
  EnterGusCritical();
  EnterGusCritical();
  EXPECT_EQ(MusicTimer.nesting, 2) << "the sequencer is held off too";
  board->RampEnd(7);
  host::raise_irq(11);
  host::poll();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Gus.flags & kGusDeferred);
  LeaveGusCritical();
  EXPECT_TRUE(g_calls.empty());
  LeaveGusCritical();
  EXPECT_EQ(g_calls, std::vector<int>({7}));
  EXPECT_EQ(MusicTimer.nesting, 0);
  host::poll();
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(GusIrqs, TimerTwoStartsAndAOneShotHandlerEmptiesItsSlot) {
  ASSERT_EQ(StartGusTimer2(HandlerA, 187), 0);
  EXPECT_EQ(board->globalReg[0x07], 187);
  EXPECT_EQ(board->globalReg[0x05], kGusTimer2);
  board->status |= kGusTimer2;
  host::raise_irq(11);
  host::poll();
  EXPECT_EQ(g_calls, std::vector<int>({0}));
  EXPECT_EQ(GusIrq.timer[1], nullptr) << "a handler that returns non-zero runs once";
  StopGusTimer2();
  EXPECT_EQ(board->globalReg[0x05], 0);
}

std::vector<int> g_stolen;
void Steal(int v) { g_stolen.push_back(v); }

TEST_F(GusIrqs, StealingTakesReleasedNotesFirstThenTheOldestAndNeverStreams) {
  g_stolen.clear();
  for (int v = 0; v < 24; ++v) EXPECT_EQ(AllocGusVoice(v < 4 ? 0 : 1, Steal), v);
  RaiseGusVoicePriority(10, 32);
  RaiseGusVoicePriority(12, 32);
  EXPECT_EQ(AllocGusVoice(1, Steal), 10) << "the oldest released note";
  EXPECT_EQ(AllocGusVoice(1, Steal), 12);
  EXPECT_EQ(AllocGusVoice(1, Steal), 4) << "then the oldest held note";
  EXPECT_EQ(g_stolen, std::vector<int>({10, 12, 4}));
  ReleaseGusVoice(20);
  EXPECT_EQ(AllocGusVoice(0, nullptr), 20);
  InitGusVoiceAllocator();
  for (int v = 0; v < 24; ++v) AllocGusVoice(0, nullptr);
  EXPECT_EQ(AllocGusVoice(1, Steal), -1);
}

}  // namespace
