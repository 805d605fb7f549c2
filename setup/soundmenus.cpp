#include "setup/soundmenus.h"

#include "audio/audio.h"
#include "engine/platform/tastatur.h"
#include "host/host.h"

uint32_t WaitSetupKey() {
  uint32_t state = HoleTasteUndStatus();
  while (state == 0) {
    host::idle();
    state = HoleTasteUndStatus();
  }
  // A lock state alone answers at once; let time pass before the next poll.
  if ((state & 0xFFFF) == 0) host::idle();
  return state;
}

uint8_t RunSetupSoundMenus(const char* configName, int flags) {
  // The card menus do not yet take another binding than the game's.
  return RunSoundSetup(configName, flags);
}
