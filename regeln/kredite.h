// Money and time around the towns: the goods credit a town offers, the
// goods-futures contract, the players' loans to the towns with their yearly
// interest and quarterly repayment, the six trading ventures, and the task
// schedule of the titled players with its deadlines.
#pragma once

#include <cstdint>

void ErzeugeKreditangebot(int spieler, int stadt);
void ErzeugeLieferauftrag(int spieler, int stadt);
// Daily: ventures fail, are settled and announced anew.
void AktualisiereBeteiligungen();
// At the year end: loans become repayments; the towns' needs for the year.
void VerzinseKredite();
// Daily: the quarter's repayments reach the players' balances.
void Quartalsabrechnung();
// Days from date 1 to date 2 (months 0..11, no leap years), negative when
// date 2 is earlier.
int32_t TageZwischen(int32_t tag1, int32_t monat1, int32_t jahr1, int32_t tag2, int32_t monat2,
                     int32_t jahr2);
// Over the player's task entries of the kind of entry e: how many, how many
// marked (done or missed), how many done.
void ZaehleAufgaben(int spieler, int eintrag, int32_t& anzahl, int32_t& markiert, int32_t& erledigt);
// The year's task schedule of every human player.
void PlaneAufgaben();
// Daily: open tasks overdue beyond their kind's grace are missed.
void PruefeAufgabenfristen();
