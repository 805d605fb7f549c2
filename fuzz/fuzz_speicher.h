// Shared by targets whose reader takes its blocks through a callback: a
// large block freed is kept and handed out again for the next request of the
// same size. Under the sanitizer every large block is a fresh mapping, and
// mapping one per input cost more than the reading. A kept block is poisoned
// while free, so a use after free is still caught, and filled when handed
// out, so an input reads the same bytes whatever ran before it.
// The table of kept blocks has no destructor: the leak check at the
// process's exit runs after the destructors of static objects, and a block
// kept in a table already destroyed was reported as leaked unless a stale
// copy of its address happened to lie on the stack.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <cstring>

struct BehaltenerBlock {
  void* block;
  unsigned groesse;
  bool frei;
};

// Smaller blocks come from the sanitizer's own caches; a few sizes recur.
constexpr unsigned kBehaltenAb = 64 * 1024;
constexpr size_t kBehaltenMax = 8;

struct BehalteneBloecke {
  BehaltenerBlock bloecke[kBehaltenMax];
  size_t anzahl;
  BehaltenerBlock* begin() { return bloecke; }
  BehaltenerBlock* end() { return bloecke + anzahl; }
};

inline BehalteneBloecke& Behaltene() {
  static BehalteneBloecke behaltene{};
  return behaltene;
}

inline void* HoleBehalten(unsigned groesse) {
  if (groesse == 0) return nullptr;
  if (groesse < kBehaltenAb) return std::malloc(groesse);
  BehalteneBloecke& behaltene = Behaltene();
  for (BehaltenerBlock& b : behaltene) {
    if (!b.frei || b.groesse != groesse) continue;
    b.frei = false;
    ASAN_UNPOISON_MEMORY_REGION(b.block, groesse);
    return std::memset(b.block, 0xBE, groesse);
  }
  void* neu = std::malloc(groesse);
  if (neu != nullptr && behaltene.anzahl < kBehaltenMax) behaltene.bloecke[behaltene.anzahl++] = {neu, groesse, false};
  return neu;
}

inline int GibBehalten(void* block) {
  for (BehaltenerBlock& b : Behaltene()) {
    if (b.block != block) continue;
    if (b.frei) __builtin_trap();  // freed twice
    b.frei = true;
    ASAN_POISON_MEMORY_REGION(b.block, b.groesse);
    return 0;
  }
  std::free(block);
  return 0;
}

// Whether every kept block has been given back: a kept block handed out
// again is no allocation to the fuzzer's count, so a reader that keeps one
// shows no leak there.
inline bool AlleBehaltenenFrei() {
  for (const BehaltenerBlock& b : Behaltene())
    if (!b.frei) return false;
  return true;
}
