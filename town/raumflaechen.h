// The hot-spot tables of the rooms as data, apart from their screens: the
// traders' shops and the sea chart (declared with their screens), and the
// rooms whose screens come later but whose areas the scene loaders, the town
// view and the click-area map already use.
#pragma once

#include "town/klickflaeche.h"

// The three taverns (the 1088-wide tavern of towns 0-6 and 12, the one of
// town 11, the 640-wide tavern of towns 7-10). Entry 0 is the guild master,
// 6 the pirate captains (the GAESTE1 area), 7 the captains.
inline constexpr int TavernenFlaechen = 8;
extern Klickflaeche TavernenKlickflaechen[3][TavernenFlaechen];

// The embassy: set 0 (entries 0-5) for gesandt1.piz, set 1 (6-11) for
// London's gesandts.piz; 0 and 6 are the scripts' area GESANDTSCHAFT1, 1 and
// 7 the notice board, which the town view opens for the appointed player.
extern Klickflaeche GesandtschaftKlickflaechen[12];
