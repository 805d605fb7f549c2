// The prison (place code 4): only the guard reacts, and talking to him may
// start a quest. `ZeigeKerker` (orte.h) runs it.
#pragma once

#include "oberflaeche/raumflaechen.h"

