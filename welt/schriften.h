// The fonts and brush sets that the game program loads once at start-up and
// keeps for the whole run: six font slots (the start-up loads fonttarq,
// fonttar2 and f_klein into them) and the shared brush sets of the menus,
// the coats of arms, the goods icons and the players' mouse pointers. A set
// that did not load stays null, and whatever draws from it draws nothing.
#pragma once

struct Font;
struct Brushsatz;

// The font made current after every script run and during the day loop.
inline Font* Grundschrift;
// Message boxes, menus, place screens, the start menu; the quest
// interpreter's script font.
inline Font* Hauptschrift;
// The second font of the place screens and menus.
inline Font* Zweitschrift;
// Texts and letters of the quest scripts, and their second font.
inline Font* Skriptschrift;
inline Font* Skriptzweitschrift;
// Small print: the coordinate overlay, the sea-event screens, the animation
// command.
inline Font* Kleinschrift;

// stdmenu.bru: the frame of the dialog toolkit.
inline Brushsatz* Menuebrushes;
// wappens.bru: each coat of arms as its owner's, the cover of a taken arm on
// the arms choice and the arms of the status panel.
inline Brushsatz* Wappendeckel;
// maus1w.bru .. maus4g.bru: the mouse pointer of each coat of arms.
inline Brushsatz* Mauszeiger[4];
// wappen.bru: the coats of arms 0-3 themselves.
inline Brushsatz* Wappenbrushes;
// waren.bru: the goods icons (`Ware.Bild`).
inline Brushsatz* Warenbrushes;

// Loads the six font slots; a font that does not load ends the program.
void LadeSchriften();

// The pointer of an active human player's coat of arms; any other number
// gives the engine's default pointer.
void SetzeSpielerMauszeiger(int spieler);
