// Drawing primitives: filled rectangles, rectangle outlines of a given
// thickness, lines and single pixels on the drawing target. Colours pass
// through the text colour remap while it is on; coordinates are scaled while
// scaling is on and lose the scroll offset on a wide screen that video
// memory shows only as a window.
#pragma once

#include <cstdint>

void FuelleRechteck(int x, int y, int breite, int hoehe, int farbe);
// `dicke` rings: the innermost is the rectangle's own border, each further
// one a pixel outside the previous.
void ZeichneRahmen(int x, int y, int breite, int hoehe, int dicke, int farbe);
void ZeichneRahmenRoh(uint8_t* ziel, int x, int y, int breite, int hoehe, int dicke, uint8_t farbe);
void ZeichneLinie(int x1, int y1, int x2, int y2, int farbe);
void ZeichneXorLinie(int x1, int y1, int x2, int y2, int farbe);
// A point off the page is left alone (reads give 0).
void SetzePixel(int x, int y, int farbe);
uint8_t LiesPixel(int x, int y);
// The same on the grid of text lines: lines erste..letzte of the line height.
void ZeichneZeilenRahmen(int x, int ersteZeile, int breite, int letzteZeile, int dicke, int farbe);
void FuelleZeilen(int x, int ersteZeile, int breite, int letzteZeile, int farbe);
// Two more of the kind that prepare their values like the others and draw
// nothing (the page routine they would need does not exist).
void ZeichneZeilenLinie(int x, int ersteZeile, int breite, int letzteZeile, int farbe);
void XorZeilenLinie(int x, int ersteZeile, int breite, int letzteZeile, int farbe);
