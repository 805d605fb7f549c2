// The fight logs of the four human players: ten lines of 100 characters
// each, newest first, written after every sea battle and saved with the
// game.
#pragma once

inline constexpr int Kampfberichtszeilen = 10;

inline char Kampfberichte[4][Kampfberichtszeilen][100];
// The battle side's name for the same table.
inline constexpr auto& Kampfbuch = Kampfberichte;
