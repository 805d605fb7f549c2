// Audio output of the backends: samples go to the window's audio device, or
// are kept for checks when headless (up to a limit, the first samples win).
// A stream device (the DSP) paces the output with audio_write; the sound of
// each synth (the OPL, the MPU-401's General MIDI synthesiser) is brought to
// the output rate by a band-limited converter and added to that stream at
// the mixer's level, and the synths pace the output themselves while no
// stream has played lately.
#include <speex/speex_resampler.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "host/internal.h"

namespace host {

namespace {

// Ten minutes of 44.1 kHz stereo.
constexpr size_t kCaptureLimit = size_t(44100) * 2 * 600;
// A stream that has written nothing for this long has stopped.
constexpr uint64_t kStreamGapUs = 100000;

std::vector<int16_t> g_captured;
int g_rate = 22050, g_channels = 1;

// Band-limited, so that no tone brings an image or alias of itself into
// the output: the lowest quality whose stopband stays 60 dB down and whose
// band keeps a tone at 0.9 of the Nyquist frequency within a decibel.
constexpr int kConverterQuality = 4;

struct ConverterFree {
  void operator()(SpeexResamplerState* c) const { speex_resampler_destroy(c); }
};

// A chip that makes its own sound, with its stereo frames the converter has
// not yet taken, and the converter from its rate to the output's.
struct SynthFeed {
  detail::Synth* synth;
  std::vector<int16_t> native;
  std::unique_ptr<SpeexResamplerState, ConverterFree> converter;
  int from = 0, to = 0;  // the rates the converter is set for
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

int16_t Saturate(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The card's analog mixer adds the DSP's stream and the synths at its
// default levels, which are alike: each has half the output's range, so
// that together they never pass full scale where each alone stays within it.
int AtMixerLevel(int v) { return v / 2; }

bool any_sounding() {
  return std::any_of(g_synths.begin(), g_synths.end(), [](const SynthFeed& s) { return s.synth->sounding(); });
}

// The feed starts afresh: nothing pending, the converter's history empty.
// Its filter delays the sound by half its length (a millisecond or two)
// rather than asking the chip for frames ahead of the clock, which would
// move its voices and their interrupts on early.
void restart_feed(SynthFeed& s) {
  s.native.clear();
  if (s.converter) speex_resampler_reset_mem(s.converter.get());
}

// The converter set for the synth's present rate into the output's; a new
// output rate starts the feed afresh, a synth's new rate (the GF1's voice
// count) goes on from its history.
SpeexResamplerState* converter_of(SynthFeed& s) {
  const int from = s.synth->rate();
  if (!s.converter) {
    s.converter.reset(speex_resampler_init(2, uint32_t(from), uint32_t(g_rate), kConverterQuality, nullptr));
    if (!s.converter) return nullptr;
  } else if (from != s.from || g_rate != s.to) {
    speex_resampler_set_rate(s.converter.get(), uint32_t(from), uint32_t(g_rate));
    if (g_rate != s.to) restart_feed(s);
  }
  s.from = from;
  s.to = g_rate;
  return s.converter.get();
}

// The synth's next frames native stereo frames.
void render_native(SynthFeed& s, size_t frames) {
  const size_t have = s.native.size();
  s.native.resize(have + frames * 2, 0);
  s.synth->render(s.native.data() + have, frames);
}

// The synth's sound for frames output frames, as stereo frames into conv.
void convert_synth(SynthFeed& s, std::vector<int16_t>& conv, size_t frames) {
  conv.assign(frames * 2, 0);
  SpeexResamplerState* converter = converter_of(s);
  if (!converter) return;
  size_t made = 0;
  while (made < frames) {
    // The input the frames still wanted take, no more, so that the chip runs
    // no further ahead of the clock than the rounding; the converter keeps
    // its own history.
    const size_t want = size_t((uint64_t(frames - made) * uint64_t(s.from) + uint64_t(s.to) - 1) / uint64_t(s.to));
    if (s.native.size() / 2 < want) render_native(s, want - s.native.size() / 2);
    spx_uint32_t in = spx_uint32_t(s.native.size() / 2), out = spx_uint32_t(frames - made);
    if (speex_resampler_process_interleaved_int(converter, s.native.data(), &in, conv.data() + made * 2, &out) !=
        RESAMPLER_ERR_SUCCESS)
      return;
    s.native.erase(s.native.begin(), s.native.begin() + ptrdiff_t(in) * 2);
    made += out;
    if (in == 0 && out == 0) render_native(s, 1);  // its filter wants a frame more
  }
}

// Adds the synth's sound for frames output frames to out.
void mix_synth(SynthFeed& s, int16_t* out, size_t frames) {
  if (frames == 0) return;
  static std::vector<int16_t> conv;
  if (s.synth->rate() == g_rate) {
    // At the output's rate the frames pass as they are; a later conversion
    // starts afresh.
    if (s.to != 0) restart_feed(s);
    s.from = s.to = 0;
    conv.assign(frames * 2, 0);
    s.synth->render(conv.data(), frames);
  } else {
    convert_synth(s, conv, frames);
  }
  for (size_t f = 0; f < frames; ++f) {
    const int l = AtMixerLevel(conv[2 * f]), r = AtMixerLevel(conv[2 * f + 1]);
    if (g_channels == 1) {
      out[f] = Saturate(out[f] + (l + r) / 2);
    } else {
      out[2 * f] = Saturate(out[2 * f] + l);
      out[2 * f + 1] = Saturate(out[2 * f + 1] + r);
    }
  }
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
  static std::vector<int16_t> mixed;
  mixed.resize(count);
  std::transform(samples, samples + count, mixed.begin(), [](int16_t v) { return int16_t(AtMixerLevel(v)); });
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
  g_synths.push_back({synth, {}, nullptr, 0, 0});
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
  for (SynthFeed& s : g_synths) restart_feed(s);
}

}  // namespace host
