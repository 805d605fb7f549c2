// The town-hall panel of town loans on the blackboard: each quarter the
// town takes deposits up to a limit, pays interest on them and raises the
// depositor's standing; the player can take his deposits back at a cost in
// standing.
#pragma once

#include <cstdint>

// The panel; afterwards the town-hall picture is shown again.
void ZeigeRathausPanel(int stadt, int spieler);

// ------------------------------------------------------------ the rules

// The quarter of a month (0-11): 0-3.
int Quartal(int monat);
// What the town still takes this quarter from all players, and what it
// takes from this player: at most his cash, never below 0.
int32_t FreieAnleihe(int stadt, int quartal);
int32_t Anleiheangebot(int stadt, int spieler, int quartal);
// The deposit the slider shows with the mouse at x for the offer.
int32_t EinlageBeiMausX(int32_t angebot, int mausX);
// The player deposits the amount in the quarter: his cash goes down, his
// deposit up and his standing in the town rises by 2 a thousand, up to what
// 500000 in the quarter give.
void ZahleEin(int stadt, int spieler, int quartal, int32_t betrag);
// The player takes his yearly deposits back: 2 standing a thousand lost,
// 2 x random(10) won back.
void HebeAb(int stadt, int spieler);
