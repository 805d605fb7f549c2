// The land mask of a battle map: a one-bit picture of 640 x 480 points in
// which a set point is land and a clear one open water. Ships keep off the
// coast and strand by it, cannon balls stop at land. One point covers 4 x 4
// units of the 2560 x 1920 battle area. The mask is loaded with the battle
// map and stays until the next map is loaded.
#pragma once

#include <cstdint>

inline constexpr int Maskenbreite = 640;
inline constexpr int Maskenhoehe = 480;
inline constexpr int Maskenkopf = 62;           // BMP file and info header, two colours
inline constexpr int Maskenzeile = Maskenbreite / 8;
inline constexpr int Maskengroesse = 40000;     // what is read of the file
inline constexpr int Maskendaten = Maskenkopf + Maskenhoehe * Maskenzeile;

struct LandmaskeSatz {
  uint8_t Daten[Maskengroesse];  // the file's first bytes: header and rows, bottom row first
  int32_t Geladen;               // 0 until a mask was read once
};
inline LandmaskeSatz Landmaske;

// Reads up to the buffer's size of the mask file (a plain file of the
// installation). A missing file leaves the previous mask in force; a short
// one overwrites only the bytes it holds.
void LadeMaske(const char* datei);
// 1 when the mask point is open water; 0 for land, for a point outside
// 640 x 480 and before any mask was loaded.
int IstWasser(int x, int y);
