// The warehouse (place code 5): the room of the player's warehouses in the
// town, and its warehouse book (place code 13, hot key F1) with three goods
// pages on which goods move between the fleet and the player's stock in the
// town, the list of his warehouses there from which repairs are ordered,
// and the page of his manufactory in the town. `ZeigeLager` (orte.h) runs
// the room.
#pragma once

#include <cstdint>

#include "oberflaeche/raumflaechen.h"

struct Brushsatz;


// The book from the start page on (the room passes 0).
void ZeigeLagerbuch(int spieler, int stadt, int startseite);
// Draws goods page 0-2 in the direction (0 into the ships, 1 into the
// warehouse).
void ZeigeLagerbuchSeite(int stadt, int spieler, int seite, int richtung);
// The repair dialog of a warehouse of the player.
void RepariereLagerhaus(int spieler, int stadt, int lagerhaus);

// ------------------------------------------------------------ the rules

// The row 0-9 of a goods page under the mouse, or -1 (also between rows).
int WarenzeileBeiMaus();

// The most units of the good the book may move for the current player in
// the direction.
int32_t LagerMenge(int richtung, int stadt, int ware);
// Moves units of the good of the current player in the town: direction 0
// from the warehouse into the ships, 1 the other way.
void BewegeWare(int richtung, int stadt, int ware, int32_t einheiten);
// 1 when the player owns a manufactory in the town.
int HatManufaktur(int spieler, int stadt);
// The player's manufactory in the town that the book shows: the last in
// table order, or -1.
int BuchManufaktur(int spieler, int stadt);
// The price of a warehouse repair by r percentage points.
int64_t LagerReparaturpreis(int lagerhaus, int stadt, int32_t punkte);
// The largest repair the cash pays for.
int32_t GroessteLagerreparatur(int lagerhaus, int stadt, int32_t geld);
// The days of a repair by r points whose price is given.
int32_t LagerReparaturtage(int32_t punkte, int64_t preis);
// Hires (positive) or dismisses workers of the manufactory from the book:
// each takes 500 of the free warehouse room in the town for the day (what
// dismissed workers give back never lifts it past what the warehouses hold
// beside their goods) and a quarter point of standing.
void AendereKnechte(int spieler, int manufaktur, int32_t anzahl);

// ------------------------------------------------------ the book's pages

// The book while it is open.
struct Lagerbuch {
  int Spieler = 0;
  int Stadt = 0;
  int Seite = 0;
  int Richtung = 1;
  bool Gezeichnet[5] = {};
  int ListeAb = 0;        // the first warehouse record of the list shown
  int ListeLetztes = -1;  // the last record listed
  int ListeZeilen = 0;
  bool Ende = false;
  Brushsatz* Lagergauge = nullptr;
  Brushsatz* Schiffsgauge = nullptr;
  Brushsatz* Aufbruch = nullptr;
  Brushsatz* Zubruch = nullptr;
};
// Page 3: the player's warehouses in the town with the repairs.
void LagerlisteSeite(Lagerbuch& b, int tasten);
// Page 4: the player's manufactory in the town.
void ManufakturSeite(Lagerbuch& b, int tasten);
// The heading of a page, left of the pages' top.
void LagerbuchUeberschrift(const char* text);
