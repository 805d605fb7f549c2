// The daily tick: one game year of days, and the days the world runs
// before the first turn of a new game, on the small data set of the world
// run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "welt/datendateien.h"
#include "regeln/neuesspiel.h"
#include "regeln/tageslauf.h"
#include "welt/welt.h"
#include "host/host.h"
#include "tools/weltlauf/weltlauf.h"

namespace {

void KleineInstallation() {
  static const std::filesystem::path wurzel = [] {
    const auto pfad = std::filesystem::temp_directory_path() / "tarq-bench-regeln";
    SchreibeKleineDaten(pfad);
    return pfad;
  }();
  host::set_root(wurzel.string());
}

void Spieljahr(benchmark::State& state) {
  KleineInstallation();
  StarteWeltlauf(2, 1);
  for (auto _ : state) {
    for (int tag = 0; tag < 365; ++tag) {
      NaechsterTag();
    }
    benchmark::DoNotOptimize(SpielDatum.Datumszahl);
  }
}
BENCHMARK(Spieljahr)->Unit(benchmark::kMillisecond);

void Vorlauf(benchmark::State& state) {
  KleineInstallation();
  for (auto _ : state) {
    state.PauseTiming();
    LeereWelttabellen();
    host::srand(1);
    InitSpieldaten();
    for (int t = 0; t < AnzahlStaedte; ++t) {
      InitStadt(t);
    }
    LiesWarenjahr();
    for (int r = 0; r < AnzahlSpieler; ++r) {
      InitSpieler(r, 2);
    }
    LiesWarenbestand("anz_ware.txt");
    state.ResumeTiming();
    for (int tag = 0; tag < Vorlauftage; ++tag) {
      NaechsterTag();
    }
    benchmark::DoNotOptimize(SpielDatum.Datumszahl);
  }
}
BENCHMARK(Vorlauf)->Unit(benchmark::kMillisecond);

}  // namespace
