// The town hall (place code 7) and its pages: the warehouse market where
// the town sells warehouses and where players hand theirs back for the
// next auction, the town's information board, its news chronicle, the
// notice of the next auction and the panel of town loans; and the year
// history pages that the queen's yearly event shows. `ZeigeRathaus`
// (orte.h) runs the screen.
#pragma once

#include <cstdint>

#include "oberflaeche/raumflaechen.h"


// The town's warehouses for sale (at most two) and the way to hand the
// player's own back.
void ZeigeLagerhausmarkt(int stadt);
// The list of the player's warehouses in the town to hand back for the
// next auction.
void VerkaufeLagerhaeuser(int spieler, int stadt);
// The information board: wealth, inhabitants, land and confessions.
void ZeigeStadtinfo(int stadt);
// The six news of the current town's chronicle, newest first.
void ZeigeChronikSeite();
// The brush file of a town's picture on the news page (empty for none).
void StadtBildDatei(int stadt, char* name, int kapazitaet);
// Draws the picture of a kind of news, if it has one.
void ZeichneNachrichtenBild(int32_t art);
// The history of the current year, up to ten pages from hister.txt.
void ZeigeJahresgeschichte();

// ------------------------------------------------------------ the rules

// The wealth line of the information board (a WG number), by wealth.
int WohlstandsText(int32_t wohlstand);
// Hands the warehouse back for the auction; false when the player's free
// room in the town would not hold the goods (nothing changes then).
bool GibLagerhausZurueck(int spieler, int lagerhaus);
