// Archive file system, index and lookup: at start every file of up to four
// access directories (CD, HD, CD2, HD2) and their sub-directories, loose or
// packed in archives, is merged into one sorted index with one entry per
// name, fixed precedence rules choosing between equal names. Opens for
// reading find their file there by binary search; a file written during the
// run is entered when it is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/platform/archivname.h"

// Roles by argument order of InitArchiv, and the role values kept in the
// flags byte: a lower value takes precedence.
enum Zugriffsrolle { RolleCD = 0, RolleHD = 1, RolleCD2 = 2, RolleHD2 = 3 };
enum Rollenwert : uint8_t { WertHD = 0, WertCD = 1, WertHD2 = 2, WertCD2 = 3 };

constexpr int kQuellenMax = 10000;
constexpr int kIndexVerzMax = 256;
constexpr int kIndexArchiveMax = 64;  // entry 0 and 63 archives (6 bits)
constexpr int kNeueVerzMax = 64;

// One file the index can serve.
struct Dateisatz {
  uint8_t verz = 0;       // index into the directory table
  PackName name;
  uint32_t offset = 0;    // member data in its archive; 24 for a known single file
  uint32_t laenge = 0;
  uint16_t datum = 0, zeit = 0;
  uint8_t flags = 0;      // bits 6-7 role value, 0-5 archive index (0 = loose)
};

struct Archivindex {
  int kapazitaet = 0;
  int anzahl = 0;
  std::string zugriff[4];  // by role value, each with a trailing backslash
  int verzAnzahl = 0;
  int archivAnzahl = 0;
  PackVerz verzeichnisse[kIndexVerzMax];
  PackName archive[kIndexArchiveMax];  // entry 0: eight FFh bytes, loose files
  Dateisatz* saetze = nullptr;         // kapazitaet records, sorted by key
};

// The layer's own routines for memory and streams (runtime by default), so
// that it works beneath the memory manager and the file callbacks.
struct ArchivRoutinen {
  void* (*holen)(size_t) = nullptr;
  void (*frei)(void*) = nullptr;
  FILE* (*oeffnen)(const char*, const char*) = nullptr;
  int (*schliessen)(FILE*) = nullptr;
  void (*melden)(void*) = nullptr;
};
extern ArchivRoutinen Archivroutinen;
// Replaces each routine given; null arguments keep the routine in place.
void SetzeArchivRoutinen(void* (*holen)(size_t), void (*frei)(void*),
                         FILE* (*oeffnen)(const char*, const char*), int (*schliessen)(FILE*),
                         void (*melden)(void*));

// The test that tells archives from loose files while scanning: 0 archive.
using ArchivNamenTest = int (*)(const char* name);
void SetzeArchivNamenTest(ArchivNamenTest test);
// The test in place until one is set: everything is a loose file.
int KeinArchivName(const char* name);

// Builds the index over the directories (CD, HD, CD2, HD2; null = none)
// with room for extra more files; null without memory. groesse gets the
// block size in bytes.
Archivindex* InitArchiv(const char* const verzeichnisse[4], int extra, int& groesse);
void GibArchivFrei(Archivindex* index);

// Record number of "SUBDIR\NAME.EXT" (or "NAME.EXT" in the access
// directories themselves), -1 when not there.
int SucheArchivDatei(const Archivindex* index, const char* name);

// What is needed to open a record: kind 0 loose file (1 known single
// file, then pfad is the file) or 2 archive member (archivPfad is the
// archive, pfad the member's relative path).
struct ArchivPfad {
  std::string archivPfad, pfad;
  int rolle = 0, art = 0;
};
Dateisatz* BaueArchivPfad(Archivindex* index, int satz, ArchivPfad& aus);

// Enters a file written during the run (role HD, loose); its record
// number, or -1 when the index is full or the name cannot be packed.
int TrageArchivDateiEin(Archivindex* index, const char* name, int laenge, int datum, int zeit,
                        int gepackt);

// Splits "DIR\NAME" at the first backslash and packs both halves.
bool PackePfad(const char* name, PackVerz& verz, PackName& datei);
