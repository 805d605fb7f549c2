// Memory manager: every long-lived block of the engine and the game is taken
// through a table of 2000 entries, so that the blocks in use can be counted,
// every allocation logged, exhaustion reported with a numbered message, and
// everything freed in one sweep at shutdown.
#pragma once

#include <cstdint>

constexpr int kSpeicherBloecke = 2000;

struct SpeicherZustand {
  void** bloecke = nullptr;       // null entry = free
  uint32_t* groessen = nullptr;   // size asked for, same index
  int gesamt = 0;                 // recomputed by SpeicherStatistik
  int fuellByte = -1;             // written into new blocks; -1 = no fill
  int plaetze = 0;                // entries of each table
};
extern SpeicherZustand Speicherblock;

// Creates the tables if needed and sets the fill byte to -1. Entries already
// in the tables are kept, so blocks taken before the engine start stay known.
void InitMem();
int SetzeFuellByte(int byte);
// Blocks in use (and recomputes the total); -1 without tables.
int SpeicherStatistik();

// Null for size 0; exhausted memory or a full table end the program.
void* SpeicherHolen(unsigned size);
// Not logged; null when the heap is exhausted (a full table still ends it).
void* SpeicherHolenStill(unsigned size);
// 0 (also for null), -1 without tables, -2 for a pointer not in the table.
int SpeicherFrei(void* block, int unbenutzt = 0);
int SpeicherFreiStill(void* block);
// Null pointer allocates, size 0 frees; a foreign pointer gives null.
void* SpeicherNeu(void* block, unsigned size);
// Frees every block and both tables (engine shutdown), then runs every
// routine given to BeiAllesFrei, so that owners of long-lived pointers into
// those blocks (the screen block, the current font) forget them.
void SpeicherAllesFrei();
// Registers such a routine once (a second registration is ignored).
void BeiAllesFrei(void (*vergiss)());
// Debugging aid: one line about the state of the runtime heap.
void PruefeHeap(const char* label);
