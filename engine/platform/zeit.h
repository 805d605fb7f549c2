// Timer and time slots: the timer interrupt sped up to 128 Hz runs up to 32
// callbacks, each at its own rate in tenths of Hz, and a millisecond clock
// that all timing of the engine and the game reads; the BIOS handler is
// still called about 18.2 times a second.
#pragma once

#include <cstdint>

constexpr int kZeitslots = 32;
constexpr uint32_t kBiosTeiler = 9321;  // 1193181 / 128

using ZeitRueckruf = void (*)();

struct ZeitslotDaten {
  uint32_t rate[kZeitslots] = {};       // tenths of Hz; 0 = free
  uint32_t schritt[kZeitslots] = {};    // 16.16 per tick: rate x 65536 / base
  ZeitRueckruf rueckruf[kZeitslots] = {};
  uint32_t basis = 0;                   // assumed interrupt rate in tenths of Hz
  uint8_t imTakt = 0;                   // re-entry flag of ZeitTakt
  uint32_t akku[kZeitslots] = {};       // 16.16; the integer part counts due calls
  uint32_t msBruch = 0;                 // fraction of the ms per tick, upper 16 bits
  uint32_t msSchritt = 0;               // whole ms per tick
  uint32_t zehntausend = 10000;
  volatile uint32_t uhr = 0;            // ms since InitZeit
  uint32_t uhrBruch = 0;
  uint8_t gestartet = 0;
};
extern ZeitslotDaten Zeitslot;

// The interrupt handler's own state.
struct Int8Daten {
  uint8_t belegt = 0;
  uint32_t biosAkku = 0;  // low 16 bits carried on
};
extern Int8Daten Int8Zustand;

// Starts the service once (later calls and a base of 0 change nothing).
void InitZeit(unsigned basis);
void ExitZeit();
// A base of 0 is refused.
void SetzeZeitBasis(unsigned basis);
int FreierZeitslot();
// 0, 1 for a slot outside 0..31, 2 when the slot has a callback.
int SetzeZeitslot(int slot, unsigned rate, ZeitRueckruf rueckruf);
void LoescheZeitslot(int slot);
void HoleZeitslot(int slot, unsigned* rate, ZeitRueckruf* rueckruf);
// The millisecond clock (a host call, so waits on it end).
uint32_t HoleZeit();
// One tick of the service.
void ZeitTakt();

// The timer chip: channel 0 at the rate (below 19 Hz: 18.2 Hz), and back;
// `vorDatenbyte`, when given, runs before each byte of the divisor.
void SetzeTimerRate(unsigned hz, void (*vorDatenbyte)() = nullptr);
void TimerRateAus(void (*vorDatenbyte)() = nullptr);
// The interrupt 8 handler that InitModul installs.
void Int8Handler();
