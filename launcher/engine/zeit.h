// The launcher's timer: its own interrupt 8 handler at 512 Hz, which runs
// the engine's time slots and clock (InitZeit with 512.0 Hz) and passes on
// to the BIOS about 18.2 times a second; programming the timer chip after a
// vertical retrace; the retrace wait; and the locking of what the handler
// touches.
#pragma once

#include <cstdint>

constexpr uint32_t kBiosSchrittAlt = 2330;  // 1193181 / 512

void Int8HandlerAlt();
// The tick body: the engine's time slots and millisecond clock.
void ZeitTaktAlt();
// Unlocks the timer data and the tick body; the service is not marked
// stopped and the clock reader stays locked.
void ExitZeitAlt();
// Channel 0 of the timer chip at the rate (0 or below 19 Hz: the BIOS
// rate), each data byte written at the start of a vertical retrace.
void SetzeTimerRateAlt(unsigned hz);
void TimerRateAusAlt();
// 0 at once for n = 0; else waits for the start of a vertical retrace: n = 1
// returns the status byte, n > 1 then waits (n - 1) / 70 s of the engine
// clock and returns the milliseconds waited.
int WarteBildAlt(int n);
// OR of the lock results of the handler, the saved vector, the busy byte
// and the BIOS-tick sum; the unlock in reverse order.
int SperreInterruptSpeicherAlt();
int EntsperreInterruptSpeicherAlt();
