// The launcher's drawing primitives: pixels, an XOR line, the line that
// draws nothing, frames, filled rectangles and a frame on the grid of text
// lines. Colours go through the text-colour remap, coordinates through the
// scaling, as in the engine's primitives they stand for.
#pragma once

#include <cstdint>

void SetzePunktAlt(int x, int y, int farbe);
uint8_t HolePunktAlt(int x, int y);
void ZeichneLinieAlt2(int x1, int y1, int x2, int y2, int farbe);
// Hands the line to the empty primitive: nothing is drawn.
void ZeichneLinieAlt(int x1, int y1, int x2, int y2, int farbe1, int farbe2);
void ZeichneRahmenAlt(int x, int y, int breite, int hoehe, int dicke, int farbe);
void FuelleRechteckAlt(int x, int y, int breite, int hoehe, int farbe);
// A frame from x1 over the width x2, rows y1 to y2 of the line height.
void ZeichneWaagrechtAlt(int x1, int y1, int x2, int y2, int dicke, int farbe);
