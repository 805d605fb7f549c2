// What the library's interrupt-time code stands on: locking of memory and
// the lock lists of the drivers, DOS memory for DMA buffers and real-mode
// code, the interrupt flag, a card's interrupt line with its vectors, relay
// and controller mask, the Windows check, and the music timer (a
// callback of the engine's 128 Hz timer, or the library's own INT 8 handler
// on the reprogrammed 8253) that turns timer clocks into sequencer ticks.
#pragma once

#include <cstdint>

#include "host/host.h"

// 1 when the region was locked (unlocked), else 0.
int LockMemory(const void* address, uint32_t size);
int UnlockMemory(const void* address, uint32_t size);

// A DOS memory block of size bytes rounded up to paragraphs: its address,
// or null when DOS memory is exhausted; the selector goes to *selector.
uint8_t* AllocDosMemory(uint32_t size, uint16_t* selector);
void FreeDosMemory(uint16_t selector);

void EnableInterrupts();
void DisableInterrupts();

// A card interrupt 8-15 that arrives in real mode goes through relay code
// in DOS memory (int 1Fh; iret) to INT 1Fh, which the driver points at its
// handler as well.
constexpr uint8_t kRelayCode[3] = {0xCD, 0x1F, 0xCF};
struct InterruptRelay {
  host::Isr savedInt1F = nullptr;
  uint32_t savedRealVector = 0;
};
// The relay code in a new DOS block, or null when DOS memory is exhausted.
uint8_t* AllocRelayCode(uint16_t* selector);
// Without relay code the interrupt is caught in protected mode only.
void HookInterruptRelay(InterruptRelay& relay, uint8_t vector, const uint8_t* code, host::Isr handler);
void UnhookInterruptRelay(const InterruptRelay& relay, uint8_t vector);

// What a card's interrupt line at the 8259s becomes when its driver lets go
// of it: each card's stop leaves the mask its own way.
enum class MaskRestore {
  Masked,       // the line masked; line 2, the cascade, never
  AsFound,      // the line's bit as the hook found it
  BothAsFound,  // the line masked, then each port ANDed with the byte the hook found
};

// A card's interrupt line as its driver hooks it.
struct CardInterrupt {
  uint8_t line = 0;    // 0-15
  uint8_t vector = 0;  // the line plus 8 for 0-7, plus 68h for 8-15
  MaskRestore restore = MaskRestore::Masked;
  host::Isr savedVector = nullptr;
  InterruptRelay relay;
  uint8_t savedMask[2] = {};  // ports 21h and A1h as the hook found them
  bool hooked = false;
};
// Points the line's vector at the handler (a line 8-15 also through the
// relay code, when there is any) and unmasks the line with interrupts
// disabled.
void HookCardInterrupt(CardInterrupt& irq, uint8_t line, host::Isr handler, const uint8_t* relayCode,
                       MaskRestore restore);
// Masks the line as the hook's MaskRestore says and puts the vectors back;
// nothing when the line is not hooked.
void UnhookCardInterrupt(CardInterrupt& irq);

// AX of int 2Fh function 1600h: AL the Windows major version, 0 or 80h
// when Windows does not run.
uint16_t DetectWindows();

// Lock lists: locked in order; a failure unlocks what the list locked and
// reports 0. The matching unlock releases exactly the locked regions.
enum class LockList { Music, Mpu401, Awe32, Wave, Gus };
int LockRegions(LockList list);
void UnlockRegions(LockList list);
int LockWaveRegions();
void UnlockWaveRegions();

// The free part of the program stack, locked for interrupt-time use from
// the driver start to FreeSoundMemory: 256 bytes below its lowest free byte
// up to the stack pointer.
void LockProgramStack();
void UnlockProgramStack();
// The end marker of the library's code: the current stack pointer.
uintptr_t SoundCodeEnd();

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
