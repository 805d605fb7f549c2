// The keys of the place screens: the scan code of the waiting key, the
// table of scan codes the screens compare it with, and the hot keys that
// force another place (F1 warehouse book, F2 trading book, F3 sea chart, F4
// options, F5 shipyard) or show the memory status (F12).
#pragma once

#include <cstdint>

#include "welt/tastentabelle.h"

// The scan code of the key waiting in the keyboard buffer, taken out of it;
// 0 when none waits.
int HoleTastenCode();
// The hot keys: forces a place (`Ortswechsel` 1 and `Ortscode`) or shows the
// memory status; nothing while a forced place is pending. Returns the key.
int PruefeTastenkuerzel(int taste);
// The memory report over the current picture until the player closes it.
void ZeigeSpeicherstatus();

// The place hot keys F1-F5: sets `Ortswechsel` and `Ortscode` for the key
// when its place applies; true when it did. Nothing while a place is
// already forced.
bool ErzwingeOrtFuerTaste(int taste);
// Whether the place change pending now is one a hot key forced, the
// player's own, not a script's or a rule's: no screen has taken a place
// since the key, and nothing else has forced one.
bool OrtswechselPerTaste();
// The BIOS key word waiting at the head of the keyboard buffer, left there;
// 0 when none waits.
int WartendeTaste();
