// Interim quest triggers until the quest scripts are built: no script ever
// asks to run.
#include "quest/questausloeser.h"

int PruefeOrtsereignisse(int /*stadt*/, int /*spieler*/) { return 0; }
