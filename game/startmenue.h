// The start menu and the new-game dialogues behind it: the number of
// players, their names, ship names and coats of arms, the start mode, and
// with several players the game goal and each player's start capital and
// ship; and the players' mouse pointers.
#pragma once

#include <cstdint>

void Startmenue(int32_t& anzahlMenschen, int8_t& startwahl);
void EingabeSpieler(int32_t& anzahl);
// 1 start with the intro, 2 without, 3 quit.
void WaehleStartmodus(int& modus);
void WaehleWappen(int spieler);
void WaehleStartkapital(int anzahl);
// Hides the menu texts (colours 1 and 2 become the parchment colour), and
// fades them in (0) or out (1) over 64 steps of 2 frames.
void MenueTexteVerbergen();
void MenueTexteBlenden(int richtung);

// ------------------------------------------------------------ the rules

// The parchment colour of hidden menu texts (8-bit values), and where the
// four coats of arms stand on the arms choice.
inline constexpr uint8_t Pergamentfarbe[3] = {247, 206, 168};
inline constexpr int WappenX[4] = {112, 231, 345, 463};
inline constexpr int WappenY[4] = {229, 229, 237, 231};

// The colour of a menu text at step 0..64 of a fade in from the parchment
// colour towards `ziel` (8-bit values).
void Blendfarbe(const uint8_t ziel[3], int schritt, uint8_t aus[3]);
// Whether no human record 0-3 holds the coat of arms.
bool WappenFrei(int wappen);
// The coat of arms whose 100 x 100 square holds (x, y), or -1.
int WappenBei(int x, int y);
