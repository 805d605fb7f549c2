#include "setup/soundmenus.h"

#include <string>

#include "audio/setup/card_menus.h"
#include "engine/graphics/textfenster.h"
#include "engine/platform/tastatur.h"
#include "host/host.h"

uint8_t SetupWindowsWarningPassed = 0;

namespace {

constexpr uint16_t kEscWord = 0x011B;
// The menus' working text holds 79 characters and its end mark.
constexpr size_t kLineBytes = 80;

void WindowPrint(const std::string& text) { TextfensterPrintf("%s", text.c_str()); }

// Esc once no key can come any more, so a scripted run cannot hang here.
uint16_t WindowKey() {
  if (host::input_ended() && !host::bios_key_waiting()) return kEscWord;
  return uint16_t(WaitSetupKey() & 0xFFFF);
}

std::string WindowLine() {
  if (host::input_ended() && !host::bios_key_waiting()) return "\x1B";
  char line[kLineBytes] = {};
  TextfensterEingabe(line, sizeof line);
  return line;
}

const MenuIo kWindowIo = {WindowPrint, WindowKey, WindowLine, &SetupWindowsWarningPassed};

}  // namespace

uint32_t WaitSetupKey() {
  uint32_t state = HoleTasteUndStatus();
  while (state == 0) {
    SchliessenWennVerlangt();
    host::idle();
    state = HoleTasteUndStatus();
  }
  // A lock state alone answers at once; let time pass before the next poll.
  if ((state & 0xFFFF) == 0) host::idle();
  return state;
}

uint8_t RunSetupSoundMenus(const char* configName, int flags) {
  return RunCardMenus(configName, flags, kWindowIo);
}
