// The economy of the towns: the daily supply (harvest, production and
// consumption by population and month), the daily market prices, the
// computer traders' voyages, the weekly change of population, and the
// bargain of a town.
#pragma once

void Warenversorgung();
void BerechneMarktpreise();
void HandelComputerhaendler();
void Bevoelkerungswandel();
// The good offered cheapest against its base price (below 55 %, with a unit
// in stock), -1 when none.
int BilligsteWare(int stadt);
