// The host's sound output: a second of the Sound Blaster 16's stream as
// the library plays it (16-bit stereo at 22050 Hz) into the headless
// output, alone and with the OPL3 holding a chord on all nine channels of
// its first bank beside it: the time the machine takes for a second of
// sound, the chip's own and the mix's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "host/host.h"
#include "maschine.h"
#include "tests/host/dma_ports.h"

namespace {

const Einrichtung kAusgabe{nullptr};
constexpr uint32_t kRing = 0x20000, kRingBytes = 0x8000;

void Opl(int reg, uint8_t value) {
  host::outp(0x388, uint8_t(reg));
  host::outp(0x389, value);
}

// The stream plays a ring of a 441 Hz sine round and round.
void StarteStrom() {
  for (uint32_t i = 0; i < kRingBytes / 4; ++i) {
    const int16_t v = int16_t(std::lround(12000 * std::sin(2 * M_PI * 441 * i / 22050)));
    for (int side = 0; side < 2; ++side) std::memcpy(host::lin(kRing + 4 * i + 2 * uint32_t(side)), &v, 2);
  }
  host::outp(0x226, 1);
  host::outp(0x226, 0);
  ProgramDma(5, kRing, kRingBytes, true);
  const uint16_t last = kRingBytes / 2 - 1;
  Dsp({0x41, 0x56, 0x22, 0xB6, 0x30, uint8_t(last), uint8_t(last >> 8)});
}

// Nine notes of an organ held, a third apart.
void StarteAkkord() {
  constexpr uint8_t kModulator[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
  constexpr std::pair<int, uint8_t> kOrgel[] = {{0x20, 0x01}, {0x23, 0x01}, {0x40, 0x10}, {0x43, 0x00},
                                                {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x77}, {0x83, 0x77}};
  for (int ch = 0; ch < 9; ++ch) {
    for (auto [reg, value] : kOrgel) Opl(reg + kModulator[ch], value);
    const int fnum = 300 + 60 * ch;
    Opl(0xC0 + ch, 0x30);
    Opl(0xA0 + ch, uint8_t(fnum));
    Opl(0xB0 + ch, uint8_t(0x20 | 4 << 2 | fnum >> 8));
  }
}

void EineSekunde(benchmark::State& state) {
  Richte(kAusgabe);
  host::reset();
  StarteStrom();
  if (state.range(0)) StarteAkkord();
  host::advance_us(100000);
  for (auto _ : state) {
    host::clear_captured_audio();
    host::advance_us(1000000);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

// 0: the stream alone; 1: with the chord.
BENCHMARK(EineSekunde)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
