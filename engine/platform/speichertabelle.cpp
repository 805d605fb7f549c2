/*
 * Keeps heap blocks in two parallel arrays, addresses and sizes, joined by one index.
 * HoleUndTrageEin enters a block and GibFrei clears its entry, both finding the place by
 * SucheBlock's linear search. The byte total is not carried along but recomputed by ZaehleBloecke,
 * so messages and log lines call that first. GibAllesFrei drops the tables last, because its sweep
 * still needs them.
 */
#include "engine/platform/speichertabelle.h"

#include <cinttypes>
#include <cstring>

#include "engine/platform/modul.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/nahtstelle.h"
#include "host/host.h"

SpeicherZustand Speicherblock;

namespace {

constexpr int kVergessenMax = 16;
void (*vergessen[kVergessenMax])() = {};

void GibTabellenFrei() {
  host::heap_free(Speicherblock.bloecke);
  host::heap_free(Speicherblock.groessen);
  Speicherblock.bloecke = nullptr;
  Speicherblock.groessen = nullptr;
}

[[noreturn]] void Erschoepft(const char* meldung, unsigned size) {
  // Counted in a statement of its own, so that gesamt is fresh before it is read as an argument.
  int anzahl = ZaehleBloecke();
  FehlerAbbruch(meldung, size, anzahl, Speicherblock.gesamt);
}

void Protokoll(const Speicherart& art, const char* wort, unsigned size, const void* block) {
  if (!art.protokoll || !DebugAusAktiv()) return;
  int anzahl = ZaehleBloecke();
  DebugAus(nullptr, "%sAnz:%12u Ptr:%08" PRIxPTR "  Bloecke:%4d GesAnz:%12d", wort, size,
           reinterpret_cast<uintptr_t>(block), anzahl, Speicherblock.gesamt);
}

}  // namespace

void LegeSpeichertabellenAn(const Speicherart& art) {
  // If either table is missing both are made anew, as an entry needs its address and its size.
  if (!Speicherblock.bloecke || !Speicherblock.groessen) {
    GibTabellenFrei();
    size_t n = static_cast<size_t>(art.plaetze);
    Speicherblock.bloecke = static_cast<void**>(host::heap_alloc(n * sizeof(void*)));
    Speicherblock.groessen = static_cast<uint32_t*>(host::heap_alloc(n * sizeof(uint32_t)));
    if (!Speicherblock.bloecke || !Speicherblock.groessen) {
      GibTabellenFrei();
      FehlerAbbruch("%s", art.ohneTabellen);
    }
    std::memset(Speicherblock.bloecke, 0, n * sizeof(void*));
    std::memset(Speicherblock.groessen, 0, n * sizeof(uint32_t));
    Speicherblock.plaetze = art.plaetze;
  }
  Speicherblock.fuellByte = -1;
}

int SucheBlock(const void* block) {
  for (int i = 0; i < Speicherblock.plaetze; ++i) {
    if (Speicherblock.bloecke[i] == block) return i;
  }
  return -1;
}

int ZaehleBloecke() {
  int anzahl = 0;
  int64_t summe = 0;
  for (int i = 0; i < Speicherblock.plaetze; ++i) {
    if (Speicherblock.bloecke[i]) {
      ++anzahl;
      summe += Speicherblock.groessen[i];
    }
  }
  Speicherblock.gesamt = static_cast<int>(summe);
  return anzahl;
}

void* HoleUndTrageEin(const Speicherart& art, unsigned size, bool still) {
  if (!Speicherblock.bloecke) LegeSpeichertabellenAn(art);
  void* block = host::heap_alloc(size);
  if (block && Speicherblock.fuellByte != -1) std::memset(block, Speicherblock.fuellByte, size);
  // Logged before the block is entered, so the counts leave it out: with three blocks held, the
  // fourth is logged with Bloecke 3. GibFrei logs before clearing, so its counts still include the
  // block.
  if (!still) Protokoll(art, "", size, block);
  if (!block) {
    if (still) return nullptr;
    Erschoepft(art.ohneSpeicher, size);
  }
  // Empty entries hold null, so searching for null yields the first free one.
  int frei = SucheBlock(nullptr);
  if (frei < 0) {
    host::heap_free(block);
    Erschoepft(art.ohneHandles, size);
  }
  Speicherblock.bloecke[frei] = block;
  Speicherblock.groessen[frei] = size;
  return block;
}

int GibFrei(const Speicherart& art, void* block, bool still) {
  // Null must be caught before the search, which would otherwise find a free entry and take it for
  // the block's own.
  if (!block) return 0;
  if (!Speicherblock.bloecke) return -1;
  int i = SucheBlock(block);
  if (i < 0) return -2;
  if (!still) Protokoll(art, "Free ", Speicherblock.groessen[i], block);
  host::heap_free(block);
  Speicherblock.bloecke[i] = nullptr;
  Speicherblock.groessen[i] = 0;
  return 0;
}

bool GibAllesFrei(const Speicherart& art) {
  if (!Speicherblock.bloecke || !Speicherblock.groessen) return false;
  for (int i = 0; i < Speicherblock.plaetze; ++i) {
    if (Speicherblock.bloecke[i]) GibFrei(art, Speicherblock.bloecke[i], false);
  }
  // The registrations are kept, so the same routines run again after a later sweep.
  for (auto* vergiss : vergessen) {
    if (vergiss) vergiss();
  }
  GibTabellenFrei();
  return true;
}

void BeiAllesFrei(void (*vergiss)()) {
  for (auto*& platz : vergessen) {
    // Places fill from the front without gaps, so reaching an empty one proves the routine is not
    // registered yet.
    if (platz == vergiss) return;
    if (!platz) {
      platz = vergiss;
      return;
    }
  }
}
