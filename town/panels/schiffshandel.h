// The shipyard's ship trade and renaming: a player offers one of his ships
// for sale at the yard (it leaves his fleet at once and waits in one of the
// town's four offer records until the daily tick pays him or a buyer takes
// it), buys a ship someone offered there, or gives a ship a new name.
#pragma once

#include <cstdint>

// The ship trade; returns when the player leaves or nothing is left to do.
void ZeigeSchiffsliste(int stadt, int spieler);
// The renaming panel.
void ZeigeWerftPanel(int stadt, int spieler);

// ------------------------------------------------------------ the rules

// The asking price of the player's ship at the yard: 80 % of the town's
// new-build price of its type, scaled by the hull's condition.
int32_t Angebotspreis(int stadt, int spieler, int schiff);
// Whether the rest of the fleet can carry the load when the ship leaves it.
bool FlotteTraegtOhne(int spieler, int schiff);
// Offers the ship in the first free record of the town; -1 when none is
// free, else the record.
int BieteSchiffAn(int stadt, int spieler, int schiff);
// The player buys the offer: false when he lacks the money or an empty
// ship slot (nothing changes then).
bool KaufeAngebot(int stadt, int spieler, int angebot);
// Pays every offer of the town out to its seller and frees the records.
void RechneAngeboteAb(int stadt);
