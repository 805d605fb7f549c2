// The card menus: the text dialogue that asks which music and sound card
// the machine has and each card's port, interrupt, DMA channel and options,
// takes what it can from the environment, the cards' probes and their own
// settings files, and writes the whole audio configuration file in one go.
// Esc at any question leaves the file as it was.
#pragma once

#include <cstdint>

#include "audio/setup/importers.h"

// Optional questions.
constexpr int kOfferMt32 = 1, kAskMidiInput = 2, kOfferCanvas = 4, kAskGravisMode = 8, kAllow16Bit = 16,
              kGravis8Bit = 32, kGravis16Bit = 64;

// The card letters A to M name these cards.
extern const char* const CardNameTable[13];
// Set when the user went on past the Windows warning in the game's build.
extern uint8_t WindowsWarningPassed;

// The dialogue through an I/O binding: 1 when the file was written, 0 after
// Esc, a card that did not answer as asked, or a file that could not be
// written. RunSoundSetup is this with the game's binding (DOS standard
// output, the BIOS keyboard, lines typed at the console).
uint8_t RunCardMenus(const char* file, int flags, const MenuIo& io);
