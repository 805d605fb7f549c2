// The warehouse auction: on the day a town's auction date comes, the
// warehouses that players handed back to it, or else one of its own, go to
// the highest bidder. Human players in port bid with a key of their own
// against the eight computer traders on screen; without them the town
// buys the handed-back warehouses itself.
#pragma once

#include <array>
#include <cstdint>

#include "welt/welt.h"

// The day's auctions; the game loop calls it once a day.
void Lagerversteigerung();

// What the day's auction keeps from pass to pass: the auction town, the
// previous one, the last item offered (over all towns of the day), and
// whether an item handed back was offered in the town.
struct Auktionstag {
  int Stadt = 0;
  int Vorige = -1;
  int Letztes = -1;
  bool RueckgabeAngeboten = false;
};
// The winner (a player record) and the price of an item.
struct Zuschlag {
  int Gewinner = -1;
  int32_t Preis = 0;
};
// Presents the warehouse (handed back by a player or the town's own) and
// lets the bidders bid.
using Losbieten = Zuschlag (*)(int lagerhaus, bool rueckgabe);
// One pass of the day's auction: at most one item is sold; false when the
// pass found nothing to do.
bool Auktionsdurchgang(Auktionstag& tag, Losbieten bieten);
// The presentation of an item handed back by a player, or of one of the
// town's; whether its condition was told and the start price come back.
void ZeigeSpielerlos(int lagerhaus, bool* zustandGezeigt, int vorbesitzer, int32_t* startpreis);
void ZeigeStadtlos(int lagerhaus, bool* zustandGezeigt, int32_t* startpreis);
// The bidding from the start price; the winner (a player record) and the
// price come back. The excluded player (the previous owner, or -1) gets no
// key.
void Versteigere(int modus, int32_t startpreis, int* gewinner, int32_t* preis, int ausgeschlossen);

// ------------------------------------------------------------ the rules

// What a computer trader's and a human's bid add to the price, and the
// price before the first bid, by the start price.
int32_t Computerschritt(int32_t startpreis);
int32_t Menschenschritt(int32_t startpreis);
int32_t Vorgebot(int32_t startpreis);
// The start price: the percentage of the warehouse's price, down to a
// multiple of 250.
int32_t Startpreis(int32_t lagerhauspreis, int32_t prozent);
// The town whose auction is held on screen today (the last one with a
// human player in port), or -1.
int Auktionsstadt();
// The bids each record starts with: all twelve draw 3 + Zufall(2) in turn,
// then the eight traders (records 4-11) draw 1 + Zufall(2) anew; a human
// seat bids by its key, whatever it drew.
std::array<int, AnzahlSpieler> Anfangsgebote();
// Whether the human seat bids in the town: in the game, there, not in
// prison and not at sea.
bool BietetMit(int spieler, int stadt);
// A warehouse that comes back to the market gets a new size and condition.
void WuerfleLagerhausNeu(int lagerhaus);
// Without a human in port the towns of the day take the handed-back
// warehouses over, paying 100-120 % of their price; true when any town had
// its auction day.
bool UebernehmeRueckgaben();
