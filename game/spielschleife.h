// The game loop: the turn of the current human player in his town (prison,
// a pending quest script, the autosave, offers, the town view, departure),
// and, while no human player is in port, the days with the daily tick and
// each player record's events at sea and in prison until one arrives; after
// every turn and arrival the end test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "regeln/schleifenregeln.h"

// Runs turns and days until the game is to end.
void Spielschleife();

// Where the program stands: outside the game loop, in it, or in the
// current player's turn in port (the town view and its places), where the
// world is what the autosave may keep.
enum class Spielphase { Ausserhalb, Schleife, Hafenzug };
Spielphase AktuellePhase();

// The game keeps the world of the last point of a turn in port where the
// player could save: the turn's autosave, then each pass of the town view,
// the cabin and the options menu in which he stands there free (no days to
// wait in the town, not in its prison) with no script or place change
// pending, and a flag he changes; only a world the load takes. Takes the
// world now when it is such a point (the town's hook).
void MerkeSpeicherpunkt();
// A place's transaction has ended and its panel is closed (in a book, a
// trade or booking confirmed, the book still open): in such a turn the world
// is whole, and is taken as the town view would hold it (its place code),
// whose quest triggers a load then meets, not the place's.
void MerkeGeschaeftsende();
// A place's transaction whose click asks the quest triggers first (the
// tavern's hire): the world before that check, and after it when the check
// began a quest. Its end then keeps the world it leaves without what the
// check changed, taken as the other transactions are: the quest comes
// after it.
void MerkeGeschaeftsbeginn();
void MerkeAusloeserGeprueft();
// While such a transaction has not ended: that world put in place of the
// world as it is while `nimm` runs (the town view's place code, the quest
// not begun), and true; else false and nothing runs, also when the
// transaction changed a byte the check had changed (see `OhneAusloeser`).
bool MitGeschaeftVorDerQuest(void (*nimm)());
// The world (a save's bytes) with each byte that the trigger check changed
// (`vor` before it, `nach` after it) set back to `vor`: the check changes the
// quest's state and what the quest it begins sets up, a transaction only its
// own fields. False, and a line in the debug log, where the transaction
// changed such a byte again, which would be lost: no save point is taken
// from that world. False too for worlds of different sizes.
bool OhneAusloeser(const std::vector<uint8_t>& vor, const std::vector<uint8_t>& nach, std::vector<uint8_t>& welt);
// Takes the world of a game just loaded in the options or the start menu,
// whatever its place, script or days in town: the game he left, or the one
// the autosave holds, is no longer his. Loaded in the start menu, the game
// is his from then on: the program stands in the game loop.
void MerkeGeladenesSpiel();
// Writes that world as the autosave when it is newer than the autosave
// (nothing before the first turn of the program, nor when the turn's
// autosave still holds it); the world is then the one written. The message
// to show when the write failed, else empty.
std::string SpeichereSpeicherpunkt();

// Whether a known pirate is pursued today: record r is an active human
// seat, not the quest player waiting for his script, at sea with ships
// under the pirate flag, bound elsewhere from town 0-3 or 8, where his
// notoriety is above 100.
bool VerfolgungAlsPirat(int r);
