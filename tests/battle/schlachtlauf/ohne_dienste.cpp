// Services of the game program that the harness needs and that its own
// issue builds: no sound effects, music or animations, the default mouse
// pointer, the notices' placeholders left as they are. Goes when those land.
#include "game/klang.h"
#include "game/startmenue.h"
#include "game/sturmbild.h"
#include "quest/platzhalter.h"

int SpieleKlang(const char*, int) { return -1; }
void StoppeKlaenge() {}
void StarteMusik(const char*) {}
void StarteStadtmusik() {}
void SpieleAnimation(const char*) {}
void SetzeSpielerMauszeiger(int) {}
void ZeigeSturm(int, int) {}
void ErsetzePlatzhalter(char*) {}
