// The window's sound straight to a PulseAudio server (or PipeWire's in its
// place), which SDL's own device leaves no say in how the stream restarts:
// - the server holds kServerBufferMs ahead of the stream's thread, which
//   hands it a piece (kPulsePieceFrames) whenever it has room for one; the
//   thread runs at real-time priority (pulse.h), so that is ample, and the
//   program's own stalls are covered by the queue's margin instead;
// - its stream never waits to refill (no prebuffering): should the thread
//   come back later still, the server plays silence only for that while
//   and goes on in time, the late part of the sound dropped, instead of
//   stopping until a buffer's worth is in and playing on that much later;
// - the stream's thread asks for the priority the window gives it (see
//   pulse.h) at its first call.
#include "host/sdl/pulse.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>

#include "host/internal.h"

namespace host::detail {

namespace {

constexpr int kServerBufferMs = 60;

struct Pulse {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  size_t frame_bytes = 4;
  bool playing = false;
  void (*first_call)() = nullptr;
};

Pulse pulse;

uint64_t steady_us() {
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// The server has room for bytes more: the queue's sound, once it plays.
void feed(pa_stream* s, size_t bytes, void*) {
  if (!pulse.playing) return;
  if (pulse.first_call) {
    pulse.first_call();
    pulse.first_call = nullptr;
  }
  while (bytes >= pulse.frame_bytes) {
    void* data = nullptr;
    size_t room = bytes;
    if (pa_stream_begin_write(s, &data, &room) != 0 || !data) return;
    const size_t frames = std::min(bytes, room) / pulse.frame_bytes;
    ring_take(static_cast<int16_t*>(data), frames, steady_us());
    if (pa_stream_write(s, data, frames * pulse.frame_bytes, nullptr, 0, PA_SEEK_RELATIVE) != 0) return;
    bytes -= frames * pulse.frame_bytes;
  }
}

void first_feed(pa_mainloop_api*, void*) {
  if (pulse.stream) feed(pulse.stream, pa_stream_writable_size(pulse.stream), nullptr);
}

void wake(pa_context*, void*) { pa_threaded_mainloop_signal(pulse.loop, 0); }
void wake_stream(pa_stream*, void*) { pa_threaded_mainloop_signal(pulse.loop, 0); }

// Waits, the loop locked, until the context is ready (true) or has failed.
bool connected() {
  while (true) {
    const pa_context_state_t state = pa_context_get_state(pulse.context);
    if (state == PA_CONTEXT_READY) return true;
    if (!PA_CONTEXT_IS_GOOD(state)) return false;
    pa_threaded_mainloop_wait(pulse.loop);
  }
}

bool stream_ready() {
  while (true) {
    const pa_stream_state_t state = pa_stream_get_state(pulse.stream);
    if (state == PA_STREAM_READY) return true;
    if (!PA_STREAM_IS_GOOD(state)) return false;
    pa_threaded_mainloop_wait(pulse.loop);
  }
}

bool open_stream(int rate, int channels) {
  const pa_sample_spec spec{PA_SAMPLE_S16NE, uint32_t(rate), uint8_t(channels)};
  pulse.frame_bytes = pa_frame_size(&spec);
  pulse.stream = pa_stream_new(pulse.context, "sound", &spec, nullptr);
  if (!pulse.stream) return false;
  pa_stream_set_state_callback(pulse.stream, wake_stream, nullptr);
  pa_stream_set_write_callback(pulse.stream, feed, nullptr);
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(kServerBufferMs) * 1000, &spec));
  attr.prebuf = 0;
  attr.minreq = uint32_t(kPulsePieceFrames * pulse.frame_bytes);
  attr.fragsize = uint32_t(-1);
  const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
  return pa_stream_connect_playback(pulse.stream, nullptr, &attr, flags, nullptr, nullptr) == 0 && stream_ready();
}

}  // namespace

bool pulse_open(int rate, int channels, void (*first_call)()) {
  pulse_close();
  pulse.first_call = first_call;
  pulse.loop = pa_threaded_mainloop_new();
  if (!pulse.loop) return false;
  pulse.context = pa_context_new(pa_threaded_mainloop_get_api(pulse.loop), "tarq");
  bool ok = pulse.context != nullptr;
  if (ok) {
    pa_context_set_state_callback(pulse.context, wake, nullptr);
    ok = pa_context_connect(pulse.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0 &&
         pa_threaded_mainloop_start(pulse.loop) == 0;
  }
  if (ok) {
    pa_threaded_mainloop_lock(pulse.loop);
    ok = connected() && open_stream(rate, channels);
    pa_threaded_mainloop_unlock(pulse.loop);
  }
  if (!ok) pulse_close();
  return ok;
}

void pulse_play() {
  if (!pulse.stream) return;
  pa_threaded_mainloop_lock(pulse.loop);
  pulse.playing = true;
  pa_operation* o = pa_stream_cork(pulse.stream, 0, nullptr, nullptr);
  if (o) pa_operation_unref(o);
  // The room the server asked for while corked, filled on the stream's thread.
  pa_mainloop_api_once(pa_threaded_mainloop_get_api(pulse.loop), first_feed, nullptr);
  pa_threaded_mainloop_unlock(pulse.loop);
}

void pulse_close() {
  if (pulse.loop) pa_threaded_mainloop_stop(pulse.loop);
  if (pulse.stream) {
    pa_stream_disconnect(pulse.stream);
    pa_stream_unref(pulse.stream);
  }
  if (pulse.context) {
    pa_context_disconnect(pulse.context);
    pa_context_unref(pulse.context);
  }
  if (pulse.loop) pa_threaded_mainloop_free(pulse.loop);
  pulse = Pulse{};
}

}  // namespace host::detail
