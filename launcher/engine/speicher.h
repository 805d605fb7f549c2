// The launcher's memory manager: the engine's manager with a table of 3000
// blocks, shorter messages and no debug log. It stands in for the engine's
// manager in the launcher's build, so the shared units' SpeicherHolen and
// SpeicherFrei go through the same table.
#pragma once

constexpr int kSpeicherBloeckeAlt = 3000;

// Creates the tables if needed (a failure is fatal), clears every entry and
// sets the fill byte to -1.
void InitMemAlt();
// Null for size 0; exhausted memory or a full table end the program.
void* SpeicherHolenAlt(unsigned size);
// Null when the heap is exhausted; a full table still ends the program.
void* SpeicherHolenStillAlt(unsigned size);
// 0 (also for null), -1 without tables, -2 for a block not in the table.
int SpeicherFreiAlt(void* block);
int SpeicherFreiStillAlt(void* block);
// Blocks in use (the byte total goes to Speicherblock.gesamt); -1 without tables.
int SpeicherStatistikAlt();
// Frees every block and both tables; the picture buffer and the current
// font are forgotten.
void SpeicherAllesFreiAlt();
