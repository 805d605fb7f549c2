// The sea chart: where the player chooses the town his fleet sails to next.
// It shows the chart picture with the date as title and the names of the
// twelve ports beside their markers; a player under the pirate flag also
// sees the pirate nest. Shortly before arriving at a town under the pirate
// flag the player chooses here whether to attack it or to enter its port.
#pragma once

#include <cstdint>

#include "battle/seeereignisse.h"
#include "oberflaeche/raumflaechen.h"


// The choice before a town under the pirate flag: 0 none, 1 attack, 2 enter
// the port. The chart sets it; the voyage reads and clears it.

// On entry the byte holds the town the fleet is at or sails to; on return
// the chosen town 0-12, or unchanged when the player left without a choice.
void Seekarte(int8_t* stadt);
// Not called by the game: when the slot's ship has exactly its minimum
// crew, a destination chosen on the chart; a town 0-12 not marked in its
// reserved byte becomes the berth of the fleet when every ship of the fleet
// has its minimum crew. The town reached, otherwise the given town.
int WaehleZielMitMannschaft(int spieler, int stadt, int slot);

// Where a town's label stands, x of its left edge and y of its bottom row
// for a font of the height; a highlighted label is kept inside the chart.
void KartenLabelPosition(int stadt, int textbreite, int fonthoehe, bool hervorgehoben, int* x,
                         int* y);
// Whether the choice of a town asks to attack or to enter: under the pirate
// flag with one voyage day left, for the town the fleet sails to.
bool FragtAngriff(int spieler, int gewaehlt, int ziel);
