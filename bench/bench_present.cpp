// Presenting a 640x480 8-bit frame to RGB, against a plain memcpy of the
// same frame measured in the same run; the "ratio" counter is how many
// memcpys one present costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "host/host.h"
#include "maschine.h"

namespace {

using Clock = std::chrono::steady_clock;

const Einrichtung kPresent{nullptr};

void BM_Present640x480x8(benchmark::State& state) {
  Richte(kPresent);
  host::reset();
  host::RealRegs r;
  r.eax = 0x4F02;
  r.ebx = 0x101;
  host::int86(0x10, r);
  for (size_t i = 0; i < 640 * 480; ++i) host::vram()[i] = uint8_t(i * 7 + i / 640);
  host::Frame frame;
  std::vector<uint8_t> copy(640 * 480);
  double present_ns = 0, copy_ns = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    host::present(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
    auto t1 = Clock::now();
    std::memcpy(copy.data(), host::vram(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    present_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
    copy_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  double n = double(state.iterations());
  state.counters["present_ns"] = present_ns / n;
  state.counters["memcpy_ns"] = copy_ns / n;
  state.counters["ratio"] = copy_ns > 0 ? present_ns / copy_ns : 0;
}
BENCHMARK(BM_Present640x480x8);

}  // namespace
