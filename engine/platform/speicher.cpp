/*
 * Hands out, resizes and frees heap blocks through the table in Speicherblock. Apart from
 * SpeicherNeu, which swaps a block inside its existing entry, the allocating and freeing routines
 * only pass kEngine, with this manager's table size and messages, to the shared table code.
 */
#include "engine/platform/speicher.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/platform/modul.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/speichertabelle.h"
#include "host/host.h"

namespace {

const Speicherart kEngine = {kSpeicherBloecke, " 1000 - Not Enough Memory \n   (Anz:%12u Bloecke:%4d GesAnz:%12d)",
                             " 2000 - Not Enough Memory Handles \n   (Anz:%12u Bloecke:%4d GesAnz:%12d)",
                             " 3000 - Not Enough Memory  - InitMem", true};

}  // namespace

// Departs: existing tables keep their entries, as clearing them would lose the blocks still held and make their frees fail.
void InitMem() { LegeSpeichertabellenAn(kEngine); }

int SetzeFuellByte(int byte) {
  // The old value goes back to the caller, who can restore it later. The byte fills blocks from
  // HoleUndTrageEin, not those SpeicherNeu takes from the heap itself.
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
  return HoleUndTrageEin(kEngine, size, false);
}

void* SpeicherHolenStill(unsigned size) { return HoleUndTrageEin(kEngine, size, true); }

int SpeicherFrei(void* block, int) { return GibFrei(kEngine, block, false); }

int SpeicherFreiStill(void* block) { return GibFrei(kEngine, block, true); }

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
    // Copies the smaller size: from 100 to 40 bytes as from 40 to 100, 40 bytes move; in the
    // second case the other 60 stay as the heap gave them.
    std::memcpy(neu, block, alt < size ? alt : size);
    host::heap_free(block);
  }
  // A failure is counted even with the log off, because the fatal message needs the figures. The
  // entry still holds the old size here, so the total is the one before the resize.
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
  // Reached only with a new block, since FehlerAbbruch does not return; reusing entry i keeps the
  // number of blocks unchanged.
  Speicherblock.bloecke[i] = neu;
  Speicherblock.groessen[i] = size;
  return neu;
}

void SpeicherAllesFrei() { GibAllesFrei(kEngine); }

void PruefeHeap(const char* label) {
  switch (host::heap_check()) {
    case host::HeapCheck::good: std::printf("%s OK - heap is good\n", label); break;
    case host::HeapCheck::empty: std::printf("%s OK - heap is empty\n", label); break;
    case host::HeapCheck::bad_begin: std::printf("%s ERROR - heap is damaged\n", label); break;
    case host::HeapCheck::bad_node: std::printf("%s ERROR - bad node in heap\n", label); break;
  }
}
