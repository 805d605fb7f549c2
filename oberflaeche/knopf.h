// A line of text that serves as a button: it lights while the mouse is over
// it. The question boxes and the town hall's pages use it, each writing the
// line in its own colours and frame.
#pragma once

struct Knopf {
  const char* Text = nullptr;
  int X = 0, Y = 0, Breite = 0;  // the line; Y its bottom row
  int Versatz = 0;               // the mouse's field starts this many rows lower
  bool Hell = false;
};

// Whether the mouse is over the button: the font's height above its line's
// bottom row, moved down by Versatz.
bool UeberKnopf(const Knopf& k);

// Redraws the button through zeichne(k) when the mouse came onto or left
// it; Hell follows the mouse.
template <typename Zeichne>
void PruefeKnopf(Knopf& k, Zeichne zeichne) {
  if (UeberKnopf(k) == k.Hell) return;
  k.Hell = !k.Hell;
  zeichne(k);
}
