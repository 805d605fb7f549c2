// The DPMI services the hardware units rest on, one call each, and the
// locking of the memory that the engine's own interrupt code touches.
#pragma once

#include <cstdint>

// 0, or the DPMI error.
int DosSpeicherHolen(uint32_t bytes, uint16_t* selektor, uint16_t* segment);
int DosSpeicherFrei(uint16_t selektor);
// Segment in the high 16 bits, offset in the low 16 bits.
uint32_t HoleRealVektor(uint8_t interrupt);
int SetzeRealVektor(uint8_t interrupt, uint32_t segmentOffset);
// 0 when done.
int SperreSpeicher(const void* adresse, uint32_t groesse);
int EntsperreSpeicher(const void* adresse, uint32_t groesse);
// 0 or -1; the version word has the major number in the high byte.
int HoleDpmiVersion(uint16_t* version);
int BildePhysAdresse(uint32_t physAdresse, uint32_t groesse, uintptr_t* linear);
int GibPhysAdresseFrei(uintptr_t linear);

// The timer handler, the Ctrl-Break handler and their data, locked once;
// the OR of the results (0: all done).
int SperreInterruptSpeicher();
int EntsperreInterruptSpeicher();

// What an interrupt handler touches: locked once in the order given
// (Modulzustand.interruptSpeicherGesperrt), unlocked in reverse order; the
// OR of the results.
struct Speicherbereich {
  const void* adresse;
  uint32_t groesse;
};
int SperreBereiche(const Speicherbereich* bereiche, int anzahl);
int EntsperreBereiche(const Speicherbereich* bereiche, int anzahl);
