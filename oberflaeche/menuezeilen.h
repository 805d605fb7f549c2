// What the game's own menu pages share: waiting for a click, and a column
// of text lines of which the one under the mouse is drawn highlighted and a
// left click chooses.
#pragma once

// Shows the location's picture even when it is the one on the screen (the
// loaders skip a picture already shown), so the page starts clean.
void ZeigeOrtNeu(int ort);
// Waits until a mouse button is pressed; the buttons.
int WarteAufKlick();
// Waits for a click and for its release.
void WarteAufKlickUndLos();
// Waits for the buttons' release, then for a press, polled without waiting
// for frames, and for its release.
void WarteAufNeuenKlick();
// Waits for a press, at most `doppelbilder` times two frames.
void WarteAufKlickHoechstens(int doppelbilder);

struct Menuezeile {
  const char* Text;
  int X, Y, Breite;  // line box: bottom row Y
  int Ausrichtung;   // 0 left, 1 centred
  // The area that answers to the mouse.
  int KlickX, KlickOben, KlickBreite, KlickHoehe;
};
// A line whose click area is its own line box, one font height high.
Menuezeile Zeilenfeld(const char* text, int x, int y, int breite, int ausrichtung);

struct Menuefarben {
  int Normal, Hervor, Umrandung;
};
// Draws one line in the colour, outlined unless umrandung is -1, with its
// background restored first.
void ZeichneMenuezeile(const Menuezeile& z, int farbe, int umrandung);
// Hover and click: the line under the mouse in the highlight colour, the
// one it left in the normal colour; returns the line chosen by a left
// click on the highlighted line (after the release), -1 on a right click
// when rechtsBeendet.
int Menueauswahl(const Menuezeile* zeilen, int anzahl, const Menuefarben& farben, bool rechtsBeendet);
