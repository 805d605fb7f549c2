// The hot spots of the town views: where each building of each town lies
// in its picture, what scripts call it, the place it opens, and the two
// bottle spots on the beaches.
#pragma once

#include <cstdint>

#include "welt/klickflaeche.h"

inline constexpr int StadtKlickflaechenJeStadt = 11;

// The town view's click numbers.
enum Stadtklick : int {
  KlickKajuete = 0,
  KlickWerft = 1,
  KlickKerker = 2,
  KlickLager = 3,
  KlickLaden = 4,
  KlickThronsaal = 5,
  KlickTaverne = 6,
  KlickRathaus = 7,
  KlickGesandtschaft = 8,
  KlickKirche = 9,
  KlickSonderklickflaeche = 10,
};

// Hot spots of every town (12 = the pirate nest) in pixels of the town
// picture. The warehouse and cabin spots change with the player's property
// and fleet while the view runs.
extern Klickflaeche Stadtklickflaechen[13][StadtKlickflaechenJeStadt];
// The scroll position of a town's view centred on its cabin, where a turn
// in port first shows the town.
int Kajuetenscroll(int stadt);
// The keywords by which scripts and the click-area map name the hot spots.
inline constexpr const char* Stadtklickname[StadtKlickflaechenJeStadt] = {
    "KAJUETE", "WERFT",   "KERKER",        "LAGER",  "LADEN",             "THRONSAAL",
    "TAVERNE", "RATHAUS", "GESANDTSCHAFT", "KIRCHE", "SONDERKLICKFLAECHE"};
// The place code of each hot spot; the trading office has none (0).
inline constexpr int32_t StadtklickOrtscode[StadtKlickflaechenJeStadt] = {10, 2, 4, 5, 3, 15,
                                                                          6, 7, 8, 9, 0};

// The two bottle spots: 0 London, 1 Bayonne; the daily update sets their
// active bytes.
extern Klickflaeche Flaschenklickflaechen[2];

// `PruefeStadtKlick` for a mouse at (x, y) with the buttons down (bit 0
// left, bit 1 right) and the given number of active ships.
void StadtKlickBei(int stadt, int x, int y, int tasten, int aktiveSchiffe, int* klick);
// Where the tool-tip of hot spot k stands: x, y in the middle of the spot,
// moved left so that a text of the width ends 10 pixels before 1920, the
// right edge of the twelve towns' pictures (the pirate nest's included).
void StadtTipPosition(int stadt, int k, int textbreite, int* x, int* y);
