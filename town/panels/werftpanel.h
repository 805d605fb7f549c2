// The common frame of the shipyard panels, drawn over the yard's inner
// picture (werft02.piz): a text panel of lines at the left, an order button
// with its tool-tip, and a ship button under the yard picture of the ship
// shown; and the ship pictures (werftsch.bru) that the shipyard screen
// loads for its visit.
#pragma once

#include "welt/klickflaeche.h"
#include "oberflaeche/ortstabelle.h"

struct Brushsatz;

inline constexpr Klickflaeche Werfttextfeld = {26, 31, 302, 223, 1};
inline constexpr Klickflaeche Werftauftragsknopf = {315, 70, 80, 195, 1};
inline constexpr Klickflaeche Werftschiffsknopf = {390, 215, 250, 220, 1};
inline constexpr int WerftLinks = 26;

// The yard ship pictures: brush n shows ship type n; null when missing.
inline Brushsatz* Werftschiffe;

// The bottom row of line k of the text panel; the repair, conversion, trade
// and renaming panels place their lines from line 3 on 4 pixels lower.
int WerftZeile(int k);
int WerftZeileTief(int k);
// A line of the panel, its line box restored first.
void SchreibeWerftZeile(int y, int x, int breite, const char* text);
// Line k of the panel at WerftZeileTief(k).
void SchreibeWerftZeileTief(int k, int x, int breite, const char* text);
// A fresh panel in the main font, colour 0.
void NeuesWerftPanel();
// Line 1 of the trade and work panels: the player's money, in the main
// font, colour 0.
void SchreibeWerftGeld(int spieler);
// The yard picture of a ship type at the brush's stored position.
void ZeichneWerftSchiff(int typ);
// True when the left button is down over the button.
bool WerftKnopf(const Klickflaeche& knopf, int tasten);

// The tool-tip of the order button: written once while the mouse is over
// the button, erased when it leaves or the button is clicked.
struct Werfttipp {
  bool Gezeigt = false;
  int Breite = 0;
};
void PruefeWerfttipp(Werfttipp& t, const char* text);
void LoescheWerfttipp(Werfttipp& t);
