// Until the real-time battle is built, a battle the options want fought in
// real time is calculated, and no battle objects remain to be deleted.
#include "battle/rechenschlacht.h"
#include "battle/schlachtstart.h"
#include "battle/seeereignisse.h"

void FuehreSeeschlachtDurch() { BerechneSeeschlacht(); }
void FuehreSeeschlachtErneutDurch() { BerechneSeeschlacht(); }
void LoescheSchlachtObjekte() {}
