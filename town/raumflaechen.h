// Hot-spot tables of rooms whose screens come later but whose areas the
// scene loaders and the click-area map already use: the three taverns (the
// 1088-wide tavern of towns 0-6 and 12, the one of town 11, the 640-wide
// tavern of towns 7-10). Entry 0 is the guild master, 6 the pirate captains
// (the GAESTE1 area), 7 the captains.
#pragma once

#include "town/klickflaeche.h"

inline constexpr int TavernenFlaechen = 8;
extern Klickflaeche TavernenKlickflaechen[3][TavernenFlaechen];
