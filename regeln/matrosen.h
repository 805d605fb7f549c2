// Small rules and dialogs that several place screens and the game loop
// share: how a fleet's sailors are spread over its ships and whether it may
// sail, the fee for lying in a port's roads and the two dialogs that book
// waiting days, the prison notices, the take-over of a manufactory bought in
// a quest, the lookup of a player's manufactory, the condition level of the
// condition texts, and the coordinate overlay of the place screens.
//
// A usable ship is a slot that is not empty and not in a repair dock; a
// fleet ship is a usable ship that sails with the fleet (`Flo` 1).
#pragma once

#include <cstdint>

// Spreads the sailors of the player's usable ships: each gets its type's
// minimum crew in slot order while they last, then one more per pass up to
// its limit (idle or in use); sailors beyond every limit are lost.
void VerteileMatrosen(int spieler);
// Departure check: 0 ready, 1 refused (the crew cannot be paid in port),
// 2 refused (the crew is below the fleet's minimum); shows its own message.
int PruefeAbfahrt(int spieler);
// 1 when the sailors of all non-empty ships (docked ones too) are fewer than
// the sum of their minimum crews.
int MatrosenMangel(int spieler);
// Sum of the minimum crews of the player's usable ships.
int32_t SummeMatrosenKapazitaet(int spieler);
// Sum of the crews of the player's usable ships.
int32_t SummeMatrosen(int spieler);
// Index of the first manufactory of the player in the town, or -1.
int SucheManufaktur(int spieler, int stadt);
// The player takes over the manufactory that a quest script bought for him.
void UebernehmeManufaktur(int spieler, int stadt, int manufaktur);
// 0..5 for a condition in percent (the text ZustandH01 + level).
int ZustandsStufe(int32_t prozent);
// The fee per day in the town's roads, in Pfund.
int32_t Liegegebuehr(int stadt, int spieler);

// The most days the player can pay in the roads: 100 when the fee is 0,
// else his cash over the fee, never below 0.
int32_t BezahlbareLiegetage(int32_t geld, int32_t gebuehr);
// The days the roads dialog offers with the mouse at x: 0 at or left of x
// 10, the whole of min(most, 100) at or right of x 630.
int32_t LiegetageBeiMaus(int32_t hoechstens, int mausX);
// The days at sea the pirate's waiting dialog offers with the mouse at x.
int32_t WartetageBeiMaus(int mausX);
