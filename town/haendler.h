// The trader's shop of a town (place code 3): from here the player opens
// the trading book, looks at the special offers, talks to the trader (which
// may start a quest) or leaves through the door. The shop settles the goods
// credit a quest script granted (available for one visit to the book; what
// was spent becomes a debt with interest) and takes goods-futures offers.
#pragma once

#include <cstdint>

#include "oberflaeche/raumflaechen.h"


// Runs the shop for `AktuellerSpieler` in the town until he leaves, a quest
// script takes over or a place change is pending.
void ZeigeHaendler(int stadt);

// Not called by the game: offers the player the first free manufactory of
// the town that he can pay and house (he owns a warehouse there, none of its
// manufactories, and the free room covers its storage need), and hands it
// over on yes.
void BieteFreieManufakturAn(int stadt, int spieler);
// The manufactory that offer would name, or -1.
int AngeboteneManufaktur(int stadt, int spieler);
// Hands the free manufactory to the player: paid, its storage need taken
// from his free room, running with ten workers.
void UebergibFreieManufaktur(int spieler, int manufaktur);
// The player's warehouses in all towns.
int ZaehleLagerhaeuser(int spieler);

// Grants the goods credit for a visit to the book: the credit goes active
// and into the cash (held to the 32-bit range). Returns the cash before.
int32_t GibWarenkredit(int spieler, int stadt);
// Settles the goods credit after a visit to the book: geldVorher is the cash
// before the credit K was added to it. Only the unspent part of the credit
// goes back, interest is added once; the credit stands offered again when
// nothing of it was spent. Returns the message to show: 133 (the debt), 124
// (nothing spent) or 0.
int RechneWarenkreditAb(int spieler, int stadt, int32_t geldVorher, int32_t kredit);
