// Ship hand-over and crew top-up: a quest script takes one of the player's
// ships from him (the ship waits in London and rejoins his fleet when he
// arrives there ten days later, or is lost), and the crews and captains of
// the fleet are filled up when it sails.
#pragma once

#include <cstdint>

#include "basis/haken.h"
#include "regeln/schiffe.h"
#include "welt/welt.h"

// The ship-choice sheet of the script action SCHIFFSABGABE: the chosen ship
// goes into the waiting record; returns when a ship was handed over or the
// player right-clicked.
void WaehleSchiff(int spieler);
// The ship choice as the quest scripts call it; VerbindeOberflaeche sets it
// to WaehleSchiff.
inline Haken<void(int)> Schiffswahl;
// The daily step of the player's waiting ship.
void UebernehmeSchiff(int spieler);
// Fills up the captains and the crews of the player's usable ships; tells
// the player when it added any.
void FuelleMannschaftAuf(int spieler);

// ------------------------------------------------------------ the rules

// Whether the ship in the slot may be handed over: there, not in a dock,
// the rest of the fleet can carry its share, and no other ship waits.
bool KannSchiffAbgeben(int spieler, int slot);
// Moves the ship of the slot into the waiting record.
void GibSchiffAb(int spieler, int slot);
// The day's step of the waiting ship: 1 it rejoined the fleet, 2 it is
// lost, 0 nothing happened.
int SchiffUebernahmeTag(int spieler);
// The top-up without the message: true when it added captains or sailors.
bool FuelleMannschaftAufRegel(int spieler);
