// Text boxes: a longer text written into a rectangle line by line in the
// current font, each line centred (`SchreibeTextBox`: the bottle message,
// the status panel, the new-game dialogs, the history pages) or left-aligned
// (`SchreibeTextBoxLinks`: the certificates).
#pragma once

// Lines wrapped at blanks to the width, line n with its bottom row at
// y + n x (font height + 1), outlined in the outline colour unless it is -1;
// stops after the first line whose bottom row lies below y + hoehe. Leaves
// the text colour 0.
void SchreibeTextBox(int x, int y, int breite, int hoehe, const char* text, int farbe,
                     int randfarbe);
// The same left-aligned with the background of each line restored first,
// outlined (colour 0) when umrandet is 1.
void SchreibeTextBoxLinks(int x, int y, int breite, int hoehe, const char* text, int farbe,
                          int umrandet);

// One line of a wrapped text (plain when randfarbe is -1): as much as fits
// the width, cut after the last blank that fits, and at least the first
// word alone when not even that fits (running over the width). Returns
// the rest: empty when the text is used up, or null after a last word that
// stood alone.
const char* SchreibeZeileMindestensEinWort(int y, int x, int breite, const char* text,
                                           int ausrichtung, int wiederherstellen, int randfarbe);
