// The game goal of a game with several human players (the end-of-game
// quest, a title, a sum of money or a date), its choice in the new-game
// dialogue, the check after every turn and arrival whether it is reached,
// and the final ranking of the four human players on the parchment page.
#pragma once

#include <cstdint>

#include "regeln/rangliste.h"

// The goal menu: sets `Spielziel`.
void WaehleSpielziel();
// The money slider: the confirmed amount, or 0.
int EingabeZielbetrag();
// The date slider: day, month index and year, all 0 when not confirmed.
void EingabeZieldatum(int32_t& tag, int32_t& monat, int32_t& jahr);
// 2 when the game is to end, else 0; asks the players first.
int PruefeSpielziel();
// The parchment page with the ranking, until a click.
void ZeigeRangliste();
// Sorts and writes the ranking; 0.
int RanglisteSchreiben();
