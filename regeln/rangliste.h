// The rules of the game goal and the final ranking, apart from their
// screens: the sliders' values, whether the goal is reached, the scores and
// the ranking's rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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
