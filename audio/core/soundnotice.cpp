#include "audio/core/soundnotice.h"

Haken<void(const char*)> SoundNoticeHook;

// Departs: a refused WAV or bank also says which and why; the error code alone left the player's silence unexplained.
void SoundNotice(const std::string& file, const std::string& why) {
  SoundNoticeHook((file + ": " + why).c_str());
}

std::string Kilobytes(uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }
