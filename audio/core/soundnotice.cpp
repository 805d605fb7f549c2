#include "audio/core/soundnotice.h"

Haken<void(const char*)> SoundNoticeHook;

void SoundNotice(const std::string& file, const std::string& why) {
  SoundNoticeHook((file + ": " + why).c_str());
}
