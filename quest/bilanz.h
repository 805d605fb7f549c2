// The quest balance page: what the running quest has changed in the queen
// points, the cash and the standings with the twelve towns and the six
// lands, on two pages of the book picture, every changed value in red. A
// developer's view; no screen of the game opens it.
#pragma once

// Shows the page until the right button is pressed.
void ZeigeQuestBilanz();
// A text as a paragraph: line k left-aligned at x with its bottom row at
// y + k x (font height + 1), with a shadow in colour 6 one pixel lower and
// to the right when schatten is 1; no line whose row 51 + k x (font height
// + 1) would pass 480.
void SchreibeAbsatz(int x, int y, int breite, const char* text, int farbe, int schatten);
