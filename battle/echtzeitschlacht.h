// The real-time battle of the game side: the battle controller and clock
// of the battle, the two fleets built from the transfer table and random
// enemy ships, the battle run until it is decided, and every ship's result
// taken back into the table. The last controller and clock live on until
// the program ends.
#pragma once

class Schiff;

// A new ship of the class of the type character '1'..'7' (Pinasse ..
// Galeone) at map (x, y) heading for (zielX, zielY); null for another
// character.
Schiff* ErzeugeSchlachtSchiff(char typ, int sichtX, int sichtY, int x, int y, int zielX, int zielY);
// Creates, fills and adds every ship of both fleets to the controller.
void BaueSchlachtFlotten();
