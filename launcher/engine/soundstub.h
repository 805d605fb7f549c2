// The launcher's build links no audio library: wherever the engine would
// call it, the launcher calls one of these two stubs with the arguments the
// library would get. They ignore them. The sound front-end's entry points
// that shared units call are answered by them too.
#pragma once

// Stands for every library call whose result the build uses: 0.
int SoundStubZero(...);
// Stands for every other library call.
void SoundStubVoid(...);
