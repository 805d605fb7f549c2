#include "engine/platform/dpmi.h"

#include "engine/platform/modul.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

namespace {

struct Bereich {
  uintptr_t adresse;
  uint32_t groesse;
};

// What the timer interrupt and the Ctrl-Break handler touch.
// Departs: no runtime chaining or data-segment reload routine exists here, so there are two regions fewer.
void InterruptBereiche(Bereich (&b)[5]) {
  b[0] = {reinterpret_cast<uintptr_t>(&Int8Handler), 4096};
  b[1] = {reinterpret_cast<uintptr_t>(&BreakRueckruf), 100};
  b[2] = {reinterpret_cast<uintptr_t>(&Modulzustand.alterTimerVektor), sizeof Modulzustand.alterTimerVektor};
  b[3] = {reinterpret_cast<uintptr_t>(&Int8Zustand.belegt), 1};
  b[4] = {reinterpret_cast<uintptr_t>(&Int8Zustand.biosAkku), 4};
}

}  // namespace

int DosSpeicherHolen(uint32_t bytes, uint16_t* selektor, uint16_t* segment) {
  uint32_t absaetze = (bytes + 15) / 16;
  if (absaetze > 0xFFFF) return 8;
  return host::dpmi_dos_alloc(static_cast<uint16_t>(absaetze), *segment, *selektor);
}

int DosSpeicherFrei(uint16_t selektor) { return host::dpmi_dos_free(selektor); }

uint32_t HoleRealVektor(uint8_t interrupt) { return host::get_rm_vector(interrupt); }

int SetzeRealVektor(uint8_t interrupt, uint32_t segmentOffset) {
  host::set_rm_vector(interrupt, segmentOffset);
  return 0;
}

int SperreSpeicher(const void* adresse, uint32_t groesse) {
  return host::dpmi_lock(reinterpret_cast<uintptr_t>(adresse), groesse) != 0;
}

int EntsperreSpeicher(const void* adresse, uint32_t groesse) {
  return host::dpmi_unlock(reinterpret_cast<uintptr_t>(adresse), groesse) != 0;
}

int HoleDpmiVersion(uint16_t* version) {
  *version = 0;
  return host::dpmi_version(*version) == 0 ? 0 : -1;
}

int BildePhysAdresse(uint32_t physAdresse, uint32_t groesse, uintptr_t* linear) {
  return host::dpmi_map_physical(physAdresse, groesse, *linear);
}

int GibPhysAdresseFrei(uintptr_t linear) { return host::dpmi_unmap_physical(linear); }

int SperreInterruptSpeicher() {
  if (Modulzustand.interruptSpeicherGesperrt) return 0;
  Bereich b[5];
  InterruptBereiche(b);
  int ergebnis = 0;
  for (const Bereich& r : b) ergebnis |= host::dpmi_lock(r.adresse, r.groesse) != 0;
  Modulzustand.interruptSpeicherGesperrt = 1;
  return ergebnis;
}

int EntsperreInterruptSpeicher() {
  if (!Modulzustand.interruptSpeicherGesperrt) return 0;
  Bereich b[5];
  InterruptBereiche(b);
  int ergebnis = 0;
  for (int i = 4; i >= 0; --i) ergebnis |= host::dpmi_unlock(b[i].adresse, b[i].groesse) != 0;
  Modulzustand.interruptSpeicherGesperrt = 0;
  return ergebnis;
}
