// Audio output of the backends: samples go to the window's audio device, or
// are kept for checks when headless (up to a limit, the first samples win).
#include <algorithm>

#include "host/internal.h"

namespace host {

namespace {

// Ten minutes of 44.1 kHz stereo.
constexpr size_t kCaptureLimit = size_t(44100) * 2 * 600;

std::vector<int16_t> g_captured;
int g_rate = 22050, g_channels = 1;

}  // namespace

void audio_open(int rate, int channels) {
  g_rate = rate;
  g_channels = channels;
}

void audio_write(const int16_t* samples, size_t count) {
  if (backend() == Backend::Window) return detail::window_audio(samples, count, g_rate, g_channels);
  size_t room = kCaptureLimit - g_captured.size();
  g_captured.insert(g_captured.end(), samples, samples + std::min(count, room));
}

const std::vector<int16_t>& audio_captured() { return g_captured; }

void detail::backend_power_on() {
  g_captured.clear();
  g_captured.shrink_to_fit();
  g_rate = 22050;
  g_channels = 1;
}

}  // namespace host
