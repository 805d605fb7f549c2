// The board's interrupt work (interrupts.cpp): the handler and its service
// with chains of two callbacks, the critical section that defers the
// service, the GF1 timers and the allocator of the active voices.
#pragma once

#include <cstdint>

using GusHandler = int (*)(int);

struct GusVoiceRecord {
  uint32_t age = 0, priority = 0;
  void (*steal)(int) = nullptr;
};

struct GusIrqState {
  uint16_t nesting = 0;
  GusHandler dma[2] = {}, wave[2] = {}, ramp[2] = {}, timer[2] = {};
  uint8_t timerControl = 0, timerStart = 0;
  GusVoiceRecord voices[32];
  uint32_t busy = 0, counter = 0;
};
extern GusIrqState GusIrq;

constexpr uint8_t kGusTimer1 = 0x04, kGusTimer2 = 0x08, kGusSampleEnd = 0x20, kGusRampEnd = 0x40, kGusDmaEnd = 0x80;

void EnterGusCritical();
void LeaveGusCritical();
void GusBoardInterrupt();
void ServiceGusInterrupt();
// The service runs again while one arrived deferred.
void RunDeferredGusService();
uint8_t ReadGusIrqStatus();
int AddGusDmaHandler(GusHandler h);
int AddGusWaveHandler(GusHandler h);
int AddGusRampHandler(GusHandler h);
int SetGusTimerHandler(int timer, GusHandler h);
int StartGusTimer2(GusHandler h, uint8_t count);
void StopGusTimer2();
void ClearGusCallbacks();
// No critical section open and no callbacks, as the board's open wants it.
void ResetGusInterruptService();
int AllocGusVoice(uint32_t priority, void (*steal)(int));
void ReleaseGusVoice(int voice);
void RaiseGusVoicePriority(int voice, uint32_t amount);
void InitGusVoiceAllocator();
