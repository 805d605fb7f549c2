// What the library's interrupt-time code stands on: locking of memory and
// the lock lists of the drivers, DOS memory for DMA buffers and real-mode
// code, the interrupt flag, the Windows check, and the music timer (a
// callback of the engine's 128 Hz timer, or the library's own INT 8 handler
// on the reprogrammed 8253) that turns timer clocks into sequencer ticks.
#pragma once

#include <cstdint>

// 1 when the region was locked (unlocked), else 0.
int LockMemory(const void* address, uint32_t size);
int UnlockMemory(const void* address, uint32_t size);

// A DOS memory block of size bytes rounded up to paragraphs: its address,
// or null when DOS memory is exhausted; the selector goes to *selector.
uint8_t* AllocDosMemory(uint32_t size, uint16_t* selector);
void FreeDosMemory(uint16_t selector);

void EnableInterrupts();
void DisableInterrupts();

// AX of int 2Fh function 1600h: AL the Windows major version, 0 or 80h
// when Windows does not run.
uint16_t DetectWindows();

// Lock lists: locked in order; a failure unlocks what the list locked and
// reports 0. The matching unlock releases exactly the locked regions.
enum class LockList { Music, Mpu401, Awe32, Wave };
int LockRegions(LockList list);
void UnlockRegions(LockList list);
int LockWaveRegions();
void UnlockWaveRegions();

// The music timer. TempoDivisor is owned by the sequencer: timer clocks
// (1.193 MHz) per sequencer tick.
struct MusicTimerState {
  uint8_t started = 0;
  uint16_t tempoDivisor = 5950;
  uint32_t accumulator = 0;
  uint16_t biosCountdown = 0;
  uint16_t nesting = 0;  // shared with the Gravis UltraSound's critical sections
  uint32_t pitClocks[2] = {};
  uint32_t globalTicks = 0;
  bool ownHandler = false;
};
extern MusicTimerState MusicTimer;

int StartMusicTimer();
// A new tempo: with the library's own timer interrupt the PIT takes it at
// once.
void SetTempoDivisor(uint16_t divisor);
void StopMusicTimer();
// Adds clocks to the two free-running PIT-clock counters.
void CountPitClocks(uint32_t clocks);
