#include "launcher/engine/soundstub.h"

#include "engine/platform/nahtstelle.h"


int SoundStubZero(...) { return 0; }

void SoundStubVoid(...) {}

// The sound front-end's effect calls that the shared units make (the
// ornament objects' sounds): no effect is ever loaded, handle 0 is "none".
int32_t LadeSound(const char*) { return SoundStubZero(); }
int SpieleSound(int32_t) { return SoundStubZero(); }
int SoundSpieltNoch(int32_t) { return SoundStubZero(); }
void SoundFrei(int32_t) { SoundStubVoid(); }
