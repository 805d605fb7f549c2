// Title qualification: whether a human player at court is due a first, a
// higher or a lower town title, or has lost his worth for the one he holds,
// from his standings, wealth, notoriety and the year against the title
// requirements of aufab.txt; and his total wealth.
#pragma once

#include <cstdint>

// Nothing changes.
inline constexpr int8_t KeinAufstieg = -2;
// The player loses his title.
inline constexpr int8_t TitelVerloren = -1;

// Sets `ziel` to -2 first; then -1 for a loss, or the town whose title the
// player is now due.
void PruefeAufstieg(int spieler, int8_t& ziel);
// Cash plus the value of the player's warehouses, in 64 bits: a warehouse's
// value passes the 32-bit range.
int64_t BerechneGesamtvermoegen(int spieler);
