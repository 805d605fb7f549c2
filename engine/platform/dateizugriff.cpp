#include "engine/platform/dateizugriff.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/platform/nahtstelle.h"
#include "engine/platform/protokoll.h"
#include "host/host.h"

ZugriffZustand Zugriff;

namespace {

constexpr int kIndexReserve = 100;
constexpr int kSatzPuffer = 2048;

// Departs: append and update modes ("a+b", "r+b") count as writes, as an archive member opened "rb" for them would lose the data.
bool IstSchreibModus(const char* modus) { return std::strpbrk(modus, "wWaA+") != nullptr; }

bool IstRelativ(const char* name) {
  return name[0] != '\\' && name[0] != '/' && std::strchr(name, ':') == nullptr;
}

// Wraps a runtime stream as a plain handle; closes it when that fails.
Datei* Huelle(FILE* f) {
  if (!f) return nullptr;
  Datei* d = NeueArchivDatei(f);
  if (!d) std::fclose(f);
  return d;
}

// The plain runtime entries (after ExitZugriff).
Datei* OeffneRoh(const char* name, const char* modus) { return Huelle(host::dos_fopen(name, modus)); }

int SchliesseRoh(Datei* d) { return d ? SchliesseArchivDatei(d) : 1; }

size_t LiesRoh(void* puffer, size_t groesse, size_t anzahl, Datei* d) {
  if (!d) return 0;
  if (d->art != ArtLose) {
    return static_cast<size_t>(LiesArchivDatei(puffer, static_cast<int>(groesse), static_cast<int>(anzahl), d));
  }
  return std::fread(puffer, groesse, anzahl, d->strom);
}

size_t SchreibeRoh(const void* puffer, size_t groesse, size_t anzahl, Datei* d) {
  if (!d) return 0;
  if (d->einzSchreiben) {
    return static_cast<size_t>(SchreibeArchivDatei(puffer, static_cast<int>(groesse), static_cast<int>(anzahl), d));
  }
  if (d->art != ArtLose) return 0;
  return std::fwrite(puffer, groesse, anzahl, d->strom);
}

int PositionRoh(Datei* d, long offset, int herkunft) {
  if (!d) return -1;
  if (d->art != ArtLose) return SetzeArchivPosition(d, static_cast<int>(offset), herkunft);
  static const int kHerkunft[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (herkunft < 0 || herkunft > 2) return -1;
  return std::fseek(d->strom, offset, kHerkunft[herkunft]);
}

// The length entry with and without the archive layer.
long ArchivLaengeRueckruf(Datei* d) {
  if (!d) return 0;
  if (d->art != ArtLose) return ArchivLaenge(d);
  return std::max(StromLaenge(d->strom), 0L);
}

// The default open and close, which log to the debug log.
Datei* OeffneDateiLog(const char* name, const char* modus) {
  FILE* f = host::dos_fopen(name, modus);
  DebugAus(nullptr, "open :Name:%s Typ:%s %10d  fp:%p", name, modus, Zugriff.offeneStroeme,
           static_cast<void*>(f));
  if (f) ++Zugriff.offeneStroeme;
  return Huelle(f);
}

int SchliesseDateiLog(Datei* d) {
  if (!d) return 1;
  --Zugriff.offeneStroeme;
  DebugAus(nullptr, "close:%10d  fp:%p", Zugriff.offeneStroeme, static_cast<void*>(d->strom));
  return SchliesseArchivDatei(d);
}

long DateiLaengeRoh(Datei* d) {
  if (!d) return 0;
  long pos = 0;
  if (d->art == ArtLose) pos = std::ftell(d->strom);
  else pos = d->position;
  if (Dateizugriff.position(d, 0, 2) != 0) return 0;
  long laenge = d->art == ArtLose ? std::ftell(d->strom) : d->position;
  Dateizugriff.position(d, pos, 0);
  return laenge;
}

char* LiesZeileRoh(char* puffer, int max, Datei* d) {
  if (max <= 0) return nullptr;
  int n = 0;
  while (n < max - 1) {
    char c;
    if (Dateizugriff.lesen(&c, 1, 1, d) != 1) {
      if (n == 0) return nullptr;
      break;
    }
    puffer[n++] = c;
    if (c == '\n') break;
  }
  puffer[n] = 0;
  return puffer;
}

void* SpeicherHolenRueckruf(unsigned groesse) { return SpeicherHolen(groesse); }
int SpeicherFreiRueckruf(void* block) { return SpeicherFrei(block); }

// The hooks of the archive layer.
Datei* ArchivOeffnenRueckruf(const char* name, const char* modus) {
  DebugAus(nullptr, "pOpen:%s Typ:%s", name, modus);
  if (!IstSchreibModus(modus)) {
    if (Datei* d = OeffneArchivDatei(Zugriff.index, name, "rb")) return d;
    // Departs: a name the index does not hold is looked for in the HD directory first, where it was written, as it would not be read back otherwise.
    std::string ort = Dateiort(name);
    Datei* d = ort != name ? Huelle(host::dos_fopen(ort.c_str(), modus)) : nullptr;
    return d ? d : Huelle(host::dos_fopen(name, modus));
  }
  Datei* d = Huelle(host::dos_fopen(Dateiort(name).c_str(), modus));
  if (d) {
    d->schreiben = true;
    d->schreibName = name;
  }
  return d;
}

int ArchivSchliessenRueckruf(Datei* d) {
  if (!d) return 1;
  DebugAus(nullptr, "pClose:%p", static_cast<void*>(d));
  bool geschrieben = d->schreiben;
  std::string name = d->schreibName;
  // The last bytes are flushed here, before the length is measured: the
  // measuring seek would flush them and drop its failure.
  bool geleert = !geschrieben || std::fflush(d->strom) == 0;
  // Departs: each handle enters its own name with its length on disk, as one count of the bytes written since the last open names another file when two are written at once and misses a rewrite after a seek.
  long laenge = geschrieben ? std::max(StromLaenge(d->strom), 0L) : 0;
  int ergebnis = SchliesseArchivDatei(d);
  if (geschrieben && Zugriff.index) {
    TrageArchivDateiEin(Zugriff.index, name.c_str(), static_cast<int>(laenge), 0, 0, 1);
  }
  // Departs: answers the close's result (and the last flush's), not 0, as a save whose last bytes never reached the disk would be reported as written.
  return ergebnis != 0 ? ergebnis : geleert ? 0 : EOF;
}

size_t LiesDurchTabelle(void* kontext, uint8_t* ziel, size_t max) {
  return Dateizugriff.lesen(ziel, 1, max, static_cast<Datei*>(kontext));
}

// Opens, positions, reads or writes and closes; -1 when open or seek fail.
// Writes go to an existing file in place, else to a new one.
int Bereich(const char* name, int offset, void* puffer, int laenge, bool schreiben) {
  // Departs: "r+b" (a missing file "w+b") in place of "a+b", as append mode writes every byte at the end whatever the seek, never at the offset.
  Datei* d = Dateizugriff.oeffnen(name, schreiben ? "r+b" : "rb");
  if (!d && schreiben) d = Dateizugriff.oeffnen(name, "w+b");
  if (!d) return -1;
  if (Dateizugriff.position(d, offset, 0) != 0) {
    Dateizugriff.schliessen(d);
    return -1;
  }
  size_t n = 0;
  if (laenge > 0) {
    n = schreiben ? Dateizugriff.schreiben(puffer, 1, static_cast<size_t>(laenge), d)
                  : Dateizugriff.lesen(puffer, 1, static_cast<size_t>(laenge), d);
  }
  int zu = Dateizugriff.schliessen(d);
  // Departs: a write whose close fails counts as failed, as its last bytes may never have reached the file.
  if (schreiben && zu != 0) return -1;
  return static_cast<int>(n);
}

}  // namespace

namespace {

void VerschluesseleWort(uint8_t* p, uint64_t maske) {
  uint64_t wort;
  std::memcpy(&wort, p, 8);
  wort ^= maske;
  std::memcpy(p, &wort, 8);
}

}  // namespace

// A word at a time, eight words a round: a save's text area is a quarter
// megabyte, and the loop's own test cost as much as a word.
void Verschluessele(void* puffer, size_t laenge, uint8_t xorByte) {
  if (xorByte == 0) return;
  auto* p = static_cast<uint8_t*>(puffer);
  const uint64_t maske = 0x0101010101010101ULL * xorByte;
  size_t i = 0;
  for (; i + 64 <= laenge; i += 64) {
    for (size_t k = 0; k < 64; k += 8) VerschluesseleWort(p + i + k, maske);
  }
  for (; i + 8 <= laenge; i += 8) VerschluesseleWort(p + i, maske);
  for (; i < laenge; ++i) p[i] ^= xorByte;
}

DateizugriffTabelle Dateizugriff = {OeffneDateiLog, SchliesseDateiLog, LiesRoh,
                                    SchreibeRoh,    PositionRoh,       DateiLaengeRoh,
                                    LiesZeileRoh,   SpeicherHolenRueckruf, SpeicherFreiRueckruf};

std::string Dateiort(const char* name) {
  if (!Zugriff.index || !name) return name ? name : "";
  // Departs: a relative name lies in the HD directory, where the index looks, as a file written elsewhere would never be read back.
  const std::string& hd = Zugriff.index->zugriff[WertHD];
  return IstRelativ(name) && !hd.empty() ? hd + name : std::string(name);
}

int BenenneDateiUm(const char* alt, const char* neu) {
  const std::string ort = Dateiort(neu);
  int fehler = host::dos_rename(Dateiort(alt).c_str(), ort.c_str());
  if (fehler != 0 || !Zugriff.index) return fehler;
  // Entered as the close enters a file written, so that no older record of the name is read.
  if (FILE* f = host::dos_fopen(ort.c_str(), "rb")) {
    TrageArchivDateiEin(Zugriff.index, neu, static_cast<int>(std::max(StromLaenge(f), 0L)), 0, 0, 1);
    std::fclose(f);
  }
  return 0;
}

int LoescheDatei(const char* name) { return host::dos_remove(Dateiort(name).c_str()); }

int IstArchivName(const char* name) {
  size_t n = std::strlen(name);
  if (n < 4) return -1;
  for (int i = 0; i < 4; ++i) {
    if (std::tolower(static_cast<unsigned char>(name[n - 4 + i])) != ".ovx"[i]) return -1;
  }
  std::printf("Archiv %s\n", name);
  return 0;
}

int InitZugriff(const char* cd, const char* hd, const char* cd2, const char* hd2) {
  if (!cd && !hd) return -1;
  SetzeArchivNamenTest(IstArchivName);
  const char* verzeichnisse[4] = {cd, hd, cd2, hd2};
  GibArchivFrei(Zugriff.index);
  Zugriff.index = InitArchiv(verzeichnisse, kIndexReserve, Zugriff.indexGroesse);
  if (!Zugriff.index) {
    Zugriff.indexGroesse = 0;
    std::printf("Konnte ZugrPtr nicht belegen!\n");
    return -1;
  }
  std::printf("%d Byte fuer ZugriffsSpeicher\n", Zugriff.indexGroesse);
  Dateizugriff.oeffnen = ArchivOeffnenRueckruf;
  Dateizugriff.schliessen = ArchivSchliessenRueckruf;
  Dateizugriff.lesen = LiesRoh;
  Dateizugriff.schreiben = SchreibeRoh;
  Dateizugriff.position = PositionRoh;
  Dateizugriff.laenge = ArchivLaengeRueckruf;
  return 0;
}

int ExitZugriff() {
  GibArchivFrei(Zugriff.index);
  Zugriff.index = nullptr;
  Zugriff.indexGroesse = 0;
  Dateizugriff.oeffnen = OeffneRoh;
  Dateizugriff.schliessen = SchliesseRoh;
  Dateizugriff.lesen = LiesRoh;
  Dateizugriff.schreiben = SchreibeRoh;
  Dateizugriff.position = PositionRoh;
  Dateizugriff.laenge = ArchivLaengeRueckruf;
  return 0;
}

int LadeDateiTeil(const char* name, void* puffer, int laenge, int offset, uint8_t xorByte) {
  if (laenge < 0 || offset < 0) return 0;
  int n = Bereich(name, offset, puffer, laenge, false);
  if (n <= 0) return 0;
  Verschluessele(puffer, static_cast<size_t>(n), xorByte);
  return n;
}

int LiesDateiBereich(const char* name, void* puffer, int laenge, int offset, uint8_t xorByte) {
  return LadeDateiTeil(name, puffer, laenge, offset, xorByte);
}

int SchreibeDatei(const char* name, void* puffer, int laenge, uint8_t xorByte) {
  if (laenge < 0) return 0;
  Verschluessele(puffer, static_cast<size_t>(laenge), xorByte);
  int n = 0;
  Datei* d = Dateizugriff.oeffnen(name, "wb");
  if (d) {
    n = static_cast<int>(Dateizugriff.schreiben(puffer, 1, static_cast<size_t>(laenge), d));
    // Departs: a failed close (the last flush) gives 0, as its last bytes may never have reached the file.
    if (Dateizugriff.schliessen(d) != 0) n = 0;
  }
  Verschluessele(puffer, static_cast<size_t>(laenge), xorByte);
  return n;
}

int SchreibeDateiBereich(const char* name, void* puffer, int laenge, int offset, uint8_t xorByte) {
  if (laenge < 0 || offset < 0) return 0;
  Verschluessele(puffer, static_cast<size_t>(laenge), xorByte);
  int n = Bereich(name, offset, puffer, laenge, true);
  Verschluessele(puffer, static_cast<size_t>(laenge), xorByte);
  return n < 0 ? 0 : n;
}

int SetzeDateiPosition(const char* name, int offset) {
  if (offset < 0) return -1;
  return Bereich(name, offset, nullptr, 0, true) < 0 ? -1 : 0;
}

int DateiLaenge(const char* name) {
  Datei* d = Dateizugriff.oeffnen(name, "rb");
  if (!d) return -1;
  long laenge = Dateizugriff.laenge(d);
  Dateizugriff.schliessen(d);
  return static_cast<int>(laenge);
}

int DateiLaengeName(const char* name) { return DateiLaenge(name); }

uint8_t* LiesIndexEintrag(const char* name, int index, uint8_t xorByte) {
  static uint8_t satz[kSatzPuffer];
  int i = static_cast<int16_t>(index);
  if (i < 0) return nullptr;
  uint8_t grenzen[8];
  if (LadeDateiTeil(name, grenzen, 8, 4 * i, 0) != 8) return nullptr;
  uint32_t start = static_cast<uint32_t>(grenzen[0]) << 24 | grenzen[1] << 16 | grenzen[2] << 8 | grenzen[3];
  uint32_t ende = static_cast<uint32_t>(grenzen[4]) << 24 | grenzen[5] << 16 | grenzen[6] << 8 | grenzen[7];
  if (ende < start || ende - start > kSatzPuffer || start > 0x7FFFFFFF) return nullptr;
  int laenge = static_cast<int>(ende - start);
  if (laenge > 0 && LadeDateiTeil(name, satz, laenge, static_cast<int>(start), xorByte) != laenge) return nullptr;
  return satz;
}

int LzssLies(void* puffer, int, int anzahl, Datei* datei) {
  return LzssLiesAus(LiesDurchTabelle, datei, puffer, anzahl);
}
