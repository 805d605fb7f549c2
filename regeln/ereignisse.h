// Town events and storms: the land-wide event, the summer and autumn events
// and their three follow-ups, which cut market stocks (and warehouse
// conditions, population and workers) week by week and write the news;
// storms on human fleets at sea; and the two one-day disasters of a town.
#pragma once

#include <cstdint>

// Once a day, from the daily tick.
void Stadtereignisse();
// The notice that tells the player of a storm of that strength (1..90):
// 25 up to 24, 26 up to 40, 27 up to 60, 28 above.
int SturmNachricht(int32_t staerke);
