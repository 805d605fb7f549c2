// The software mixer: 64 voices mixed into one second of 22050 Hz output,
// 16-bit stereo (8-bit mono samples, the demo's common form) and 8-bit mono
// through the soft-clipping tables; against a plain memset of the same ring
// as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "audio/core/config.h"
#include "audio/core/mixer.h"
#include "audio/core/voices.h"

namespace {

constexpr uint32_t kRate = 22050;

void MixOneSecond(benchmark::State& state, bool out16) {
  Config.out16 = out16;
  Config.stereo = out16 ? 2 : 0;
  uint32_t frame = out16 ? 4 : 1;
  std::vector<uint8_t> ring(kRate * frame);
  std::vector<uint8_t> sample(kRate);
  for (size_t i = 0; i < sample.size(); ++i) sample[i] = uint8_t(i * 13);
  Mix.ring = ring.data();
  Mix.size = uint32_t(ring.size());
  for (auto _ : state) {
    std::memset(ring.data(), out16 ? 0 : 0x80, ring.size());
    for (int v = 0; v < kVoices; ++v)
      MixVoice(0, sample.data(), kRate, 0, 40 + v, v * 2, 1, 8);
    benchmark::DoNotOptimize(ring.data());
  }
  Mix.ring = nullptr;
  state.SetItemsProcessed(int64_t(state.iterations()) * kVoices * kRate);
}

void BM_Mix64Voices16BitStereo(benchmark::State& state) { MixOneSecond(state, true); }
void BM_Mix64Voices8BitMono(benchmark::State& state) { MixOneSecond(state, false); }

void BM_ClearRingOnly(benchmark::State& state) {
  std::vector<uint8_t> ring(kRate * 4);
  for (auto _ : state) {
    std::memset(ring.data(), 0, ring.size());
    benchmark::DoNotOptimize(ring.data());
  }
}

}  // namespace

BENCHMARK(BM_Mix64Voices16BitStereo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix64Voices8BitMono)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearRingOnly)->Unit(benchmark::kMicrosecond);
