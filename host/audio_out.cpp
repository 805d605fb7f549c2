// Audio output of the backends: samples go to the window's audio device, or
// are kept for checks when headless (up to a limit, the first samples win).
// A stream device (the DSP) paces the output with audio_write; the sound of
// each synth (the OPL, the MPU-401's General MIDI synthesiser) is resampled
// to the output rate and added to that stream, and the synths pace the
// output themselves while no stream has played lately.
#include <algorithm>
#include <fstream>

#include "host/internal.h"

namespace host {

namespace {

// Ten minutes of 44.1 kHz stereo.
constexpr size_t kCaptureLimit = size_t(44100) * 2 * 600;
// A stream that has written nothing for this long has stopped.
constexpr uint64_t kStreamGapUs = 100000;

std::vector<int16_t> g_captured;
int g_rate = 22050, g_channels = 1;

// A chip that makes its own sound, with its stereo frames not yet passed
// and the 32.32 position between the first two of them.
struct SynthFeed {
  detail::Synth* synth;
  std::vector<int16_t> native;
  uint64_t phase = 0;
};
std::vector<SynthFeed> g_synths;
bool g_stream_seen = false;
uint64_t g_last_stream_us = 0;
bool g_pacing = false;
uint64_t g_pace_start_us = 0, g_pace_frames = 0;
// Each synthesiser's device advances the output: one pass a moment is enough.
uint64_t g_synth_now = UINT64_MAX;

bool g_capture_on = true;

// Headless, once the capture is full (or off) nothing more is kept, so
// nothing more need be made.
bool capture_full() {
  return backend() != Backend::Window && (!g_capture_on || g_captured.size() >= kCaptureLimit);
}

void deliver(const int16_t* samples, size_t count) {
  if (backend() == Backend::Window) return detail::window_audio(samples, count, g_rate, g_channels);
  size_t room = kCaptureLimit - g_captured.size();
  g_captured.insert(g_captured.end(), samples, samples + std::min(count, room));
}

int Between(int a, int b, uint32_t frac) { return a + int((int64_t(b - a) * frac) >> 32); }

int16_t Saturate(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

bool any_sounding() {
  return std::any_of(g_synths.begin(), g_synths.end(), [](const SynthFeed& s) { return s.synth->sounding(); });
}

// Adds the synth's sound for frames output frames to out.
void mix_synth(SynthFeed& s, int16_t* out, size_t frames) {
  if (frames == 0) return;
  uint64_t step = (uint64_t(s.synth->rate()) << 32) / uint64_t(g_rate);
  size_t need = size_t((s.phase + step * (frames - 1)) >> 32) + 2;
  size_t have = s.native.size() / 2;
  if (need > have) {
    s.native.resize(need * 2, 0);
    s.synth->render(s.native.data() + have * 2, need - have);
  }
  for (size_t f = 0; f < frames; ++f, s.phase += step) {
    size_t i = size_t(s.phase >> 32) * 2;
    uint32_t frac = uint32_t(s.phase);
    int l = Between(s.native[i], s.native[i + 2], frac);
    int r = Between(s.native[i + 1], s.native[i + 3], frac);
    if (g_channels == 1) {
      out[f] = Saturate(out[f] + (l + r) / 2);
    } else {
      out[2 * f] = Saturate(out[2 * f] + l);
      out[2 * f + 1] = Saturate(out[2 * f + 1] + r);
    }
  }
  size_t used = std::min(size_t(s.phase >> 32), s.native.size() / 2);
  s.native.erase(s.native.begin(), s.native.begin() + ptrdiff_t(used * 2));
  s.phase -= uint64_t(used) << 32;
}

// Adds the sound of every synth that sounds.
void mix_synths(int16_t* out, size_t frames) {
  for (SynthFeed& s : g_synths)
    if (s.synth->sounding()) mix_synth(s, out, frames);
}

}  // namespace

void audio_open(int rate, int channels) {
  g_rate = rate;
  g_channels = channels;
}

void audio_write(const int16_t* samples, size_t count) {
  g_stream_seen = true;
  g_last_stream_us = now_us();
  g_pacing = false;
  if (capture_full()) return;
  if (!any_sounding()) return deliver(samples, count);
  std::vector<int16_t> mixed(samples, samples + count);
  mix_synths(mixed.data(), count / size_t(g_channels));
  deliver(mixed.data(), mixed.size());
}

const std::vector<int16_t>& audio_captured() { return g_captured; }

void clear_captured_audio() { g_captured.clear(); }

bool write_captured_wav(const std::string& path) {
  std::string head;
  const auto put = [&head](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) head += char(v >> (8 * i) & 255);
  };
  const uint32_t data = uint32_t(g_captured.size() * 2);
  head += "RIFF";
  put(36 + data, 4);
  head += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(uint32_t(g_channels), 2);
  put(uint32_t(g_rate), 4);
  put(uint32_t(g_rate * g_channels * 2), 4);
  put(uint32_t(g_channels * 2), 2);
  put(16, 2);
  head += "data";
  put(data, 4);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(head.data(), std::streamsize(head.size()));
  // Samples in the file's little-endian order, whatever the machine's.
  std::string body;
  body.reserve(data);
  for (const int16_t v : g_captured) {
    body += char(uint16_t(v) & 255);
    body += char(uint16_t(v) >> 8);
  }
  file.write(body.data(), std::streamsize(body.size()));
  return bool(file.flush());
}

void detail::audio_add_synth(Synth* synth) {
  for (const SynthFeed& s : g_synths)
    if (s.synth == synth) return;
  g_synths.push_back({synth, {}, 0});
}

void detail::audio_synth_advance(uint64_t now) {
  if (now == g_synth_now) return;
  g_synth_now = now;
  // A stream that plays carries the synths' sound (and leaves pacing off):
  // asked first, as it is the common case and the cheaper question.
  if (g_stream_seen && now - g_last_stream_us < kStreamGapUs) return;
  if (!any_sounding() || capture_full()) {
    g_pacing = false;
    return;
  }
  if (!g_pacing) {
    g_pacing = true;
    g_pace_start_us = now;
    g_pace_frames = 0;
    return;
  }
  uint64_t due = (now - g_pace_start_us) * uint64_t(g_rate) / 1000000;
  if (due <= g_pace_frames) return;
  // After a long stall only the last second is made up.
  size_t frames = size_t(std::min<uint64_t>(due - g_pace_frames, uint64_t(g_rate)));
  g_pace_frames = due;
  std::vector<int16_t> out(frames * size_t(g_channels), 0);
  mix_synths(out.data(), frames);
  deliver(out.data(), out.size());
}

void keep_no_sound() { g_capture_on = false; }

void detail::backend_power_on() {
  g_capture_on = true;
  g_captured.clear();
  g_captured.shrink_to_fit();
  g_rate = 22050;
  g_channels = 1;
  g_stream_seen = g_pacing = false;
  g_last_stream_us = g_pace_start_us = g_pace_frames = 0;
  g_synth_now = UINT64_MAX;
  for (SynthFeed& s : g_synths) {
    s.native.clear();
    s.phase = 0;
  }
}

}  // namespace host
