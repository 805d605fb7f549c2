// Ships and shipyards: the figures of a ship type in the current year, new
// ship orders and their collection, repairs in the repair docks and the
// fixed yard job, taking a ship out of a dock, the sale value of a ship, the
// yards' daily countdowns and the crews' weekly wages.
#pragma once

#include <cstdint>

#include "welt/welt.h"

// The ship a script took from each human player (type 8: none waits) and
// the days until it may come back. The save game has no room for them, so
// a new game and every load empty them: a ship waiting for a quest is not
// kept across saving and loading.
constexpr SchiffsDaten KeinWartendesSchiff() {
  SchiffsDaten s{};
  s.Typ = KeinSchiff;
  s.SZ = 100;
  s.RZ = 100;
  return s;
}
inline SchiffsDaten WartendesSchiff[AnzahlMenschensitze] = {KeinWartendesSchiff(), KeinWartendesSchiff(),
                                                            KeinWartendesSchiff(), KeinWartendesSchiff()};
inline int32_t Wartefrist[AnzahlMenschensitze];
void LeereWartendeSchiffe();

int32_t TonnageImJahr(int typ);
int32_t Schiffstypwert(int typ);
int32_t BerechneBauzeit(int stadt, int typ);
int32_t SchiffsbauPreis(int stadt, int typ);
// 1 when the order may be placed, 2 when refused (the message is shown).
int PruefeBaubedingungen(int stadt, int spieler, int typ);
void ErteileBauauftrag(int spieler, int stadt, int typ);
// 1 and the slot when the player has an order in the town still being
// built (days left), else 0.
int HatBauauftrag(int spieler, int stadt, int& platz);
void UebernehmeNeubau(int spieler, int stadt, int platz);
// Price of repairing a ship of the type from the condition to 100 %.
int32_t ReparaturkostenRumpf(int stadt, int32_t prozent, int typ);
int32_t ReparaturkostenSegel(int stadt, int32_t prozent, int typ);
// Percentage points of repair the player can pay (mode 0 sails, 1 hull).
int32_t MaxReparatur(int stadt, int spieler, int schiff, int art);
void NimmReparaturmaterial(int art, int stadt, int spieler, int schiff, int32_t prozent);
// Puts the ship into a repair dock of the town for a repair from the
// condition `prozent` to 100 %; the days of the repair, 0 when nothing was
// done (no dock is free).
int32_t RepariereSchiff(int stadt, int spieler, int32_t prozent, int schiff, int art);
int PruefeDockauftrag(int stadt, int spieler, int schiff);
// The fixed yard job; its days, 0 when nothing was done.
int32_t StarteDockauftrag(int stadt, int spieler, int schiff);
void HoleSchiffAusDock(int spieler, int stadt, int dock);
int32_t SchiffsVerkaufswert(int stadt, int spieler, int schiff);
int PruefeWerftdock(int spieler, int stadt);
void PruefeWartendeDockschiffe(int spieler, int stadt);
// `RZ` of the flagship and its slot, when the player has active ships.
int32_t HoleFlaSchiffszustand(int spieler, int& schiff);
int ZaehleSchiffe(int spieler);

// Daily and weekly steps.
void ZaehleBauplaetzeHerunter();
void ZaehleWerftdocksHerunter();
void RaeumeWerftdocksAuf();
void ZahleWochenkosten();

// Empties a repair dock.
void LeereWerftdock(WerftdockSatz& dock);
// Frees a construction slot.
void LeereBauplatz(SchiffsbauplatzSatz& platz);
