// The captain's book: the player's overview of his house in nine spreads
// on the book picture logbuch.piz (the fleet, ship types and tonnages, the
// ships' equipment, ships in repair docks, ships on order, warehouses,
// goods-futures contracts, goods credits, and for a pirate the booty and
// the crew's provisions). In it the player chooses his flagship, mounts
// equipment goods from the cargo on single ships, and as a pirate shares
// out the booty and provisions the crew.
#pragma once

#include <cstdint>

// The book; the caller shows the picture before and redraws its own screen
// afterwards.
void ZeigeKapitaensbuch(int spieler);
// A ration for the crew from the goods 4, 3 and 5 aboard; tells the player
// how it went; 1 when the crew got at least one ration.
int VerpflegeMannschaft(int spieler);
// The page numbers of a spread under its two pages.
void ZeigeBuchSeitenzahlen(int doppelseite);
// kg of an equipment good (24-29) that the ship of the slot can still take
// from the fleet's cargo.
int32_t Zuladung(int spieler, int schiff, int ware);

// ------------------------------------------------------------ the rules

// Equipment units of goods 28 and 29 together that one ship may carry, by
// type and use (0 idle, 1 in use).
inline constexpr int32_t Waffenplaetze[2][7] = {{8, 12, 24, 20, 24, 30, 40},
                                                {12, 18, 36, 30, 36, 45, 60}};
// The ration without the message: 10 points for each of the goods 4, 3 and
// 5 of which the cargo held a ration; the voyage days and the crew's
// motivation follow.
int VerpflegeMannschaftRegel(int spieler);
// The shares of a booty: the captains' 15 % and the crew's 20 %.
int32_t Kapitaensanteil(int32_t beute);
int32_t Mannschaftsanteil(int32_t beute);
// Shares the booty out: 0 nothing to share, 1 shared, 2 the cash does not
// cover the shares (nothing changes).
int VerteileBeute(int spieler);
// The spread the tab strip opens for a mouse y.
int RegisterDoppelseite(int mausY);
// The equipment count the slider gives for the mouse at x.
int32_t AusruestungBeiMaus(int32_t zuladungKg, int32_t gewicht, int mausX);
