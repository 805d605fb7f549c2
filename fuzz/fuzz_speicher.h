// Shared by targets whose reader takes its blocks through a callback: a
// large block freed is kept and handed out again for the next request of the
// same size. Under the sanitizer every large block is a fresh mapping, and
// mapping one per input cost more than the reading. A kept block is poisoned
// while free, so a use after free is still caught, and filled when handed
// out, so an input reads the same bytes whatever ran before it.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <cstring>
#include <vector>

struct BehaltenerBlock {
  void* block;
  unsigned groesse;
  bool frei;
};

// Smaller blocks come from the sanitizer's own caches; a few sizes recur.
constexpr unsigned kBehaltenAb = 64 * 1024;
constexpr size_t kBehaltenMax = 8;

inline std::vector<BehaltenerBlock>& BehalteneBloecke() {
  static std::vector<BehaltenerBlock> bloecke;
  return bloecke;
}

inline void* HoleBehalten(unsigned groesse) {
  if (groesse == 0) return nullptr;
  if (groesse < kBehaltenAb) return std::malloc(groesse);
  auto& bloecke = BehalteneBloecke();
  for (BehaltenerBlock& b : bloecke) {
    if (!b.frei || b.groesse != groesse) continue;
    b.frei = false;
    ASAN_UNPOISON_MEMORY_REGION(b.block, groesse);
    return std::memset(b.block, 0xBE, groesse);
  }
  void* neu = std::malloc(groesse);
  if (neu != nullptr && bloecke.size() < kBehaltenMax) bloecke.push_back({neu, groesse, false});
  return neu;
}

inline int GibBehalten(void* block) {
  for (BehaltenerBlock& b : BehalteneBloecke()) {
    if (b.block != block) continue;
    if (b.frei) __builtin_trap();  // freed twice
    b.frei = true;
    ASAN_POISON_MEMORY_REGION(b.block, b.groesse);
    return 0;
  }
  std::free(block);
  return 0;
}
