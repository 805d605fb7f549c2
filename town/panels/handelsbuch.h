// The trading book: the modal screen in which the current player in port
// buys goods from the town's market and sells goods to it, for the fleet's
// hold (three ship pages) or for his warehouse in the town (three warehouse
// pages, offered while he has warehouse room there). Ten goods a page; the
// player picks a good, sets an amount within a maximum from money, stock and
// room, and confirms; the trade rules of the game core do the trade and
// report refusals, and each trade confirmed is a finished transaction for
// the save point (town/speicherpunkt.h).
#pragma once

#include <cstdint>

#include "welt/rechnen.h"

// Runs the book for `AktuellerSpieler` in `AktuelleStadt` until he leaves.
void ZeigeHandelsbuchSeite();
// Draw one ship or warehouse page; modus 0 buy, 1 sell; seite 0..2.
void ZeigeSchiffsWaren(int modus, int seite);
void ZeigeLagerWaren(int modus, int seite);

// The largest amount in units that may be bought (modus 0) or sold (1) of a
// good for the hold or the warehouse, stored through maximum.
void BerechneMaxMengeSchiff(int32_t* maximum, int ware, int modus);
void BerechneMaxMengeLager(int32_t* maximum, int ware, int modus);
// The units of a good in kg (0 for a good outside 0..29).
int32_t BerechneWarenmenge(int ware, int32_t kg);
// The units of a good that fit the free weight (0 when it is negative) and
// the free volume (which may give a negative number).
int32_t BerechneMaxKaufmenge(int ware, int32_t freiesGewicht, int32_t freierRaum);

// ------------------------------------------------------ the visit's state

inline constexpr int ModusKauf = 0;
inline constexpr int ModusVerkauf = 1;
inline constexpr int SeitenJeSeite = 3;
inline constexpr int ZeilenJeSeite = 10;

struct Handelsbuchzustand {
  bool Lagerseite = false;      // warehouse pages, else ship pages
  bool LagerAngeboten = false;  // the player has warehouse room in the town
  int Seite = 0;                // 0..2 within the side
  int Zeile = 0;                // 0..9
  int Modus = ModusKauf;
  bool Eingabe = false;         // an amount is being entered
  int32_t Menge = 0;
  int32_t Maximum = 0;
  Tastenschritt Pfeil;          // the arrow keys' step
};

inline int GewaehlteWare(const Handelsbuchzustand& z) { return z.Seite * ZeilenJeSeite + z.Zeile; }

// What turning a page did.
enum class Blaettern { Nichts, Seite, Schiffsseite, Lagerseite };
// Back: from warehouse page 0 to ship page 2, else one page back.
Blaettern BlaettereZurueck(Handelsbuchzustand& z);
// Forward: from ship page 2 to warehouse page 0 when offered, else on.
Blaettern BlaettereVor(Handelsbuchzustand& z);
// The Right or Left key while editing: the step grows while the same arrow
// repeats, and the amount jumps to the bound once one more step would reach
// or pass it.
void PfeilSchritt(Handelsbuchzustand& z, int taste);
// The amount the mouse at x sets while editing: 0 at or left of x 10, the
// maximum at or right of x 630.
int32_t MengeBeiMaus(int32_t maximum, int mausX);
// The mode the book opens in: sell when the player carries any good and no
// goods credit is being spent (kreditkauf), else buy.
int StartModus(int spieler, bool kreditkauf);
// The mode after a toggle: buy turns to sell unless a goods credit is being
// spent; sell always turns to buy.
int UmgeschalteterModus(int modus, bool kreditkauf);
// The fill level 0..9 of a gauge for used room of total: 0 when total is
// not positive, -1 (nothing drawn) when more is free than the total.
int Fuellstufe(int32_t gesamt, int32_t frei);
