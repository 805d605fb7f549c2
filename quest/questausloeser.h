// The quest triggers that the game loop and every place screen ask: whether
// a quest script is to run now at this place (a stopped script whose
// condition is met, or a built-in trigger for this place, click, date and
// standing).
#pragma once

// 1 when a script is to run (then `Status` of `QuestZustand` is 1 and
// `Questnummer` set, and the asking screen closes), else 0. Town 15 is the
// open sea.
int PruefeOrtsereignisse(int stadt, int spieler);
