// The seam between the engine and the programs' builds of it: the routines
// each build defines for itself. The game's and the setup's engine define
// them in engine/start/start.cpp, engine/platform/speicher.cpp and
// engine/sound/sound.cpp; the launcher's build leaves those units out and
// defines the same names in launcher/engine (modul.cpp, speicher.cpp,
// soundstub.cpp). A unit both builds compile (engine/platform,
// engine/graphics) calls of those units only what this header declares;
// the layering test holds it to their headers' absence.
#pragma once

#include <cstdint>

// ---------------------------------------------- the fatal exit, the widths

// Shuts the engine down fully (once), prints the error banner (the game's
// and the setup's build "\n\n\n\n ERROR: %s !\n", the launcher's
// "\n ERROR: %s !\n") and ends the program with exit code 1; in the window
// the line is shown until the player answers it.
[[noreturn]] void FehlerAbbruch(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Screen-width presets: pages 0, virtual, logical and mouse size w x 480.
int SetzeBreite1920();
int SetzeBreite1088();
int SetzeBreite640();

// The debug log's switch: the value of DEBUGAUS in the game's and the
// setup's build, none (null) in the launcher's, which writes no log.
const char* DebugAusSchalter();

// ------------------------------------------------------------- the memory

// Creates the block tables if needed and sets the fill byte to -1.
void InitMem();
// Blocks in use (and recomputes the total); -1 without tables.
int SpeicherStatistik();
// Null for size 0; exhausted memory or a full table end the program.
void* SpeicherHolen(unsigned size);
// Not logged; null when the heap is exhausted (a full table still ends it).
void* SpeicherHolenStill(unsigned size);
// 0 (also for null), -1 without tables, -2 for a pointer not in the table.
int SpeicherFrei(void* block, int unbenutzt = 0);
int SpeicherFreiStill(void* block);
// Frees every block and both tables (engine shutdown), then runs every
// routine given to BeiAllesFrei.
void SpeicherAllesFrei();

// ---------------------------------------------- the ornaments' sound effects

// An effect loaded by name: its handle, 0 for none.
int32_t LadeSound(const char* name);
int SpieleSound(int32_t handle);
int SoundSpieltNoch(int32_t handle);
void SoundFrei(int32_t handle);
