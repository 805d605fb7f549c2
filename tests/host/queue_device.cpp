#include "tests/host/queue_device.h"

namespace sound_queue {

void Program::operator()(double now) {
  const double most = double(made) + run.piece_ms / 1000.0 * run.rate * run.catch_up;
  const auto due = uint64_t(std::min(now * run.rate, most));
  chunk.resize(size_t(due - made) * size_t(run.channels));
  for (int16_t* p = chunk.data(); made < due; ++made) p = std::fill_n(p, run.channels, signal(made, run.rate));
  host::detail::ring_put(chunk.data(), chunk.size());
}

void SpikeFinder::add(const int16_t* samples, size_t frames, int channels) {
  for (size_t f = 0; f < frames; ++f, ++frame) {
    const int16_t next = samples[f * size_t(channels)];
    if (frame >= 2 && at > 21000 && at >= before && at > next) spikes.push_back(frame - 1);
    before = at;
    at = next;
  }
}

size_t Zeros(const std::vector<int16_t>& samples) {
  return size_t(std::count(samples.begin(), samples.end(), int16_t(0)));
}

}  // namespace sound_queue
