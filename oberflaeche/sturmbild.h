// The storm at sea as the player sees it: the animation, the storm picture
// with the player's arms, the lightning, and the message with the storm's
// strength (`SturmNachricht`, game/ereignisse.h), until a click.
//
// Declared here as the town events call it; the game program builds it.
#pragma once

void ZeigeSturm(int spieler, int staerke);
// The player's arms at the top left of the storm picture; an arms number
// outside 0-3 draws none.
void ZeichneSturmwappen(int spieler);
