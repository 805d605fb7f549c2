// What the game loop, the menus and the place screens use of the quest
// scripts: the trigger check that every place asks (questausloeser.h), the
// script run with the exchange of its variables, the presentation scripts,
// the quest file table, the abort check of the animation player, and the
// values behind the script variables that the game loop reads after a run.
#pragma once

#include <cstdint>

#include "oberflaeche/klang.h"
#include "quest/questausloeser.h"
#include "regeln/skriptvariablen.h"
#include "video/abbruchtaste.h"
#include "welt/questtabelle.h"

// Runs the quest script until it ends or stops.
void StarteLogik(const char* logikdatei, const char* textdatei);
// Plays a presentation script (intro.scr, extro.scr) to its end.
void SpieleSzenenSkript(const char* datei);

// Set when the triggers start the tribunal episode; the turn loop clears it.
inline int32_t TribunalGestartet;
