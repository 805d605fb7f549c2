/*
 * Stands in for the user: ScriptedIo hands out Print, Key and Line, which work on the global User,
 * so a test fills its queues before running a menu.
 */
#include "menu_io.h"

ScriptedUser User;

namespace {

void Print(const std::string& text) { User.printed += text; }

uint16_t Key() {
  // Counted before the empty check, so an Esc from an empty queue counts too.
  ++User.keysRead;
  if (User.keys.empty()) return 0x011B;
  uint16_t k = User.keys.front();
  User.keys.pop_front();
  return k;
}

std::string Line() {
  if (User.lines.empty()) return "\x1B";
  std::string l = User.lines.front();
  User.lines.pop_front();
  return l;
}

}  // namespace

void Type(const std::string& keys) {
  for (char c : keys) User.keys.push_back(c == '\x1B' ? uint16_t(0x011B) : c == '\r' ? uint16_t(0x1C0D) : uint16_t(c));
}

MenuIo ScriptedIo() { return {Print, Key, Line, &User.warningPassed}; }
