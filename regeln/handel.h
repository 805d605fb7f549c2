// Trade and voyage rules: buying and selling between a player and a town's
// market (onto the ships or into his warehouses) with their standing effects,
// the fleet's load computation, the slowest ship and the voyage time, and the
// lookup of a free manufactory.
#pragma once

#include <cstdint>

// Class of each good for the standing effects of trade: 1, 2 or 3.
inline constexpr int8_t Warenklasse[30] = {1, 1, 1, 1, 1, 1, 2, 3, 1, 1, 1, 3, 3, 2, 2,
                                           2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
// The goods the six equipment counts of a ship are counted in.
inline constexpr int Ausruestungsware[6] = {28, 29, 24, 26, 25, 27};

// The manufactory `SucheFreieManufaktur` found last, -1 = none.
inline int32_t FreieManufaktur = -1;

// Status of the trade operations.
inline constexpr int HandelOk = 0;
inline constexpr int HandelKeinGeld = 3;
inline constexpr int HandelKeineWare = 6;

// Recomputes the fleet's free weight and volume (and the quest copies).
void BerechneLadung(int spieler);
// Type of the slowest ship sailing in the fleet, 8 when none sails.
int LangsamstesSchiff(int spieler);
// Voyage days between two towns (15 = the open sea) for a ship type; a type
// without a row (a fleet without sailing ships) travels at type 0's speed.
void Reisedauer(int von, int nach, int typ, int32_t& tage);
// 1 and `FreieManufaktur` set when the town has a free manufactory and the
// player owns none there.
int SucheFreieManufaktur(int stadt, int spieler);

// The four trades take the amount in kg; the third argument is not used.
// The price is paid, or the proceeds received, for the kg actually moved.
// A trade of no kg (or of no player, town or good) is refused with
// `HandelKeineWare` and no message.
int KaufeWareSchiff(int spieler, int stadt, int8_t unbenutzt, int32_t kg, int ware);
int KaufeWareLager(int spieler, int stadt, int8_t unbenutzt, int32_t kg, int ware);
int VerkaufeWareSchiff(int spieler, int stadt, int8_t unbenutzt, int32_t kg, int ware);
int VerkaufeWareLager(int spieler, int stadt, int8_t unbenutzt, int32_t kg, int ware);

// Standing effects of one purchase or sale.
void KaufEffekt(int spieler, int stadt, int ware);
void VerkaufEffekt(int spieler, int stadt, int ware);

// `Gewinnspannen` of the current player in the current town.
void BerechneGewinnspannen();

// Routines the game does not call.
// The guns (good 28) or the ammunition (good 29) over the player's ship
// slots; 0 for any other good.
int32_t SummeAusruestung(int spieler, int ware);
// In 30 of 100 draws each good aboard loses a tenth; the kg lost go back
// to the free weight.
void Ladungsverlust(int spieler, int unbenutzt, int32_t& verloren);
