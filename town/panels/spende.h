// The church's donation page on the blackboard picture: a gift raises the
// giver's standing in every town whose church is of the same kind as this
// town's.
#pragma once

#include <cstdint>

// The page; afterwards the church picture of the town is shown again.
void ZeigeSpendenDialog(int stadt, int spieler);
// The kind of a town's church (0-2) from its three confession shares.
int HoleAnteilsindex(int stadt);

// ------------------------------------------------------------ the rules

// The gift the slider shows with the mouse at x for the cash.
int32_t SpendeBeiMaus(int32_t geld, int mausX);
// Gives the gift: the cash goes down by it and the standing rises by 2 a
// thousand (at least one thousand, at most 500) in every town of the kind.
void Spende(int stadt, int spieler, int32_t betrag);
