#include "video/animdatei.h"

#include <algorithm>
#include <cstring>

Ringpuffer Vorlesering;

namespace {

int32_t Frei(const Ringpuffer* ring) { return ring->groesse - RingBelegt(ring); }

// Bytes from the read position up to the end of the data or of the memory.
int32_t LesbarAmStueck(const Ringpuffer* ring) {
  if (ring->leer) return 0;
  return ring->schreiben > ring->lesen ? ring->schreiben - ring->lesen : ring->groesse - ring->lesen;
}

// Free bytes from the write position up to the read position or the end.
int32_t SchreibbarAmStueck(const Ringpuffer* ring) {
  if (!ring->leer && ring->schreiben == ring->lesen) return 0;
  return ring->schreiben >= ring->lesen ? ring->groesse - ring->schreiben : ring->lesen - ring->schreiben;
}

void Weiter(int32_t& stelle, int32_t n, int32_t groesse) {
  stelle += n;
  if (stelle >= groesse) stelle -= groesse;
}

bool FuellungErlaubt(const Ringpuffer* ring) {
  const int32_t frei = Frei(ring);
  return frei > 0 && frei >= ring->minimum;
}

// Adds bytes at the write position, in one or two parts; `hole` delivers a
// part and returns how many bytes it wrote.
template <typename Quelle>
int32_t Fuelle(Ringpuffer* ring, int32_t n, Quelle hole) {
  if (ring->puffer == nullptr || n <= 0 || !FuellungErlaubt(ring)) return 0;
  int32_t rest = std::min(n, Frei(ring)), gesamt = 0;
  while (rest > 0) {
    const int32_t teil = std::min(rest, SchreibbarAmStueck(ring));
    const int32_t geliefert = hole(ring->puffer + ring->schreiben, teil, gesamt);
    Weiter(ring->schreiben, geliefert, ring->groesse);
    gesamt += geliefert;
    rest -= geliefert;
    if (geliefert > 0) ring->leer = 0;
    if (geliefert < teil) break;
  }
  return gesamt;
}

}  // namespace

void InitRing(Ringpuffer* ring, uint8_t* speicher, int32_t groesse, int32_t minimum, bool ausDatei) {
  *ring = Ringpuffer{speicher, 0, 0, 1, groesse, minimum, uint8_t(ausDatei ? 1 : 0)};
}

int32_t RingBelegt(const Ringpuffer* ring) {
  if (ring->leer) return 0;
  const int32_t d = ring->schreiben - ring->lesen;
  return d <= 0 ? d + ring->groesse : d;
}

int32_t NimmAusRing(Ringpuffer* ring, void* ziel, int32_t n) {
  int32_t rest = std::min(n, RingBelegt(ring)), gesamt = 0;
  auto* z = static_cast<uint8_t*>(ziel);
  while (rest > 0) {
    const int32_t teil = std::min(rest, LesbarAmStueck(ring));
    if (z != nullptr) std::memcpy(z + gesamt, ring->puffer + ring->lesen, size_t(teil));
    Weiter(ring->lesen, teil, ring->groesse);
    gesamt += teil;
    rest -= teil;
    if (ring->lesen == ring->schreiben) ring->leer = 1;
  }
  return gesamt;
}

int32_t FuelleRingAusQuelle(Ringpuffer* ring, void* quelle, int32_t n) {
  if (quelle == nullptr) return 0;
  if (ring->ausDatei) {
    auto* datei = static_cast<Datei*>(quelle);
    return Fuelle(ring, n, [datei](uint8_t* z, int32_t teil, int32_t) {
      return int32_t(Animrueckrufe.lesen(z, 1, size_t(teil), datei));
    });
  }
  const auto* q = static_cast<const uint8_t*>(quelle);
  return Fuelle(ring, n, [q](uint8_t* z, int32_t teil, int32_t schon) {
    std::memcpy(z, q + schon, size_t(teil));
    return teil;
  });
}

int32_t FuelleRingMitWert(Ringpuffer* ring, uint32_t muster, int32_t n) {
  return Fuelle(ring, n, [muster](uint8_t* z, int32_t teil, int32_t schon) {
    for (int32_t i = 0; i < teil; ++i) z[i] = uint8_t(muster >> (8 * ((schon + i) & 3)));
    return teil;
  });
}

int32_t VerschiebeRing(Ringpuffer* ziel, Ringpuffer* quelle, int32_t n) {
  return Fuelle(ziel, std::min(n, RingBelegt(quelle)),
                [quelle](uint8_t* z, int32_t teil, int32_t) { return NimmAusRing(quelle, z, teil); });
}

void LeereRing(Ringpuffer* ring) {
  ring->lesen = ring->schreiben = 0;
  ring->leer = 1;
}

void LoescheRing(Ringpuffer* ring) { *ring = Ringpuffer{}; }

size_t LiesAnimDaten(void* puffer, size_t groesse, size_t anzahl, Datei* datei) {
  if (groesse == 0) return 0;
  const size_t gewollt = groesse * anzahl;
  size_t da = size_t(NimmAusRing(&Vorlesering, puffer, int32_t(std::min<size_t>(gewollt, INT32_MAX))));
  if (da < gewollt && datei != nullptr) {
    da += Animrueckrufe.lesen(static_cast<uint8_t*>(puffer) + da, 1, gewollt - da, datei);
  }
  return da / groesse;
}

void UeberspringeAnimDaten(Datei* datei, uint32_t n) {
  const uint32_t weg = uint32_t(NimmAusRing(&Vorlesering, nullptr, int32_t(std::min<uint32_t>(n, INT32_MAX))));
  if (weg < n && datei != nullptr) Animrueckrufe.position(datei, long(n - weg), 1);
}

int LiesAnimWort(uint32_t* ziel, Datei* datei) {
  uint8_t b[4];
  if (LiesAnimDaten(b, 1, 4, datei) != 4) return 0;
  *ziel = Feld32(b, 0);
  return 1;
}

void FuelleVorlesering(Datei* datei, int32_t n) { FuelleRingAusQuelle(&Vorlesering, datei, n); }

uint16_t Feld16(const uint8_t* kopf, int stelle) { return uint16_t(kopf[stelle] | kopf[stelle + 1] << 8); }

uint32_t Feld32(const uint8_t* kopf, int stelle) { return uint32_t(Feld16(kopf, stelle)) | uint32_t(Feld16(kopf, stelle + 2)) << 16; }

// Departs: a short read, or a header length outside 8 to L, ends the play with code 4 here and below, as decoding what was never read is unsafe.
int LiesChunkKopf(uint8_t* kopf, int platz, uint32_t laenge, uint32_t* h, Datei* datei) {
  if (laenge < 8 || LiesAnimDaten(kopf, 1, 8, datei) != 8) return AnimFread;
  *h = Feld32(kopf, kKopfLaenge);
  if (*h < 8 || *h > laenge) return AnimFread;
  const uint32_t imPuffer = std::min<uint32_t>(*h, uint32_t(platz));
  if (LiesAnimDaten(kopf + 8, 1, imPuffer - 8, datei) != imPuffer - 8) return AnimFread;
  UeberspringeAnimDaten(datei, *h - imPuffer);
  return 0;
}

int LiesNutzdaten(uint8_t* ziel, uint32_t platz, uint32_t laenge, Datei* datei) {
  const uint32_t gelesen = std::min(platz, laenge);
  if (LiesAnimDaten(ziel, 1, gelesen, datei) != gelesen) return AnimFread;
  UeberspringeAnimDaten(datei, laenge - gelesen);
  return 0;
}
