/*
 * Converts archive directories and single-file headers to and from their bytes. Of the sorted
 * entries every t-th stands in the header and the rest follow in the body; a header entry also
 * records where its followers begin, so a search needs just one group of the body. Writer and
 * readers must use the same Aufteilung and BlockPlatz, or entries are looked for in the wrong
 * place.
 */
#include "engine/platform/archivformat.h"

#include <cstring>

#include "basis/bytefolge.h"

// Both divisions round up: t is the smallest step at which the header slots suffice, h the number
// of slots then used.
ArchivAufteilung Aufteilung(int n) {
  ArchivAufteilung a;
  if (n <= 0) return a;
  a.t = (n + kArchivKopfPlaetze - 1) / kArchivKopfPlaetze;
  a.h = (n + a.t - 1) / a.t;
  return a;
}

// Place in the body of an entry outside the header. With t = 3, number 4 has 0 and 3 before it in
// the header, so its place is 2.
int BlockPlatz(const ArchivAufteilung& a, int nummer) {
  // Entries before it that stand in the header: those with a number k * t < nummer.
  int imKopf = (nummer + a.t - 1) / a.t;
  return nummer - imKopf;
}

void SchreibeEintrag(const Archiveintrag& e, uint8_t* aus) {
  aus[0] = e.verz;
  std::memcpy(aus + 1, e.name.b, 8);
  SchreibeLe32(aus + 9, e.offset);
  SchreibeLe32(aus + 13, e.laenge);
  SchreibeLe16(aus + 17, e.datum);
  SchreibeLe16(aus + 19, e.zeit);
  aus[21] = e.block;
  aus[22] = e.platz;
}

Archiveintrag LiesEintrag(const uint8_t* d) {
  Archiveintrag e;
  e.verz = d[0];
  std::memcpy(e.name.b, d + 1, 8);
  e.offset = LiesLe32(d + 9);
  e.laenge = LiesLe32(d + 13);
  e.datum = LiesLe16(d + 17);
  e.zeit = LiesLe16(d + 19);
  e.block = d[21];
  e.platz = d[22];
  return e;
}

int VergleicheEintrag(const Archiveintrag& a, const Archiveintrag& b) {
  if (a.verz != b.verz) return a.verz < b.verz ? -1 : 1;
  return VergleichePack(a.name.b, b.name.b, 8);
}

std::vector<uint8_t> BaueArchivVerzeichnis(const std::vector<Archiveintrag>& eintraege,
                                           const std::vector<PackVerz>& verzeichnisse) {
  int n = static_cast<int>(eintraege.size());
  ArchivAufteilung a = Aufteilung(n);
  std::vector<uint8_t> aus(kArchivKopf + static_cast<size_t>(n - a.h) * kEintragGroesse, 0);
  std::memcpy(aus.data(), "RESTV0.A", 8);
  SchreibeLe32(aus.data() + 8, static_cast<uint32_t>(n));
  SchreibeLe32(aus.data() + 12, static_cast<uint32_t>(verzeichnisse.size()));
  for (size_t i = 0; i < verzeichnisse.size() && i < kArchivVerzMax; ++i) {
    std::memcpy(aus.data() + 16 + 6 * i, verzeichnisse[i].b, 6);
  }
  for (int nummer = 0; nummer < n; ++nummer) {
    Archiveintrag e = eintraege[nummer];
    if (nummer % a.t == 0) {
      // Place of the next entry, which starts this one's group. With t = 3 and h = 4, number 6 is
      // followed by body place 4, stored as block 1, platz 0.
      int folgend = BlockPlatz(a, nummer + 1);
      e.block = static_cast<uint8_t>(folgend / a.h);
      e.platz = static_cast<uint8_t>(folgend % a.h);
      SchreibeEintrag(e, aus.data() + 208 + kEintragGroesse * (nummer / a.t));
    } else {
      e.block = e.platz = 0;
      SchreibeEintrag(e, aus.data() + kArchivKopf + kEintragGroesse * BlockPlatz(a, nummer));
    }
  }
  return aus;
}

void SchreibeEinzelkopf(const Einzelkopf& k, uint8_t* aus) {
  std::memcpy(aus, "EINZV0.9", 8);
  SchreibeLe32(aus + 8, k.laenge);
  SchreibeLe32(aus + 12, k.gepackt);
  SchreibeLe32(aus + 16, 0);
  SchreibeLe16(aus + 20, k.datum);
  SchreibeLe16(aus + 22, k.zeit);
}

// On a wrong magic k is left unchanged.
bool LiesEinzelkopf(const uint8_t* d, Einzelkopf& k) {
  if (std::memcmp(d, "EINZV0.9", 8) != 0) return false;
  k.laenge = LiesLe32(d + 8);
  k.gepackt = LiesLe32(d + 12);
  k.datum = LiesLe16(d + 20);
  k.zeit = LiesLe16(d + 22);
  return true;
}
