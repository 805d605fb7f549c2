// Services of the game program that the town's rules reach: an options menu
// that loads no game (the real one would bring the sound glue, which these
// tests record themselves).
#include "town/menues.h"

int ZeigeSpieloptionen() { return 0; }
