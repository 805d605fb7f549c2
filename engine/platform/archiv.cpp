/*
 * Builds one sorted index of the files found in up to four access directories, loose or inside
 * archives, and answers lookups from it. InitArchiv scans the directories into sources, numbers
 * the archives, merges the directory tables, then sorts the records and keeps one for each name;
 * these steps depend on each other's results and must run in that order. Searches are binary, so
 * directories must stay sorted, and records sorted by directory number and then name; later
 * entries are inserted at their sorted place. A record's flags tell which access directory and
 * which archive hold its file.
 */
#include "engine/platform/archiv.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/platform/archivdatei.h"
#include "host/host.h"

namespace {

int SchliesseStrom(FILE* f) { return std::fclose(f); }
void MeldeNichts(void*) {}

// While null, KeinArchivName is used, which takes every file for a loose one.
ArchivNamenTest namenTest = nullptr;

// Indexed by the position in InitArchiv's argument, while kRollenText below is indexed by the role
// value itself.
constexpr uint8_t kRollenwert[4] = {WertCD, WertHD, WertCD2, WertHD2};
constexpr const char* kRollenText[4] = {"HD ", "CD ", "HD2", "CD2"};
constexpr int kUnterVerzMax = 255;
// Header fields, directory and archive name tables and 22 bytes a record.
constexpr int kIndexKopf = 4 + 4 + 4 * 80 + 4 + 4 + 256 * 6 + 256 * 8;
constexpr int kSatzGroesse = 22;

// One place that offers files: a loose file or an archive.
struct Quelle {
  uint8_t rolle = 0;
  bool archiv = false;
  PackName archivName;
  std::string name;
  std::vector<PackVerz> verz;
  std::vector<Dateisatz> saetze;  // verz: index into verz above
  // Number in the index's archive table, set by VergibArchivNamen; 0 stands for no archive.
  int archivIndex = 0;
};

// A record with its place in the scan, which decides between records that are otherwise equal.
struct Kandidat {
  Dateisatz satz;
  int quelle, nummer;
};

// Any non-empty value of the variable turns on the listings on standard output.
bool Testliste() {
  const char* wert = host::getenv("RESTTEST");
  return wert && *wert;
}

std::string MitTrenner(std::string verz) {
  // An empty name stays empty, so that it does not turn into the root of the drive.
  if (!verz.empty() && verz.back() != '\\' && verz.back() != '/') verz += '\\';
  return verz;
}

std::string Text(const PackVerz& v) {
  std::string s;
  return EntpackeVerz(v, s) ? s : "?";
}

std::string Text(const PackName& n) {
  std::string s;
  return EntpackeName(n, s) ? s : "?";
}

// Entries of a directory listing: sub-directories or files.
std::vector<host::FindData> Liste(const std::string& verz, bool verzeichnisse) {
  std::vector<host::FindData> aus;
  host::FindData fd;
  std::string muster = verz + "*.*";
  if (host::dos_findfirst(muster.c_str(), 0x10, fd) != 0) return aus;
  do {
    bool istVerz = (fd.attrib & 0x10) != 0;
    // 10h marks a directory and 08h a volume label. The test on the dot drops "." and "..", which
    // would otherwise be scanned as sub-directories.
    if (verzeichnisse ? (istVerz && fd.name[0] != '.') : (!istVerz && !(fd.attrib & 0x08))) {
      aus.push_back(fd);
    }
  } while (host::dos_findnext(fd) == 0);
  host::dos_findclose(fd);
  return aus;
}

// Each loose file becomes a source of its own with one directory and one record, so it counts
// fully against kQuellenMax. A name that cannot be packed is left out.
void NeueLoseQuelle(std::vector<Quelle>& quellen, uint8_t rolle, const std::string& verzName,
                    const host::FindData& fd) {
  Quelle q;
  q.rolle = rolle;
  q.name = fd.name;
  PackVerz v;
  Dateisatz s;
  if (!PackeVerz(verzName, v) || !PackeName(fd.name, s.name)) return;
  q.verz.push_back(v);
  s.laenge = fd.size;
  s.datum = fd.wr_date;
  s.zeit = fd.wr_time;
  q.saetze.push_back(s);
  quellen.push_back(std::move(q));
}

void NeueArchivQuelle(std::vector<Quelle>& quellen, uint8_t rolle, const std::string& pfad,
                      const host::FindData& fd, bool liste) {
  Quelle q;
  q.rolle = rolle;
  q.archiv = true;
  q.name = fd.name;
  if (!PackeName(fd.name, q.archivName)) return;
  int verz = 0;
  // The first call, without buffers, only yields the number of entries; the second fills the
  // arrays sized from it. An archive that fails in either call adds no source.
  int n = LiesArchivVerzeichnis(pfad.c_str(), nullptr, nullptr, verz);
  if (n < 0) return;
  std::vector<Archiveintrag> eintraege(n);
  PackVerz tabelle[kArchivVerzMax];
  if (LiesArchivVerzeichnis(pfad.c_str(), eintraege.data(), tabelle, verz) != 0) return;
  // The records' verz still counts within this archive's own table; MischeVerzeichnisse converts
  // it later.
  q.verz.assign(tabelle, tabelle + verz);
  for (const Archiveintrag& e : eintraege) {
    Dateisatz s;
    s.verz = e.verz;
    s.name = e.name;
    s.offset = e.offset;
    s.laenge = e.laenge;
    s.datum = e.datum;
    s.zeit = e.zeit;
    q.saetze.push_back(s);
  }
  if (liste) {
    std::printf("Zaehl:%d DatP:%d VrzP:%d IdxP:%d\n", static_cast<int>(quellen.size()),
                n * kSatzGroesse, verz * 6, verz);
  }
  quellen.push_back(std::move(q));
}

// Every source of one access directory: its files, then those of each
// sub-directory (archives only at the top level: they are opened there).
void ScanneVerzeichnis(std::vector<Quelle>& quellen, uint8_t rolle, const std::string& verz,
                       bool liste) {
  std::vector<host::FindData> unter = Liste(verz, true);
  if (unter.size() > kUnterVerzMax) unter.resize(kUnterVerzMax);
  // Round 0 is the access directory itself, round u the sub-directory unter[u - 1].
  for (size_t u = 0; u <= unter.size(); ++u) {
    bool wurzel = u == 0;
    std::string verzName = wurzel ? kWurzelVerz : unter[u - 1].name;
    std::string pfad = wurzel ? verz : verz + verzName + "\\";
    for (const host::FindData& fd : Liste(pfad, false)) {
      // The limit covers all access directories together, so once it is reached the ones scanned
      // later add nothing.
      if (quellen.size() >= kQuellenMax) return;
      if (liste) std::printf(".. DatName: %s\n", fd.name);
      // The test returns 0 for an archive and any other value for a loose file.
      if ((namenTest ? namenTest : KeinArchivName)(fd.name) != 0) {
        NeueLoseQuelle(quellen, rolle, verzName, fd);
      // Departs: an archive in a sub-directory is not indexed, as its members would be read from an archive of that name in the access directory, another file or none.
      } else if (wurzel) {
        NeueArchivQuelle(quellen, rolle, pfad + fd.name, fd, liste);
      }
    }
  }
}

// Archive name indices in the order the sources were found; equal names
// share one. Archives beyond what six bits can hold are dropped.
void VergibArchivNamen(std::vector<Quelle>& quellen, Archivindex& index) {
  // Place 0 is taken by a filler so that real archives start at 1 and number 0 is free to mean a
  // loose file.
  std::memset(index.archive[0].b, 0xFF, 8);
  index.archivAnzahl = 1;
  for (Quelle& q : quellen) {
    if (!q.archiv) continue;
    // Archives of the same name in different access directories can share a number because the
    // role in the flags still tells them apart.
    int i = 1;
    while (i < index.archivAnzahl && std::memcmp(index.archive[i].b, q.archivName.b, 8) != 0) ++i;
    if (i == index.archivAnzahl) {
      if (i >= kIndexArchiveMax) {
        // Departs: an archive past the 63rd is left out with a line that says so, as its number would not fit the flags' six bits and another archive's members would be read.
        std::printf("Archiv %s nicht aufgenommen: zu viele Archive\n", q.name.c_str());
        // The source keeps archive number 0, so its records have to go or they would pass for
        // loose files.
        q.saetze.clear();
        continue;
      }
      index.archive[index.archivAnzahl++] = q.archivName;
    }
    q.archivIndex = i;
  }
}

bool VerzKleiner(const PackVerz& a, const PackVerz& b) { return VergleichePack(a.b, b.b, 6) < 0; }

// The global directory table (sorted) and each source's map into it.
void MischeVerzeichnisse(std::vector<Quelle>& quellen, Archivindex& index) {
  // Equal directories lie side by side after the sort, which unique needs in order to remove them.
  std::vector<PackVerz> alle;
  for (const Quelle& q : quellen) alle.insert(alle.end(), q.verz.begin(), q.verz.end());
  std::sort(alle.begin(), alle.end(), VerzKleiner);
  alle.erase(std::unique(alle.begin(), alle.end(),
                         [](const PackVerz& a, const PackVerz& b) { return std::memcmp(a.b, b.b, 6) == 0; }),
             alle.end());
  // Directories past the limit are cut off; their records then find no match in the search below
  // and drop out as well.
  if (alle.size() > kIndexVerzMax) alle.resize(kIndexVerzMax);
  index.verzAnzahl = static_cast<int>(alle.size());
  std::copy(alle.begin(), alle.end(), index.verzeichnisse);
  for (Quelle& q : quellen) {
    std::vector<Dateisatz> behalten;
    for (Dateisatz s : q.saetze) {
      // Drops a record whose directory number lies outside its own source's table.
      if (s.verz >= q.verz.size()) continue;
      auto it = std::lower_bound(alle.begin(), alle.end(), q.verz[s.verz], VerzKleiner);
      if (it == alle.end() || std::memcmp(it->b, q.verz[s.verz].b, 6) != 0) continue;
      // From here on verz counts in the global table. If a source lists B, A and the global table
      // is A, B, C, its records of B change from 0 to 1.
      s.verz = static_cast<uint8_t>(it - alle.begin());
      behalten.push_back(s);
    }
    q.saetze = std::move(behalten);
  }
}

// The order of the record table. Merging, searching and inserting all use it, so a change here
// affects them together.
int VergleicheSchluessel(const Dateisatz& a, const Dateisatz& b) {
  if (a.verz != b.verz) return a.verz < b.verz ? -1 : 1;
  return VergleichePack(a.name.b, b.name.b, 8);
}

// Of two records of one name, the one that precedes: lower role, loose
// before member, newer date and time, then the one found first.
bool Vorrang(const Kandidat& a, const Kandidat& b) {
  // The top two bits are the role and the low six the archive number.
  int rolleA = a.satz.flags >> 6, rolleB = b.satz.flags >> 6;
  if (rolleA != rolleB) return rolleA < rolleB;
  bool archivA = (a.satz.flags & 0x3F) != 0, archivB = (b.satz.flags & 0x3F) != 0;
  if (archivA != archivB) return !archivA;
  if (a.satz.datum != b.satz.datum) return a.satz.datum > b.satz.datum;
  if (a.satz.zeit != b.satz.zeit) return a.satz.zeit > b.satz.zeit;
  // The place in the scan settles full ties, so the result does not depend on how std::sort treats
  // equal elements.
  if (a.quelle != b.quelle) return a.quelle < b.quelle;
  return a.nummer < b.nummer;
}

std::vector<Dateisatz> MischeDateien(const std::vector<Quelle>& quellen, const Archivindex& index,
                                     bool liste) {
  std::vector<Kandidat> alle;
  for (size_t qi = 0; qi < quellen.size(); ++qi) {
    const Quelle& q = quellen[qi];
    for (size_t i = 0; i < q.saetze.size(); ++i) {
      Kandidat k{q.saetze[i], static_cast<int>(qi), static_cast<int>(i)};
      // Role 2 and archive 5 give 2 * 64 + 5 = 133.
      k.satz.flags = static_cast<uint8_t>(q.rolle << 6 | (q.archiv ? q.archivIndex : 0));
      alle.push_back(k);
      if (liste) {
        std::printf("[%3d][%4d] %s Idx:%d Archiv:%s Verz:%s Datei:%s\n", static_cast<int>(qi),
                    static_cast<int>(i), kRollenText[q.rolle], k.satz.verz,
                    q.archiv ? q.name.c_str() : "kein Archiv",
                    Text(index.verzeichnisse[k.satz.verz]).c_str(), Text(k.satz.name).c_str());
      }
    }
  }
  // Puts records of one name next to each other with the preferred one first.
  std::sort(alle.begin(), alle.end(), [](const Kandidat& a, const Kandidat& b) {
    int c = VergleicheSchluessel(a.satz, b.satz);
    return c != 0 ? c < 0 : Vorrang(a, b);
  });
  std::vector<Dateisatz> aus;
  for (size_t i = 0; i < alle.size(); ++i) {
    // Only the first record of a name is kept, and the sort has made that the one with precedence.
    if (!aus.empty() && VergleicheSchluessel(aus.back(), alle[i].satz) == 0) {
      if (liste) {
        std::printf("Dateien gleich [%4d]!\n", static_cast<int>(aus.size() - 1));
        std::printf("TS1:%s  TS2:%s\n", Text(aus.back().name).c_str(), Text(alle[i].satz.name).c_str());
      }
      continue;
    }
    aus.push_back(alle[i].satz);
    if (liste) {
      std::printf("Vrz:%3d  SortZ:%10d  Idx:%10d  Archiv:%3d\n", alle[i].satz.verz,
                  static_cast<int>(aus.size() - 1), alle[i].nummer, alle[i].satz.flags & 0x3F);
    }
  }
  return aus;
}

// global must match the state of the records: false before MischeVerzeichnisse, true after it, as
// verz refers to a different table in each case.
void ListeVerzeichnisse(const std::vector<Quelle>& quellen, const Archivindex& index,
                        const char* titel, bool global) {
  std::printf("###### %s ######\n", titel);
  for (const Quelle& q : quellen) {
    for (const Dateisatz& s : q.saetze) {
      std::string verz = global ? Text(index.verzeichnisse[s.verz])
                                : (s.verz < q.verz.size() ? Text(q.verz[s.verz]) : "?");
      std::printf("VrzIdx:%3d  Datname:%s\n", s.verz, (verz + "\\" + Text(s.name)).c_str());
    }
  }
  std::printf("###### ENDE %s ######\n", titel);
}

int FindeVerz(const Archivindex* index, const PackVerz& verz) {
  const PackVerz* ende = index->verzeichnisse + index->verzAnzahl;
  const PackVerz* it = std::lower_bound(index->verzeichnisse, ende, verz, VerzKleiner);
  // lower_bound may stop at the next larger directory, so the match has to be checked.
  if (it == ende || std::memcmp(it->b, verz.b, 6) != 0) return -1;
  return static_cast<int>(it - index->verzeichnisse);
}

// The first record whose key is not below (verz, name).
int UntereGrenze(const Archivindex* index, uint8_t verz, const PackName& name) {
  Dateisatz schluessel;
  schluessel.verz = verz;
  schluessel.name = name;
  const Dateisatz* ende = index->saetze + index->anzahl;
  const Dateisatz* anfang = index->saetze;
  const Dateisatz* it = std::lower_bound(anfang, ende, schluessel, [](const Dateisatz& a, const Dateisatz& b) {
    return VergleicheSchluessel(a, b) < 0;
  });
  return static_cast<int>(it - index->saetze);
}

// Inserts a directory at its sorted place; records keep their order.
int FuegeVerzEin(Archivindex* index, const PackVerz& verz) {
  if (index->verzAnzahl >= kNeueVerzMax) return -1;
  int platz = static_cast<int>(std::lower_bound(index->verzeichnisse, index->verzeichnisse + index->verzAnzahl,
                                                verz, VerzKleiner) -
                               index->verzeichnisse);
  std::memmove(index->verzeichnisse + platz + 1, index->verzeichnisse + platz,
               sizeof(PackVerz) * (index->verzAnzahl - platz));
  index->verzeichnisse[platz] = verz;
  ++index->verzAnzahl;
  for (int i = 0; i < index->anzahl; ++i) {
    // Every number from platz on moves up by one: for platz 3, 2 stays and 3 becomes 4. This keeps
    // each record on its directory and leaves the record order intact.
    if (index->saetze[i].verz >= platz) ++index->saetze[i].verz;
  }
  return platz;
}

}  // namespace

ArchivRoutinen Archivroutinen = {host::heap_alloc, host::heap_free, host::dos_fopen, SchliesseStrom,
                                 MeldeNichts};

// A null argument leaves that routine as it is. GibArchivFrei uses the frei set at that moment, so
// the pair must not be changed to one that does not match while an index exists.
void SetzeArchivRoutinen(void* (*holen)(size_t), void (*frei)(void*),
                         FILE* (*oeffnen)(const char*, const char*), int (*schliessen)(FILE*),
                         void (*melden)(void*)) {
  if (holen) Archivroutinen.holen = holen;
  if (frei) Archivroutinen.frei = frei;
  if (oeffnen) Archivroutinen.oeffnen = oeffnen;
  if (schliessen) Archivroutinen.schliessen = schliessen;
  if (melden) Archivroutinen.melden = melden;
}

void SetzeArchivNamenTest(ArchivNamenTest test) { namenTest = test; }

int KeinArchivName(const char* name) {
  if (Testliste()) std::printf("zu test. ArchivName:%s\n", name);
  return -1;
}

// Returns null when there is no argument list or no memory. extra reserves places for
// TrageArchivDateiEin; a negative value counts as 0.
Archivindex* InitArchiv(const char* const verzeichnisse[4], int extra, int& groesse) {
  if (!verzeichnisse) return nullptr;
  bool liste = Testliste();
  std::string zugriff[4];
  std::vector<Quelle> quellen;
  for (int arg = 0; arg < 4; ++arg) {
    if (!verzeichnisse[arg]) continue;
    // Stored by role and not by argument position, as BaueArchivPfad looks it up with the role
    // from the flags.
    zugriff[kRollenwert[arg]] = MitTrenner(verzeichnisse[arg]);
    ScanneVerzeichnis(quellen, kRollenwert[arg], zugriff[kRollenwert[arg]], liste);
  }
  // Holds the tables for now, because the block can be sized only once the number of merged
  // records is known.
  Archivindex kopf;
  VergibArchivNamen(quellen, kopf);
  if (liste) ListeVerzeichnisse(quellen, kopf, "1. Test300695", false);
  MischeVerzeichnisse(quellen, kopf);
  if (liste) ListeVerzeichnisse(quellen, kopf, "Test300695", true);
  std::vector<Dateisatz> saetze = MischeDateien(quellen, kopf, liste);

  int kapazitaet = static_cast<int>(saetze.size()) + std::max(extra, 0);
  size_t bytes = sizeof(Archivindex) + sizeof(Dateisatz) * kapazitaet;
  void* block = Archivroutinen.holen(bytes);
  if (!block) return nullptr;
  // The access paths are strings, so the index must be constructed in the raw block before
  // anything is assigned to it.
  auto* index = new (block) Archivindex;
  index->kapazitaet = kapazitaet;
  index->anzahl = static_cast<int>(saetze.size());
  for (int r = 0; r < 4; ++r) index->zugriff[r] = zugriff[r];
  index->verzAnzahl = kopf.verzAnzahl;
  index->archivAnzahl = kopf.archivAnzahl;
  std::copy(kopf.verzeichnisse, kopf.verzeichnisse + kopf.verzAnzahl, index->verzeichnisse);
  std::copy(kopf.archive, kopf.archive + kopf.archivAnzahl, index->archive);
  // The records lie directly behind the index in the same block, so freeing the block releases
  // both.
  index->saetze = new (static_cast<char*>(block) + sizeof(Archivindex)) Dateisatz[kapazitaet];
  std::copy(saetze.begin(), saetze.end(), index->saetze);
  // This is computed from the fixed header and 22 bytes a record, not from the bytes allocated
  // above: 100 places give 3920 + 2200 = 6120.
  groesse = kIndexKopf + kSatzGroesse * kapazitaet;
  if (liste) {
    std::printf("Neue Anzahl:%d\n", index->anzahl);
    std::printf("bisher alloc. Zugriff:%d\n", kIndexKopf + kSatzGroesse * kQuellenMax);
    std::printf("nun neu zu alloc. Zugriff:%d\n", groesse);
  }
  return index;
}

void GibArchivFrei(Archivindex* index) {
  if (!index) return;
  // The destructor releases the strings and must run before the block itself goes.
  index->~Archivindex();
  Archivroutinen.frei(index);
}

// Splits at the first separator only, so "A\B.C" gives directory A and file B.C, and further
// separators stay in the file part. A name without one belongs to the root directory entry.
bool PackePfad(const char* name, PackVerz& verz, PackName& datei) {
  if (!name) return false;
  std::string s = name;
  size_t trenner = s.find_first_of("\\/");
  std::string v = trenner == std::string::npos ? kWurzelVerz : s.substr(0, trenner);
  std::string d = trenner == std::string::npos ? s : s.substr(trenner + 1);
  return PackeVerz(v, verz) && PackeName(d, datei);
}

// Returns the record's number, or -1 for a name that cannot be packed or is not in the index. The
// number holds only until the next insertion, which may shift records.
int SucheArchivDatei(const Archivindex* index, const char* name) {
  PackVerz verz;
  PackName datei;
  if (!index || !PackePfad(name, verz, datei)) return -1;
  int v = FindeVerz(index, verz);
  if (v < 0) return -1;
  int i = UntereGrenze(index, static_cast<uint8_t>(v), datei);
  // The search gives the first record not below the key, which may be a different file or the end
  // of the table.
  if (i == index->anzahl || index->saetze[i].verz != v ||
      std::memcmp(index->saetze[i].name.b, datei.b, 8) != 0) {
    return -1;
  }
  return i;
}

// The result points into the index, so an insertion can put another record in its place.
Dateisatz* BaueArchivPfad(Archivindex* index, int satz, ArchivPfad& aus) {
  if (!index || satz < 0 || satz >= index->anzahl) return nullptr;
  Dateisatz* s = &index->saetze[satz];
  aus.rolle = s->flags >> 6;
  const std::string& zugriff = index->zugriff[aus.rolle];
  std::string verz = Text(index->verzeichnisse[s->verz]);
  std::string datei = Text(s->name);
  // The root entry is only a marker in the table and is left out of the path.
  aus.pfad = verz == kWurzelVerz ? datei : verz + "\\" + datei;
  int archiv = s->flags & 0x3F;
  if (archiv == 0) {
    aus.archivPfad.clear();
    aus.pfad = zugriff + aus.pfad;
    // For a loose file the offset tells the kind: 0 gives 0, anything else 1. TrageArchivDateiEin
    // stores kEinzKopf there when gepackt is positive.
    aus.art = s->offset != 0 ? 1 : 0;
  } else {
    aus.archivPfad = zugriff + Text(index->archive[archiv]);
    // For an archive member pfad stays the name inside the archive, and archivPfad is the file to
    // open.
    aus.art = 2;
  }
  return s;
}

int TrageArchivDateiEin(Archivindex* index, const char* name, int laenge, int datum, int zeit,
                        int gepackt) {
  PackVerz verz;
  Dateisatz neu;
  if (!index || !PackePfad(name, verz, neu.name)) return -1;
  int v = FindeVerz(index, verz);
  if (v < 0) {
    // A new directory always means a new record, so room is checked first; otherwise a refused
    // file would leave its directory behind in the table.
    if (index->anzahl >= index->kapazitaet) return -1;
    v = FuegeVerzEin(index, verz);
    if (v < 0) return -1;
  }
  neu.verz = static_cast<uint8_t>(v);
  neu.offset = gepackt > 0 ? kEinzKopf : 0;
  neu.laenge = static_cast<uint32_t>(laenge);
  neu.datum = static_cast<uint16_t>(datum);
  neu.zeit = static_cast<uint16_t>(zeit);
  // Role 0 and no archive, so the path is built from access directory 0.
  neu.flags = 0;
  int i = UntereGrenze(index, neu.verz, neu.name);
  if (i < index->anzahl && VergleicheSchluessel(index->saetze[i], neu) == 0) {
    // Replaces the record in place, even one of an archive member, and therefore also works when
    // the table is full.
    index->saetze[i] = neu;
    return i;
  }
  if (index->anzahl >= index->kapazitaet) return -1;
  // Opens a gap at the sorted place; the records from i on get a number one higher.
  std::memmove(index->saetze + i + 1, index->saetze + i, sizeof(Dateisatz) * (index->anzahl - i));
  index->saetze[i] = neu;
  ++index->anzahl;
  return i;
}
