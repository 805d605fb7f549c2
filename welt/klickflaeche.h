// The mouse hot spot of the town and place screens: a rectangle of the
// virtual screen and an active byte. The town view, every room, the sea
// chart and the book pages keep tables of them.
#pragma once

#include <cstdint>

struct Klickflaeche {
  int32_t X;
  int32_t Y;
  int32_t Breite;
  int32_t Hoehe;
  int8_t Aktiv;  // 1 = the spot reacts
};
static_assert(sizeof(Klickflaeche) == 20);

// True when (x, y) lies in the rectangle, both edges of each side included
// (the town view's test).
inline bool PunktInFlaecheMitRand(const Klickflaeche& f, int x, int y) {
  return x >= f.X && x <= f.X + f.Breite && y >= f.Y && y <= f.Y + f.Hoehe;
}

// True when (x, y) lies in the rectangle, the right and bottom edges
// excluded (the engine's `MausImRechteck`).
inline bool PunktInFlaeche(const Klickflaeche& f, int x, int y) {
  return x >= f.X && x < f.X + f.Breite && y >= f.Y && y < f.Y + f.Hoehe;
}
