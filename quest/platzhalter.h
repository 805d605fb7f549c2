// Quest texts and placeholders: the numbered texts of a quest, the
// expansion of the <...> placeholders, and the paged letters and item texts.
//
// Declared here as the notices of the game rules call it; the quest
// subsystem builds it.
#pragma once

// Expands every placeholder of the text in place; the buffer holds 1000
// bytes.
void ErsetzePlatzhalter(char* text);
// Shows the letter text of a quest item; 1 when it changed the scene.
int ZeigeGegenstandsText(int gegenstand);
