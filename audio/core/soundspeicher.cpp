#include "audio/core/soundspeicher.h"

void* SoundAlloc(uint32_t groesse) { return Soundspeicher.holen(groesse); }
void* SoundRealloc(void* block, uint32_t groesse) { return Soundspeicher.neu(block, groesse); }
int SoundFree(void* block) { return Soundspeicher.frei(block); }
