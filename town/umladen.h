// The cargo reloading after a sea battle changed a fleet: the whole cargo
// goes into a holding store, and the player puts goods back onto the ships
// within what the new fleet can carry (and takes them off again) on the
// trading book's picture, ten goods a page. What is left in the store when
// he leaves is lost.
#pragma once

#include <cstdint>

#include "welt/welt.h"

// The screen; the caller computes the load once more afterwards.
void VerteileLadungNeu(int spieler);

// ------------------------------------------------------------ the rules

// The holding store: kg per good.
using Umladepuffer = int32_t[AnzahlWaren];

// The largest move of the good in units: direction 0 from the store onto
// the ships, 1 off the ships.
int32_t UmladeMenge(int spieler, int ware, const Umladepuffer& lager, int richtung);
// Moves units of the good and recomputes the load.
void LadeUm(int spieler, int ware, Umladepuffer& lager, int richtung, int32_t einheiten);
// The amount the mouse gives at x: 0 at x 10 or less, the maximum at 630
// or more.
int32_t UmlademengeBeiMaus(int32_t maximum, int mausX);
// The gauge brush for a part of a total (0-9; 0 without a total; -1, no
// brush, when more is free than the total).
int Umladestufe(int64_t gesamt, int32_t frei);
