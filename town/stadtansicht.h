// The town view: the screen on which a human player's turn in port is
// spent. It runs on the wide town picture (1920 pixels for the twelve towns,
// 1088 for the pirate nest), shows a tool-tip over the hot spot under the
// mouse, opens the place of the hot spot that is clicked or that a script or
// hot key forced through the place code, and reloads the town picture
// afterwards. Two towns have a message in a bottle on the beach.
#pragma once

#include <cstdint>

#include "welt/stadtflaechen.h"

// The town view's result after a game was loaded in the options menu.
inline constexpr int AnsichtGeladen = 3;

// Runs the town view of the town (0..12); returns 2 when the player chose to
// quit in the options menu, `AnsichtGeladen` when he loaded a game there,
// else 1.
int Stadtansicht(int stadt);
// The first active hot spot of the town under the mouse while the left
// button is down gives its index; the right button with an active ship
// gives 0. Nothing found leaves klick as it was.
void PruefeStadtKlick(int stadt, int* klick);
// Shows the current message in a bottle.
void ZeigeFlaschenpost();
