// The options menu of the game program, which the cabin opens, until the
// game program's menus land: it loads no game.
#include "game/menues.h"

int ZeigeSpieloptionen() { return 0; }
