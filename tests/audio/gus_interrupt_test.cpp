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

// Timer 1 has no start of its own here: a handler set on it runs on the
// board's report after the acknowledgement, and once when it says so.
TEST_F(GusIrqs, TimerOneIsAcknowledgedAndItsOneShotHandlerEmptiesItsSlot) {
  ASSERT_EQ(SetGusTimerHandler(1, HandlerA), 0);
  GusIrq.timerControl = kGusTimer1;
  board->ClearWrites();
  board->status |= kGusTimer1;
  g_answerA = 0;
  host::raise_irq(11);
  host::poll();
  board->status &= uint8_t(~kGusTimer1);
  EXPECT_EQ(g_calls, std::vector<int>({0}));
  EXPECT_EQ(GusIrq.timer[0], HandlerA) << "a handler that returns 0 stays";
  std::vector<uint8_t> control;
  const std::vector<host::PortAccess>& w = board->writes;
  for (size_t i = 0; i + 1 < w.size(); ++i)
    if (w[i].port == 0x323 && w[i].value == 0x45) control.push_back(uint8_t(w[i + 1].value));
  EXPECT_EQ(control, (std::vector<uint8_t>{0, kGusTimer1}));
  g_answerA = 1;
  board->status |= kGusTimer1;
  host::raise_irq(11);
  host::poll();
  EXPECT_EQ(GusIrq.timer[0], nullptr);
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
