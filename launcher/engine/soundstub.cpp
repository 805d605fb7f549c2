#include "launcher/engine/soundstub.h"

int SoundStubZero(...) { return 0; }

void SoundStubVoid(...) {}
