// The church (place code 9), where the player gives money, and the
// anteroom of the throne room (place code 15), a scene for the quest
// scripts. `ZeigeKirche` and `ZeigeVorraum` (orte.h) run them.
#pragma once

#include "oberflaeche/raumflaechen.h"


// The hot-spot set of a church picture, or -1 for a picture that is none.
int Kirchenvariante(const char* bildname);
