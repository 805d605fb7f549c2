#include "audio/core/soundmemory.h"

#include <cstring>

#include "host/host.h"

namespace {

// Until a caller hands in its table (and in the library's own tests and
// fuzz targets) the blocks come from the host's heap, each with its size in front for a
// reallocation.
constexpr size_t kHeader = 16;

void* HeapAllocate(uint32_t size) {
  auto* b = static_cast<uint8_t*>(host::heap_alloc(kHeader + size));
  if (b == nullptr) return nullptr;
  std::memcpy(b, &size, sizeof size);
  return b + kHeader;
}

int HeapRelease(void* block) {
  if (block != nullptr) host::heap_free(static_cast<uint8_t*>(block) - kHeader);
  return 0;
}

void* HeapReallocate(void* block, uint32_t size) {
  void* fresh = HeapAllocate(size);
  if (fresh == nullptr || block == nullptr) return fresh;
  uint32_t old = 0;
  std::memcpy(&old, static_cast<uint8_t*>(block) - kHeader, sizeof old);
  std::memcpy(fresh, block, old < size ? old : size);
  HeapRelease(block);
  return fresh;
}

}  // namespace

SoundMemoryHooks SoundMemory = {{HeapAllocate}, {HeapReallocate}, {HeapRelease}};

void* SoundAlloc(uint32_t size) { return SoundMemory.allocate(size); }
void* SoundRealloc(void* block, uint32_t size) { return SoundMemory.reallocate(block, size); }
int SoundFree(void* block) { return SoundMemory.release(block); }
