// The inventory panel of the quest dialogs: the icons of the quest items the
// player carries, in a grid over the bottom of the screen; pointing at an
// icon names the item, clicking it shows the item's letter text. The
// caller saves the bottom of the screen before and restores it afterwards.
#pragma once

#include "welt/questzustand.h"

// Runs the panel until the right mouse button is pressed.
void ZeigeInventar();

// ------------------------------------------------------------ the rules

inline constexpr int InventarSpalten = 12, InventarZeilen = 2, InventarZelle = 40;
// The carried slots in slot order (-1 after the last); how many.
int SammleGegenstaende(int liste[AnzahlQuestGegenstaende]);
// The grid's left edge for a scroll position, and its top edge for a font
// height (lower for a higher font).
int InventarLinks(int scrollX);
int InventarOben(int fonthoehe);
