/*
 * Turns a fast timer interrupt into a millisecond clock and up to 32 callbacks at their own rates.
 * Int8Handler calls ZeitTakt, which adds each slot's fixed-point step to its accumulator and runs
 * the callback on overflow, then advances the clock read by HoleZeit. All steps derive from the
 * base rate, so InitZeit or SetzeZeitBasis must give a base that matches the rate set on the chip.
 */
#include "engine/platform/zeit.h"

#include "engine/platform/modul.h"
#include "host/host.h"

ZeitslotDaten Zeitslot;
Int8Daten Int8Zustand;

namespace {

constexpr uint32_t kTimerTakt = 1193181;
constexpr uint32_t kMindestHz = 19;  // a lower rate needs a divisor beyond 16 bits

// Needs a base other than 0. Rate 640 at base 1280 gives 32768, half of 65536, so the slot falls
// due every second tick.
uint32_t Schritt(uint32_t rate) {
  return static_cast<uint32_t>((static_cast<uint64_t>(rate) << 16) / Zeitslot.basis);
}

void SetzeMsSchritt() {
  // Milliseconds per tick are 10000 / base, as the base is in tenths of Hz. Base 1280 gives
  // 7.8125: 7 whole ms and a fraction of 53248 / 65536, moved to the upper half so that its
  // overflow is a 32-bit carry.
  uint64_t schritt = (static_cast<uint64_t>(Zeitslot.zehntausend) << 16) / Zeitslot.basis;
  Zeitslot.msSchritt = static_cast<uint32_t>(schritt >> 16);
  Zeitslot.msBruch = static_cast<uint32_t>(schritt & 0xFFFF) << 16;
}

// Locked while the service runs: the tick body, the clock reader, the state.
void Sperre(bool an) {
  auto f = an ? host::dpmi_lock : host::dpmi_unlock;
  f(reinterpret_cast<uintptr_t>(&ZeitTakt), 4096);
  f(reinterpret_cast<uintptr_t>(&HoleZeit), 100);
  f(reinterpret_cast<uintptr_t>(&Zeitslot), sizeof Zeitslot);
}

void SchreibeTeiler(uint16_t teiler, void (*vorDatenbyte)()) {
  // Announces low byte then high byte for channel 0, so the order of the two writes below is
  // fixed. A divisor of 0 counts as 65536, the slowest rate.
  host::outp(0x43, 0x36);
  if (vorDatenbyte) vorDatenbyte();
  host::outp(0x40, static_cast<uint8_t>(teiler));
  if (vorDatenbyte) vorDatenbyte();
  host::outp(0x40, static_cast<uint8_t>(teiler >> 8));
}

}  // namespace

void InitZeit(unsigned basis) {
  if (Zeitslot.gestartet || basis == 0) return;
  Sperre(true);
  // Clears every slot as well, so callbacks must be entered after the start.
  Zeitslot = ZeitslotDaten{};
  Zeitslot.basis = basis;
  SetzeMsSchritt();
  Zeitslot.gestartet = 1;
}

void ExitZeit() {
  if (!Zeitslot.gestartet) return;
  Sperre(false);
  Zeitslot.gestartet = 0;
}

void SetzeZeitBasis(unsigned basis) {
  if (basis == 0) return;
  Zeitslot.basis = basis;
  SetzeMsSchritt();
  // The rates are kept and only the steps recomputed, so running slots hold their frequency under
  // the new base.
  for (int i = 0; i < kZeitslots; ++i) Zeitslot.schritt[i] = Schritt(Zeitslot.rate[i]);
}

int FreierZeitslot() {
  for (int i = 0; i < kZeitslots; ++i) {
    if (!Zeitslot.rueckruf[i]) return i;
  }
  return -1;
}

int SetzeZeitslot(int slot, unsigned rate, ZeitRueckruf rueckruf) {
  if (slot < 0 || slot >= kZeitslots) return 1;
  if (Zeitslot.rueckruf[slot]) return 2;
  Zeitslot.rate[slot] = rate;
  Zeitslot.schritt[slot] = Zeitslot.basis ? Schritt(rate) : 0;
  // The callback last: a tick never sees it before its step.
  Zeitslot.rueckruf[slot] = rueckruf;
  return 0;
}

void LoescheZeitslot(int slot) {
  if (slot < 0 || slot >= kZeitslots) return;
  Zeitslot.rate[slot] = 0;
  Zeitslot.schritt[slot] = 0;
  Zeitslot.rueckruf[slot] = nullptr;
}

void HoleZeitslot(int slot, unsigned* rate, ZeitRueckruf* rueckruf) {
  if (slot < 0 || slot >= kZeitslots) return;
  if (rate) *rate = Zeitslot.rate[slot];
  if (rueckruf) *rueckruf = Zeitslot.rueckruf[slot];
}

uint32_t HoleZeit() {
  host::poll();
  return Zeitslot.uhr;
}

void ZeitTakt() {
  // A tick arriving while a callback still runs is dropped here, clock included.
  if (Zeitslot.imTakt) return;
  Zeitslot.imTakt = 1;
  for (int i = 0; i < kZeitslots; ++i) {
    Zeitslot.akku[i] += Zeitslot.schritt[i];
    if (Zeitslot.akku[i] >> 16) {
      if (ZeitRueckruf f = Zeitslot.rueckruf[i]) f();
      // Keeps the fraction but drops all whole parts, so a slot faster than the base still runs
      // once per tick.
      Zeitslot.akku[i] &= 0xFFFF;
    }
  }
  uint32_t vorher = Zeitslot.uhrBruch;
  Zeitslot.uhrBruch += Zeitslot.msBruch;
  uint32_t uhr = Zeitslot.uhr;
  // A sum smaller than before has wrapped, which is one full millisecond to carry.
  if (Zeitslot.uhrBruch < vorher) ++uhr;
  Zeitslot.uhr = uhr + Zeitslot.msSchritt;
  Zeitslot.imTakt = 0;
}

void SetzeTimerRate(unsigned hz, void (*vorDatenbyte)()) {
  hz &= 0xFFFF;
  // Departs: below 19 Hz the chip gets the slowest divisor, as the quotient would divide by 0 or wrap to a fast rate.
  SchreibeTeiler(hz < kMindestHz ? 0 : static_cast<uint16_t>(kTimerTakt / hz), vorDatenbyte);
}

void TimerRateAus(void (*vorDatenbyte)()) { SchreibeTeiler(0, vorDatenbyte); }

void Int8Handler() {
  if (Int8Zustand.belegt) {
    host::sti();
    host::outp(0x20, 0x20);
    return;
  }
  Int8Zustand.belegt = 1;
  // The controller is acknowledged before the tick, so other interrupts can come in while
  // callbacks run; belegt keeps a nested timer interrupt out of ZeitTakt.
  host::sti();
  host::outp(0x20, 0x20);
  ZeitTakt();
  Int8Zustand.belegt = 0;
  host::cli();
  // Each tick adds 9321 of 65536, so the old handler runs about every seventh tick.
  Int8Zustand.biosAkku += kBiosTeiler;
  if (Int8Zustand.biosAkku >= 0x10000) {
    Int8Zustand.biosAkku &= 0xFFFF;
    // The BIOS runs its clock and acknowledges the controller itself.
    if (Modulzustand.alterTimerVektor) Modulzustand.alterTimerVektor();
    return;
  }
  host::outp(0x20, 0x20);
}
