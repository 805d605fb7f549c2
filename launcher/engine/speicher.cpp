#include "launcher/engine/speicher.h"

#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/speicher.h"
#include "host/host.h"
#include "launcher/engine/modul.h"

SpeicherZustand Speicherblock;

namespace {

constexpr int kVergessenMax = 16;
void (*vergessen[kVergessenMax])() = {};

int SucheBlock(const void* block) {
  for (int i = 0; i < kSpeicherBloeckeAlt; ++i) {
    if (Speicherblock.bloecke[i] == block) return i;
  }
  return -1;
}

void GibTabellenFrei() {
  host::heap_free(Speicherblock.bloecke);
  host::heap_free(Speicherblock.groessen);
  Speicherblock.bloecke = nullptr;
  Speicherblock.groessen = nullptr;
}

// Takes the block from the heap and enters it; null when the heap is
// exhausted and `still` is set.
void* HoleUndTrageEin(unsigned size, bool still) {
  if (!Speicherblock.bloecke) InitMemAlt();
  void* block = host::heap_alloc(size);
  if (!block) {
    if (still) return nullptr;
    int anzahl = SpeicherStatistikAlt();
    FehlerAbbruchAlt(" 1000 - Not Enough Memory !  (Anz:%12u Bloecke:%4d GesAnz:%12d)", size, anzahl,
                     Speicherblock.gesamt);
  }
  if (Speicherblock.fuellByte != -1) std::memset(block, Speicherblock.fuellByte, size);
  int frei = SucheBlock(nullptr);
  if (frei < 0) {
    host::heap_free(block);
    int anzahl = SpeicherStatistikAlt();
    FehlerAbbruchAlt(" 2000 - Not Enough Memory Handles !  (Anz:%12u Bloecke:%4d GesAnz:%12d)", size, anzahl,
                     Speicherblock.gesamt);
  }
  Speicherblock.bloecke[frei] = block;
  Speicherblock.groessen[frei] = size;
  return block;
}

}  // namespace

void InitMemAlt() {
  if (!Speicherblock.bloecke || !Speicherblock.groessen) {
    GibTabellenFrei();
    Speicherblock.bloecke = static_cast<void**>(host::heap_alloc(kSpeicherBloeckeAlt * sizeof(void*)));
    Speicherblock.groessen = static_cast<uint32_t*>(host::heap_alloc(kSpeicherBloeckeAlt * sizeof(uint32_t)));
    if (!Speicherblock.bloecke || !Speicherblock.groessen) {
      GibTabellenFrei();
      FehlerAbbruchAlt(" 3000 - Not Enough Memory !  InitMem");
    }
  }
  std::memset(Speicherblock.bloecke, 0, kSpeicherBloeckeAlt * sizeof(void*));
  std::memset(Speicherblock.groessen, 0, kSpeicherBloeckeAlt * sizeof(uint32_t));
  Speicherblock.fuellByte = -1;
}

void* SpeicherHolenAlt(unsigned size) { return size == 0 ? nullptr : HoleUndTrageEin(size, false); }

void* SpeicherHolenStillAlt(unsigned size) { return HoleUndTrageEin(size, true); }

int SpeicherFreiAlt(void* block) {
  if (!block) return 0;
  if (!Speicherblock.bloecke) return -1;
  int i = SucheBlock(block);
  if (i < 0) return -2;
  host::heap_free(block);
  Speicherblock.bloecke[i] = nullptr;
  Speicherblock.groessen[i] = 0;
  return 0;
}

int SpeicherFreiStillAlt(void* block) { return SpeicherFreiAlt(block); }

int SpeicherStatistikAlt() {
  if (!Speicherblock.bloecke) return -1;
  int anzahl = 0;
  int64_t summe = 0;
  for (int i = 0; i < kSpeicherBloeckeAlt; ++i) {
    if (Speicherblock.bloecke[i]) {
      ++anzahl;
      summe += Speicherblock.groessen[i];
    }
  }
  Speicherblock.gesamt = static_cast<int>(summe);
  return anzahl;
}

void SpeicherAllesFreiAlt() {
  if (!Speicherblock.bloecke) return;
  for (int i = 0; i < kSpeicherBloeckeAlt; ++i) {
    if (Speicherblock.bloecke[i]) host::heap_free(Speicherblock.bloecke[i]);
  }
  GibTabellenFrei();
  VergissBildschirmblock();
  SetzeFont(nullptr);
  for (auto* vergiss : vergessen) {
    if (vergiss) vergiss();
  }
}

// The engine's interface over the same table, for the shared units.
void InitMem() { InitMemAlt(); }
int SpeicherStatistik() { return SpeicherStatistikAlt(); }
void* SpeicherHolen(unsigned size) { return SpeicherHolenAlt(size); }
void* SpeicherHolenStill(unsigned size) { return SpeicherHolenStillAlt(size); }
int SpeicherFrei(void* block, int) { return SpeicherFreiAlt(block); }
int SpeicherFreiStill(void* block) { return SpeicherFreiStillAlt(block); }
void SpeicherAllesFrei() { SpeicherAllesFreiAlt(); }

void BeiAllesFrei(void (*vergiss)()) {
  for (auto*& platz : vergessen) {
    if (platz == vergiss) return;
    if (!platz) {
      platz = vergiss;
      return;
    }
  }
}
