// The church (place code 9), where the player gives money, and the
// anteroom of the throne room (place code 15), a scene for the quest
// scripts. `ZeigeKirche` and `ZeigeVorraum` (orte.h) run them.
#pragma once

#include "town/klickflaeche.h"

inline constexpr int KirchenFlaechen = 7;
// By the church picture: 0 KIRCHEA.PIZ, 1 KIRCHEK.PIZ, 2 KIRCHE.PIZ.
extern Klickflaeche KirchenKlickflaechen[3][KirchenFlaechen];
inline constexpr int VorraumFlaechen = 6;
extern Klickflaeche VorraumKlickflaechen[VorraumFlaechen];

// The hot-spot set of a church picture, or -1 for a picture that is none.
int Kirchenvariante(const char* bildname);
