// The points of a turn in port where the player could save: each pass of the
// town view, of the cabin and of the options menu, between the rules he
// starts there, and a flag he changes (`Speicherpunkt`); a transaction
// finished in a place, its panel closed (`Geschaeftsende`, also when a hot
// key left it): each trade confirmed in the trading book and each booking in
// the warehouse book, the book still open, and the book as it closes, a hire
// in the tavern, a shipyard's panel (an order, a repair, a conversion, a
// rename, a ship's sale), a town hall's page (warehouses, bonds), the
// office's pages, a donation at the church; a transaction whose click asks
// the quest triggers first (the tavern's hire), told before that check
// (`Geschaeftsbeginn`) and after it (`AusloeserGeprueft`), so that a quest
// the check begins comes after the transaction; and a game he loads in the
// options or the start menu, whatever state it holds, told as soon as it is
// loaded (`SpielGeladen`). The game keeps the world of the last one, for a
// window closed anywhere later in the game; unset, a call does nothing.
#pragma once

#include "basis/haken.h"

inline Haken<void()> Speicherpunkt;
inline Haken<void()> Geschaeftsende;
inline Haken<void()> Geschaeftsbeginn;
inline Haken<void()> AusloeserGeprueft;
inline Haken<void()> SpielGeladen;
