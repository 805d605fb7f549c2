// The game loop: the turn of the current human player in his town (prison,
// a pending quest script, the autosave, offers, the town view, departure),
// and, while no human player is in port, the days with the daily tick and
// each player record's events at sea and in prison until one arrives; after
// every turn and arrival the end test.
#pragma once

#include <cstdint>

#include "game/welt.h"

// 1 after the player was rescued to London during the current voyage.
inline uint8_t Gerettet[AnzahlSpieler];
// 1 after the day loop granted the player an early release from prison.
inline int32_t Begnadigung[AnzahlSpieler];

// Runs turns and days until the game is to end.
void Spielschleife();

// ------------------------------------------------------------ the rules

// The prison days a standing below -100 brings: -(standing / 20).
int32_t Kerkerstrafe(int32_t ansehen);
// The script's days at sea rebased to a new voyage of `reisetage` days.
int32_t NeueZieltage(int32_t zieltage, int32_t reisetage);
// The end date: June 1588 has begun.
bool Enddatum();
// Whether a known pirate is pursued today: record r is an active human
// seat, not the quest player waiting for his script, at sea with ships
// under the pirate flag, bound elsewhere from town 0-3 or 8, where his
// notoriety is above 100.
bool VerfolgungAlsPirat(int r);
