#include "engine/platform/speicher.h"

#include <cinttypes>
#include <cstring>

#include "engine/platform/modul.h"
#include "engine/platform/protokoll.h"
#include "host/host.h"

SpeicherZustand Speicherblock;

namespace {

constexpr int kVergessenMax = 16;
void (*vergessen[kVergessenMax])() = {};

// Number of blocks in use; the total goes to Speicherblock.gesamt.
int ZaehleBloecke() {
  int anzahl = 0;
  int64_t summe = 0;
  for (int i = 0; i < kSpeicherBloecke; ++i) {
    if (Speicherblock.bloecke[i]) {
      ++anzahl;
      summe += Speicherblock.groessen[i];
    }
  }
  Speicherblock.gesamt = static_cast<int>(summe);
  return anzahl;
}

int SucheBlock(const void* block) {
  for (int i = 0; i < kSpeicherBloecke; ++i) {
    if (Speicherblock.bloecke[i] == block) return i;
  }
  return -1;
}

// Takes the block from the heap, fills it and enters it; null when the heap
// is exhausted. A full table ends the program.
void* HoleUndTrageEin(unsigned size, bool still) {
  if (!Speicherblock.bloecke) InitMem();
  void* block = host::heap_alloc(size);
  if (block && Speicherblock.fuellByte != -1) std::memset(block, Speicherblock.fuellByte, size);
  if (!still && DebugAusAktiv()) {
    int anzahl = ZaehleBloecke();
    DebugAus(nullptr, "Anz:%12u Ptr:%08" PRIxPTR "  Bloecke:%4d GesAnz:%12d", size,
             reinterpret_cast<uintptr_t>(block), anzahl, Speicherblock.gesamt);
  }
  if (!block) {
    if (still) return nullptr;
    int anzahl = ZaehleBloecke();
    FehlerAbbruch(" 1000 - Not Enough Memory \n   (Anz:%12u Bloecke:%4d GesAnz:%12d)", size, anzahl,
                  Speicherblock.gesamt);
  }
  int frei = SucheBlock(nullptr);
  if (frei < 0) {
    host::heap_free(block);
    int anzahl = ZaehleBloecke();
    FehlerAbbruch(" 2000 - Not Enough Memory Handles \n   (Anz:%12u Bloecke:%4d GesAnz:%12d)", size,
                  anzahl, Speicherblock.gesamt);
  }
  Speicherblock.bloecke[frei] = block;
  Speicherblock.groessen[frei] = size;
  return block;
}

int GibFrei(void* block, bool still) {
  if (!block) return 0;
  if (!Speicherblock.bloecke) return -1;
  int i = SucheBlock(block);
  if (i < 0) return -2;
  if (!still && DebugAusAktiv()) {
    int anzahl = ZaehleBloecke();
    DebugAus(nullptr, "Free Anz:%12u Ptr:%08" PRIxPTR "  Bloecke:%4d GesAnz:%12d",
             Speicherblock.groessen[i], reinterpret_cast<uintptr_t>(block), anzahl,
             Speicherblock.gesamt);
  }
  host::heap_free(block);
  Speicherblock.bloecke[i] = nullptr;
  Speicherblock.groessen[i] = 0;
  return 0;
}

}  // namespace

void InitMem() {
  if (!Speicherblock.bloecke || !Speicherblock.groessen) {
    host::heap_free(Speicherblock.bloecke);
    host::heap_free(Speicherblock.groessen);
    Speicherblock.bloecke = static_cast<void**>(host::heap_alloc(kSpeicherBloecke * sizeof(void*)));
    Speicherblock.groessen =
        static_cast<uint32_t*>(host::heap_alloc(kSpeicherBloecke * sizeof(uint32_t)));
    if (!Speicherblock.bloecke || !Speicherblock.groessen) {
      host::heap_free(Speicherblock.bloecke);
      host::heap_free(Speicherblock.groessen);
      Speicherblock.bloecke = nullptr;
      Speicherblock.groessen = nullptr;
      FehlerAbbruch(" 3000 - Not Enough Memory  - InitMem");
    }
    std::memset(Speicherblock.bloecke, 0, kSpeicherBloecke * sizeof(void*));
    std::memset(Speicherblock.groessen, 0, kSpeicherBloecke * sizeof(uint32_t));
  }
  Speicherblock.fuellByte = -1;
}

int SetzeFuellByte(int byte) {
  int alt = Speicherblock.fuellByte;
  Speicherblock.fuellByte = byte;
  return alt;
}

int SpeicherStatistik() {
  if (!Speicherblock.bloecke) return -1;
  return ZaehleBloecke();
}

void* SpeicherHolen(unsigned size) {
  if (size == 0) return nullptr;
  return HoleUndTrageEin(size, false);
}

void* SpeicherHolenStill(unsigned size) { return HoleUndTrageEin(size, true); }

int SpeicherFrei(void* block, int) { return GibFrei(block, false); }

int SpeicherFreiStill(void* block) { return GibFrei(block, true); }

void* SpeicherNeu(void* block, unsigned size) {
  if (!block) return SpeicherHolen(size);
  if (size == 0) {
    SpeicherFrei(block);
    return nullptr;
  }
  if (!Speicherblock.bloecke) return nullptr;
  int i = SucheBlock(block);
  if (i < 0) return nullptr;
  // The host heap has no resize: move the contents into a new block.
  void* neu = host::heap_alloc(size);
  if (neu) {
    uint32_t alt = Speicherblock.groessen[i];
    std::memcpy(neu, block, alt < size ? alt : size);
    host::heap_free(block);
  }
  if (DebugAusAktiv() || !neu) {
    int anzahl = ZaehleBloecke();
    DebugAus(nullptr, "ReA Anz:%12u Ptr:%08" PRIxPTR " AltPtr:%08" PRIxPTR " Bloecke:%4d GesAnz:%12d",
             size, reinterpret_cast<uintptr_t>(neu), reinterpret_cast<uintptr_t>(block), anzahl,
             Speicherblock.gesamt);
    if (!neu) {
      FehlerAbbruch(" 1100 - Not Enough Memory \n   (Anz:%12u Bloecke:%4d GesAnz:%12d)", size,
                    anzahl, Speicherblock.gesamt);
    }
  }
  Speicherblock.bloecke[i] = neu;
  Speicherblock.groessen[i] = size;
  return neu;
}

void SpeicherAllesFrei() {
  if (!Speicherblock.bloecke || !Speicherblock.groessen) return;
  for (int i = 0; i < kSpeicherBloecke; ++i) {
    if (Speicherblock.bloecke[i]) SpeicherFrei(Speicherblock.bloecke[i]);
    Speicherblock.bloecke[i] = nullptr;
    Speicherblock.groessen[i] = 0;
  }
  for (auto* vergiss : vergessen) {
    if (vergiss) vergiss();
  }
  host::heap_free(Speicherblock.bloecke);
  host::heap_free(Speicherblock.groessen);
  Speicherblock.bloecke = nullptr;
  Speicherblock.groessen = nullptr;
}

void BeiAllesFrei(void (*vergiss)()) {
  for (auto*& platz : vergessen) {
    if (platz == vergiss) return;
    if (!platz) {
      platz = vergiss;
      return;
    }
  }
}

void PruefeHeap(const char* label) {
  if (!Speicherblock.bloecke) {
    std::printf("%s OK - heap is empty\n", label);
    return;
  }
  for (int i = 0; i < kSpeicherBloecke; ++i) {
    if (Speicherblock.bloecke[i] && SucheBlock(Speicherblock.bloecke[i]) != i) {
      std::printf("%s ERROR - bad node in heap\n", label);
      return;
    }
  }
  std::printf(ZaehleBloecke() ? "%s OK - heap is good\n" : "%s OK - heap is empty\n", label);
}
