// LZSS codec (ring of 4096 bytes preset with blanks, write position 4078,
// matches of 3 to 18 bytes, flag bits from the lowest, 1 = literal): the
// streaming decoder that pictures and the archive layer read through, and
// the encoder that makes complete streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int kLzssRing = 4096;
constexpr int kLzssLaengeMax = 18;
constexpr int kLzssStart = kLzssRing - kLzssLaengeMax;  // 4078

// The state of one decoding stream.
struct LzssZustand {
  int schreibPos = kLzssStart;
  unsigned flags = 0;    // flag byte, with bit 8 up while bits are left
  int offen = 0;         // bytes of a match that did not fit (0 to 17)
  uint8_t offenBytes[32] = {};
  uint8_t ring[kLzssRing] = {};
};

// Where a decoder takes its compressed bytes from: lesen fills up to max
// bytes and returns how many (0 at the end).
struct LzssQuelle {
  size_t (*lesen)(void* kontext, uint8_t* ziel, size_t max) = nullptr;
  void* kontext = nullptr;
  uint8_t puffer[4096];
  size_t pos = 0, ende = 0;
};

// Fresh stream: ring of blanks, write position 4078, nothing pending.
void LzssZuruecksetzen(LzssZustand& zustand);
// Forgets buffered input (after the underlying file was repositioned).
void LzssQuelleLeeren(LzssQuelle& quelle);
// Decodes the next anzahl bytes into ziel; fewer when the input ends.
int LzssDekodiere(LzssZustand& zustand, LzssQuelle& quelle, uint8_t* ziel, int anzahl);

// The picture decoder over a runtime stream: LzssStart resets it, LzssLies
// continues the same stream (the element size is not used).
void LzssStart();
int LzssLies(void* puffer, int groesse, int anzahl, FILE* strom);
// The same decoder over any source (the file callbacks use it for handles).
int LzssLiesAus(size_t (*lesen)(void* kontext, uint8_t* ziel, size_t max), void* kontext,
                void* puffer, int anzahl);

// One complete stream of the data; returns compressed bytes / element size.
int LzssKodiere(const void* daten, int groesse, int anzahl, FILE* strom);
std::vector<uint8_t> LzssKodiereDaten(const void* daten, size_t laenge);
// Memory to memory; both return the bytes put into ziel (the rest dropped).
// The encoder prints its progress on standard output.
int LzssKodiereSpeicher(const void* quelle, void* ziel, int quellLaenge, int zielKapazitaet);
int LzssDekodiereSpeicher(const void* quelle, void* ziel, int quellLaenge, int zielKapazitaet);
