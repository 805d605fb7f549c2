// The pirate log: the player's last ten fights at sea on a page of its own,
// opened from the captain's cabin; its lower left corner leads to the sea
// chart.
#pragma once

// Shows the page until a mouse button is pressed; a press in the corner
// (x 0, y 390, 460 by 90) forces the sea chart (place code 11).
void ZeigePiratenlogbuch(int spieler);
