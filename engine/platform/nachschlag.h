// Lookup files: two containers of LZSS-packed entries behind a table that
// is loaded whole when the file is opened. A DRDF file numbers its entries
// 0..n-1 and guards its table with a checksum; a GRLZ file finds each entry
// by an identifier "CC$<number><m|l>" (the file's two-letter code, the
// entry number, the member m or l), every entry having two members with two
// 16-bit values each. Each reader serves one file at a time with a decoder
// of its own; files are opened through the archive layer's own routines.
#pragma once

#include <cstdint>
#include <cstdio>

// DRDF: null for a missing file, a wrong magic or version, no memory, a
// count that does not fit the file, or a table whose checksum differs.
FILE* OeffneDrdfDatei(const char* name, const char* modus);
// Unpacked length of an entry; index -1 gives the entry count; -1 for any
// other index outside the table and while no file is open.
int DrdfLaenge(int index);
// Starts an entry and delivers its first `anzahl` bytes (-1: the whole
// entry); a null buffer skips them. Returns the bytes delivered.
int LiesDrdfEintrag(void* puffer, int index, int anzahl, FILE* datei);
// The next bytes of the entry last started.
int LiesDrdfWeiter(void* puffer, int index, int anzahl, FILE* datei);
void SchliesseDrdfDatei(FILE* datei);
// Sum and XOR over table bytes, byte i shifted left by i mod 32 in 32 bits.
void DrdfPruefsumme(const uint8_t* tabelle, size_t laenge, uint32_t& summe, uint32_t& xorWert);

// GRLZ.
FILE* OeffneGrlzDatei(const char* name, const char* modus);
int GrlzAnzahl();
// The member's unpacked length and its place from the file's start, or -1.
int SucheGrlzKennung(const char* kennung, int* offset);
int SucheGrlzKennungWerte(const char* kennung, int* offset, uint16_t* wert1, uint16_t* wert2);
int LiesGrlzEintrag(void* puffer, const char* kennung, int anzahl, FILE* datei);
int LiesGrlzWeiter(void* puffer, int unbenutzt, int anzahl, FILE* datei);
void SchliesseGrlzDatei(FILE* datei);
