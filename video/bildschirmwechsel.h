// The engine's screen handed to the player for a play and taken back after
// it.
#pragma once

// Stops the ornaments, leaves a black page 640 pixels wide with the display
// off, and starts the player's video mode.
void UebergibBildschirm();
// Ends the player's video mode, starts the mouse again and turns the
// display off.
void NimmBildschirmZurueck();
