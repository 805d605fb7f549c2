// Memory manager of the game's and the setup's engine: every long-lived
// block of the engine and the game is taken through a table of 2000
// entries, so that the blocks in use can be counted, every allocation
// logged, exhaustion reported with a numbered message, and everything freed
// in one sweep at shutdown; InitMem keeps the entries already in the
// tables, so that blocks taken before the engine start stay known. Its
// routines the launcher's build has too are declared in nahtstelle.h; what
// only this manager offers is here.
#pragma once

#include "engine/platform/nahtstelle.h"
#include "engine/platform/speichertabelle.h"

constexpr int kSpeicherBloecke = 2000;

int SetzeFuellByte(int byte);
// Null pointer allocates, size 0 frees; a foreign pointer gives null.
void* SpeicherNeu(void* block, unsigned size);
// Debugging aid: one line about the state of the runtime heap.
void PruefeHeap(const char* label);
