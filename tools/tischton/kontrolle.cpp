// kontrolle: a steady tone through the PulseAudio server beside the window's
// sound, as that is fed (host/sdl/pulse.cpp): a stream whose thread runs at
// the sound thread's priority and hands the server a piece whenever it has
// room, never prebuffering, holding the least the window's stream holds, so
// that the server runs it dry no later than the window's. Mono on the sink's
// channel aux0 alone and never exactly zero: every run of exact silence on
// that channel is the server's (stopped, late, without a sink), and a cut in
// the window's sound it does not show is the program's. A server that goes
// away or takes no stream is asked again every 250 ms; it plays until it is
// sent SIGTERM or SIGINT.
#include <pulse/pulseaudio.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <thread>

namespace {

constexpr uint32_t kRate = 48000;
// The window's stream at its least (host/sdl/pulse.cpp).
constexpr uint64_t kBufferUs = 60'000;
constexpr size_t kPieceFrames = 1024;
constexpr uint64_t kRetryUs = 250'000;

pa_threaded_mainloop* loop = nullptr;
pa_context* context = nullptr;
pa_stream* stream = nullptr;
pa_time_event* again = nullptr;
const pa_sample_spec spec = {PA_SAMPLE_S16NE, kRate, 1};
uint64_t made = 0;
bool raised = false;

pa_mainloop_api* api() { return pa_threaded_mainloop_get_api(loop); }

// A sawtooth well away from zero.
int16_t Tone(uint64_t frame) { return int16_t(4000 + 100 * (frame % 80)); }

void Feed(pa_stream* s, size_t bytes, void*) {
  if (!raised) {
    // The window's sound thread's priority, where the system allows it.
    sched_param p{};
    p.sched_priority = 4;
    sched_setscheduler(0, SCHED_RR, &p);  // on Linux the calling thread's
    raised = true;
  }
  while (bytes >= sizeof(int16_t)) {
    void* data = nullptr;
    size_t room = bytes;
    if (pa_stream_begin_write(s, &data, &room) != 0 || !data || room < sizeof(int16_t)) return;
    const size_t frames = std::min(bytes, room) / sizeof(int16_t);
    auto* out = static_cast<int16_t*>(data);
    for (size_t i = 0; i < frames; ++i) out[i] = Tone(made++);
    if (pa_stream_write(s, data, frames * sizeof(int16_t), nullptr, 0, PA_SEEK_RELATIVE) != 0) return;
    bytes -= frames * sizeof(int16_t);
  }
}

void Connect();
void OpenStream();

void TryAgain(pa_mainloop_api*, pa_time_event*, const timeval*, void*) {
  if (!context) Connect();
  else if (!stream) OpenStream();
}

void Later() {
  timeval tv{};
  pa_timeval_add(pa_gettimeofday(&tv), kRetryUs);
  if (again) api()->time_restart(again, &tv);
  else again = api()->time_new(api(), &tv, TryAgain, nullptr);
}

void DropStream() {
  if (!stream) return;
  pa_stream_set_state_callback(stream, nullptr, nullptr);
  pa_stream_set_write_callback(stream, nullptr, nullptr);
  pa_stream_disconnect(stream);
  pa_stream_unref(stream);
  stream = nullptr;
}

void DropConnection() {
  DropStream();
  if (!context) return;
  pa_context_set_state_callback(context, nullptr, nullptr);
  pa_context_disconnect(context);
  pa_context_unref(context);
  context = nullptr;
}

void StreamState(pa_stream* s, void*) {
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(s))) return;
  DropStream();
  Later();
}

void OpenStream() {
  pa_channel_map map{};
  map.channels = 1;
  map.map[0] = PA_CHANNEL_POSITION_AUX0;
  stream = pa_stream_new(context, "control", &spec, &map);
  if (!stream) return Later();
  pa_stream_set_state_callback(stream, StreamState, nullptr);
  pa_stream_set_write_callback(stream, Feed, nullptr);
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.tlength = uint32_t(pa_usec_to_bytes(kBufferUs, &spec));
  attr.prebuf = 0;
  attr.minreq = uint32_t(kPieceFrames * sizeof(int16_t));
  attr.fragsize = uint32_t(-1);
  if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) != 0) {
    DropStream();
    Later();
  }
}

void ContextState(pa_context* c, void*) {
  const pa_context_state_t state = pa_context_get_state(c);
  if (state == PA_CONTEXT_READY && !stream) OpenStream();
  if (PA_CONTEXT_IS_GOOD(state)) return;
  DropConnection();
  Later();
}

void Connect() {
  context = pa_context_new(api(), "control");
  if (!context) return Later();
  pa_context_set_state_callback(context, ContextState, nullptr);
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) != 0) {
    DropConnection();
    Later();
  }
}

volatile std::sig_atomic_t ended = 0;

void End(int) { ended = 1; }

}  // namespace

int main() {
  std::signal(SIGTERM, End);
  std::signal(SIGINT, End);
  loop = pa_threaded_mainloop_new();
  if (!loop || pa_threaded_mainloop_start(loop) != 0) return 1;
  pa_threaded_mainloop_lock(loop);
  Connect();
  pa_threaded_mainloop_unlock(loop);
  while (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pa_threaded_mainloop_stop(loop);
  DropConnection();
  pa_threaded_mainloop_free(loop);
  return 0;
}
