/*
 * Packs and unpacks LZSS streams: groups of a flag byte and up to eight items, each a plain byte
 * or a two-byte reference into a ring of the latest output. The decoder keeps its ring and any
 * undelivered rest of a match in an LzssZustand and its input in an LzssQuelle, so a stream can be
 * fetched in requests of any size. LzssLies and LzssLiesAus share one such pair, so LzssStart must
 * come before each new stream. The encoder starts from the same blank-filled ring as the decoder,
 * which lets its first references point into the blanks.
 */
#include "engine/platform/lzss.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Wraps ring positions by masking, which needs a ring size that is a power of two.
constexpr int kMaske = kLzssRing - 1;
// A reference costs two bytes, so matches of up to 2 bytes go out as plain bytes.
constexpr int kSchwelle = 2;
// One past the last ring position; the tree arrays have a slot for it, so links of a missing child
// can be written without a test.
constexpr int kNil = kLzssRing;

// Next compressed byte, or -1 at the end of the input.
inline int HoleByte(LzssQuelle& q) {
  if (q.pos == q.ende) {
    q.ende = q.lesen ? q.lesen(q.kontext, q.puffer, sizeof q.puffer) : 0;
    q.pos = 0;
    // Both positions are 0 now, so a later call asks the reader again.
    if (q.ende == 0) return -1;
  }
  return q.puffer[q.pos++];
}

// A match that fits the request and does not wrap the ring goes into it in
// one piece where that gives what the byte loop would: a run of one byte
// (most of a picture's bytes) or a copy that does not overlap what it
// writes. The byte loop costs many times that in a checked build.
inline bool KopiereGanz(uint8_t* ring, int p, int r, int len, int direkt) {
  if (direkt != len || p + len > kLzssRing || r + len > kLzssRing) return false;
  // Tested before the overlap, as a run overlaps itself: with p = 99, r = 100 and len = 5 every
  // byte copied is ring[99].
  if (r == p + 1) {
    std::memset(ring + r, ring[p], static_cast<size_t>(len));
    return true;
  }
  // With p = 100, r = 102 and len = 5 the byte loop repeats two bytes, which memcpy would not do.
  if (p + len > r && r + len > p) return false;
  std::memcpy(ring + r, ring + p, static_cast<size_t>(len));
  return true;
}

size_t LiesStrom(void* kontext, uint8_t* ziel, size_t max) {
  return std::fread(ziel, 1, max, static_cast<FILE*>(kontext));
}

struct Speicherquelle {
  const uint8_t* daten;
  size_t laenge, pos;
};

size_t LiesSpeicher(void* kontext, uint8_t* ziel, size_t max) {
  auto* s = static_cast<Speicherquelle*>(kontext);
  size_t n = std::min(max, s->laenge - s->pos);
  std::memcpy(ziel, s->daten + s->pos, n);
  s->pos += n;
  return n;
}

LzssZustand bildZustand;
LzssQuelle bildQuelle;

// Okumura's encoder: binary trees over the ring find the longest match.
class Kodierer {
 public:
  template <class Ausgabe>
  void Kodiere(const uint8_t* daten, size_t laenge, Ausgabe&& aus, bool fortschritt);

 private:
  void Einfuegen(int r);
  void Loeschen(int p);

  // The tail repeats the first bytes of the ring, so a comparison that starts near its end need
  // not wrap.
  uint8_t text_[kLzssRing + kLzssLaengeMax - 1];
  // The upper 256 places of rechts_ are the tree roots, one for each first byte. A vater_ of kNil
  // means that the position is in no tree.
  int links_[kLzssRing + 1], rechts_[kLzssRing + 257], vater_[kLzssRing + 1];
  int trefferPos_ = 0, trefferLaenge_ = 0;
};

// Enters the string at r into the tree of its first byte and leaves the longest match met on the
// way down in trefferPos_ and trefferLaenge_.
void Kodierer::Einfuegen(int r) {
  // Makes the first step go right, as a root has no left link.
  int cmp = 1;
  const uint8_t* key = &text_[r];
  int p = kLzssRing + 1 + key[0];
  rechts_[r] = links_[r] = kNil;
  trefferLaenge_ = 0;
  for (;;) {
    if (cmp >= 0) {
      if (rechts_[p] != kNil) {
        p = rechts_[p];
      } else {
        rechts_[p] = r;
        vater_[r] = p;
        return;
      }
    } else {
      if (links_[p] != kNil) {
        p = links_[p];
      } else {
        links_[p] = r;
        vater_[r] = p;
        return;
      }
    }
    int i = 1;
    for (; i < kLzssLaengeMax; ++i) {
      cmp = key[i] - text_[p + i];
      if (cmp != 0) break;
    }
    if (i > trefferLaenge_) {
      trefferPos_ = p;
      trefferLaenge_ = i;
      if (i >= kLzssLaengeMax) break;
    }
  }
  // Full match: r takes p's place in the tree.
  vater_[r] = vater_[p];
  links_[r] = links_[p];
  rechts_[r] = rechts_[p];
  vater_[links_[p]] = r;
  vater_[rechts_[p]] = r;
  // The right link is tested first: a root as parent always matches here, and links_ has no place
  // for a root.
  if (rechts_[vater_[p]] == p) {
    rechts_[vater_[p]] = r;
  } else {
    links_[vater_[p]] = r;
  }
  vater_[p] = kNil;
}

void Kodierer::Loeschen(int p) {
  if (vater_[p] == kNil) return;
  int q;
  if (rechts_[p] == kNil) {
    q = links_[p];
  } else if (links_[p] == kNil) {
    q = rechts_[p];
  } else {
    // With two children, the largest node of the left subtree takes p's place, which keeps the
    // order; its own left child moves up to where it was.
    q = links_[p];
    if (rechts_[q] != kNil) {
      do {
        q = rechts_[q];
      } while (rechts_[q] != kNil);
      rechts_[vater_[q]] = links_[q];
      vater_[links_[q]] = vater_[q];
      links_[q] = links_[p];
      vater_[links_[p]] = q;
    }
    rechts_[q] = rechts_[p];
    vater_[rechts_[p]] = q;
  }
  vater_[q] = vater_[p];
  if (rechts_[vater_[p]] == p) {
    rechts_[vater_[p]] = q;
  } else {
    links_[vater_[p]] = q;
  }
  vater_[p] = kNil;
}

template <class Ausgabe>
void Kodierer::Kodiere(const uint8_t* daten, size_t laenge, Ausgabe&& aus, bool fortschritt) {
  for (int i = kLzssRing + 1; i <= kLzssRing + 256; ++i) rechts_[i] = kNil;
  for (int i = 0; i < kLzssRing; ++i) vater_[i] = kNil;
  size_t ein = 0;
  size_t gelesen = 0, naechsteMeldung = 0;
  // The flag byte and eight items of at most two bytes.
  uint8_t gruppe[17];
  int gruppeLaenge = 1;
  unsigned maske = 1;
  gruppe[0] = 0;
  int s = 0, r = kLzssStart;
  std::memset(text_, ' ', kLzssStart);
  int len = 0;
  for (; len < kLzssLaengeMax && ein < laenge; ++len) text_[r + len] = daten[ein++];
  if (len == 0) return;
  gelesen = len;
  // Enters the blanks before r, so that leading blanks in the data find a match at once. r itself
  // comes last, as the loop below uses its match.
  for (int i = 1; i <= kLzssLaengeMax; ++i) Einfuegen(r - i);
  Einfuegen(r);
  do {
    // Near the end of the data a match can run on into old ring bytes; only len bytes are still to
    // be coded.
    if (trefferLaenge_ > len) trefferLaenge_ = len;
    if (trefferLaenge_ <= kSchwelle) {
      trefferLaenge_ = 1;
      gruppe[0] |= maske;
      gruppe[gruppeLaenge++] = text_[r];
    } else {
      // Position 0xABC with length 10 becomes 0xBC 0xA7: the low eight bits, then the high four
      // bits beside the length less 3.
      gruppe[gruppeLaenge++] = static_cast<uint8_t>(trefferPos_);
      gruppe[gruppeLaenge++] =
          static_cast<uint8_t>(((trefferPos_ >> 4) & 0xF0) | (trefferLaenge_ - (kSchwelle + 1)));
    }
    maske <<= 1;
    if ((maske & 0xFF) == 0) {
      aus(gruppe, gruppeLaenge);
      gruppe[0] = 0;
      gruppeLaenge = 1;
      maske = 1;
    }
    // Kept aside, as each Einfuegen below overwrites trefferLaenge_.
    int letzte = trefferLaenge_;
    int i = 0;
    for (; i < letzte && ein < laenge; ++i) {
      uint8_t c = daten[ein++];
      // Must leave the tree before its text changes, as the tree's order rests on that text.
      Loeschen(s);
      text_[s] = c;
      if (s < kLzssLaengeMax - 1) text_[s + kLzssRing] = c;
      s = (s + 1) & kMaske;
      r = (r + 1) & kMaske;
      Einfuegen(r);
    }
    gelesen += i;
    if (fortschritt && gelesen > naechsteMeldung) {
      std::printf("%12ld\r", static_cast<long>(gelesen));
      naechsteMeldung += 1024;
    }
    // The data has run out: the window moves on without new bytes, and len shrinks until the outer
    // loop ends.
    while (i++ < letzte) {
      Loeschen(s);
      s = (s + 1) & kMaske;
      r = (r + 1) & kMaske;
      if (--len) Einfuegen(r);
    }
  } while (len > 0);
  if (gruppeLaenge > 1) aus(gruppe, gruppeLaenge);
}

}  // namespace

void LzssZuruecksetzen(LzssZustand& z) {
  std::memset(z.ring, ' ', kLzssStart);
  // Never read by a valid stream; cleared so a corrupt one cannot see old data.
  std::memset(z.ring + kLzssStart, 0, kLzssRing - kLzssStart);
  z.schreibPos = kLzssStart;
  z.flags = 0;
  z.offen = 0;
}

void LzssQuelleLeeren(LzssQuelle& q) { q.pos = q.ende = 0; }

// Returns the bytes delivered, fewer than anzahl only when the input ends.
int LzssDekodiere(LzssZustand& z, LzssQuelle& q, uint8_t* ziel, int anzahl) {
  if (anzahl <= 0) return 0;
  int n = 0;
  if (z.offen > 0) {
    n = std::min(z.offen, anzahl);
    std::memcpy(ziel, z.offenBytes, n);
    z.offen -= n;
    std::memmove(z.offenBytes, z.offenBytes + n, z.offen);
    if (n == anzahl) return n;
  }
  unsigned flags = z.flags;
  int r = z.schreibPos;
  uint8_t* ring = z.ring;
  while (n < anzahl) {
    if (((flags >>= 1) & 0x100) == 0) {
      int c = HoleByte(q);
      if (c < 0) break;
      // The high bits count the items: after eight shifts bit 8 is clear and the next flag byte is
      // fetched. Flags of 0 after a reset fetch one at once.
      flags = static_cast<unsigned>(c) | 0xFF00;
    }
    if (flags & 1) {
      int c = HoleByte(q);
      if (c < 0) break;
      ziel[n++] = ring[r] = static_cast<uint8_t>(c);
      r = (r + 1) & kMaske;
      continue;
    }
    int b1 = HoleByte(q);
    if (b1 < 0) break;
    int b2 = HoleByte(q);
    if (b2 < 0) break;
    int p = b1 | ((b2 & 0xF0) << 4);
    int len = (b2 & 0x0F) + kSchwelle + 1;
    // If 2 bytes are still wanted and the match has 5, 2 go to the caller and 3 wait in offenBytes
    // for the next call. The ring takes all 5 now.
    int direkt = std::min(len, anzahl - n);
    if (KopiereGanz(ring, p, r, len, direkt)) {
      std::memcpy(ziel + n, ring + r, static_cast<size_t>(len));
      n += len;
      r = (r + len) & kMaske;
      continue;
    }
    for (int k = 0; k < direkt; ++k) {
      uint8_t c = ring[(p + k) & kMaske];
      ziel[n++] = ring[r] = c;
      r = (r + 1) & kMaske;
    }
    for (int k = direkt; k < len; ++k) {
      uint8_t c = ring[(p + k) & kMaske];
      z.offenBytes[z.offen++] = ring[r] = c;
      r = (r + 1) & kMaske;
    }
  }
  z.flags = flags;
  z.schreibPos = r;
  return n;
}

void LzssStart() {
  LzssZuruecksetzen(bildZustand);
  LzssQuelleLeeren(bildQuelle);
}

// Input is read ahead into bildQuelle, so the source may stand further on than the decoded data,
// and a new kontext is first read when the buffered bytes are used up.
int LzssLiesAus(size_t (*lesen)(void*, uint8_t*, size_t), void* kontext, void* puffer, int anzahl) {
  bildQuelle.lesen = lesen;
  bildQuelle.kontext = kontext;
  return LzssDekodiere(bildZustand, bildQuelle, static_cast<uint8_t*>(puffer), anzahl);
}

int LzssLies(void* puffer, int, int anzahl, FILE* strom) {
  return LzssLiesAus(LiesStrom, strom, puffer, anzahl);
}

std::vector<uint8_t> LzssKodiereDaten(const void* daten, size_t laenge) {
  std::vector<uint8_t> aus;
  auto kodierer = std::make_unique<Kodierer>();
  kodierer->Kodiere(static_cast<const uint8_t*>(daten), laenge,
                    [&](const uint8_t* b, int n) { aus.insert(aus.end(), b, b + n); }, false);
  return aus;
}

int LzssKodiere(const void* daten, int groesse, int anzahl, FILE* strom) {
  if (groesse <= 0 || anzahl <= 0) return 0;
  std::vector<uint8_t> aus = LzssKodiereDaten(daten, static_cast<size_t>(groesse) * anzahl);
  size_t geschrieben = std::fwrite(aus.data(), 1, aus.size(), strom);
  // Counts compressed output in units of groesse, not the items taken in: 1000 bytes written with
  // groesse 4 give 250.
  return static_cast<int>(geschrieben / groesse);
}

int LzssKodiereSpeicher(const void* quelle, void* ziel, int quellLaenge, int zielKapazitaet) {
  if (quellLaenge <= 0) return 0;
  auto* aus = static_cast<uint8_t*>(ziel);
  long ausLaenge = 0;
  int abgelegt = 0;
  auto kodierer = std::make_unique<Kodierer>();
  kodierer->Kodiere(
      static_cast<const uint8_t*>(quelle), static_cast<size_t>(quellLaenge),
      [&](const uint8_t* b, int n) {
        for (int i = 0; i < n; ++i) {
          // Bytes beyond the capacity are dropped but still counted in ausLaenge: 120 packed bytes
          // into a space of 100 print 120 and return 100.
          if (abgelegt < zielKapazitaet) aus[abgelegt++] = b[i];
        }
        ausLaenge += n;
      },
      true);
  std::printf("Rein:%d bytes  Raus:%ld bytes   Raus/Rein:%.3f\n", quellLaenge, ausLaenge,
              static_cast<double>(ausLaenge) / quellLaenge);
  return abgelegt;
}

int LzssDekodiereSpeicher(const void* quelle, void* ziel, int quellLaenge, int zielKapazitaet) {
  if (quellLaenge <= 0 || zielKapazitaet <= 0) return 0;
  Speicherquelle sq{static_cast<const uint8_t*>(quelle), static_cast<size_t>(quellLaenge), 0};
  auto q = std::make_unique<LzssQuelle>();
  q->lesen = LiesSpeicher;
  q->kontext = &sq;
  auto z = std::make_unique<LzssZustand>();
  LzssZuruecksetzen(*z);
  return LzssDekodiere(*z, *q, static_cast<uint8_t*>(ziel), zielKapazitaet);
}
