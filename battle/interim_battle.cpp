// Until the sea battle is built: nothing happens at sea, so every voyage
// arrives, and there is no final battle and nothing to delete.
#include "battle/seeereignisse.h"

void Seereise(int, int) {}
void Fernrohrsicht(int) {}
void AngriffAufSee(int) {}
void PiratenAngriff(int) {}
void MatrosenEreignis(int) {}
void Endschlacht() {}
void LoescheSchlachtObjekte() {}
