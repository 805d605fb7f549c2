// The hot-spot tables of the rooms as data, apart from their screens, so that the
// scene loaders, the town view, the click-area map and the demo generator
// use them without the screens.
#pragma once

#include "welt/klickflaeche.h"

// The three taverns (the 1088-wide tavern of towns 0-6 and 12, the one of
// town 11, the 640-wide tavern of towns 7-10). Entry 0 is the guild master,
// 6 the pirate captains (the GAESTE1 area), 7 the captains.
inline constexpr int TavernenFlaechen = 8;
extern Klickflaeche TavernenKlickflaechen[3][TavernenFlaechen];

// The embassy: set 0 (entries 0-5) for gesandt1.piz, set 1 (6-11) for
// London's gesandts.piz; 0 and 6 are the scripts' area GESANDTSCHAFT1, 1 and
// 7 the notice board, which the town view opens for the appointed player.
extern Klickflaeche GesandtschaftKlickflaechen[12];

inline constexpr int WerftFlaechen = 8;
// Variant 0 for the yards of towns 0-10 and 12, variant 1 for Algier's.
extern Klickflaeche WerftKlickflaechen[2][WerftFlaechen];

inline constexpr int KerkerFlaechen = 6;
// Variant 1 for Algier's prison.
extern Klickflaeche KerkerKlickflaechen[2][KerkerFlaechen];

inline constexpr int KirchenFlaechen = 7;
// By the church picture: 0 KIRCHEA.PIZ, 1 KIRCHEK.PIZ, 2 KIRCHE.PIZ.
extern Klickflaeche KirchenKlickflaechen[3][KirchenFlaechen];
inline constexpr int VorraumFlaechen = 6;
extern Klickflaeche VorraumKlickflaechen[VorraumFlaechen];

inline constexpr int RathausFlaechen = 7;
// Table 0 for the town hall of towns 0-10 and 12, table 1 for Algier's.
extern Klickflaeche RathausKlickflaechen[2][RathausFlaechen];

inline constexpr int LagerFlaechen = 6;
// In pixels of the 1088-wide room; only the book's spot (0) is active.
extern Klickflaeche LagerKlickflaechen[LagerFlaechen];

// The office's hot spots: join, account book, route page.
extern Klickflaeche Kontorklickflaechen[3];

// Karte, Tuer, Schreibzeug, Buch, Kiste, Anschlag, Lampe, Piratenlogbuch.
inline constexpr int KajuetenFlaechen = 8;
extern Klickflaeche KajuetenKlickflaechen[KajuetenFlaechen];

// Per trader picture (the result of `LadeHaendlerSzene`): the book, the
// trader, the door, the special offers, and two areas of the scripts.
inline constexpr int HaendlerFlaechen = 6;
extern Klickflaeche HaendlerKlickflaechen[4][HaendlerFlaechen];

// The town markers of the 640 x 480 chart; the pirate nest (12) is active
// only while the chart is open for a player with the pirate flag hoisted.
extern Klickflaeche KartenKlickflaechen[13];
