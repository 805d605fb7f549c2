// Services of the game program and the quest scripts that the harness needs
// and that their own issues build: no sound effects, no storm picture, the
// notices' placeholders left as they are, an options menu that loads no
// game. Goes when those land.
#include "game/klang.h"
#include "game/menues.h"
#include "game/sturmbild.h"
#include "quest/platzhalter.h"
#include "town/ortstabelle.h"

int SpieleKlang(const char*, int) { return -1; }
void StoppeKlaenge() {}
void ZeigeSturm(int, int) {}
void ErsetzePlatzhalter(char*) {}
// The menu leaves the cabin's picture behind, as the real one does.
int ZeigeSpieloptionen() {
  LadeSzene(OrtKajuetenbild);
  return 0;
}
