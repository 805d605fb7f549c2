// The animation player's abort check, shared by the game's scenes and the
// setup program's test video: Esc sets the abort flag.
#pragma once

#include <cstdint>

// The abort flag of `PruefeAbbruchTaste`; the caller clears it after playing.
inline int32_t Abbruchflag;

// Esc sets the abort flag; returns it.
int PruefeAbbruchTaste();
