// The economy of the towns: the daily supply (harvest, production and
// consumption by population and month), the daily market prices, the
// computer traders' voyages, the weekly change of population, and the
// bargain of a town.
#pragma once

#include <cstdint>

void Warenversorgung();
void BerechneMarktpreise();
// The older form of the daily price step (no caller): the price as a
// percentage of the base from the town's share of the supply and its stock
// against the month's consumption, held within 25 of the base (5 for the
// goods 17-20).
void BerechneMarktpreiseAlt();
// Marks the towns of land 5 in their reserved byte (no caller).
void MarkiereStaedteLand5();
// The towns' mean buy price of the good, a price above the base counting
// 100/160 of itself (no caller).
int32_t DurchschnittsKaufpreis(int ware);
void HandelComputerhaendler();
void Bevoelkerungswandel();
// The good offered cheapest against its base price (below 55 %, with a unit
// in stock), -1 when none.
int BilligsteWare(int stadt);
