// A scripted user for the card menus: keys and typed lines are taken from
// queues (Esc and "\x1B" when they run out), printed text is kept.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "audio/setup/importers.h"

struct ScriptedUser {
  std::deque<uint16_t> keys;
  std::deque<std::string> lines;
  std::string printed;
  uint8_t warningPassed = 0;
  int keysRead = 0;
};
extern ScriptedUser User;

// Keys as characters: "\r" Enter, "\x1B" Esc, letters as typed.
void Type(const std::string& keys);
MenuIo ScriptedIo();
