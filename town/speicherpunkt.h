// The points of a turn in port where the player could save: each pass of
// the town view, of the cabin and of the options menu, between the rules
// he starts there, a game he loads there and a flag he changes. The game
// keeps the world of the last one, for a window closed anywhere later in
// the game; unset, the call does nothing.
#pragma once

#include "basis/haken.h"

inline Haken<void()> Speicherpunkt;
