// The launcher's single-line text entry: edits a text of at most 254
// characters in place on the screen with the cursor keys of the grey block,
// Delete and Backspace until Enter; optionally digits only.
#pragma once

constexpr int kEingabePuffer = 256;

// Returns the entered text in the entry's own buffer. The initial text is
// cut to 255 characters; a maximum above 254 counts as 254. Keys are
// ignored while Ctrl is held; Esc does nothing; Alt-X ends the program.
// y is the bottom row of the line box; an outline colour of -1 draws plain.
char* EingabeZeileAlt(const char* text, int x, int y, int breite, int maximum, int wiederherstellen,
                      int nurZiffern, int umrandung);
