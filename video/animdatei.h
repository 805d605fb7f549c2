// The animation file: chunk ids and header layouts, the ring buffer that
// reads the file ahead (and that the sound stream uses too), and the
// readers that take the next bytes of the file from that ring first and
// from the file after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "video/video.h"

// A chunk id as the file's four ASCII bytes read little-endian.
constexpr uint32_t Kennung(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
         uint32_t(uint8_t(t[3])) << 24;
}
constexpr uint32_t kAn15 = Kennung("AN15"), kBild = Kennung("BILD"), kSamp = Kennung("SAMP"),
                   kPalt = Kennung("PALT"), kBptr = Kennung("BPTR"), kSptr = Kennung("SPTR"),
                   kEnde = Kennung("ENDE");

// Header buffer sizes; a longer header is read up to these and skipped.
constexpr int kAn15Kopf = 64, kBildKopf = 46, kSampKopf = 15, kTabellenKopf = 12, kEndeKopf = 8;

// Header field offsets.
constexpr int kKopfLaenge = 4;
constexpr int kAn15Bilder = 12, kAn15Zweite = 16, kAn15ProBild = 51, kAn15Rate = 56;
constexpr int kBildBreite = 8, kBildHoehe = 10, kBildCodec = 12, kBildYGroesse = 14, kBildCbGroesse = 18,
              kBildCrGroesse = 22, kBildX1 = 26, kBildY1 = 28, kBildX2 = 30, kBildY2 = 32, kBildYStart = 37,
              kBildBits = 45;
constexpr int kSampRate = 8, kSampKanaele = 11, kSampBits = 12;
constexpr uint16_t kGanzesBild = 0xFFFF;

struct Ringpuffer {
  uint8_t* puffer = nullptr;
  int32_t lesen = 0;
  int32_t schreiben = 0;
  uint8_t leer = 1;
  int32_t groesse = 0;
  int32_t minimum = 0;  // a fill is refused while fewer bytes are free
  uint8_t ausDatei = 0;
};

void InitRing(Ringpuffer* ring, uint8_t* speicher, int32_t groesse, int32_t minimum, bool ausDatei);
int32_t RingBelegt(const Ringpuffer* ring);
// Takes up to n bytes into ziel (dropped when ziel is null); bytes taken.
int32_t NimmAusRing(Ringpuffer* ring, void* ziel, int32_t n);
// Adds up to n bytes from the file (through the read hook) or from memory;
// 0 when the ring is full or has fewer free bytes than its minimum.
int32_t FuelleRingAusQuelle(Ringpuffer* ring, void* quelle, int32_t n);
int32_t FuelleRingMitWert(Ringpuffer* ring, uint32_t muster, int32_t n);
int32_t VerschiebeRing(Ringpuffer* ziel, Ringpuffer* quelle, int32_t n);
void LeereRing(Ringpuffer* ring);
void LoescheRing(Ringpuffer* ring);

// The read-ahead ring over the current file.
extern Ringpuffer Vorlesering;
constexpr int32_t kVorleseGroesse = 512000;
constexpr int32_t kVorleseStart = 400000;
constexpr int32_t kVorleseSchritt = 512;

// Items of `groesse` bytes obtained (the ring first, then the file).
size_t LiesAnimDaten(void* puffer, size_t groesse, size_t anzahl, Datei* datei);
void UeberspringeAnimDaten(Datei* datei, uint32_t n);
// 1 when the four bytes were there.
int LiesAnimWort(uint32_t* ziel, Datei* datei);
// Tops the read-ahead ring up from the file.
void FuelleVorlesering(Datei* datei, int32_t n);

// Little-endian fields of a header buffer.
uint16_t Feld16(const uint8_t* kopf, int stelle);
uint32_t Feld32(const uint8_t* kopf, int stelle);

// Reads a chunk header of L bytes in all into a buffer of `platz` bytes:
// 0 with the header length in *h, or AnimFread when the file ends or the
// header length does not fit the chunk.
int LiesChunkKopf(uint8_t* kopf, int platz, uint32_t laenge, uint32_t* h, Datei* datei);
// Reads up to `platz` bytes of a payload into the buffer and skips the
// rest; 0 or AnimFread when the file ends first.
int LiesNutzdaten(uint8_t* ziel, uint32_t platz, uint32_t laenge, Datei* datei);
