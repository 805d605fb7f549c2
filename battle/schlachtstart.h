// The launch of a sea battle: every caller fills the set-up values, copies
// the player's fleet into the transfer table (`UebertrageFlotte`), starts
// the battle music, runs `StarteSeeschlacht`, returns to the town music and
// writes the fleet back (`UebernehmeSchlachtErgebnis`). The battle is fought
// in real time or calculated, as the options' battle switch says.
#pragma once

#include <cstdint>

// The battle's sound switch, read by the battle's sound playing.
inline int8_t SchlachtSoundAn = 0;

// Runs one battle of the kind the battle mode asks for; returns 0.
int StarteSeeschlacht();
// The real-time battle: the first of a program run creates the battle
// controller and clock, every later one deletes the previous pair first.
void FuehreSeeschlachtDurch();
void FuehreSeeschlachtErneutDurch();
