/*
 * Passes memory, vector and mapping requests to the host layer and turns some of its results into
 * simpler codes. The locking of interrupt memory runs over a list of regions, with one flag in
 * Modulzustand shared by locking and unlocking. While that flag is set, a further lock call does
 * nothing, whichever list it brings.
 */
#include "engine/platform/dpmi.h"

#include "engine/platform/modul.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

namespace {

// What the timer interrupt and the Ctrl-Break handler touch.
// Departs: no runtime chaining or data-segment reload routine exists here, so there are two regions fewer.
const Speicherbereich kInterruptBereiche[] = {
    {reinterpret_cast<const void*>(&Int8Handler), 4096},
    {reinterpret_cast<const void*>(&BreakRueckruf), 100},
    {&Modulzustand.alterTimerVektor, sizeof Modulzustand.alterTimerVektor},
    {&Int8Zustand.belegt, 1},
    {&Int8Zustand.biosAkku, 4},
};
constexpr int kBereichAnzahl = sizeof kInterruptBereiche / sizeof kInterruptBereiche[0];

}  // namespace

int DosSpeicherHolen(uint32_t bytes, uint16_t* selektor, uint16_t* segment) {
  // Rounded up to paragraphs of 16 bytes: 16 bytes give 1, 17 give 2.
  uint32_t absaetze = (bytes + 15) / 16;
  // The host call takes a 16-bit count, so 1048560 bytes (0xFFFF paragraphs) is the largest
  // request; one byte more answers 8 without a call.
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
  // Reduced to 0 or 1, so that the results of several regions can be OR-ed.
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

int SperreInterruptSpeicher() { return SperreBereiche(kInterruptBereiche, kBereichAnzahl); }

int EntsperreInterruptSpeicher() { return EntsperreBereiche(kInterruptBereiche, kBereichAnzahl); }

int SperreBereiche(const Speicherbereich* bereiche, int anzahl) {
  if (Modulzustand.interruptSpeicherGesperrt) return 0;
  int ergebnis = 0;
  // A region that fails does not stop the others; its 1 stays in the result.
  for (int i = 0; i < anzahl; ++i) ergebnis |= SperreSpeicher(bereiche[i].adresse, bereiche[i].groesse);
  Modulzustand.interruptSpeicherGesperrt = 1;
  return ergebnis;
}

// Needs the list that was locked, as the flag does not record which one it was.
int EntsperreBereiche(const Speicherbereich* bereiche, int anzahl) {
  if (!Modulzustand.interruptSpeicherGesperrt) return 0;
  int ergebnis = 0;
  for (int i = anzahl - 1; i >= 0; --i) ergebnis |= EntsperreSpeicher(bereiche[i].adresse, bereiche[i].groesse);
  Modulzustand.interruptSpeicherGesperrt = 0;
  return ergebnis;
}
