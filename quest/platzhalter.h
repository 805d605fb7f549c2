// The placeholders of the texts shown to the player: <...> in a quest text
// or a notice's template is replaced by a trader's or a town's name, a
// good's stock, price, unit or name, a standing, or the value of a script
// variable, just before the text is shown.
//
// Alone in its unit, so that a test harness may stand in for it.
#pragma once

// Expands every placeholder of the text in place; the buffer holds 1000
// bytes. A placeholder that names nothing stays as it is.
void ErsetzePlatzhalter(char* text);
