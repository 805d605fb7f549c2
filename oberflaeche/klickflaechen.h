// The click-area map: quest scripts name the places the player may click by
// words. Three kinds of names: the town view's hot spots, fixed areas of the
// rooms of the place screens (each tied to its room's picture), and the
// areas the quest designers add per quest in maus.kor, tied to a town and a
// picture and carrying their own tool-tip. This unit reads maus.kor, tests a
// name against the mouse, and gives the text and place of a named area to
// the scripts' area-choice dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "welt/klickflaeche.h"

inline constexpr int AnzahlSkriptklickflaechen = 100;
inline constexpr int UeberallStadt = 15;  // OFFENESEE: the area counts in every town

struct SkriptklickflaecheSatz {
  Klickflaeche Rechteck;   // screen pixels; the active byte is not used
  int32_t Nummer;          // quest number, -1 = invalid or empty
  char Name[32];           // upper case
  int32_t Stadt;           // 0..11, or 15 for every town
  char Text[45];           // tool-tip
  char Bild[13];           // the picture the area lies on
};
inline SkriptklickflaecheSatz Skriptklickflaeche[AnzahlSkriptklickflaechen];
inline uint8_t SkriptklickflaecheGezeigt[AnzahlSkriptklickflaechen];

// Reads maus.kor from the quest path into the table; a missing file leaves
// every entry invalid. Called once at start-up.
void LadeKlickflaechen();
// Fills the table from the bytes of a maus.kor (at most the first 8000
// count); every entry not read, or read and not valid, is invalid.
void LiesKlickflaechen(const char* daten, size_t laenge);
// 1 when the named area counts as clicked or pointed at now, else 0; shows
// and removes the tool-tip of a maus.kor area.
int PruefeKlickflaeche(const char* name);
// 1 with the area's tool-tip text (at least 45 bytes) and place when the
// mouse is in the named area, else 0.
int HoleKlickflaechenText(const char* name, char* text, int* x, int* y);
// 1 when `HoleKlickflaechenText` can find the named area on the picture
// shown, wherever the mouse is; else 0 (the area choice of a script offers
// only areas that can be clicked).
int KlickflaecheVorhanden(const char* name);
// Whether the mouse is in the rectangle (its active byte not asked).
bool MausUeber(const Klickflaeche& f);
