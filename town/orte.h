// The entry operations of the place screens that the town view opens by a
// click or a forced place code. Each runs its screen for `AktuellerSpieler`
// in the town until the player leaves, a quest script takes over or a place
// change is pending.
#pragma once

#include <cstdint>

// The captain's cabin (place codes 10, 11 and 14): stadt holds the town the
// cabin lies in and on return the destination chosen; ergebnis is 1 when a
// saved game was loaded in its options menu, else 0.
void ZeigeKajuete(int8_t* stadt, uint8_t* ergebnis);
void ZeigeWerft(int stadt);          // 2
void ZeigeKerker(int stadt);         // 4
void ZeigeLager(int stadt);          // 5, and the warehouse book 13
void ZeigeTaverne(int stadt);        // 6
void ZeigeRathaus(int stadt);        // 7
void ZeigeGesandtschaft(int stadt);  // 8
void ZeigeKirche(int stadt);         // 9
void ZeigeVorraum(int stadt);        // 15
// The merchants' office (16; only the town view's click opens it).
void ZeigeKontor(int stadt, int spieler);
// The trader's special offers over the shop.
void ZeigeSonderwaren(int stadt);
// Its list: the goods the town sells below 55 % of their base price with
// at least one unit in stock, in goods order, at most seven; their number.
inline constexpr int Sonderwarenplaetze = 7;
int SammleSonderwaren(int stadt, int waren[Sonderwarenplaetze]);
