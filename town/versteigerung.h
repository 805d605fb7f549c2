// The warehouse auction: on the day a town's auction date comes, the
// warehouses that players handed back to it, or else one of its own, go to
// the highest bidder. Human players in port bid with a key of their own
// against the eight computer traders on screen; without them the town
// buys the handed-back warehouses itself.
#pragma once

#include <cstdint>

// The day's auctions; the game loop calls it once a day.
void Lagerversteigerung();
// The presentation of an item handed back by a player, or of one of the
// town's; whether its condition was told and the start price come back.
void ZeigeSpielerlos(int lagerhaus, bool* zustandGezeigt, int vorbesitzer, int32_t* startpreis);
void ZeigeStadtlos(int lagerhaus, bool* zustandGezeigt, int32_t* startpreis);
// The bidding from the start price; the winner (a player record) and the
// price come back. The excluded player (the previous owner, or -1) gets no
// key.
void Versteigere(int modus, int32_t startpreis, int* gewinner, int32_t* preis, int ausgeschlossen);
