#include "audio/core/soundspeicher.h"

#include <cstring>

#include "host/host.h"

namespace {

// Until a caller hands in its table (and in the library's own tests and
// fuzz targets) the blocks come from the host's heap, each with its size in front for a
// reallocation.
constexpr size_t kKopf = 16;

void* HeapHolen(uint32_t groesse) {
  auto* b = static_cast<uint8_t*>(host::heap_alloc(kKopf + groesse));
  if (b == nullptr) return nullptr;
  std::memcpy(b, &groesse, sizeof groesse);
  return b + kKopf;
}

int HeapFrei(void* block) {
  if (block != nullptr) host::heap_free(static_cast<uint8_t*>(block) - kKopf);
  return 0;
}

void* HeapNeu(void* block, uint32_t groesse) {
  void* neu = HeapHolen(groesse);
  if (neu == nullptr || block == nullptr) return neu;
  uint32_t alt = 0;
  std::memcpy(&alt, static_cast<uint8_t*>(block) - kKopf, sizeof alt);
  std::memcpy(neu, block, alt < groesse ? alt : groesse);
  HeapFrei(block);
  return neu;
}

}  // namespace

Soundspeicherhaken Soundspeicher = {{HeapHolen}, {HeapNeu}, {HeapFrei}};

void* SoundAlloc(uint32_t groesse) { return Soundspeicher.holen(groesse); }
void* SoundRealloc(void* block, uint32_t groesse) { return Soundspeicher.neu(block, groesse); }
int SoundFree(void* block) { return Soundspeicher.frei(block); }
