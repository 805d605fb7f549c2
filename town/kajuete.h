// The captain's cabin, the player's room aboard his fleet in port and, for
// a pirate, one day before arrival at sea: the sea chart, the options menu,
// the captain's book, the pirate log, waiting days, the flag chest and the
// lamp. `ZeigeKajuete` (orte.h) runs it.
#pragma once

#include "oberflaeche/raumflaechen.h"


// The chest: hoists or strikes the pirate flag after asking the player.
void WechsleFlagge(int spieler);

// ------------------------------------------------------------ the rules

// The port town a stop operand names ("HAMBURG" .. "ALGIER"), or -1.
int StadtAusOperand(const char* operand);
// Whether the chart opens for a stopped script: always without one or for
// another player's, and for this player's only when it waits for a town.
bool KarteErlaubt(int spieler);
// A sailing destination a stopped script of this player sets: the town its
// "STADT" comparison names (the operands are upper-cased first), or -1.
int SkriptZiel(int spieler);
// The flag after a yes on the chest: 1 hoisted (state 2, or 1 after the
// story's end), 2 struck, 0 refused (the booty is not shared out yet).
int SetzeFlagge(int spieler);
