// Stand-ins for the screens the game rules call, for the world run and the
// benchmarks: nothing is drawn and every question is answered no.
#pragma once

#include <string>

// Messages, questions and storms the rules showed.
inline long Bildschirmmeldungen = 0;
// Print them to standard output.
inline bool MeldungenZeigen = false;
