// The library's memory: blocks come from its caller's memory table, which
// the caller hands in through these hooks before it starts the library;
// without them, from the host's heap.
#pragma once

#include <cstdint>

#include "basis/haken.h"

struct SoundMemoryHooks {
  Haken<void*(uint32_t)> allocate;
  Haken<void*(void*, uint32_t)> reallocate;
  Haken<int(void*)> release;
};
extern SoundMemoryHooks SoundMemory;

void* SoundAlloc(uint32_t size);
void* SoundRealloc(void* block, uint32_t size);
// 0 (also for null), -1 without memory tables, -2 for a foreign block.
int SoundFree(void* block);
