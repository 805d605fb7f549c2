// The prison (place code 4): only the guard reacts, and talking to him may
// start a quest. `ZeigeKerker` (orte.h) runs it.
#pragma once

#include "oberflaeche/raumflaechen.h"

// Where a hot spot's tip goes: as an engine text field (while the scene's
// ornaments run) or drawn by hand.
void KerkerTippOrt(const Klickflaeche& f, int textbreite, int* x, int* y);
