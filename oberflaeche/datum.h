// Date lines: the date as the title of a screen while days pass and on the
// sea chart, the signed date line at the bottom of the captain's cabin, and
// the logbook title animation of the start menu.
#pragma once

// "%d.%s %d" (day, month, year) centred in the title line from x 100 to
// 540, replacing the previous date. Leaves the text colour 1.
void ZeigeDatum();
// "%s, %d. %s %d" (the player's name and the date) at x with its bottom row
// at y, moved left to end 10 pixels before x 640 when it would pass it.
void ZeigeDatumszeile(int spieler, int x, int y);
// The same line by the name the cabin uses.
inline void ZeigeSpielerDatum(int spieler, int x, int y) { ZeigeDatumszeile(spieler, x, y); }
// The logbook title picture and its opening animation.
void ZeigeLogbuchTitel();

// Where a line of the width starts when asked for x: moved left so that it
// ends 10 pixels before x 640.
int DatumszeileX(int x, int breite);
