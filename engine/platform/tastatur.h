// Keyboard: the BIOS reads and translates keys, but the engine's handler in
// front of it lets the BIOS buffer hold only the oldest unread key (no
// typing ahead) and sets the abort flag on Alt-X. Keys are read straight
// from the BIOS buffer with the shift state, or through the console input.
#pragma once

#include <cstdint>

#include "host/host.h"

constexpr uint16_t kAltX = 0x2D00;

struct TastaturDaten {
  host::Isr alterVektor = nullptr;  // interrupt 9 handler found at start
  uint8_t belegt = 0;
  uint8_t letzterScan = 0;
};
extern TastaturDaten Tastaturzustand;

void InitTastatur();
void ExitTastatur();
void Int9Handler();
// Bits 0-15 the BIOS key word (0: none waiting; a waiting key is taken),
// 16-23 the shift flags of 417h, 24-31 the modifier byte (left Ctrl, left
// Alt, right Ctrl, right Alt, Scroll, Num and Caps Lock held, SysReq held).
uint32_t HoleTasteUndStatus();
// The next character of the console input (0 when none); for an extended
// key its second code.
int HoleTaste();
// A closed window ends the program by its own quit (Modulzustand.schliessen),
// where it named one, before the abort flag ends it as a fault; a quit that
// asks and hears no goes back to the program.
void SchliessenWennVerlangt();
