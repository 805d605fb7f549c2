/*
 * Passes pixels, frames, rectangles and the XOR line straight to the engine's primitives, which
 * keeps both sets of names drawing alike. ZeichneLinieAlt is the exception: it scales and remaps
 * its arguments itself before handing them to LeerBlit.
 */
#include "launcher/engine/zeichnen.h"

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/zeichnen.h"

void SetzePunktAlt(int x, int y, int farbe) { SetzePixel(x, y, farbe); }

uint8_t HolePunktAlt(int x, int y) { return LiesPixel(x, y); }

void ZeichneLinieAlt2(int x1, int y1, int x2, int y2, int farbe) { ZeichneXorLinie(x1, y1, x2, y2, farbe); }

// The second colour is unnamed in the signature and has no effect.
void ZeichneLinieAlt(int x1, int y1, int x2, int y2, int farbe1, int) {
  LeerBlit(Zeichenziel.basis, SkaliereX(x1), SkaliereY(y1), SkaliereX(x2), SkaliereY(y2), Farbe(farbe1));
}

void ZeichneRahmenAlt(int x, int y, int breite, int hoehe, int dicke, int farbe) {
  ZeichneRahmen(x, y, breite, hoehe, dicke, farbe);
}

void FuelleRechteckAlt(int x, int y, int breite, int hoehe, int farbe) { FuelleRechteck(x, y, breite, hoehe, farbe); }

void ZeichneWaagrechtAlt(int x1, int y1, int x2, int y2, int dicke, int farbe) {
  ZeichneZeilenRahmen(x1, y1, x2, y2, dicke, farbe);
}
