#include "launcher/engine/zeit.h"

#include "engine/platform/modul.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

namespace {

constexpr uint32_t kTimerTakt = 1193181;
constexpr unsigned kMindestHz = 19;  // a lower rate needs a divisor beyond 16 bits
constexpr uint16_t kStatus = 0x3DA;
// Bound of each retrace phase: a card without a retrace signal must not
// hang the program.
constexpr uint64_t kPhaseMaxUs = 100000;

bool Retrace() { return (host::inp(kStatus) & 0x08) != 0; }

// Waits while the retrace bit equals `an`, at most one phase bound long.
void WarteSolange(bool an) {
  uint64_t start = host::now_us();
  while (Retrace() == an && host::now_us() - start < kPhaseMaxUs) {
  }
}

void SchreibeTeiler(uint16_t teiler) {
  host::outp(0x43, 0x36);
  WarteBildAlt(1);
  host::outp(0x40, static_cast<uint8_t>(teiler));
  WarteBildAlt(1);
  host::outp(0x40, static_cast<uint8_t>(teiler >> 8));
}

struct Bereich {
  uintptr_t adresse;
  uint32_t groesse;
};

void InterruptBereiche(Bereich (&b)[4]) {
  b[0] = {reinterpret_cast<uintptr_t>(&Int8HandlerAlt), 4096};
  b[1] = {reinterpret_cast<uintptr_t>(&Modulzustand.alterTimerVektor), sizeof Modulzustand.alterTimerVektor};
  b[2] = {reinterpret_cast<uintptr_t>(&Int8Zustand.belegt), 1};
  b[3] = {reinterpret_cast<uintptr_t>(&Int8Zustand.biosAkku), 4};
}

}  // namespace

void Int8HandlerAlt() {
  host::sti();
  host::outp(0x20, 0x20);
  if (Int8Zustand.belegt == 0) {
    Int8Zustand.belegt = 255;
    ZeitTaktAlt();
    Int8Zustand.belegt = 0;
  }
  Int8Zustand.biosAkku += kBiosSchrittAlt;
  if (Int8Zustand.biosAkku >= 0x10000) {
    Int8Zustand.biosAkku &= 0xFFFF;
    // The BIOS runs its clock and acknowledges the controller itself.
    if (Modulzustand.alterTimerVektor) Modulzustand.alterTimerVektor();
    return;
  }
  host::outp(0x20, 0x20);
}

void ZeitTaktAlt() { ZeitTakt(); }

void ExitZeitAlt() {
  host::dpmi_unlock(reinterpret_cast<uintptr_t>(&Zeitslot), sizeof Zeitslot);
  host::dpmi_unlock(reinterpret_cast<uintptr_t>(&ZeitTakt), 4096);
}

void SetzeTimerRateAlt(unsigned hz) {
  hz &= 0xFFFF;
  SchreibeTeiler(hz < kMindestHz ? 0 : static_cast<uint16_t>(kTimerTakt / hz));
}

void TimerRateAusAlt() { SchreibeTeiler(0); }

int WarteBildAlt(int n) {
  if (n <= 0) return 0;
  WarteSolange(true);
  WarteSolange(false);
  if (n == 1) return host::inp(kStatus);
  uint32_t anfang = HoleZeit();
  uint32_t dauer = static_cast<uint32_t>(n - 1) * 1000 / 70;
  while (HoleZeit() - anfang <= dauer) host::idle();
  return static_cast<int>(HoleZeit() - anfang);
}

int SperreInterruptSpeicherAlt() {
  if (Modulzustand.interruptSpeicherGesperrt) return 0;
  Modulzustand.interruptSpeicherGesperrt = 1;
  Bereich b[4];
  InterruptBereiche(b);
  int ergebnis = 0;
  for (const Bereich& r : b) ergebnis |= host::dpmi_lock(r.adresse, r.groesse) != 0;
  return ergebnis;
}

int EntsperreInterruptSpeicherAlt() {
  if (!Modulzustand.interruptSpeicherGesperrt) return 0;
  Modulzustand.interruptSpeicherGesperrt = 0;
  Bereich b[4];
  InterruptBereiche(b);
  int ergebnis = 0;
  for (int i = 3; i >= 0; --i) ergebnis |= host::dpmi_unlock(b[i].adresse, b[i].groesse) != 0;
  return ergebnis;
}
