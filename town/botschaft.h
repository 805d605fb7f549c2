// The embassy (place code 8): a scene for the quest scripts and, for the
// player whom the queen appointed to the town, the notice board of the
// tasks announced to him, from which he picks one for the quest state.
// `ZeigeGesandtschaft` (orte.h) runs it.
#pragma once

#include <cstdint>

// The notice page; returns when the player leaves it or picks a task.
void ZeigeAushang(int spieler, int stadt);

// ------------------------------------------------------------ the rules

inline constexpr int Aushangplaetze = 32;
// The player's open tasks announced today, in schedule order (at most 32,
// the rest waits for a later day); while he holds the town's appointment.
int SammleAushang(int spieler, int stadt, int8_t liste[Aushangplaetze]);
