// Until the card menus are built: they end as with Esc, writing nothing.
#include "audio/audio.h"

uint8_t RunSoundSetup(const char*, int) { return 0; }
