// The block table under both builds' memory managers: blocks taken from the
// heap are entered in the first free entry, found again, counted and freed
// in one sweep; a manager says how large its table is, which messages its
// fatal exits give and whether it writes the debug log.
#pragma once

#include <cstdint>

// The table of the manager of the build (speicher.h or the launcher's).
struct SpeicherZustand {
  void** bloecke = nullptr;       // null entry = free
  uint32_t* groessen = nullptr;   // size asked for, same index
  int gesamt = 0;                 // recomputed by SpeicherStatistik
  int fuellByte = -1;             // written into new blocks; -1 = no fill
  int plaetze = 0;                // entries of each table
};
extern SpeicherZustand Speicherblock;

// Registers a routine that SpeicherAllesFrei runs after the sweep, so that
// owners of long-lived pointers into the blocks (the screen block, the
// current font) forget them; a second registration is ignored.
void BeiAllesFrei(void (*vergiss)());

struct Speicherart {
  int plaetze;              // entries of each table
  const char* ohneSpeicher; // fatal message: size, blocks, total
  const char* ohneHandles;  // the same for a full table
  const char* ohneTabellen; // the tables cannot be had
  bool protokoll;           // every allocation to the debug log
};

// Creates missing tables with their entries cleared (a failure is fatal)
// and sets the fill byte to -1.
void LegeSpeichertabellenAn(const Speicherart& art);
// Index of the block's entry, -1 when it has none (null: a free entry).
int SucheBlock(const void* block);
// Blocks in use; the byte total goes to Speicherblock.gesamt.
int ZaehleBloecke();
// Takes the block from the heap, fills it and enters it; null when the heap
// is exhausted and `still` is set. A full table ends the program.
void* HoleUndTrageEin(const Speicherart& art, unsigned size, bool still);
// 0 (also for null), -1 without tables, -2 for a block not in the table.
int GibFrei(const Speicherart& art, void* block, bool still);
// Frees every block, runs the routines given to BeiAllesFrei and frees the
// tables; false when there were none.
bool GibAllesFrei(const Speicherart& art);
