// Reading and writing members: the open-file handle through which plain
// files, compressed single files and archive members are read, positioned,
// measured and closed, each handle with its own decoding state, so that any
// number of them can be read in turn; and the writer of single files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/platform/archiv.h"
#include "engine/platform/archivformat.h"
#include "engine/platform/lzss.h"

enum Dateiart : uint8_t { ArtLose = 0, ArtEinzeln = 1, ArtMitglied = 2 };

struct Archivdatei {
  FILE* strom = nullptr;
  int datenStart = 0;     // 24 for a single file, the member's offset in its archive
  int laenge = 0;         // unpacked length (the file's length for kind 0)
  int position = 0;       // bytes delivered so far
  uint16_t datum = 0, zeit = 0;
  std::string dateiName;  // a single file (used when it is written)
  std::string archivName; // the archive of a member
  uint8_t art = ArtLose;
  bool einzSchreiben = false;  // a single file opened for writing
  // The file callbacks' bookkeeping of a file opened for writing.
  bool schreiben = false;
  std::string schreibName;
  long geschrieben = 0;
  LzssZustand zustand;
  LzssQuelle quelle;
};

// -1 when the file does not open or is not a valid archive; with null
// eintraege the number of files; else 0 with the sorted entries and the
// directory table filled (room for n entries and 32 directories).
int LiesArchivVerzeichnis(const char* archiv, Archiveintrag* eintraege, PackVerz* tabelle,
                          int& verzeichnisse);

// Handles are always for reading; the mode is not used.
Archivdatei* OeffneArchivDatei(Archivindex* index, const char* name, const char* modus);
Archivdatei* OeffneEinzDatei(const char* name, const char* modus);
// Wraps an open runtime stream as a plain handle.
Archivdatei* NeueArchivDatei(FILE* strom);
// Elements delivered (a null buffer skips); never beyond the length.
int LiesArchivDatei(void* puffer, int groesse, int anzahl, Archivdatei* datei);
// Origin 0 start, 1 current, 2 end; 0 or -1.
int SetzeArchivPosition(Archivdatei* datei, int offset, int herkunft);
int ArchivLaenge(Archivdatei* datei);
// The length of a runtime stream, its position kept; -1 when it cannot be
// measured.
long StromLaenge(FILE* f);
// The largest font or brush set a loader reads whole into one block: a
// length past it would reach the allocator cut to 32 bits, or exhaust it,
// which ends the program.
constexpr long kLadeblockMax = 1L << 24;
// The stream's close result (0 = done).
int SchliesseArchivDatei(Archivdatei* datei);
// Writes the data as a complete single file (replacing what it held);
// compressed size / element size.
int SchreibeArchivDatei(const void* daten, int groesse, int anzahl, Archivdatei* datei);

// Opens a member of the named archive without the index.
Archivdatei* OeffneArchivMitglied(const char* archiv, const char* pfad, const char* modus);

int SetzeDateiZeit(const char* name, uint16_t datum, uint16_t zeit);
void KopiereDreiByte(uint8_t* ziel, const uint8_t* quelle);
uint32_t LiesDreiByteZahl(const uint8_t* bytes);
void SchreibeDreiByteZahl(uint8_t* ziel, int wert);
