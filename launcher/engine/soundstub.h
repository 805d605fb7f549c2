// The launcher's build links no audio library: wherever the engine would
// call it, the launcher calls one of these two stubs with the arguments the
// library would get. They ignore them.
#pragma once

// Stands for every library call whose result the build uses: 0.
int SoundStubZero(...);
// Stands for every other library call.
void SoundStubVoid(...);
