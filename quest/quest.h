// What the game loop, the menus and the place screens use of the quest
// scripts: the trigger check that every place asks (questausloeser.h), the
// script run with the exchange of its variables, the presentation scripts,
// the quest file table, the abort check of the animation player, and the
// values behind the script variables that the game loop reads after a run.
#pragma once

#include <cstdint>

#include "quest/questausloeser.h"
#include "quest/questtabelle.h"

// The script variables from the world, afresh (markers cleared) or keeping
// the markers; and back into the world after a run.
void InitLogikVariablen();
void HoleLogikVariablen();
void SchreibeLogikVariablen();
// Runs the quest script until it ends or stops.
void StarteLogik(const char* logikdatei, const char* textdatei);
// Plays a presentation script (intro.scr, extro.scr) to its end.
void SpieleSzenenSkript(const char* datei);
// The animation player's abort check: Esc sets the abort flag; returns it.
int PruefeAbbruchTaste();

// The values behind script variables that the game loop reads and sets.
inline int32_t ZUNFTPRODUKTIVITAET;
inline int32_t WARENKREDIT_OK;
inline int32_t WARENTERMIN_OK;
inline int32_t BEIM_HAENDLER_TAG;
// Set when the triggers start the tribunal episode; the turn loop clears it.
inline int32_t TribunalGestartet;
// The abort flag of `PruefeAbbruchTaste`; the caller clears it after playing.
inline int32_t Abbruchflag;
// The reading time of the quest texts on screen.
inline int32_t Lesezeit;
