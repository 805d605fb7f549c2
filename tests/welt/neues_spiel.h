// The data of a new game as the start-up and the new-game set-up give it
// (static tables, thirteen towns, twelve players), without the rules' warm-up
// days but with the markets priced as they leave them; for save-game tests
// and the demo round trip.
#pragma once

// Clears every saved table, then sets the world up for n human players.
void RichteNeuesSpielEin(int menschen);
// Writes a recognisable pattern into the reserved bytes, the text area and
// the other fields no rule reads, so that a round trip must keep them.
void FuelleReserven();
