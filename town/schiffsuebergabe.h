// Ship hand-over and crew top-up: a ship a script took from the player waits
// in London and rejoins his fleet (or is lost); the crews are filled up when
// the fleet sails.
//
// Declared here as the daily tick calls it; the town screens build it.
#pragma once

// The daily step of the player's waiting ship.
void UebernehmeSchiff(int spieler);
