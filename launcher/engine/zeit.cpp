#include "launcher/engine/zeit.h"

#include "engine/platform/dpmi.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

namespace {

constexpr uint16_t kStatus = 0x3DA;
// Departs: each retrace phase ends after 100 ms, as a card without a retrace signal would hang the program.
constexpr uint64_t kPhaseMaxUs = 100000;

// Waits while the retrace bit equals `an`, at most one phase bound long.
void WarteSolange(bool an) {
  uint64_t start = host::now_us();
  while (ImRetrace() == an && host::now_us() - start < kPhaseMaxUs) {
  }
}

// Each byte of the divisor at the start of a vertical retrace.
void NachRetrace() { WarteBildAlt(1); }

// Departs: four regions, without the runtime's interrupt-chaining routine, which does not exist here.
const Speicherbereich kInterruptBereiche[] = {
    {reinterpret_cast<const void*>(&Int8HandlerAlt), 4096},
    {&Modulzustand.alterTimerVektor, sizeof Modulzustand.alterTimerVektor},
    {&Int8Zustand.belegt, 1},
    {&Int8Zustand.biosAkku, 4},
};
constexpr int kBereichAnzahl = sizeof kInterruptBereiche / sizeof kInterruptBereiche[0];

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

void SetzeTimerRateAlt(unsigned hz) { SetzeTimerRate(hz, NachRetrace); }

void TimerRateAusAlt() { TimerRateAus(NachRetrace); }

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

int SperreInterruptSpeicherAlt() { return SperreBereiche(kInterruptBereiche, kBereichAnzahl); }

int EntsperreInterruptSpeicherAlt() { return EntsperreBereiche(kInterruptBereiche, kBereichAnzahl); }
