// Services of the game program and the quest scripts that the town's rules
// reach and that their own issues build: an options menu that loads no
// game, and notices whose placeholders stay as they are.
#include "game/menues.h"
#include "quest/platzhalter.h"

int ZeigeSpieloptionen() { return 0; }
void ErsetzePlatzhalter(char*) {}
