// Scene changes with fades, as the quest scripts, the letter pages and the
// animations need them: fading the palette out and in, changing to a
// picture on the 640, 1920 or 1088 pixel wide screen, drawing the figures a
// script placed into a scene, showing the picture a script names by keyword
// (looked up in bild.ini), and finding the brush file of a quest item's icon
// in the same file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "welt/stadtschluessel.h"

struct Brushsatz;

// The virtual screen 1920 or 1088 pixels wide; any other width gives 640.
void SetzeBildschirmbreite(int breite);
// Fades the palette to black in 26 steps, and from black in 52.
void BlendeAus();
void BlendeEin();
// Changes to a picture with fades; breitenmodus 0, 1 or 3 (640, 1920, 1088
// wide); any other mode does nothing.
void ZeigeBildMitBlende(const char* bild, int breitenmodus);
// The same for a scene being restored: its own palette (768 bytes) and
// brush 0 of the set drawn over the picture.
void ZeigeSzeneMitBlende(const char* bild, int breitenmodus, const uint8_t* palette,
                         Brushsatz* brushes);
// Draws the figures of the list "(A.BRU,B.BRU)" into the scene while a
// script runs, and empties the list.
void ZeichneSzenenFiguren(char* liste);
// The keyword of towns 0-11 (HAMBURG .. ALGIER); other numbers leave the
// output as it was.
void HoleStadtName(int stadt, char* schluessel);
// Shows the picture a script names; 1 when a picture was shown or kept.
// The keyword is upper-cased in place (at least 25 bytes).
int ZeigeSkriptBild(char* schluessel);
// The brush file of a quest item's icon (at least 25 bytes): an entry
// marked 2 gives its file, no entry gives "icon.bru", an entry without the
// mark leaves the output as it was; a missing bild.ini too.
void HoleIconDatei(const char* schluessel, char* brushdatei);

// The town of a keyword (any case), or -1.
int StadtZuSchluessel(const char* schluessel);

// One entry of bild.ini: its file name and the character after the file
// name's terminator (the mode digit; 0 at the end of the data).
struct BildEintrag {
  char Datei[25];
  char Modus;
};
// Searches the entries ">NAME=file,D;" of bild.ini for the key; the first
// match wins. With namenGross the names are upper-cased and leading blanks
// skipped before the comparison (the icon lookup).
bool SucheBildEintrag(const char* daten, size_t laenge, const char* schluessel, bool namenGross,
                      BildEintrag& eintrag);
