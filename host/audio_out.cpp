// Audio output of the backends: the mix of every source at the output's
// rate (48000 Hz stereo unless set), sent to the window's audio device or
// kept for checks when headless (up to a limit, the first samples win).
// Each source sounds at its own rate, as on the card: the DSP's stream at
// the rate the program set, each synth (the OPL3, the GF1, the EMU8000, the
// MPU-401's General MIDI synthesiser) at its chip's; a band-limited
// converter brings each into the output's rate. They are added at full
// level in floating point, and a limiter holds the sum below full scale
// where sources meet. The stream paces the output with audio_write (and is
// kept, headless, as it left the card); the synths pace the output
// themselves while no stream has played lately. In a window the output
// runs on without a break while the program runs, silence where nothing
// sounds, on the program's clock: the device's queue then runs dry only
// when the program's thread is late. There each converter also takes up the
// device's drift from the program's clock, at the rate the queue asks.
#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <memory>

#include "host/converter.h"
#include "host/internal.h"

namespace host {

namespace {

constexpr int kOutputRate = 48000;
// Ten minutes of the output; of the stream, of 44.1 kHz stereo.
constexpr size_t kCaptureLimit = size_t(kOutputRate) * 2 * 600;
constexpr size_t kTapLimit = size_t(44100) * 2 * 600;
// A stream that has written nothing for this long has stopped.
constexpr uint64_t kStreamGapUs = 100000;
// Running on, the output follows the clock this far behind: the stream's
// pieces and their conversion come within it, and a stream further behind
// has stopped. It is made up in pieces of a millisecond at least, however
// often the program calls.
constexpr uint64_t kRunOnSlackUs = 5000, kRunOnPieceUs = 1000;

std::vector<int16_t> g_captured, g_tap;
int g_rate = kOutputRate;
// The rate the sources are made at: the output's, or in a window the
// device's pace on the program's clock (g_following).
int g_made_rate = kOutputRate;
bool g_following = false;
int g_stream_rate = 22050, g_stream_channels = 1;
bool g_capture_on = true, g_tap_on = true;

// A band-limited converter from a source's rate into the output's, for its
// channels. Every source's images and aliases stay 70 dB down already at
// lower qualities; what sets the quality is the band's top: this one keeps
// a tone at 0.9 of the lower Nyquist frequency within 0.7 dB upward from
// any rate and 1.1 dB downward from the OPL3's 49716 Hz, where the next
// lower one loses 3.4 and 5.1 dB.
constexpr int kConverterQuality = 4;
struct Converter {
  detail::ConverterState state;
  int from = 0, to = 0, output = 0, channels = 0;
};

// The converter set for from into the rate made at; a new output rate or
// channel count starts it afresh (cleared says so), a source's new rate
// (the GF1's voice count, the program's DSP rate) or the device's pace goes
// on from its history.
SpeexResamplerState* converter_of(Converter& c, int from, int channels, bool& cleared) {
  cleared = false;
  if (!c.state || channels != c.channels) {
    c.state.reset(speex_resampler_init(spx_uint32_t(channels), spx_uint32_t(from), spx_uint32_t(g_made_rate),
                                       kConverterQuality, nullptr));
    cleared = true;
  } else if (from != c.from || g_made_rate != c.to || g_rate != c.output) {
    speex_resampler_set_rate(c.state.get(), spx_uint32_t(from), spx_uint32_t(g_made_rate));
    if (g_rate != c.output) {
      speex_resampler_reset_mem(c.state.get());
      cleared = true;
    }
  }
  c.from = from;
  c.to = g_made_rate;
  c.output = g_rate;
  c.channels = channels;
  return c.state.get();
}

// ------------------------------------------------------------ the limiter

// Full scale less 0.05 dB: a full-scale source alone passes within that,
// and no sum reaches full scale.
constexpr float kCeiling = 32767 * 0.99426f;
// It looks 2 ms ahead and lowers its gain along that time, so that a peak
// is met by a ramp rather than a step; the gain then comes back with a
// time constant of a quarter second, which a player hears as no pumping.
constexpr int kLookaheadPerSecond = 500;
constexpr double kReleaseSeconds = 0.25;

// The gain at each frame is the mean over the look-ahead of gains each of
// which is no more than the frame wants: so it is too.
struct Limiter {
  size_t look = 0;                 // frames held back
  float release = 0;               // per frame, the share of the way back to 1
  std::vector<float> held;         // the last look stereo frames, a ring
  std::vector<float> gains;        // their smoothed gains, a ring
  std::deque<std::pair<uint64_t, float>> lowest;  // the window's falling minima
  double sum = 0;                  // of gains
  float gain = 1;                  // the last smoothed gain
  uint64_t frame = 0;              // frames taken
  size_t since_below = 0;          // frames since a gain below 1
};
Limiter g_limiter;

void limiter_restart() {
  Limiter& l = g_limiter;
  l.look = size_t(std::max(1, g_rate / kLookaheadPerSecond));
  l.release = float(1 - std::exp(-1 / (kReleaseSeconds * g_rate)));
  l.held.assign(l.look * 2, 0.0f);
  l.gains.assign(l.look, 1.0f);
  l.lowest.clear();
  l.sum = double(l.look);
  l.gain = 1;
  l.frame = 0;
  l.since_below = l.look;
}

// The gain a frame wants to stay below the ceiling.
float wanted_gain(float left, float right) {
  const float peak = std::max(std::fabs(left), std::fabs(right));
  return peak > kCeiling ? kCeiling / peak : 1.0f;
}

// One stereo frame in, the one look frames earlier out at its gain.
void limit_frame(float* frame) {
  Limiter& l = g_limiter;
  const uint64_t t = l.frame++;
  const float want = wanted_gain(frame[0], frame[1]);
  while (!l.lowest.empty() && l.lowest.back().second >= want) l.lowest.pop_back();
  l.lowest.emplace_back(t, want);
  while (l.lowest.front().first + l.look < t) l.lowest.pop_front();
  float g = std::min(l.lowest.front().second, l.gain + (1 - l.gain) * l.release);
  if (g > 1 - 1e-6f) g = 1;
  l.gain = g;
  const size_t at = size_t(t % l.look);
  l.since_below = g < 1 ? 0 : l.since_below + 1;
  // Added and taken away at every frame, the sum drifts: with no gain below
  // 1 in the ring it is exact again.
  l.sum = l.since_below >= l.look ? double(l.look) : l.sum + g - l.gains[at];
  l.gains[at] = g;
  const float applied = std::min(1.0f, float(l.sum / double(l.look)));
  for (int c = 0; c < 2; ++c) std::swap(frame[c], l.held[2 * at + size_t(c)]);
  frame[0] *= applied;
  frame[1] *= applied;
}

// ------------------------------------------------------------ the mix

// With no gain below 1 in its ring, none on its way back and no frame of
// the block above the ceiling, the limiter only delays the frames by its
// look-ahead: the frames pass so, as the frame by frame way would give them.
bool limiter_passes(const std::vector<float>& mix, size_t frames) {
  const Limiter& l = g_limiter;
  if (l.gain != 1 || l.since_below < l.look) return false;
  return std::none_of(mix.begin(), mix.begin() + ptrdiff_t(frames * 2), [](float x) { return std::fabs(x) > kCeiling; });
}

void delay_frames(float* mix, size_t frames) {
  Limiter& l = g_limiter;
  size_t at = size_t(l.frame % l.look);
  for (size_t f = 0; f < frames; ++f) {
    std::swap(mix[2 * f], l.held[2 * at]);
    std::swap(mix[2 * f + 1], l.held[2 * at + 1]);
    if (++at == l.look) at = 0;
  }
  l.frame += frames;
  l.since_below += frames;
  if (frames > 0) l.lowest.assign(1, {l.frame - 1, 1.0f});
}

// A chip that makes its own sound, with its stereo frames the converter has
// not yet taken.
struct SynthFeed {
  detail::Synth* synth;
  std::vector<float> native;
  Converter converter;
};
std::vector<SynthFeed> g_synths;
Converter g_stream;
std::vector<float> g_mix;  // stereo frames, full scale 32768
bool g_streaming = false;
uint64_t g_last_stream_us = 0;
bool g_pacing = false;
// The output given out since the clock stood at g_out_start_us, at
// g_account_rate.
uint64_t g_out_start_us = 0, g_out_frames = 0;
int g_account_rate = kOutputRate;
// Asked for headless: kept as the window's device would get it.
bool g_run_on = false;
// In a window, the output is kept as well.
bool g_window_kept = false;
// The limiter holds frames of sound not yet given out.
bool g_held = false;
// Each synthesiser's device advances the output: one pass a moment is enough.
uint64_t g_synth_now = UINT64_MAX;

bool runs_on() { return g_run_on || backend() == Backend::Window; }

// Headless, once the capture is full (or off) nothing more is kept, so
// nothing more need be made.
bool capture_full() {
  return backend() != Backend::Window && (!g_capture_on || g_captured.size() >= kCaptureLimit);
}

void deliver(const int16_t* samples, size_t count) {
  g_out_frames += count / 2;
  if (backend() == Backend::Window) {
    detail::window_audio(samples, count, g_rate, 2);
    detail::audio_make_at(detail::window_audio_ratio());
    // Kept beside it for a script's sound file: what the program made, to
    // set against what a sound server played.
    if (!g_window_kept) return;
  }
  size_t room = kCaptureLimit - g_captured.size();
  g_captured.insert(g_captured.end(), samples, samples + std::min(count, room));
}

// A sample of the mix rounded to the output's word.
int16_t Word(float x) {
  x = std::clamp(x, -32768.0f, 32767.0f);
  return int16_t(x < 0 ? x - 0.5f : x + 0.5f);
}

// The mix's frames through the limiter to the output.
void deliver_mix(size_t frames) {
  static std::vector<int16_t> out;
  out.resize(frames * 2);
  if (limiter_passes(g_mix, frames)) delay_frames(g_mix.data(), frames);
  else
    for (size_t f = 0; f < frames; ++f) limit_frame(&g_mix[2 * f]);
  for (size_t i = 0; i < frames * 2; ++i) out[i] = Word(g_mix[i]);
  g_held = g_held || frames > 0;
  deliver(out.data(), out.size());
}

bool any_sounding() {
  return std::any_of(g_synths.begin(), g_synths.end(), [](const SynthFeed& s) { return s.synth->sounding(); });
}

// The synth's next frames stereo frames as its chip gives them.
const std::vector<int16_t>& render_chip(detail::Synth& synth, size_t frames) {
  static std::vector<int16_t> chip;
  chip.assign(frames * 2, 0);
  synth.render(chip.data(), frames);
  return chip;
}

// The synth's next frames native stereo frames, kept for its converter.
void render_native(SynthFeed& s, size_t frames) {
  const std::vector<int16_t>& chip = render_chip(*s.synth, frames);
  s.native.insert(s.native.end(), chip.begin(), chip.end());
}

// Adds the synth's sound for frames output frames to the mix. Its
// converter's filter delays the sound by half its length (a millisecond or
// two) rather than asking the chip for frames ahead of the clock, which
// would move its voices and their interrupts on early.
void mix_synth(SynthFeed& s, size_t frames) {
  if (s.synth->rate() == g_rate && !g_following) {
    // At the output's rate the frames pass as they are; a later conversion
    // starts afresh.
    s.native.clear();
    s.converter = Converter{};
    const std::vector<int16_t>& chip = render_chip(*s.synth, frames);
    for (size_t i = 0; i < frames * 2; ++i) g_mix[i] += float(chip[i]);
    return;
  }
  bool cleared = false;
  SpeexResamplerState* converter = converter_of(s.converter, s.synth->rate(), 2, cleared);
  if (!converter) return;
  if (cleared) s.native.clear();
  static std::vector<float> conv;
  conv.resize(frames * 2);
  size_t made = 0;
  while (made < frames) {
    // The input the frames still wanted take, no more, so that the chip runs
    // no further ahead of the clock than the rounding.
    const size_t want = size_t((uint64_t(frames - made) * uint64_t(s.converter.from) + uint64_t(s.converter.to) - 1) /
                               uint64_t(s.converter.to));
    if (s.native.size() / 2 < want) render_native(s, want - s.native.size() / 2);
    spx_uint32_t in = spx_uint32_t(s.native.size() / 2), out = spx_uint32_t(frames - made);
    if (speex_resampler_process_interleaved_float(converter, s.native.data(), &in, conv.data() + made * 2, &out) !=
        RESAMPLER_ERR_SUCCESS)
      return;
    s.native.erase(s.native.begin(), s.native.begin() + ptrdiff_t(in) * 2);
    made += out;
    if (in == 0 && out == 0) render_native(s, 1);  // its filter wants a frame more
  }
  for (size_t i = 0; i < frames * 2; ++i) g_mix[i] += conv[i];
}

// Adds the sound of every synth that sounds.
void mix_synths(size_t frames) {
  for (SynthFeed& s : g_synths)
    if (s.synth->sounding()) mix_synth(s, frames);
}

// The stream's converter is not asked while its input and all its filter
// holds are exact silence, where it would give exact silence: its frames
// are counted at its ratio meanwhile, and when sound comes it starts from
// silence again, its phase anew (the sound's start moves by less than an
// output frame's time).
struct StreamRest {
  size_t silent = 0;  // frames of exact silence the input ended on
  bool resting = false;
  uint64_t phase = 0;  // of the next output frame, in steps of 1/from
  int from = 0, to = 0;
};
StreamRest g_rest;

// Whether the stream's frames pass the resting converter, and the output
// frames they make (given).
bool rests(SpeexResamplerState* converter, const std::vector<float>& in, size_t frames, size_t& given) {
  const size_t channels = size_t(g_stream_channels);
  const auto loud = std::find_if(in.rbegin(), in.rend(), [](float x) { return x != 0; });
  const size_t quiet = size_t(loud - in.rbegin()) / channels;
  // A new ratio may change the filter's length and the history it keeps.
  if (g_stream.from != g_rest.from || g_stream.to != g_rest.to) {
    g_rest.silent = 0;
    g_rest.from = g_stream.from;
    g_rest.to = g_stream.to;
  }
  const size_t span = 2 * size_t(speex_resampler_get_input_latency(converter)) + 1;
  const bool rest = quiet == frames && g_rest.silent >= span;
  g_rest.silent = quiet == frames ? g_rest.silent + frames : quiet;
  if (!rest) {
    if (g_rest.resting) speex_resampler_reset_mem(converter);
    g_rest.resting = false;
    return false;
  }
  if (!g_rest.resting) g_rest.phase = 0;
  g_rest.resting = true;
  const uint64_t due = g_rest.phase + uint64_t(frames) * uint64_t(g_rest.to);
  given = size_t(due / uint64_t(g_rest.from));
  g_rest.phase = due % uint64_t(g_rest.from);
  return true;
}

// The stream's samples at its rate, as stereo frames at the output's rate
// into the mix (which they begin); how many.
size_t convert_stream(const int16_t* samples, size_t count) {
  const size_t channels = size_t(g_stream_channels), frames = count / channels;
  static std::vector<float> in, out;
  in.assign(samples, samples + frames * channels);
  size_t made = frames;
  if (g_stream_rate != g_rate || g_following) {
    bool cleared = false;
    SpeexResamplerState* converter = converter_of(g_stream, g_stream_rate, g_stream_channels, cleared);
    out.resize((frames * size_t(g_made_rate) / size_t(g_stream_rate) + 2) * channels);
    spx_uint32_t taken = spx_uint32_t(frames), given = spx_uint32_t(out.size() / channels);
    size_t quiet = 0;
    if (converter && rests(converter, in, frames, quiet)) {
      std::fill_n(out.begin(), quiet * channels, 0.0f);
      given = spx_uint32_t(quiet);
    } else if (!converter ||
               speex_resampler_process_interleaved_float(converter, in.data(), &taken, out.data(), &given) !=
                   RESAMPLER_ERR_SUCCESS) {
      given = 0;
    }
    made = given;
  } else {
    g_stream = Converter{};  // a later conversion starts afresh
    g_rest = StreamRest{};
    out = in;
  }
  g_mix.resize(made * 2);
  for (size_t f = 0; f < made; ++f) {
    g_mix[2 * f] = out[f * channels];
    g_mix[2 * f + 1] = out[f * channels + channels - 1];
  }
  return made;
}

// The stream has stopped: what its converter still holds of its end is
// given out, with the synths that sound beside it.
void end_stream() {
  if (!g_stream.state || capture_full()) return;
  const size_t tail = size_t(speex_resampler_get_input_latency(g_stream.state.get())) + 1;
  const std::vector<int16_t> silence(tail * size_t(g_stream_channels), 0);
  const size_t frames = convert_stream(silence.data(), silence.size());
  mix_synths(frames);
  deliver_mix(frames);
}

// The output's account starts on the clock at now.
void start_pacing(uint64_t now) {
  g_pacing = true;
  g_out_start_us = now;
  g_out_frames = 0;
  g_account_rate = g_made_rate;
}

// The output's frames the clock has made due by now, at the rate made at:
// where that moved, the account starts again where its frames reached.
uint64_t frames_due(uint64_t now) {
  if (g_account_rate != g_made_rate) {
    g_out_start_us += g_out_frames * 1000000 / uint64_t(g_account_rate);
    g_out_frames = 0;
    g_account_rate = g_made_rate;
  }
  return now > g_out_start_us ? (now - g_out_start_us) * uint64_t(g_account_rate) / 1000000 : 0;
}

// The output made up to due frames on the account: the synths that sound,
// over silence. After a long stall only the last second is made up.
void make_up(uint64_t due) {
  if (due <= g_out_frames) return;
  if (due - g_out_frames > uint64_t(g_rate)) g_out_frames = due - uint64_t(g_rate);
  const size_t frames = size_t(due - g_out_frames);
  g_mix.assign(frames * 2, 0.0f);
  mix_synths(frames);
  deliver_mix(frames);
}

// The output runs on: what the clock had made due at the pass before, when
// every device (the stream's among them, which may come after the synths
// in a pass) has given its sound for that time since. A stream that has
// fallen behind that has stopped.
void run_on(uint64_t now, uint64_t before) {
  if (!g_pacing) return start_pacing(now);
  const uint64_t slack = kRunOnSlackUs * uint64_t(g_rate) / 1000000;
  const uint64_t due = frames_due(before);
  if (capture_full() || due < g_out_frames + slack + kRunOnPieceUs * uint64_t(g_rate) / 1000000) return;
  if (g_streaming) {
    g_streaming = false;
    end_stream();
  }
  make_up(due - slack);
}

// Nothing sounds: the frames the limiter holds back are given out.
void end_sound() {
  if (!g_held || capture_full()) return;
  g_mix.assign(g_limiter.look * 2, 0.0f);
  deliver_mix(g_limiter.look);
  g_held = false;
}

}  // namespace

void audio_open(int rate, int channels) {
  g_stream_rate = rate;
  g_stream_channels = channels;
}

void audio_write(const int16_t* samples, size_t count) {
  g_streaming = true;
  g_last_stream_us = now_us();
  g_pacing = g_pacing && runs_on();
  if (backend() != Backend::Window && g_tap_on && g_capture_on) {
    const size_t room = kTapLimit - std::min(kTapLimit, g_tap.size());
    g_tap.insert(g_tap.end(), samples, samples + std::min(count, room));
  }
  if (capture_full()) return;
  const size_t frames = convert_stream(samples, count);
  mix_synths(frames);
  deliver_mix(frames);
}

const std::vector<int16_t>& audio_captured() { return g_captured; }

const std::vector<int16_t>& stream_captured() { return g_tap; }

void clear_captured_audio() {
  g_captured.clear();
  g_tap.clear();
}

int output_rate() { return g_rate; }

void set_output_rate(int rate) {
  g_rate = g_made_rate = std::clamp(rate, 8000, 192000);
  g_following = false;
  limiter_restart();
}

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
  put(2, 2);
  put(uint32_t(g_rate), 4);
  put(uint32_t(g_rate * 4), 4);
  put(4, 2);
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
  g_synths.push_back({synth, {}, {}});
}

void detail::audio_synth_advance(uint64_t now) {
  if (now == g_synth_now) return;
  const uint64_t before = g_synth_now;
  g_synth_now = now;
  if (runs_on()) return run_on(now, before);
  // A stream that plays carries the synths' sound (and leaves pacing off):
  // asked first, as it is the common case and the cheaper question. On the
  // real clock a device may advance to a moment before the stream's last
  // write.
  if (g_streaming && now < g_last_stream_us + kStreamGapUs) return;
  if (g_streaming) {
    g_streaming = false;
    end_stream();
  }
  // Kept nowhere, the synths are not asked (a run that keeps no sound
  // comes here at every port access).
  if (capture_full() || !any_sounding()) {
    g_pacing = false;
    end_sound();
    return;
  }
  if (!g_pacing) return start_pacing(now);
  make_up(frames_due(now));
}

void keep_no_sound() { g_capture_on = false; }

void detail::audio_run_on() { g_run_on = true; }

void detail::audio_keep_window() { g_window_kept = true; }

void detail::audio_keep_no_stream() { g_tap_on = false; }

// Following, even a source at the output's rate is converted where the
// rate made at comes back to the output's: sound that passed its converter
// by now and then would jump by the converter's delay.
void detail::audio_make_at(double ratio) {
  g_following = ratio > 0;
  g_made_rate = g_following ? int(std::lround(g_rate / ratio)) : g_rate;
}

void detail::backend_power_on() {
  g_capture_on = g_tap_on = true;
  g_captured.clear();
  g_captured.shrink_to_fit();
  g_tap.clear();
  g_tap.shrink_to_fit();
  g_rate = g_made_rate = g_account_rate = kOutputRate;
  g_following = false;
  g_stream_rate = 22050;
  g_stream_channels = 1;
  g_stream = Converter{};
  g_rest = StreamRest{};
  g_streaming = g_pacing = g_held = false;
  g_run_on = g_window_kept = false;
  g_last_stream_us = g_out_start_us = g_out_frames = 0;
  g_synth_now = UINT64_MAX;
  for (SynthFeed& s : g_synths) {
    s.native.clear();
    s.converter = Converter{};
  }
  limiter_restart();
}

}  // namespace host
