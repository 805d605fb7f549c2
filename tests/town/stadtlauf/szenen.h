// The scenes of the harness: each prepares the player's world for one place
// screen (or a few in a row), opens them one after the other as the town
// view would, and writes the world after each into the state file.
#pragma once

#include <cstdio>

// False for an unknown scene.
bool SpieleSzene(const char* name, FILE* zustand);
