#include "audio/core/soundnotice.h"

Haken<void(const char*)> SoundNoticeHook;

// Departs: a refused WAV or bank also names itself and the cause, through a hook the caller may leave unset; the result stays as given, and what the player is told of a refusal is left open.
void SoundNotice(const std::string& file, const std::string& why) {
  SoundNoticeHook((file + ": " + why).c_str());
}

std::string Kilobytes(uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }
