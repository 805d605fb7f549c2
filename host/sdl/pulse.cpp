// The window's sound straight to a PulseAudio server (or PipeWire's in its
// place), which SDL's own device leaves no say in how the stream restarts:
// - the server holds kServerBufferMs ahead of the stream's thread (or what
//   PULSE_LATENCY_MSEC asks, up to kServerBufferMostMs), which hands it a
//   piece (kPulsePieceFrames) whenever it has room for one; the
//   thread runs at real-time priority (pulse.h), and the program's own
//   stalls are covered by the queue's margin instead;
// - on a busy desktop the server's own thread asks late now and then, later
//   than its buffer lasts: at each underrun it reports the buffer grows by a
//   step, up to kServerBufferMostMs, and after a quiet while it shrinks a
//   step again; the queue is told (ring_sooner), so that its reading of
//   the device's clock takes no step; a server that stood (stopped) reports
//   an underrun as it comes back that no buffer would have covered, and
//   the sound keeps its lag;
// - its stream never waits to refill (no prebuffering, whatever
//   PULSE_LATENCY_MSEC says): should the sound come later still, the server
//   plays silence only for that while and goes on, instead of stopping until
//   a buffer's worth is in and playing on that much later;
// - the program's thread waits for the server at most kAnswerUs: one that
//   has not answered by then is taken when it does, silent till then; one
//   that goes away (restarted) is asked for again every kRetryUs; each time
//   the stream starts anew, or its sink is suspended, the queue plays on
//   from its margin as soon as the stream plays again (ring_restart);
// - a server that answers is kept, also when it takes no stream (it has no
//   output, or lost its only one): a stream is asked for again every
//   kRetryUs, silent till then; SDL's own client for such a server crashed;
// - one that stops asking for sound while the stream plays (stopped, or
//   hung) is named after kAnswerUs, and so is its return: the player is
//   told once of each thing that keeps the sound away, and of its end;
// - the stream's thread asks for the priority the window gives it (see
//   pulse.h) at its first call.
// Everything here runs on the stream's thread or under its loop's lock.
#include "host/sdl/pulse.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "host/internal.h"

namespace host::detail {

namespace {

constexpr int kServerBufferMs = 60, kServerBufferStepMs = 20, kServerBufferMostMs = 140;
// The buffer shrinks by a step after this long without an underrun.
constexpr uint64_t kQuietUs = 60'000'000;
constexpr uint64_t kAnswerUs = 1'000'000, kRetryUs = 250'000;
// A server that asked for nothing this long as the stream played stood
// (stopped, or hung), far longer than any buffer covers; underruns it
// reports before it asks again, or within kAnswerUs after (as it catches
// up), are the stand's.
constexpr uint64_t kStoodUs = 500'000;

struct Pulse {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  pa_time_event* again = nullptr;  // the next connection or stream
  pa_time_event* watch = nullptr;  // the next look at the server and the buffer
  pa_sample_spec spec{};
  bool playing = false;   // the queue's margin is in: the stream plays
  bool opened = false;    // pulse_open has returned: a lost server is asked for again
  bool away = false;      // the server does not answer, and the player was told
  bool mute = false;      // the server takes no stream, and the player was told
  bool restart = false;   // the stream that comes is a new device for the queue
  int buffer_ms = kServerBufferMs, least_ms = kServerBufferMs;  // now, and the player's
  uint64_t calm_since_us = 0;  // the last underrun, or the last step down
  uint64_t quiet_us = kQuietUs;  // calm this long, the buffer shrinks a step
  uint64_t asked_us = 0;       // the server's last request while the stream played
  uint64_t back_us = 0;        // its first request after it last stood
  uint64_t pinged_us = 0;      // a question to the server not answered yet, asked then (0: none)
  uint64_t watched_us = 0;     // the last look
  void (*first_call)() = nullptr;
};

Pulse pulse;

uint64_t steady_us() {
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

pa_mainloop_api* api() { return pa_threaded_mainloop_get_api(pulse.loop); }

// Told the player, and logged.
void say(const char* what) {
  std::fprintf(stderr, "host: %s\n", what);
  sound_log(steady_us(), "%s", what);
}

// The server plays the stream: the player hears of it where he was told it
// would not.
void back() {
  if (pulse.away) say("the sound server answers; the sound plays on");
  if (pulse.mute) say("the sound server has an output; the sound plays on");
  pulse.away = pulse.mute = false;
}

// The server has room for bytes more: the queue's sound, once it plays.
void feed(pa_stream* s, size_t bytes, void*) {
  if (!pulse.playing || pa_stream_is_suspended(s) == 1) return;
  const uint64_t now = steady_us();
  if (now - pulse.asked_us >= kStoodUs) {
    pulse.back_us = now;
    sound_log(now, "the server asks again after %.0f ms without a request (it stood)",
              double(now - pulse.asked_us) / 1000);
  }
  pulse.asked_us = now;
  pulse.pinged_us = 0;
  back();
  if (pulse.first_call) {
    pulse.first_call();
    pulse.first_call = nullptr;
  }
  const size_t frame_bytes = pa_frame_size(&pulse.spec);
  while (bytes >= frame_bytes) {
    void* data = nullptr;
    size_t room = bytes;
    if (pa_stream_begin_write(s, &data, &room) != 0 || !data || room < frame_bytes) return;
    const size_t frames = std::min(bytes, room) / frame_bytes;
    ring_take(static_cast<int16_t*>(data), frames, steady_us());
    if (pa_stream_write(s, data, frames * frame_bytes, nullptr, 0, PA_SEEK_RELATIVE) != 0) return;
    bytes -= frames * frame_bytes;
  }
}

bool stream_ready() { return pulse.stream && pa_stream_get_state(pulse.stream) == PA_STREAM_READY; }

void feed_now(pa_mainloop_api*, void*) {
  if (stream_ready())
    feed(pulse.stream, pa_stream_writable_size(pulse.stream), nullptr);
}

void done(pa_operation* o) {
  if (o) pa_operation_unref(o);
}

pa_buffer_attr buffer_attr() {
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(pulse.buffer_ms) * 1000, &pulse.spec));
  attr.prebuf = 0;
  attr.minreq = uint32_t(kPulsePieceFrames * pa_frame_size(&pulse.spec));
  attr.fragsize = uint32_t(-1);
  return attr;
}

// The buffer the player asked for (PULSE_LATENCY_MSEC), within the
// adaptive range. libpulse would put its own settings in place of the
// stream's, prebuffering among them: it does not see the variable.
int asked_buffer_ms() {
  static const int asked = [] {
    const char* text = std::getenv("PULSE_LATENCY_MSEC");
    const int ms = text ? std::atoi(text) : 0;
    unsetenv("PULSE_LATENCY_MSEC");
    return ms > 0 ? std::clamp(ms, kServerBufferMs, kServerBufferMostMs) : kServerBufferMs;
  }();
  return asked;
}

void set_buffer(int ms) {
  ring_sooner((ms - pulse.buffer_ms) / 1000.0);
  pulse.buffer_ms = ms;
  pulse.calm_since_us = steady_us();
  const pa_buffer_attr attr = buffer_attr();
  if (pulse.stream) done(pa_stream_set_buffer_attr(pulse.stream, &attr, nullptr, nullptr));
}

// The server ran dry before the sound came: its buffer a step longer,
// unless it stood.
void underflow(pa_stream*, void*) {
  const uint64_t now = steady_us();
  if (now - pulse.asked_us >= kStoodUs || now - pulse.back_us < kAnswerUs) {
    sound_log(now, "cut: the server ran dry as it stood, its buffer %d ms", pulse.buffer_ms);
    return;
  }
  pulse.calm_since_us = now;
  const int before = pulse.buffer_ms;
  if (pulse.buffer_ms < kServerBufferMostMs) set_buffer(std::min(pulse.buffer_ms + kServerBufferStepMs, kServerBufferMostMs));
  if (pulse.buffer_ms == before) sound_log(now, "cut: the server ran dry (underrun), its buffer at its most, %d ms", before);
  else sound_log(now, "cut: the server ran dry (underrun), its buffer %d -> %d ms", before, pulse.buffer_ms);
}

// A suspended sink: what the server holds would play late once it comes
// back, so it goes, and the queue starts anew; nothing is written until the
// sink is back, and then the room the server asked for meanwhile.
void suspended(pa_stream* s, void*) {
  if (pa_stream_is_suspended(s) != 1) {
    // The stream plays from now on: the suspend was no stand of the server's.
    pulse.asked_us = steady_us();
    sound_log(pulse.asked_us, "the server's sink plays again");
    return feed_now(api(), nullptr);
  }
  sound_log(steady_us(), "the server's sink is suspended");
  ring_restart();
  done(pa_stream_flush(s, nullptr, nullptr));
}

void connect();
void open_stream();
void lost(pa_mainloop_api*, void*);
void refused(pa_mainloop_api*, void*);

// event calls what in us from now (once; a call pending is moved).
void call_in(pa_time_event*& event, uint64_t us, pa_time_event_cb_t what) {
  timeval tv{};
  pa_timeval_add(pa_gettimeofday(&tv), pa_usec_t(us));
  if (event) api()->time_restart(event, &tv);
  else event = api()->time_new(api(), &tv, what, nullptr);
}

bool stream_plays() {
  return pulse.playing && stream_ready() && pa_stream_is_suspended(pulse.stream) != 1;
}

// The server answered a question (info null: it failed, or timed out, and
// is asked again).
void pinged(pa_context*, const pa_server_info* info, void*) {
  pulse.pinged_us = 0;
  if (info) back();
}

// Every kRetryUs: a server that has not asked for sound for a while as the
// stream plays is asked a question, and if it has not answered it within
// kAnswerUs it does not answer (judged only where this loop itself came on
// time, not after the machine kept it from the server's answer; a sink may
// have sound enough for seconds, and ask for none meanwhile); the buffer a
// step shorter once the server has been calm.
void watch(pa_mainloop_api*, pa_time_event*, const timeval*, void*) {
  const uint64_t now = steady_us();
  const bool on_time = now - pulse.watched_us < 2 * kRetryUs;
  pulse.watched_us = now;
  if (!stream_plays()) pulse.asked_us = now;
  if (!pulse.pinged_us && now - pulse.asked_us >= kRetryUs) {
    pulse.pinged_us = now;
    done(pa_context_get_server_info(pulse.context, pinged, nullptr));
  }
  if (pulse.pinged_us && on_time && !pulse.away && now - pulse.pinged_us >= kAnswerUs) {
    say("the sound server does not answer; the sound plays once it does");
    pulse.away = true;
  }
  if (pulse.buffer_ms > pulse.least_ms && now - pulse.calm_since_us >= pulse.quiet_us) {
    set_buffer(pulse.buffer_ms - kServerBufferStepMs);
    sound_log(now, "the server calm: its buffer %d -> %d ms", pulse.buffer_ms + kServerBufferStepMs, pulse.buffer_ms);
  }
  call_in(pulse.watch, kRetryUs, watch);
}

void stream_state(pa_stream* s, void*) {
  pa_threaded_mainloop_signal(pulse.loop, 0);
  const pa_stream_state_t state = pa_stream_get_state(s);
  if (!PA_STREAM_IS_GOOD(state)) {
    const bool kept = pulse.context && pa_context_get_state(pulse.context) == PA_CONTEXT_READY;
    pa_mainloop_api_once(api(), kept ? refused : lost, nullptr);
    return;
  }
  if (state != PA_STREAM_READY) return;
  back();
  sound_log(steady_us(), "the server's stream is ready, its buffer %d ms", pulse.buffer_ms);
  if (pulse.restart) ring_restart();
  pulse.restart = true;
  pulse.asked_us = pulse.watched_us = steady_us();
  call_in(pulse.watch, kRetryUs, watch);
  feed_now(api(), nullptr);
}

void open_stream() {
  pulse.stream = pa_stream_new(pulse.context, "sound", &pulse.spec, nullptr);
  if (!pulse.stream) return pa_mainloop_api_once(api(), lost, nullptr);
  pa_stream_set_state_callback(pulse.stream, stream_state, nullptr);
  pa_stream_set_write_callback(pulse.stream, feed, nullptr);
  pa_stream_set_underflow_callback(pulse.stream, underflow, nullptr);
  pa_stream_set_suspended_callback(pulse.stream, suspended, nullptr);
  const pa_buffer_attr attr = buffer_attr();
  const auto flags =
      pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | (pulse.playing ? PA_STREAM_NOFLAGS : PA_STREAM_START_CORKED));
  if (pa_stream_connect_playback(pulse.stream, nullptr, &attr, flags, nullptr, nullptr) != 0)
    pa_mainloop_api_once(api(), lost, nullptr);
}

void context_state(pa_context* c, void*) {
  pa_threaded_mainloop_signal(pulse.loop, 0);
  const pa_context_state_t state = pa_context_get_state(c);
  if (state == PA_CONTEXT_READY && !pulse.stream) open_stream();
  if (!PA_CONTEXT_IS_GOOD(state)) pa_mainloop_api_once(api(), lost, nullptr);
}

void drop_stream() {
  pulse.pinged_us = 0;
  if (!pulse.stream) return;
  pa_stream_set_state_callback(pulse.stream, nullptr, nullptr);
  pa_stream_set_write_callback(pulse.stream, nullptr, nullptr);
  pa_stream_set_underflow_callback(pulse.stream, nullptr, nullptr);
  pa_stream_set_suspended_callback(pulse.stream, nullptr, nullptr);
  pa_stream_disconnect(pulse.stream);
  pa_stream_unref(pulse.stream);
  pulse.stream = nullptr;
}

void drop_connection() {
  drop_stream();
  if (pulse.context) {
    pa_context_set_state_callback(pulse.context, nullptr, nullptr);
    pa_context_disconnect(pulse.context);
    pa_context_unref(pulse.context);
    pulse.context = nullptr;
  }
}

void try_again(pa_mainloop_api*, pa_time_event*, const timeval*, void*) {
  if (!pulse.context) connect();
  else if (!pulse.stream) open_stream();
}

// The server went away: asked for again a while later, once the program's
// thread has stopped waiting for it.
void lost(pa_mainloop_api*, void*) {
  if (!pulse.context) return;
  drop_connection();
  pa_threaded_mainloop_signal(pulse.loop, 0);
  if (!pulse.opened) return;
  if (!pulse.away) say("the sound server went away; the sound plays on when it answers again");
  pulse.away = true;
  pulse.mute = false;
  call_in(pulse.again, kRetryUs, try_again);
}

// The server answers but took no stream or dropped it (it has no output):
// it is kept, and a stream asked for again a while later.
void refused(pa_mainloop_api*, void*) {
  if (!pulse.stream) return;
  drop_stream();
  if (!pulse.mute) say("the sound server has no output; the sound plays once it has one");
  pulse.mute = true;
  pa_threaded_mainloop_signal(pulse.loop, 0);
  call_in(pulse.again, kRetryUs, try_again);
}

void connect() {
  pulse.context = pa_context_new(api(), "tarq");
  if (!pulse.context) return call_in(pulse.again, kRetryUs, try_again);
  pa_context_set_state_callback(pulse.context, context_state, nullptr);
  if (pa_context_connect(pulse.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) != 0)
    pa_mainloop_api_once(api(), lost, nullptr);
}

void answer_due(pa_mainloop_api* a, pa_time_event* e, const timeval*, void* due) {
  a->time_free(e);
  *static_cast<bool*>(due) = true;
  pa_threaded_mainloop_signal(pulse.loop, 0);
}

// Waits, the loop locked, until the stream is ready, the server is gone or
// takes no stream, or kAnswerUs have passed.
bool answered() {
  bool due = false;
  timeval tv{};
  pa_timeval_add(pa_gettimeofday(&tv), pa_usec_t(kAnswerUs));
  pa_time_event* e = api()->time_new(api(), &tv, answer_due, &due);
  while (!due && pulse.context && !pulse.mute && !stream_ready()) pa_threaded_mainloop_wait(pulse.loop);
  if (!due) api()->time_free(e);
  return pulse.context != nullptr;
}

}  // namespace

bool pulse_open(int rate, int channels, void (*first_call)()) {
  pulse_close();
  pulse.buffer_ms = pulse.least_ms = asked_buffer_ms();
  pulse.first_call = first_call;
  pulse.spec = pa_sample_spec{PA_SAMPLE_S16NE, uint32_t(rate), uint8_t(channels)};
  pulse.loop = pa_threaded_mainloop_new();
  if (!pulse.loop || pa_threaded_mainloop_start(pulse.loop) != 0) {
    pulse_close();
    return false;
  }
  pa_threaded_mainloop_lock(pulse.loop);
  connect();
  const bool ok = answered();
  pulse.opened = ok;
  if (ok && !pulse.mute && !stream_ready()) {
    say("the sound server does not answer; the sound plays once it does");
    pulse.away = true;
  }
  pa_threaded_mainloop_unlock(pulse.loop);
  if (!ok) pulse_close();
  return ok;
}

void pulse_play() {
  if (!pulse.loop) return;
  pa_threaded_mainloop_lock(pulse.loop);
  pulse.playing = true;
  pulse.asked_us = steady_us();
  if (stream_ready()) {
    done(pa_stream_cork(pulse.stream, 0, nullptr, nullptr));
    // The room the server asked for while corked, filled on the stream's thread.
    pa_mainloop_api_once(api(), feed_now, nullptr);
  }
  pa_threaded_mainloop_unlock(pulse.loop);
}

void pulse_close() {
  if (pulse.loop) pa_threaded_mainloop_stop(pulse.loop);
  drop_connection();
  if (pulse.loop) pa_threaded_mainloop_free(pulse.loop);
  pulse = Pulse{};
}

int pulse_buffer_ms() {
  if (!pulse.loop) return 0;
  pa_threaded_mainloop_lock(pulse.loop);
  const pa_buffer_attr* attr = stream_ready() ? pa_stream_get_buffer_attr(pulse.stream) : nullptr;
  const int ms = attr ? int(pa_bytes_to_usec(attr->tlength, &pulse.spec) / 1000) : 0;
  pa_threaded_mainloop_unlock(pulse.loop);
  return ms;
}

void pulse_set_quiet_us(uint64_t us) {
  if (!pulse.loop) return;
  pa_threaded_mainloop_lock(pulse.loop);
  pulse.quiet_us = us;
  pa_threaded_mainloop_unlock(pulse.loop);
}

}  // namespace host::detail
