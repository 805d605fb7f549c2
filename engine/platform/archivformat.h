// Byte layout of the two container formats, shared by the engine's readers
// and the packer tool: archive files ("REST" "V0.A": a 2048-byte header
// with up to 32 packed directory names and the sorted file entries spread
// over the header and the blocks behind it) and compressed single files
// ("EINZ" "V0.9": a 24-byte header, then one LZSS stream). All numbers are
// little-endian; dates and times are in the DOS packed format.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/archivname.h"

constexpr int kArchivKopf = 2048;
constexpr int kArchivVerzMax = 32;
constexpr int kArchivKopfPlaetze = 80;
constexpr int kEintragGroesse = 23;
constexpr int kEinzKopf = 24;
// More entries than this make an archive header implausible (t stays below 256).
constexpr int kArchivDateienMax = 20480;

struct Archiveintrag {
  uint8_t verz = 0;          // index into the archive's directory table
  PackName name;
  uint32_t offset = 0;       // of the member's LZSS data in the archive file
  uint32_t laenge = 0;       // unpacked
  uint16_t datum = 0, zeit = 0;
  uint8_t block = 0, platz = 0;  // where the following entries begin (header only)
};

// How n sorted entries are spread: every t-th in the header (h of them),
// the others in t - 1 blocks of h behind it (the last holds n mod h when
// that is not 0).
struct ArchivAufteilung {
  int t = 0, h = 0;
};
ArchivAufteilung Aufteilung(int n);
// The sorted number of the entry at a header place, and the place behind
// the header (0-based, in entries) of a sorted number that is not in it.
inline int KopfNummer(const ArchivAufteilung& a, int platz) { return platz * a.t; }
int BlockPlatz(const ArchivAufteilung& a, int nummer);

void SchreibeEintrag(const Archiveintrag& e, uint8_t* aus);
Archiveintrag LiesEintrag(const uint8_t* daten);

// Sort order of entries: (directory index, packed name) as bytes.
int VergleicheEintrag(const Archiveintrag& a, const Archiveintrag& b);

// The whole header and block area of an archive with these sorted entries
// and directories (the offsets must already be set).
std::vector<uint8_t> BaueArchivVerzeichnis(const std::vector<Archiveintrag>& eintraege,
                                           const std::vector<PackVerz>& verzeichnisse);

struct Einzelkopf {
  uint32_t laenge = 0, gepackt = 0;
  uint16_t datum = 0, zeit = 0;
};
void SchreibeEinzelkopf(const Einzelkopf& k, uint8_t* aus);
// False without the magic and version.
bool LiesEinzelkopf(const uint8_t* daten, Einzelkopf& k);
