// The shipyard's panels of a new ship: the order of a new build with the
// data sheet of each ship type the yard builds this year, and the bill on
// which the player names and collects a finished ship.
#pragma once

#include <cstdint>

#include "welt/welt.h"

// Per town and ship type the first year in which the town's yard builds the
// type (0: never); every town builds one type from the first year on.
inline constexpr int32_t Typbaujahre[AnzahlStaedte][AnzahlSchiffstypen] = {
    {1558, 1558, 1570, 1558, 1568, 0, 0},       {1558, 1558, 0, 1562, 0, 0, 0},
    {1558, 1558, 1565, 1558, 1562, 1575, 1570}, {1558, 1558, 1566, 1558, 1563, 0, 1578},
    {1558, 1560, 1558, 0, 1570, 0, 0},          {1558, 0, 1558, 0, 1566, 1572, 0},
    {1558, 0, 1558, 0, 1572, 0, 0},             {1558, 0, 1558, 0, 1564, 1568, 0},
    {1558, 0, 1558, 0, 1560, 1558, 1572},       {1558, 0, 1558, 0, 1560, 1560, 1574},
    {1558, 1562, 1558, 0, 1565, 1565, 0},       {1558, 0, 1560, 0, 0, 0, 0},
    {1558, 0, 0, 0, 0, 0, 0}};

// The data sheet of a ship type over the restored yard picture.
void ZeigeNeubauPanel(int spieler, int stadt, int typ);
// The order panel of the current player; returns after a right click.
void ZeigeBestellung(int stadt);
// The bill of the finished ship in the construction slot: its name is
// entered and the ship collected when the cash covers the rest.
void ZeigeSchiffsrechnung(int stadt, int spieler, int platz);

// ------------------------------------------------------------ the rules

// Whether the town's yard builds the type in the year.
bool BautTyp(int stadt, int typ, int32_t jahr);
// The type the order panel shows after `nach` (-1: the first), in the order
// 1, 2, ..., 6, 0, among those the yard builds in the year; -1 when it
// builds none, `nach` itself when it builds no other.
int NaechsterBautyp(int stadt, int nach, int32_t jahr);
// The waiting days in port of a player without an active ship who ordered
// a ship: the longest build time of his orders in the town, unless a ship
// of his lies in one of its repair docks.
void WarteAufNeubau(int spieler, int stadt);
