/*
 * Opens, reads, positions, writes and closes files through one handle, whether the bytes lie
 * plain, in a compressed single file or as a member inside an archive. Opening settles the kind
 * and leaves the stream at the first data byte; reading then takes bytes straight from the stream
 * or decodes them. As packed data can only be decoded forwards, positioning skips by decoding into
 * a shared scratch area and goes back by starting again. A handle owns its stream and its memory
 * until SchliesseArchivDatei gives both back. Archive directories are read here too, whole for the
 * index or just far enough to find one member.
 */
#include "engine/platform/archivdatei.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "basis/bytefolge.h"
#include "host/host.h"

namespace {

// Skipped bytes are decoded here; shared by every handle.
uint8_t schmierBereich[4096];

// Refill callback of the LZSS source; kontext must be the same stream as the handle's strom, so
// whoever changes one changes both.
size_t LiesHandleStrom(void* kontext, uint8_t* ziel, size_t max) {
  return std::fread(ziel, 1, max, static_cast<FILE*>(kontext));
}

// The block comes from the replaceable memory routine, so the object is built in place to set up
// its strings. On null the stream is still open and stays the caller's to close.
Archivdatei* NeuerHandle(FILE* strom) {
  void* block = Archivroutinen.holen(sizeof(Archivdatei));
  if (!block) return nullptr;
  auto* d = new (block) Archivdatei;
  d->strom = strom;
  d->quelle.lesen = LiesHandleStrom;
  d->quelle.kontext = strom;
  return d;
}

// Counterpart of NeuerHandle: runs the destructor by hand before the block goes back. It does not
// close the stream.
void LoescheHandle(Archivdatei* d) {
  d->~Archivdatei();
  Archivroutinen.frei(d);
}

// Back to the start of the compressed data.
bool Neustart(Archivdatei* d) {
  if (std::fseek(d->strom, d->datenStart, SEEK_SET) != 0) return false;
  LzssZuruecksetzen(d->zustand);
  // Input read ahead belongs to the old stream position; kept, it would be decoded before the
  // bytes at datenStart.
  LzssQuelleLeeren(d->quelle);
  d->position = 0;
  return true;
}

// Decodes n bytes of the handle's stream (into the scratch area when no
// buffer is given); the bytes delivered.
int Dekodiere(Archivdatei* d, uint8_t* ziel, int n) {
  int geliefert = 0;
  while (geliefert < n) {
    // Without a buffer the work is cut to the scratch area: skipping 10000 bytes runs as 4096,
    // 4096 and 1808. With a buffer the whole remainder is asked for at once.
    int stueck = ziel ? n - geliefert : std::min<int>(n - geliefert, sizeof schmierBereich);
    uint8_t* wohin = ziel ? ziel + geliefert : schmierBereich;
    int k = LzssDekodiere(d->zustand, d->quelle, wohin, stueck);
    geliefert += k;
    // Fewer bytes than asked for means the stream has no more to give; position then advances only
    // by what was delivered.
    if (k < stueck) break;
  }
  d->position += geliefert;
  return geliefert;
}

// A header is taken only when everything it says fits the file.
// Departs: an archive whose counts or directory names do not fit (more than 20480 files, beyond what the one-byte block numbers reach) is skipped as one without the magic, as its tables would be read past the header and the file.
bool KopfPlausibel(const uint8_t* kopf, long dateiLaenge) {
  if (std::memcmp(kopf, "RESTV0.A", 8) != 0) return false;
  uint32_t n = LiesLe32(kopf + 8), verz = LiesLe32(kopf + 12);
  if (n > kArchivDateienMax || verz > kArchivVerzMax || (n > 0 && verz == 0)) return false;
  ArchivAufteilung a = Aufteilung(static_cast<int>(n));
  // Only the n - h entries outside the header take room after it. An unmeasurable file (length -1)
  // fails here as well.
  if (kArchivKopf + static_cast<long>(n - a.h) * kEintragGroesse > dateiLaenge) return false;
  for (uint32_t i = 0; i < verz; ++i) {
    PackVerz v;
    std::string text;
    std::memcpy(v.b, kopf + 16 + 6 * i, 6);
    if (!EntpackeVerz(v, text)) return false;
  }
  return true;
}

// Departs: one entry whose directory, offset, length or name cannot be right drops the whole archive, as a table damaged in one entry cannot be trusted in the others' order and offsets.
bool EintragPlausibel(const Archiveintrag& e, int verz, long dateiLaenge) {
  std::string text;
  // The length is that of the unpacked data, so it is held to the handle's int and not compared
  // with the size of the archive.
  return e.verz < verz && e.offset <= static_cast<uint32_t>(dateiLaenge) && e.laenge <= 0x7FFFFFFF &&
         EntpackeName(e.name, text);
}

void LeseLoseZeit(Archivdatei* d) { host::dos_get_ftime(d->strom, d->datum, d->zeit); }

}  // namespace

long StromLaenge(FILE* f) {
  long pos = std::ftell(f);
  if (pos < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  long laenge = std::ftell(f);
  std::fseek(f, pos, SEEK_SET);
  return laenge;
}


// Meant to be called twice: first with null eintraege to learn how many entries to allocate, then
// with the buffers. All entries are checked in a local table first, so a refused archive leaves
// the caller's buffers and verzeichnisse untouched.
int LiesArchivVerzeichnis(const char* archiv, Archiveintrag* eintraege, PackVerz* tabelle,
                          int& verzeichnisse) {
  FILE* f = Archivroutinen.oeffnen(archiv, "rb");
  if (!f) return -1;
  uint8_t kopf[kArchivKopf];
  long dateiLaenge = StromLaenge(f);
  if (std::fread(kopf, 1, sizeof kopf, f) != sizeof kopf || !KopfPlausibel(kopf, dateiLaenge)) {
    Archivroutinen.schliessen(f);
    return -1;
  }
  int n = static_cast<int>(LiesLe32(kopf + 8));
  int verz = static_cast<int>(LiesLe32(kopf + 12));
  std::vector<uint8_t> bloecke(static_cast<size_t>(n - Aufteilung(n).h) * kEintragGroesse);
  bool gelesen = std::fread(bloecke.data(), 1, bloecke.size(), f) == bloecke.size();
  Archivroutinen.schliessen(f);
  if (!gelesen) return -1;
  ArchivAufteilung a = Aufteilung(n);
  std::vector<Archiveintrag> alle(n);
  for (int nummer = 0; nummer < n; ++nummer) {
    // Puts the entries back into sorted order from their two places. With t = 3, numbers 0, 3 and
    // 6 come from header slots 0, 1 and 2, while 1, 2, 4 and 5 come from body places 0 to 3.
    const uint8_t* quelle = nummer % a.t == 0 ? kopf + 208 + kEintragGroesse * (nummer / a.t)
                                               : bloecke.data() + kEintragGroesse * BlockPlatz(a, nummer);
    alle[nummer] = LiesEintrag(quelle);
    if (!EintragPlausibel(alle[nummer], verz, dateiLaenge)) return -1;
  }
  verzeichnisse = verz;
  if (!eintraege) return n;
  std::copy(alle.begin(), alle.end(), eintraege);
  for (int i = 0; i < verz; ++i) std::memcpy(tabelle[i].b, kopf + 16 + 6 * i, 6);
  return 0;
}

// Length, date and name stay at their defaults, so a caller that needs them, for instance to
// position from the end, has to fill them in.
Archivdatei* NeueArchivDatei(FILE* strom) { return NeuerHandle(strom); }

// For reading, null also means that the file has no single-file header; OeffneArchivDatei relies
// on this to fall back to a plain open. For writing, no header is read and the length stays 0
// until SchreibeArchivDatei.
Archivdatei* OeffneEinzDatei(const char* name, const char* modus) {
  FILE* f = Archivroutinen.oeffnen(name, modus);
  if (!f) return nullptr;
  bool schreiben = std::strpbrk(modus, "wW") != nullptr;
  Einzelkopf kopf;
  if (!schreiben) {
    uint8_t bytes[kEinzKopf];
    // Departs: an unpacked length of 2 GB or more is refused (the file is read plain), as the handle's int length would turn negative.
    if (std::fread(bytes, 1, sizeof bytes, f) != sizeof bytes || !LiesEinzelkopf(bytes, kopf) ||
        kopf.laenge > 0x7FFFFFFF) {
      Archivroutinen.schliessen(f);
      return nullptr;
    }
  }
  Archivdatei* d = NeuerHandle(f);
  if (!d) {
    Archivroutinen.schliessen(f);
    return nullptr;
  }
  d->art = ArtEinzeln;
  // Reading the header has left the stream exactly here, so the first decode needs no seek;
  // Neustart comes back to this offset.
  d->datenStart = kEinzKopf;
  d->laenge = static_cast<int>(kopf.laenge);
  d->datum = kopf.datum;
  d->zeit = kopf.zeit;
  // Needed by SchreibeArchivDatei, which opens the file again by this name.
  d->dateiName = name;
  d->einzSchreiben = schreiben;
  LzssZuruecksetzen(d->zustand);
  return d;
}

Archivdatei* OeffneArchivDatei(Archivindex* index, const char* name, const char*) {
  int satz = SucheArchivDatei(index, name);
  if (satz < 0) return nullptr;
  ArchivPfad pfad;
  Dateisatz* s = BaueArchivPfad(index, satz, pfad);
  Archivdatei* d = nullptr;
  // A loose record may be packed or plain, and only the file itself tells, so the packed form is
  // tried first.
  if (pfad.art != ArtMitglied) {
    d = OeffneEinzDatei(pfad.pfad.c_str(), "rb");
    if (d) {
      // Writes what the file turned out to be back into the index record; this offset marks it as
      // a known single file.
      s->offset = kEinzKopf;
      s->laenge = static_cast<uint32_t>(d->laenge);
      s->datum = d->datum;
      s->zeit = d->zeit;
      return d;
    }
    // Opened afresh, as the attempt above has closed its stream; reading therefore starts at byte
    // 0.
    FILE* f = Archivroutinen.oeffnen(pfad.pfad.c_str(), "rb");
    if (!f) return nullptr;
    d = NeuerHandle(f);
    if (!d) {
      Archivroutinen.schliessen(f);
      return nullptr;
    }
    long laenge = StromLaenge(f);
    d->laenge = laenge < 0 ? 0 : static_cast<int>(std::min<long>(laenge, 0x7FFFFFFF));
    LeseLoseZeit(d);
    // Takes back an earlier single-file mark, in case the file has since become a plain one.
    s->offset = 0;
    s->laenge = static_cast<uint32_t>(d->laenge);
    s->datum = d->datum;
    s->zeit = d->zeit;
    d->dateiName = pfad.pfad;
    return d;
  }
  FILE* f = Archivroutinen.oeffnen(pfad.archivPfad.c_str(), "rb");
  if (!f) return nullptr;
  // The seek comes first, so a handle is only created for a stream already standing at the member.
  // If either step fails, the stream is still ours to close.
  if (std::fseek(f, static_cast<long>(s->offset), SEEK_SET) != 0 || !(d = NeuerHandle(f))) {
    Archivroutinen.schliessen(f);
    return nullptr;
  }
  d->art = ArtMitglied;
  d->archivName = pfad.archivPfad;
  d->dateiName = pfad.pfad;
  d->datenStart = static_cast<int>(s->offset);
  // Length and time come from the index record; the archive's own directory is not read again.
  d->laenge = static_cast<int>(s->laenge);
  d->datum = s->datum;
  d->zeit = s->zeit;
  LzssZuruecksetzen(d->zustand);
  return d;
}

int LiesArchivDatei(void* puffer, int groesse, int anzahl, Archivdatei* d) {
  if (!d || groesse <= 0) return 0;
  // For a member, -1 asks for all whole elements left: length 100, position 10 and size 4 give 90
  // / 4 = 22, leaving 2 bytes unread. For the other kinds -1 falls through to the next test and
  // reads nothing.
  if (anzahl == -1 && d->art == ArtMitglied) anzahl = (d->laenge - d->position) / groesse;
  if (anzahl <= 0) return 0;
  // Multiplied in 64 bits, since 65536 elements of 65536 bytes would already overflow an int.
  int64_t gewollt = static_cast<int64_t>(groesse) * anzahl;
  if (d->art == ArtLose) {
    if (puffer) {
      size_t k = std::fread(puffer, 1, static_cast<size_t>(gewollt), d->strom);
      d->position += static_cast<int>(k);
      // Only whole elements are reported, but position has counted the bytes of a broken last one
      // too, so that it matches the stream.
      return static_cast<int>(k / groesse);
    }
    // The skip is held to what the position's int can count.
    int64_t weiter = std::min<int64_t>(gewollt, INT32_MAX - std::max(d->position, 0));
    if (std::fseek(d->strom, static_cast<long>(weiter), SEEK_CUR) != 0) {
      d->position = d->laenge;
      return 0;
    }
    d->position += static_cast<int>(weiter);
    return static_cast<int>(weiter / groesse);
  }
  int rest = std::max(d->laenge - d->position, 0);
  // Departs: a packed file or member is decoded only up to its length, as the bytes beyond are another member's or none and a file cut short would read as whole.
  int n = static_cast<int>(std::min<int64_t>(gewollt, rest));
  return Dekodiere(d, static_cast<uint8_t*>(puffer), n) / groesse;
}

// Plain files seek directly. In packed data a move forward decodes the gap, and a move back
// decodes from the start: from 5000 to 6000 costs 1000 bytes, from 5000 to 1000 also 1000, but
// from 5000 to 4900 costs 4900.
int SetzeArchivPosition(Archivdatei* d, int offset, int herkunft) {
  if (!d) return -1;
  // Any origin other than 1 or 2 counts as the start.
  int64_t basis = herkunft == 1 ? d->position : herkunft == 2 ? d->laenge : 0;
  int64_t ziel = basis + offset;
  if (d->art == ArtLose) {
    if (ziel < 0 || ziel > INT32_MAX || std::fseek(d->strom, static_cast<long>(ziel), SEEK_SET) != 0) {
      d->position = d->laenge;
      return -1;
    }
    d->position = static_cast<int>(ziel);
    return 0;
  }
  // A target past the end stops at the end. A negative one restarts the stream below and is then
  // raised to 0, so it lands at the beginning.
  ziel = std::min<int64_t>(ziel, d->laenge);
  if (ziel < d->position && !Neustart(d)) return -1;
  Dekodiere(d, nullptr, static_cast<int>(std::max<int64_t>(ziel, 0)) - d->position);
  return 0;
}

int ArchivLaenge(Archivdatei* d) { return d ? d->laenge : -1; }

// The handle is freed even when closing the stream reports an error, so it must not be used again
// whatever the result.
int SchliesseArchivDatei(Archivdatei* d) {
  if (!d) return 0;
  int ergebnis = d->strom ? Archivroutinen.schliessen(d->strom) : 0;
  LoescheHandle(d);
  return ergebnis;
}

// Packs everything in memory before the file is touched; each call replaces the whole content, so
// data cannot be appended in portions.
int SchreibeArchivDatei(const void* daten, int groesse, int anzahl, Archivdatei* d) {
  if (!d || !d->strom || !daten || groesse <= 0 || anzahl <= 0) return 0;
  size_t laenge = static_cast<size_t>(groesse) * anzahl;
  std::vector<uint8_t> gepackt = LzssKodiereDaten(daten, laenge);
  // Departs: the file is reopened "w+b" rather than written over from byte 24, as a shorter second write would leave the first one's tail behind it.
  FILE* neu = Archivroutinen.oeffnen(d->dateiName.c_str(), "w+b");
  // The old stream is closed only once the new one is open, so the handle remains usable after a
  // failure here.
  if (!neu) return 0;
  Archivroutinen.schliessen(d->strom);
  d->strom = neu;
  // LiesHandleStrom reads through kontext; left alone, it would still point to the closed stream.
  d->quelle.kontext = neu;
  LzssZuruecksetzen(d->zustand);
  LzssQuelleLeeren(d->quelle);
  uint8_t kopf[kEinzKopf] = {};
  // Holds the header's place with zeros. The real header carries the file time, which is asked for
  // only after the data has been flushed, and is then written over this one.
  std::fwrite(kopf, 1, sizeof kopf, neu);
  std::fwrite(gepackt.data(), 1, gepackt.size(), neu);
  std::fflush(neu);
  Einzelkopf k;
  k.laenge = static_cast<uint32_t>(laenge);
  k.gepackt = static_cast<uint32_t>(gepackt.size());
  host::dos_get_ftime(neu, k.datum, k.zeit);
  SchreibeEinzelkopf(k, kopf);
  std::fseek(neu, 0, SEEK_SET);
  std::fwrite(kopf, 1, sizeof kopf, neu);
  // C requires a flush or seek between writing and reading on one stream. The header write ends
  // where the packed data begins, which matches position 0.
  std::fflush(neu);
  d->laenge = static_cast<int>(laenge);
  d->datum = k.datum;
  d->zeit = k.zeit;
  d->position = 0;
  // Counts packed bytes, not the elements passed in: 1000 packed bytes at element size 4 give 250.
  return static_cast<int>(gepackt.size() / groesse);
}

// Finds the member from the header and at most one group of further entries, without loading the
// whole directory. Entries must be sorted by directory number and name for this to work.
Archivdatei* OeffneArchivMitglied(const char* archiv, const char* pfad, const char* modus) {
  FILE* f = Archivroutinen.oeffnen(archiv, modus);
  if (!f) return nullptr;
  uint8_t kopf[kArchivKopf];
  long dateiLaenge = StromLaenge(f);
  PackVerz verz;
  PackName name;
  Archiveintrag gefunden;
  bool ok = std::fread(kopf, 1, sizeof kopf, f) == sizeof kopf && KopfPlausibel(kopf, dateiLaenge) &&
            PackePfad(pfad, verz, name);
  if (ok) {
    int verzAnzahl = static_cast<int>(LiesLe32(kopf + 12));
    int n = static_cast<int>(LiesLe32(kopf + 8));
    int v = 0;
    while (v < verzAnzahl && std::memcmp(kopf + 16 + 6 * v, verz.b, 6) != 0) ++v;
    // VergleicheEintrag looks at the directory number and name alone, so the other fields can stay
    // unset.
    Archiveintrag suche;
    suche.verz = static_cast<uint8_t>(v);
    suche.name = name;
    ArchivAufteilung a = Aufteilung(n);
    ok = false;
    int letzteKleinere = -1;
    bool groessere = false;
    // Stops at a match, or once a smaller and a greater entry have been seen, as the name can then
    // only lie between those two. An unknown directory (v equal to verzAnzahl) skips both
    // searches.
    for (int platz = 0; v < verzAnzahl && platz < a.h && !ok && !(letzteKleinere >= 0 && groessere); ++platz) {
      Archiveintrag e = LiesEintrag(kopf + 208 + kEintragGroesse * platz);
      int c = VergleicheEintrag(e, suche);
      if (c == 0) {
        gefunden = e;
        ok = true;
      } else if (c < 0) {
        letzteKleinere = platz;
      } else {
        groessere = true;
      }
    }
    // Up to kArchivKopfPlaetze files t is 1 and every entry stands in the header, so there is no
    // body to search.
    if (!ok && v < verzAnzahl && n > kArchivKopfPlaetze) {
      int start = letzteKleinere >= 0 ? letzteKleinere : a.h - 1;
      Archiveintrag basis = LiesEintrag(kopf + 208 + kEintragGroesse * start);
      // Undoes the split made by BaueArchivVerzeichnis: with h = 4, block 1 and platz 2 mean body
      // entry 6.
      long stelle = kArchivKopf + static_cast<long>(kEintragGroesse) * (basis.block * a.h + basis.platz);
      std::vector<uint8_t> folge(static_cast<size_t>(a.t - 1) * kEintragGroesse);
      size_t gelesen = std::fseek(f, stelle, SEEK_SET) == 0 ? std::fread(folge.data(), 1, folge.size(), f) : 0;
      // Between two header entries lie t - 1 others. Near the end of the file the read may come up
      // short, so only entries read in full are compared.
      for (size_t i = 0; i + kEintragGroesse <= gelesen && !ok; i += kEintragGroesse) {
        Archiveintrag e = LiesEintrag(folge.data() + i);
        if (VergleicheEintrag(e, suche) == 0) {
          gefunden = e;
          ok = true;
        }
      }
    }
  }
  Archivdatei* d = nullptr;
  if (ok && std::fseek(f, static_cast<long>(gefunden.offset), SEEK_SET) == 0) d = NeuerHandle(f);
  // Not found, failed seek and no memory all meet here, with the stream still to be closed.
  if (!d) {
    Archivroutinen.schliessen(f);
    return nullptr;
  }
  d->art = ArtMitglied;
  d->dateiName = pfad;
  d->archivName = archiv;
  d->datenStart = static_cast<int>(gefunden.offset);
  d->laenge = static_cast<int>(std::min<uint32_t>(gefunden.laenge, 0x7FFFFFFF));
  d->datum = gefunden.datum;
  d->zeit = gefunden.zeit;
  LzssZuruecksetzen(d->zustand);
  return d;
}

// Returns 0 when done, 2 when the file does not open, 6 when only closing fails, and otherwise the
// error from setting the time, which a failed close does not replace.
int SetzeDateiZeit(const char* name, uint16_t datum, uint16_t zeit) {
  FILE* f = host::dos_fopen(name, "r+b");
  if (!f) return 2;
  int fehler = host::dos_set_ftime(f, datum, zeit);
  if (std::fclose(f) != 0 && fehler == 0) fehler = 6;
  return fehler;
}

void KopiereDreiByte(uint8_t* ziel, const uint8_t* quelle) { std::memcpy(ziel, quelle, 3); }

// Lowest byte first and without sign: 34h, 12h, 01h give 011234h = 70196.
uint32_t LiesDreiByteZahl(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16;
}

// Keeps the low 24 bits only; -1 is stored as three FFh bytes and reads back as 16777215.
void SchreibeDreiByteZahl(uint8_t* ziel, int wert) {
  for (int i = 0; i < 3; ++i) ziel[i] = static_cast<uint8_t>(wert >> (8 * i));
}
