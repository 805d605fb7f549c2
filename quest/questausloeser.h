// The quest triggers that the game loop and every place screen ask: whether
// a quest script is to run now at this place (a stopped script whose
// condition is met, or a built-in trigger for this place, click, date and
// standing). The built-in story and place quests (group A) start only when
// no script waits; the episodes (group B) start at any time and first save
// the whole quest state to the quest snapshot, which the game loop reads
// back after the episode.
#pragma once

// 1 when a script is to run (then `Status` of `QuestZustand` is 1 and
// `Questnummer` set, and the asking screen closes), else 0. Town 15 is the
// open sea.
int PruefeOrtsereignisse(int stadt, int spieler);

// 1 when the condition of the stopped script is met; a click on a list of
// areas sets `KLICKFLAECHE` to the area's place in the list.
int PruefeStopbedingung();
// The 1-based place in "(A,B,...)" of the first area under the mouse, or -1.
int PruefeKlickflaechenListe(const char* text);
// A stop operand is a number when it starts with '-' or a digit.
bool IstZahlzeichen(const char* text);
// The carried flags of all quest items cleared.
void LoescheGegenstandsFlags();
