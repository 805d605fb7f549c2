// The market's figures for the developer (the game does not call them):
// the goods' base prices on the screen, and a line a day of the current
// town's stocks and prices on the console.
#pragma once

#include <string>

// Writes each good's name and base price on a line of its own in the main
// font and waits for a mouse button.
void ZeigeWarengrundpreise();
// The console lines of one call: on the first the heading of the goods
// 0-14, then the date and each good's stock in units and buy price.
std::string Markttabelle(bool mitKopf);
// Prints `Markttabelle`, the heading on the first call only.
void DruckeMarkttabelle();
