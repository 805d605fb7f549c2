// The small modal window in which a place screen lets the player choose a
// number with the mouse: a framed box in the middle of the visible screen
// with a text and a value line that follows the mouse's x; the left button
// takes the value, the right button cancels. The waiting-day dialogs and
// the tavern's sliders use it.
#pragma once

struct Brushsatz;

inline constexpr int ZahlfensterX = 160, ZahlfensterY = 120;
inline constexpr int ZahlfensterB = 320, ZahlfensterH = 240;

struct Zahlfenster {
  int Scroll = 0;  // the scroll position; the box stands at Scroll + 160
  bool Gesperrt = false;  // edge scrolling is off while it is open
  Brushsatz* Grund = nullptr;
  Brushsatz* Wertgrund = nullptr;
  int WertX = 0, WertY = 0, WertB = 0;
};

// Waits for the buttons' release and keeps the screen under the box;
// `scrollSperren` switches edge scrolling off while the box is open.
Zahlfenster OeffneZahlfenster(bool scrollSperren);
// The value line at x, y (bottom row) of the width; its background is kept.
void MerkeWertzeile(Zahlfenster& f, int x, int y, int breite);
// Puts the screen back and waits for the buttons' release; `zuerstWarten`
// waits before the screen comes back, else after.
void SchliesseZahlfenster(Zahlfenster& f, bool zuerstWarten = true);
// The mouse's x relative to the visible screen.
int ZahlfensterMausX(const Zahlfenster& f);
// Shows the value line whenever the mouse's x changes (anzeige(x) writes it
// and gives the value); the value at the left button, or -1 at the right.
template <typename Anzeige>
int WaehleZahl(Zahlfenster& f, Anzeige anzeige);
// Draws the value line's background back before a new value is written.
void LeereWertzeile(const Zahlfenster& f);
int ZahlfensterTasten();

template <typename Anzeige>
int WaehleZahl(Zahlfenster& f, Anzeige anzeige) {
  int letztesX = -1;
  int wert = 0;
  while (true) {
    const int tasten = ZahlfensterTasten();
    const int x = ZahlfensterMausX(f);
    if (x != letztesX) {
      letztesX = x;
      LeereWertzeile(f);
      wert = anzeige(x);
    }
    if (tasten == 1) return wert;
    if ((tasten & 2) != 0) return -1;
  }
}
