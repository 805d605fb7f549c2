// The game goal of a game with several human players (the end-of-game
// quest, a title, a sum of money or a date), its choice in the new-game
// dialogue, the check after every turn and arrival whether it is reached,
// and the final ranking of the four human players on the parchment page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

// ------------------------------------------------------------ the rules

// The amount and the date (month index and year; the day is 1) that the
// sliders show with the mouse at x.
int32_t ZielbetragBeiMaus(int x);
void ZieldatumBeiMaus(int x, int32_t& monat, int32_t& jahr);
// Whether the goal of `Spielziel` is reached now (without asking).
bool SpielzielErreicht();
// The score of human player k by the goal type.
int32_t Ranglistenwert(int k);
// Players 0-3 by score, highest first; equal scores keep their order.
std::array<int, 4> Ranglistenfolge();
// The four rows of the ranking in that order: "%s %d : %s" with the rank
// word, the running number and the name; a player out of the game leaves
// his row empty and takes no number.
std::array<std::string, 4> Ranglistenzeilen();
