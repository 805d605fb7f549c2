// Bookkeeping of players and towns: the notices that wait for a player in a
// town, the towns' news chronicle, the pirate's notoriety with prison and
// confiscation, the sinking of worn-out ships, the reset of a ruined player,
// the monthly adjustment of town standings, the next player and the winner
// of a cash goal.
#pragma once

#include <cstdint>

// Notices the rules leave for a player (text `Nachricht` + three digits).
inline constexpr int ErsteNachricht = 11;
inline constexpr int LetzteNachricht = 36;

void LoescheNachrichten();
void MerkeNachricht(int spieler, int stadt, int nachricht);
// Shows and clears the player's notices for the town.
void ZeigeNachrichten(int spieler, int stadt);
// Adds a news line to the chronicles of all towns, newest first.
void FuegeChronikHinzu(const char* text, int32_t art, int32_t stadt);
// Weekly: notoriety fades.
void VerringereBekanntheit();
// A known pirate in the town goes to prison.
void PruefeFeindschaft(int spieler, int stadt);
// Everything the player holds in the towns of the land is taken.
void BeschlagnahmeBesitz(int land, int spieler);
void VergibFreiesLagerhaus(int spieler);
// F1 to F4 shorten a cruise of players 0 to 3 back to its own town.
void PruefeSpielertaste();
void SinkeMaroedeSchiffe(int spieler);
void BeendeSonderzustand(int spieler);
// The first human player in port, or -1.
int NaechsterSpieler();
// The winner of the cash goal, 100 when none.
int ErmittleSieger();
// Monthly: town standings rise towards the standing with the town's land.
void GleicheStadtansehenAn();
// A ruined human player leaves the game with nothing.
void SetzeSpielerZurueck(int spieler);
void SetzeLand6Stadtwerte();
