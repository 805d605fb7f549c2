// The window backend of a build without SDL2: there is never a display, so
// the machine stays headless.
#if !TARQ_HAVE_SDL

#include "host/video.h"

namespace host::detail {

bool window_start() { return false; }
void window_pump() {}
void window_stop() {}
void window_audio(const int16_t*, size_t, int, int) {}
double window_audio_ratio() { return 0; }
bool window_read(Frame&) { return false; }
void window_last_words(const std::string&) {}

}  // namespace host::detail

#endif
