/*
 * Reads members out of two kinds of LZSS archive: DRDF by number and GRLZ by identifier. Opening
 * checks the header and loads the index; a read of an entry seeks to the member and starts a fresh
 * stream, which the matching continue call carries on. Each kind has one global index and one
 * decoder, so opening another file of the same kind replaces the index, and starting another entry
 * ends the stream before it. The two kinds do not disturb each other's decoder.
 */
#include "engine/platform/nachschlag.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "engine/platform/archiv.h"
#include "engine/platform/archivdatei.h"
#include "basis/bytefolge.h"
#include "engine/platform/lzss.h"

namespace {

constexpr int kDrdfKopf = 36;
constexpr int kGrlzKopf = 16;
constexpr int kGrlzSatz = 24;

// A short count, and 0 at the end of the file, is what the decoder expects from its source.
size_t LiesDatei(void* kontext, uint8_t* ziel, size_t max) {
  return std::fread(ziel, 1, max, static_cast<FILE*>(kontext));
}

// A decoder of one reader: its own ring state over the reader's file.
struct Dekoder {
  LzssZustand zustand;
  LzssQuelle quelle;

  // Positions the file and starts a fresh stream; false when the seek fails.
  bool Starte(FILE* f, int64_t lage) {
    // Offsets come from the file's index, so they are checked before the cast to long, which may
    // have only 32 bits.
    if (lage < 0 || lage > INT32_MAX || std::fseek(f, long(lage), SEEK_SET) != 0) return false;
    // The ring and the buffered input belong to the previous place in the file; kept, they would
    // be decoded into the new member.
    LzssZuruecksetzen(zustand);
    LzssQuelleLeeren(quelle);
    quelle.lesen = LiesDatei;
    quelle.kontext = f;
    return true;
  }
  // Decodes anzahl bytes into puffer, or through a scratch area without one.
  int Lies(void* puffer, int anzahl) {
    if (anzahl <= 0) return 0;
    if (puffer) return LzssDekodiere(zustand, quelle, static_cast<uint8_t*>(puffer), anzahl);
    static uint8_t abfall[4096];
    int gesamt = 0;
    // Skipped bytes still have to be decoded, as later matches refer back to them. Skipping 10000
    // bytes takes pieces of 4096, 4096 and 1808; a short piece means the input has ended.
    while (gesamt < anzahl) {
      int teil = std::min<int>(anzahl - gesamt, sizeof abfall);
      int n = LzssDekodiere(zustand, quelle, abfall, teil);
      gesamt += n;
      if (n < teil) break;
    }
    return gesamt;
  }
};

struct Drdf {
  int anzahl = -1;
  int32_t* tabelle = nullptr;  // n + 1 offsets, then n + 1 lengths
  Dekoder dekoder;
} drdf;

struct Grlz {
  uint8_t kopf[kGrlzKopf] = {};
  uint8_t* block = nullptr;  // k - 1 entry numbers, then k records
  int k = 0;
  Dekoder dekoder;
} grlz;

void GibDrdfTabelleFrei() {
  if (drdf.tabelle) Archivroutinen.frei(drdf.tabelle);
  drdf.tabelle = nullptr;
  // -1 marks that no table is loaded, and DrdfLaenge(-1) passes it on.
  drdf.anzahl = -1;
}

void GibGrlzBlockFrei() {
  if (grlz.block) Archivroutinen.frei(grlz.block);
  grlz.block = nullptr;
  grlz.k = 0;
}

bool PasstMagie(const uint8_t* kopf, const char* magie) {
  return std::memcmp(kopf, magie, 4) == 0 && std::memcmp(kopf + 4, "V0.9", 4) == 0;
}

// The record of the identifier's member: its offset and length fields and
// its two values (4-byte offset, 4-byte length, values at 16 or 20).
const uint8_t* GrlzMitglied(const char* kennung, bool& l) {
  if (grlz.block == nullptr || kennung == nullptr) return nullptr;
  size_t laenge = std::strlen(kennung);
  // An identifier is the two characters of the header's bytes 12 and 13, a '$', the entry number
  // and 'm' or 'l', with letters accepted in either case; with "AB" in the header, "ab$12m" names
  // entry 12.
  if (laenge < 4 || std::toupper(uint8_t(kennung[0])) != grlz.kopf[12] ||
      std::toupper(uint8_t(kennung[1])) != grlz.kopf[13] || kennung[2] != '$')
    return nullptr;
  size_t i = 3;
  int32_t nummer = 0;
  // Stops before the last character, so one is left for the selector even if the identifier ends
  // in digits.
  for (; i + 1 < laenge && std::isdigit(uint8_t(kennung[i])); ++i) {
    nummer = nummer * 10 + (kennung[i] - '0');
    if (nummer > 32767) return nullptr;  // entry numbers are 16-bit
  }
  char auswahl = char(std::tolower(uint8_t(kennung[i])));
  if (auswahl != 'm' && auswahl != 'l') return nullptr;
  l = auswahl == 'l';
  // The first matching number wins. The records follow the k - 1 numbers of 2 bytes: with k = 3,
  // record 1 starts at 4 + 24 = 28.
  for (int j = 0; j < grlz.k - 1; ++j)
    if (int16_t(LiesLe16(grlz.block + 2 * j)) == nummer)
      return grlz.block + 2 * (grlz.k - 1) + size_t(j) * kGrlzSatz;
  return nullptr;
}

}  // namespace

// Each byte is shifted by its position modulo 32, so swapped bytes usually change the result; bits
// pushed past bit 31 are lost and the sum wraps. The bytes 1 and 2 give 1 + 4 = 5 for the sum and
// 5 for the XOR. A length of 0 gives 0 for both.
void DrdfPruefsumme(const uint8_t* tabelle, size_t laenge, uint32_t& summe, uint32_t& xorWert) {
  summe = xorWert = 0;
  for (size_t i = 0; i < laenge; ++i) {
    uint32_t c = uint32_t(tabelle[i]) << (i % 32);
    summe += c;
    xorWert ^= c;
  }
}

FILE* OeffneDrdfDatei(const char* name, const char* modus) {
  FILE* f = Archivroutinen.oeffnen(name, modus);
  if (f == nullptr) return nullptr;
  uint8_t kopf[kDrdfKopf];
  int64_t groesse = StromLaenge(f);
  int64_t n = -1;
  if (std::fread(kopf, 1, kDrdfKopf, f) == kDrdfKopf && PasstMagie(kopf, "DRDF"))
    n = int32_t(LiesLe32(kopf + 8));
  // n + 1 offsets and n + 1 lengths of 4 bytes each: n = 3 makes 32 bytes.
  size_t bytes = n >= 0 ? size_t(8 * (n + 1)) : 0;
  // Departs: a count below 0 is refused, as the table's size from it would be 0 or below and the reader would hold no table.
  if (n < 0) {
    Archivroutinen.schliessen(f);
    return nullptr;
  }
  // A table the file cannot hold whole fails its sums as a short read does,
  // without asking the allocator for it first.
  if (int64_t(bytes) > groesse - kDrdfKopf) {
    Archivroutinen.schliessen(f);
    void* bericht[2] = {nullptr, f};
    Archivroutinen.melden(bericht);
    return nullptr;
  }
  // The earlier table is given up only once header and size have passed; a failure after this
  // point leaves no table.
  GibDrdfTabelleFrei();
  drdf.tabelle = static_cast<int32_t*>(Archivroutinen.holen(bytes));
  if (drdf.tabelle == nullptr) {
    Archivroutinen.schliessen(f);
    return nullptr;
  }
  uint8_t* roh = reinterpret_cast<uint8_t*>(drdf.tabelle);
  uint32_t summe = 0, xorWert = 0;
  bool gelesen = std::fread(roh, 1, bytes, f) == bytes;
  DrdfPruefsumme(roh, gelesen ? bytes : 0, summe, xorWert);
  if (!gelesen || summe != LiesLe32(kopf + 28) || xorWert != LiesLe32(kopf + 32)) {
    GibDrdfTabelleFrei();
    Archivroutinen.schliessen(f);
    void* bericht[2] = {nullptr, f};
    Archivroutinen.melden(bericht);
    return nullptr;
  }
  // Converts little-endian values in place, which works because each one is read whole before its
  // own 4 bytes are written. The sums cover the raw bytes, so they are taken first.
  for (size_t i = 0; i < bytes / 4; ++i) drdf.tabelle[i] = int32_t(LiesLe32(roh + 4 * i));
  drdf.anzahl = int(n);
  return f;
}

// Index -1 asks for the number of entries. The lengths start after n + 1 offsets: with n = 3, the
// length of entry 1 is element 5.
int DrdfLaenge(int index) {
  if (index == -1) return drdf.anzahl;
  if (drdf.tabelle == nullptr || index < 0 || index >= drdf.anzahl) return -1;
  return drdf.tabelle[drdf.anzahl + 1 + index];
}

int LiesDrdfEintrag(void* puffer, int index, int anzahl, FILE* datei) {
  if (datei == nullptr || drdf.tabelle == nullptr || index < 0 || index >= drdf.anzahl) return 0;
  // Offsets count from the end of the table: with n = 3 and an offset of 100, the member starts at
  // 36 + 32 + 100 = 168.
  int64_t lage = kDrdfKopf + 8 * int64_t(drdf.anzahl + 1) + drdf.tabelle[index];
  if (anzahl == -1) anzahl = DrdfLaenge(index);
  if (!drdf.dekoder.Starte(datei, lage)) return 0;
  return drdf.dekoder.Lies(puffer, anzahl);
}

// Continues with the file given to the last LiesDrdfEintrag; datei is only tested for null.
// Nothing else may move that file's position in between, as the decoder reads on from wherever it
// stands.
int LiesDrdfWeiter(void* puffer, int, int anzahl, FILE* datei) {
  return datei ? drdf.dekoder.Lies(puffer, anzahl) : 0;
}

void SchliesseDrdfDatei(FILE* datei) {
  if (datei) Archivroutinen.schliessen(datei);
  GibDrdfTabelleFrei();
}

FILE* OeffneGrlzDatei(const char* name, const char* modus) {
  FILE* f = Archivroutinen.oeffnen(name, modus);
  if (f == nullptr) return nullptr;
  int64_t groesse = StromLaenge(f);
  bool ok = std::fread(grlz.kopf, 1, kGrlzKopf, f) == kGrlzKopf && PasstMagie(grlz.kopf, "GRLZ");
  int64_t k = ok ? int32_t(LiesLe32(grlz.kopf + 8)) : 0;
  // k - 1 numbers of 2 bytes and k records of 24: k = 3 makes 4 + 72 = 76 bytes. The size is
  // compared with the file before memory is asked for.
  int64_t bytes = 2 * (k - 1) + kGrlzSatz * k;
  if (!ok || k < 1 || bytes > groesse - kGrlzKopf) {
    Archivroutinen.schliessen(f);
    return nullptr;
  }
  GibGrlzBlockFrei();
  grlz.block = static_cast<uint8_t*>(Archivroutinen.holen(size_t(bytes)));
  grlz.k = int(k);
  if (grlz.block == nullptr || std::fread(grlz.block, 1, size_t(bytes), f) != size_t(bytes)) {
    SchliesseGrlzDatei(f);
    return nullptr;
  }
  return f;
}

// Counts from the header, not the block, so the number remains after SchliesseGrlzDatei.
int GrlzAnzahl() {
  int32_t k = int32_t(LiesLe32(grlz.kopf + 8));
  return k == 0 ? 0 : k - 1;
}

int SucheGrlzKennungWerte(const char* kennung, int* offset, uint16_t* wert1, uint16_t* wert2) {
  bool l = false;
  const uint8_t* satz = GrlzMitglied(kennung, l);
  if (satz == nullptr) return -1;
  // The data begins after the header and index, 16 + 2(k - 1) + 24k, written here as 14 + 26k: 92
  // for k = 3. The 'm' member has its offset and length at 0 and 4 of the record, the 'l' member
  // at 8 and 12.
  int64_t lage = kGrlzKopf - 2 + 26 * int64_t(grlz.k) + int32_t(LiesLe32(satz + (l ? 8 : 0)));
  if (lage < 0 || lage > INT32_MAX) return -1;
  // The outputs are written only after the checks, so on -1 they keep the caller's values.
  if (offset) *offset = int(lage);
  if (wert1) *wert1 = LiesLe16(satz + (l ? 20 : 16));
  if (wert2) *wert2 = LiesLe16(satz + (l ? 22 : 18));
  return int32_t(LiesLe32(satz + (l ? 12 : 4)));
}

int SucheGrlzKennung(const char* kennung, int* offset) {
  return SucheGrlzKennungWerte(kennung, offset, nullptr, nullptr);
}

int LiesGrlzEintrag(void* puffer, const char* kennung, int anzahl, FILE* datei) {
  int offset = 0;
  if (datei == nullptr) return 0;
  int laenge = SucheGrlzKennung(kennung, &offset);
  if (laenge == -1) return 0;
  // An anzahl of -1 asks for the whole member, using the length from its record.
  if (anzahl == -1) anzahl = laenge;
  if (!grlz.dekoder.Starte(datei, offset)) return 0;
  return grlz.dekoder.Lies(puffer, anzahl);
}

int LiesGrlzWeiter(void* puffer, int, int anzahl, FILE* datei) {
  return datei ? grlz.dekoder.Lies(puffer, anzahl) : 0;
}

void SchliesseGrlzDatei(FILE* datei) {
  if (datei) Archivroutinen.schliessen(datei);
  GibGrlzBlockFrei();
}
