// File access callbacks and file helpers: all file access of the engine and
// the game goes through the table Dateizugriff. At first it serves plain
// files; once the engine start finds access directories, InitZugriff builds
// the archive index and every open for reading looks the name up there, so
// that files may lie in archives. A handle from the open entry is only ever
// passed back to the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/archivdatei.h"

// The opaque file handle of the table: a plain file, a compressed single
// file or an archive member.
using Datei = Archivdatei;

struct DateizugriffTabelle {
  Datei* (*oeffnen)(const char* name, const char* modus);
  int (*schliessen)(Datei* datei);
  size_t (*lesen)(void* puffer, size_t groesse, size_t anzahl, Datei* datei);
  size_t (*schreiben)(const void* puffer, size_t groesse, size_t anzahl, Datei* datei);
  int (*position)(Datei* datei, long offset, int herkunft);
  long (*laenge)(Datei* datei);
  char* (*zeileLesen)(char* puffer, int max, Datei* datei);
  void* (*holen)(unsigned groesse);
  int (*frei)(void* block);
};
extern DateizugriffTabelle Dateizugriff;

// The archive layer's state beside the table.
struct ZugriffZustand {
  Archivindex* index = nullptr;
  int indexGroesse = 0;
  int offeneStroeme = 0;  // streams open through the logged default open
};
extern ZugriffZustand Zugriff;

// 0, or -1 when CD and HD are both null or the index cannot be built.
int InitZugriff(const char* cd, const char* hd, const char* cd2, const char* hd2);
int ExitZugriff();
// Where the open entry puts a file of that name when it writes it: below
// the HD directory while the archive layer runs (a relative name), else the
// name itself. Plain-name operations on such a file (a rename, a removal)
// go there too.
std::string Dateiort(const char* name);
// Renames such a file there and enters it into the index under the new
// name, as a close enters a file written: 0, or the DOS error.
int BenenneDateiUm(const char* alt, const char* neu);
// Removes such a file: 0, or the DOS error.
int LoescheDatei(const char* name);
// 0 when the name ends in ".ovx" (any case), else -1.
int IstArchivName(const char* name);

// XORs every byte with xorByte (0: nothing); its own inverse.
void Verschluessele(void* puffer, size_t laenge, uint8_t xorByte);
// Bytes read (XOR-ed with the byte when not 0); 0 on any failure.
int LadeDateiTeil(const char* name, void* puffer, int laenge, int offset, uint8_t xorByte);
// The same under the name the launcher's engine build calls.
int LiesDateiBereich(const char* name, void* puffer, int laenge, int offset, uint8_t xorByte);
// Bytes written, 0 when the file cannot be opened or not be closed; the
// caller's buffer comes back unchanged.
int SchreibeDatei(const char* name, void* puffer, int laenge, uint8_t xorByte);
// Length in bytes, -1 when the file cannot be opened.
int DateiLaenge(const char* name);
int DateiLaengeName(const char* name);
int SchreibeDateiBereich(const char* name, void* puffer, int laenge, int offset, uint8_t xorByte);
int SetzeDateiPosition(const char* name, int offset);
// A record of a file that begins with a table of big-endian offsets.
uint8_t* LiesIndexEintrag(const char* name, int index, uint8_t xorByte);

// The picture decoder (LzssStart resets it) reading through the table, so
// that compressed files are decoded wherever they lie.
int LzssLies(void* puffer, int groesse, int anzahl, Datei* datei);
