// Lookup in the archive index over 10,000 files (five archives of 2,000
// members in 20 directories): names that are there, and names that are not.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/archiv.h"
#include "host/host.h"
#include "maschine.h"
#include "tools/formats/archivpacker.h"

namespace {

// Builds five archives of one-byte members in a temporary directory, has the engine index them,
// and times single name lookups in that index. Each benchmark gets the index through the set-up
// entry, so the building stays outside the timed loop. Hits and misses each cycle through 1,000
// names formatted beforehand, which keeps the formatting out of the measurement too.
constexpr int kArchive = 5, kJeArchiv = 2000, kVerzeichnisse = 20;

std::string Name(int archiv, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "V%02d\\A%dF%04d.DAT", i % kVerzeichnisse, archiv, i);
  return name;
}

// Follows the strcmp convention: 0 accepts the name, -1 rejects it. The search is case-sensitive
// and matches ".OVX" anywhere in the name.
int IstOvx(const char* name) { return std::string(name).find(".OVX") != std::string::npos ? 0 : -1; }

// The archives, written once.
const std::filesystem::path& Archive() {
  static const std::filesystem::path wurzel = [] {
    auto wurzel = std::filesystem::temp_directory_path() / "tarq-bench-archiv";
    // Leftovers of an earlier run would otherwise be indexed along with the new archives.
    std::filesystem::remove_all(wurzel);
    std::filesystem::create_directories(wurzel);
    for (int a = 0; a < kArchive; ++a) {
      std::vector<ArchivMitglied> m;
      // The one content byte is the member number modulo 256, so member 300 holds 44.
      for (int i = 0; i < kJeArchiv; ++i) m.push_back({Name(a, i), {static_cast<uint8_t>(i)}, 0, 0});
      std::vector<uint8_t> bytes;
      std::string fehler;
      BaueArchiv(m, bytes, fehler);
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before anything reads it.
      std::ofstream(wurzel / ("D" + std::to_string(a) + ".OVX"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return wurzel;
  }();
  return wurzel;
}

Archivindex* GebauterIndex = nullptr;

void BaueIndex() {
  // The root and the name test must be in place before `InitArchiv` runs.
  host::set_root(Archive().string());
  SetzeArchivNamenTest(IstOvx);
  const char* verz[4] = {nullptr, ".", nullptr, nullptr};
  int groesse = 0;
  GebauterIndex = InitArchiv(verz, 100, groesse);
}

const Einrichtung kArchiv{BaueIndex, [] { SetzeArchivNamenTest(nullptr); }};

Archivindex* Index() {
  Richte(kArchiv);
  return GebauterIndex;
}

void BM_ArchivSuchen(benchmark::State& state) {
  Archivindex* index = Index();
  std::vector<std::string> namen;
  // 7919 shares no factor with 2000, so the 1,000 names are all different and jump about: i = 1
  // gives archive 1, member 1919, in directory V19.
  for (int i = 0; i < 1000; ++i) namen.push_back(Name(i % kArchive, (i * 7919) % kJeArchiv));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SucheArchivDatei(index, namen[i++ % namen.size()].c_str()));
  state.counters["dateien"] = index->anzahl;
}
BENCHMARK(BM_ArchivSuchen);

void BM_ArchivSuchenFehlt(benchmark::State& state) {
  Archivindex* index = Index();
  std::vector<std::string> namen;
  // Archives are numbered 0 to 4, so a 9 in the name never matches, although the directory part
  // does exist.
  for (int i = 0; i < 1000; ++i) namen.push_back(Name(9, i));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SucheArchivDatei(index, namen[i++ % namen.size()].c_str()));
}
BENCHMARK(BM_ArchivSuchenFehlt);

}  // namespace
