// The line breaking of a choice list: its texts broken into lines that fit
// the text column in the current font.
#pragma once

#include <cstdint>

// The texts (at most `texte`, ending early at a null pointer) broken into
// at most `zeilenMax` lines that fit `breite` (TextPasst); each line's start
// and item number go to `anfang` and `eintrag`. A word wider than the list
// ends its item with a line of its own, which the text routine leaves empty.
// Returns the number of lines.
int BrichAuswahlUm(const char* const* text, int texte, int breite, const char** anfang, uint8_t* eintrag,
                   int zeilenMax);
