// LZSS decoding against zlib's inflate on the same text (a megabyte of
// trade-log prose), and the encoder for scale.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/lzss.h"

namespace {

// Measures how fast the engine's LZSS code unpacks and packs a megabyte of text, with zlib's
// inflate as the yardstick. The text is made once from a fixed seed and shared by all three
// benchmarks, so their figures refer to identical input. Both decoders unpack data that was packed
// before the timed loop, into a buffer allocated in advance. Speeds count unpacked bytes, whatever
// the packed size.
const std::vector<uint8_t>& Text() {
  static const std::vector<uint8_t> text = [] {
    static const char* const woerter[] = {"Hamburg ", "Lissabon ", "Tuch ",   "Wein ",  "Salz ",   "Pfund ",
                                          "Schiff ",  "Kogge ",    "Hering ", "Honig ", "Gewuerz ", "Kontor ",
                                          "1558 ",    "1588 ",     "\n",      "Zoll "};
    std::vector<uint8_t> t;
    uint32_t s = 1;
    while (t.size() < (1u << 20)) {
      s = s * 1103515245u + 12345u;
      // The word is picked from the upper half of the state, because the low bits of such a
      // generator repeat after a few steps. The first step gives 1103527590, whose upper half
      // 16838 leaves 6 modulo 16: "Schiff ".
      const char* w = woerter[(s >> 16) % 16];
      t.insert(t.end(), w, w + std::strlen(w));
    }
    // The last word may run past the megabyte; this cuts it to exactly 1,048,576 bytes.
    t.resize(1u << 20);
    return t;
  }();
  return text;
}

void BM_LzssDekodieren(benchmark::State& state) {
  const std::vector<uint8_t>& text = Text();
  std::vector<uint8_t> gepackt = LzssKodiereDaten(text.data(), text.size());
  std::vector<uint8_t> aus(text.size());
  for (auto _ : state) {
    int n = LzssDekodiereSpeicher(gepackt.data(), aus.data(), static_cast<int>(gepackt.size()),
                                  static_cast<int>(aus.size()));
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["gepackt"] = static_cast<double>(gepackt.size());
}
BENCHMARK(BM_LzssDekodieren);

void BM_ZlibInflate(benchmark::State& state) {
  const std::vector<uint8_t>& text = Text();
  // `compressBound` gives the worst-case size; `compress2` then overwrites it with the real one,
  // to which the buffer is cut.
  uLongf groesse = compressBound(text.size());
  std::vector<uint8_t> gepackt(groesse);
  compress2(gepackt.data(), &groesse, text.data(), text.size(), Z_DEFAULT_COMPRESSION);
  gepackt.resize(groesse);
  std::vector<uint8_t> aus(text.size());
  for (auto _ : state) {
    // Set anew each time, since `uncompress` reads the buffer's capacity from it and writes the
    // unpacked length back.
    uLongf n = aus.size();
    benchmark::DoNotOptimize(uncompress(aus.data(), &n, gepackt.data(), gepackt.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["gepackt"] = static_cast<double>(gepackt.size());
}
BENCHMARK(BM_ZlibInflate);

void BM_LzssKodieren(benchmark::State& state) {
  const std::vector<uint8_t>& text = Text();
  // The time includes allocating and freeing the result, which is made anew in each iteration.
  for (auto _ : state) benchmark::DoNotOptimize(LzssKodiereDaten(text.data(), text.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LzssKodieren)->Unit(benchmark::kMillisecond);

}  // namespace
