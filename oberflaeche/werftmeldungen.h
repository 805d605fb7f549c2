// The shipyard's order messages: the list of missing building materials on
// the notice board, the running orders of a player, and the message boxes
// of refused orders and repairs.
//
#pragma once

#include <cstdint>

// Missing kg of goods 7, 12, 20, 10 and 8 and missing money; a shortfall of
// 0 or below is not listed.
void ZeigeBaumaterialFehlt(int32_t fehlt7, int32_t fehlt12, int32_t fehlt20, int32_t fehlt10,
                           int32_t fehlt8, int32_t fehltGeld);
void ZeigeWerftMeldungWG0003();
// One box for each running order of the player in the current town.
void ZeigeWerftAuftrag(int spieler);
void ZeigeWerftMeldungWG0005();
// The ship of that repair dock of the town is ready.
void ZeigeDockMeldung(int stadt, int unbenutzt, int dock);
void ZeigeWerftMeldungWG0008();
void ZeigeWerftMeldungWG0009();
void ZeigeWerftMeldungWG0010();

// Units of a good the notice board lists for missing kg: the whole units
// plus one, and 2 for less than a unit; 0 when nothing is missing.
int32_t FehlendeEinheiten(int ware, int32_t kg);
