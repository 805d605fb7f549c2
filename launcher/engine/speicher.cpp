/*
 * Binds the engine's shared block-table routines to the launcher's limit and messages, held in one
 * descriptor that is handed to them. The Alt functions do the work and the engine-named ones
 * forward to them, so a block taken through either name can be released through the other.
 */
#include "launcher/engine/speicher.h"

#include <cstring>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/nahtstelle.h"
#include "engine/platform/speichertabelle.h"

namespace {

const Speicherart kLauncher = {kSpeicherBloeckeAlt,
                               " 1000 - Not Enough Memory !  (Anz:%12u Bloecke:%4d GesAnz:%12d)",
                               " 2000 - Not Enough Memory Handles !  (Anz:%12u Bloecke:%4d GesAnz:%12d)",
                               " 3000 - Not Enough Memory !  InitMem", false};

}  // namespace

void InitMemAlt() {
  LegeSpeichertabellenAn(kLauncher);
  // Clearing drops the entries without freeing their blocks, so this belongs before the first
  // allocation.
  std::memset(Speicherblock.bloecke, 0, Speicherblock.plaetze * sizeof(void*));
  std::memset(Speicherblock.groessen, 0, Speicherblock.plaetze * sizeof(uint32_t));
}

// Size 0 is answered here and takes no table slot; the quiet form below passes it on.
void* SpeicherHolenAlt(unsigned size) { return size == 0 ? nullptr : HoleUndTrageEin(kLauncher, size, false); }

void* SpeicherHolenStillAlt(unsigned size) { return HoleUndTrageEin(kLauncher, size, true); }

int SpeicherFreiAlt(void* block) { return GibFrei(kLauncher, block, true); }

int SpeicherFreiStillAlt(void* block) { return SpeicherFreiAlt(block); }

int SpeicherStatistikAlt() { return Speicherblock.bloecke ? ZaehleBloecke() : -1; }

void SpeicherAllesFreiAlt() {
  if (!GibAllesFrei(kLauncher)) return;
  // Both may point into blocks just released, such as a font record loaded by LadeFontAlt, and
  // would dangle.
  VergissBildschirmblock();
  SetzeFont(nullptr);
}

// The engine's interface over the same table, for the shared units.
void InitMem() { InitMemAlt(); }
int SpeicherStatistik() { return SpeicherStatistikAlt(); }
void* SpeicherHolen(unsigned size) { return SpeicherHolenAlt(size); }
void* SpeicherHolenStill(unsigned size) { return SpeicherHolenStillAlt(size); }
int SpeicherFrei(void* block, int) { return SpeicherFreiAlt(block); }
int SpeicherFreiStill(void* block) { return SpeicherFreiStillAlt(block); }
void SpeicherAllesFrei() { SpeicherAllesFreiAlt(); }
