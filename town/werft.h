// The shipyard (place code 2): the hub of the shipbuilding panels. On entry
// the player collects a finished ship and his repaired ships return from
// the town's docks; its hot spots open the new build, the conversion, the
// two repairs, the ship trade and the renaming. `ZeigeWerft` (orte.h) runs
// it.
#pragma once

#include "oberflaeche/raumflaechen.h"


// The first construction slot of the town with a finished ship of the
// player, or -1.
int FertigerNeubau(int spieler, int stadt);
// Returns the player's ships whose repairs in the town's docks are done.
void HoleReparierteSchiffe(int spieler, int stadt);
