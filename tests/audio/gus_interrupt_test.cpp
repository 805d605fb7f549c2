// The board's interrupt service and the voice allocator: handler chains
// called on the board's own sample ends, ramp ends and timers, work deferred
// by the critical section, stealing; a report the board repeats (the fake).
#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/start.h"
#include "audio/cards/gus/streams.h"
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

template <typename Board>
class Irqs : public Board {
 protected:
  void SetUp() override {
    Board::SetUp();
    ASSERT_EQ(this->Open(), 0);
    g_calls.clear();
    g_answerA = 1;
    ClearGusCallbacks();
  }
};
using GusIrqs = Irqs<Gus1>;
using GusFakeIrqs = Irqs<GusFake>;

// Voice v plays 32 samples once, with its end interrupt: about 1.3 ms.
void PlayToItsEnd(int v) {
  EnterGusCritical();
  SelectGusVoice(v);
  WriteGus16(0x01, 1024);  // a sample a frame
  WriteGusAddress(0x02, GusAddressImage(0));
  WriteGusAddress(0x0A, GusAddressImage(0));
  WriteGusAddress(0x04, GusAddressImage(32));
  WriteGusTwice(0x00, 0x20);
  LeaveGusCritical();
}

// Voice v's volume ramps up by 256 steps, with its end interrupt: 5 frames.
void RampToItsEnd(int v) {
  EnterGusCritical();
  SelectGusVoice(v);
  WriteGus8(0x06, 0x3F);
  WriteGus8(0x07, 0x10);
  WriteGus8(0x08, 0x20);
  WriteGus16(0x09, 0x1000);
  WriteGusTwice(0x0D, 0x20);
  LeaveGusCritical();
}

TEST_F(GusIrqs, HandlerSlotsFillAThenBThenRefuse) {
  EXPECT_EQ(AddGusWaveHandler(HandlerA), 0);
  EXPECT_EQ(AddGusWaveHandler(HandlerB), 0);
  EXPECT_EQ(AddGusWaveHandler(HandlerA), kGusNoSlot);
  EXPECT_EQ(SetGusTimerHandler(3, HandlerA), 13);
  EXPECT_EQ(SetGusTimerHandler(2, HandlerA), 0);
  EXPECT_EQ(SetGusTimerHandler(2, HandlerB), kGusNoSlot);
}

// The board reporting one sample end twice in a run (the fake stages it).
TEST_F(GusFakeIrqs, ARepeatedSampleEndCallsOnce) {
  AddGusWaveHandler(HandlerA);
  AddGusWaveHandler(HandlerB);
  board->SampleEnd(3);
  board->SampleEnd(3);
  host::raise_irq(11);
  host::poll();
  EXPECT_EQ(g_calls, std::vector<int>({3}));
}

TEST_F(GusIrqs, ASampleEndIsCalledOnceAndAnUnhandledOneGoesToB) {
  AddGusWaveHandler(HandlerA);
  AddGusWaveHandler(HandlerB);
  PlayToItsEnd(3);
  host::advance_us(5000);
  EXPECT_EQ(g_calls, std::vector<int>({3}));
  g_calls.clear();
  g_answerA = 0;
  PlayToItsEnd(5);
  host::advance_us(5000);
  EXPECT_EQ(g_calls, std::vector<int>({5, 105}));
}

TEST_F(GusIrqs, AnInterruptInsideTheCriticalSectionRunsAtItsEnd) {
  AddGusRampHandler(HandlerA);
  EnterGusCritical();
  EnterGusCritical();
  EXPECT_EQ(MusicTimer.nesting, 2) << "the sequencer is held off too";
  RampToItsEnd(7);
  host::advance_us(2000);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Gus.flags & kGusDeferred);
  LeaveGusCritical();
  EXPECT_TRUE(g_calls.empty());
  LeaveGusCritical();
  EXPECT_EQ(g_calls, std::vector<int>({7}));
  EXPECT_EQ(MusicTimer.nesting, 0);
  host::advance_us(2000);
  EXPECT_EQ(g_calls.size(), 1u);
}

// 187 counts of 320 us: the handler runs after 22080 us, once.
TEST_F(GusIrqs, TimerTwoStartsAndAOneShotHandlerEmptiesItsSlot) {
  ASSERT_EQ(StartGusTimer2(HandlerA, 187), 0);
  EXPECT_EQ(GusRegister(0, 0x45), kGusTimer2);
  host::advance_us(21500);
  EXPECT_TRUE(g_calls.empty());
  host::advance_us(1000);
  EXPECT_EQ(g_calls, std::vector<int>({0}));
  EXPECT_EQ(GusIrq.timer[1], nullptr) << "a handler that returns non-zero runs once";
  host::advance_us(50000);
  EXPECT_EQ(g_calls.size(), 1u);
  StopGusTimer2();
  EXPECT_EQ(GusRegister(0, 0x45), 0);
}

// Timer 1 has no start of its own here: started on the board (80 us a
// count), a handler set on it runs on each report after the
// acknowledgement, until it says it is done.
TEST_F(GusIrqs, TimerOneIsAcknowledgedAndItsOneShotHandlerEmptiesItsSlot) {
  ASSERT_EQ(SetGusTimerHandler(1, HandlerA), 0);
  GusIrq.timerControl = kGusTimer1;
  EnterGusCritical();
  WriteGus8(0x46, 256 - 25);  // 2 ms
  WriteGus8(0x45, kGusTimer1);
  host::outp(GusPort(0x08), 4);
  host::outp(GusPort(0x09), 1);
  LeaveGusCritical();
  ClearGusWrites();
  g_answerA = 0;
  host::advance_us(2500);
  EXPECT_EQ(g_calls, std::vector<int>({0}));
  EXPECT_EQ(GusIrq.timer[0], HandlerA) << "a handler that returns 0 stays";
  std::vector<uint8_t> control;
  const std::vector<host::PortAccess> w = GusWrites();
  for (size_t i = 0; i + 1 < w.size(); ++i)
    if (w[i].port == 0x323 && w[i].value == 0x45) control.push_back(uint8_t(w[i + 1].value));
  EXPECT_EQ(control, (std::vector<uint8_t>{0, kGusTimer1}));
  g_answerA = 1;
  host::advance_us(2000);
  EXPECT_EQ(g_calls, std::vector<int>({0, 0}));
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

class GusIrqsAsWritten : public GusIrqs {};

bool g_enabledInHandler = false;
int NoteInterrupts(int) {
  g_enabledInHandler = host::interrupts_enabled();
  return 1;
}

// The service runs its handlers with interrupts enabled: a board interrupt
// meanwhile is only marked and picked up by the service's loop.
TEST_F(GusIrqsAsWritten, TheServiceRunsItsHandlersWithInterruptsOn) {
  AddGusWaveHandler(NoteInterrupts);
  g_enabledInHandler = false;
  PlayToItsEnd(3);
  host::advance_us(5000);
  EXPECT_TRUE(g_enabledInHandler);
  EXPECT_TRUE(host::interrupts_enabled());
}

// On reaching its end address the board goes on from the loop's start:
// a loop from address 0 to 7 is seven samples long, at a sample a frame
// (25725 Hz at 24 voices) 3675 passes a second. Turned from a board that
// played the end address too: patch files count a loop's end as the first
// sample after it, repeating the loop's first there for the interpolation.
TEST_F(GusIrqsAsWritten, ALoopGoesOnFromItsStartOnReachingItsEndAddress) {
  AddGusWaveHandler(HandlerA);
  EnterGusCritical();
  SelectGusVoice(3);
  WriteGus16(0x01, 1024);  // a sample a frame
  WriteGusAddress(0x02, GusAddressImage(0));
  WriteGusAddress(0x0A, GusAddressImage(0));
  WriteGusAddress(0x04, GusAddressImage(7));
  WriteGusTwice(0x00, 0x28);  // looping, with its end interrupt
  LeaveGusCritical();
  for (int n = 0; n < 5000; ++n) host::advance_us(20);
  EXPECT_NEAR(double(g_calls.size()), 25725 * 0.1 / 7, 2);
}

// A voice that does not loop stops on reaching its end address: from 0 to
// 7 at an eighth of a sample a frame it interrupts after 56 frames (2.18 ms)
// and rests there.
TEST_F(GusIrqsAsWritten, AOneShotStopsOnReachingItsEndAddress) {
  AddGusWaveHandler(HandlerA);
  EnterGusCritical();
  SelectGusVoice(3);
  WriteGus16(0x01, 128);
  WriteGusAddress(0x02, GusAddressImage(0));
  WriteGusAddress(0x0A, GusAddressImage(0));
  WriteGusAddress(0x04, GusAddressImage(7));
  WriteGusTwice(0x00, 0x20);  // once, with its end interrupt
  LeaveGusCritical();
  int us = 0;
  for (; us < 5000 && g_calls.empty(); us += 10) host::advance_us(10);
  EXPECT_NEAR(us * 25725 / 1e6, 56, 1);
  host::advance_us(1000);
  EXPECT_EQ(g_calls.size(), 1u);
  EXPECT_TRUE(GusRegister(3, 0x80) & 0x01) << "stopped";
  EXPECT_EQ(uint32_t(GusRegister(3, 0x8A)) << 16 | GusRegister(3, 0x8B), GusAddressImage(7));
}

}  // namespace
