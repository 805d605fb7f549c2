// What the game's own menu pages share: waiting for a click, and a column
// of text lines of which the one under the mouse is drawn highlighted and a
// left click chooses.
#pragma once

// Waits until a mouse button is pressed; the buttons.
int WarteAufKlick();
// Waits for a click and for its release.
void WarteAufKlickUndLos();

struct Menuezeile {
  const char* Text;
  int X, Y, Breite;        // line box: bottom row Y
  int Ausrichtung;         // 0 left, 1 centred
  int KlickX, KlickBreite; // the click area: from KlickX, KlickBreite wide,
                           // one font height high up to the bottom row
};
struct Menuefarben {
  int Normal, Hervor, Umrandung;
};
// Draws one line in the colour (outlined) with its background restored.
void ZeichneMenuezeile(const Menuezeile& z, int farbe, int umrandung);
// Hover and click: the line under the mouse in the highlight colour, the
// one it left in the normal colour; returns the line chosen by a left
// click on the highlighted line (after the release), -1 on a right click
// when rechtsBeendet.
int Menueauswahl(const Menuezeile* zeilen, int anzahl, const Menuefarben& farben, bool rechtsBeendet);
