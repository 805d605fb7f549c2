// The trading office of the merchants' company in London: a player joins
// the company there, reads its account book of the six ship ventures
// (`Beteiligung`), collects what came home for him, and buys a stake of up
// to 1000 Pfund in a venture that is announced but has not sailed. This
// unit also creates the six ventures of a new game.
#pragma once

#include <cstdint>

#include "oberflaeche/raumflaechen.h"


// Six new ventures with random ship, due date, destination and risk; every
// stake and payout cleared.
void ErzeugeAngebote();
// The office screen (place code 16); `ZeigeKontor` of orte.h.
// The account book: an announced venture clicked (0-5), or -1 to go back
// to the office (at once outside London).
int ZeigeKontorbuch(int stadt, int spieler);
// The route page of a venture (-1: the last announced one): the venture
// when the player asks for the account book, or -1 to go back.
int ZeigeKontorroute(int stadt, int spieler, int beteiligung);

// ------------------------------------------------------------ the rules

// The date so many days after (tag, monat 0-11, jahr), by the month
// lengths; a month past December is January of the next year.
void DatumNach(int32_t tage, int32_t& tag, int32_t& monat, int32_t& jahr);
// The stake the slider shows with the mouse at x for a limit.
int32_t EinlageBeiMaus(int32_t grenze, int mausX);
// The slider's limit: 1000, or the cash when it is lower, never below 0.
int32_t Einlagegrenze(int32_t geld);
// The colour of a venture's line in the account book.
int Beteiligungsfarbe(int32_t zustand, int32_t angekuendigt);
