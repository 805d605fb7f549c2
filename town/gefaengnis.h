// The prison (place code 4): only the guard reacts, and talking to him may
// start a quest. `ZeigeKerker` (orte.h) runs it.
#pragma once

#include "town/klickflaeche.h"

inline constexpr int KerkerFlaechen = 6;
// Variant 1 for Algier's prison.
extern Klickflaeche KerkerKlickflaechen[2][KerkerFlaechen];
