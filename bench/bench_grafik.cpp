// Drawing speed on the started engine (headless, VESA 640x480 through the
// bank window), each paired with a plain memcpy of the same bytes: showing
// a 640x480 picture, a screen full of RLES brushes, a screen full of text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "maschine.h"
#include "tools/formats/grafik.h"

namespace {

constexpr int kBrush = 32;  // a 32x32 RLES brush: 20 x 15 of them fill the screen

struct Umgebung {
  std::vector<uint8_t> rles;
  std::vector<uint8_t> fontdatei, font;
  std::vector<uint8_t> quelle = std::vector<uint8_t>(kSeitenBytes), ziel = std::vector<uint8_t>(kSeitenBytes);
};

// An RLES brush set and a proportional font, made once.
Umgebung& Daten() {
  static Umgebung u = [] {
    Umgebung u;
    std::vector<uint8_t> bild(kBrush * kBrush);
    for (int i = 0; i < kBrush * kBrush; ++i) bild[size_t(i)] = uint8_t((i % kBrush) / 4 + (i / kBrush) % 3 * 40);
    u.rles = RlesBrushsatzBytes({{bild.data(), kBrush, kBrush, 0, 0, kBrush - 1, kBrush - 1}});
    FontQuelle q;
    q.hoehe = 14;
    for (int c = q.erstes; c <= q.letztes; ++c) {
      Glyphe g;
      g.breite = 7;
      g.vorschub = 8;
      g.pixel.assign(size_t(7 * 14), 0);
      for (size_t i = 0; i < g.pixel.size(); i += size_t(c % 5 + 2)) g.pixel[i] = 1;
      q.glyphen.push_back(g);
    }
    u.fontdatei = FontdateiBytes(q);
    u.fontdatei.erase(u.fontdatei.begin(), u.fontdatei.begin() + kFontVorspann);
    u.fontdatei.resize(u.fontdatei.size() + 4, 0);
    return u;
  }();
  return u;
}

// The engine started with a picture in the picture buffer and the font
// current (the record is converted in place, so each start takes a copy).
void StarteEngine() {
  auto wurzel = std::filesystem::temp_directory_path() / "tarq-bench-grafik";
  std::filesystem::create_directories(wurzel);
  host::set_root(wurzel.string());
  InitModul(0, nullptr);
  MausAus();
  for (int i = 0; i < kSeitenBytes; ++i) BildpufferPixel()[i] = uint8_t(i * 7 + i / 640);
  Umgebung& u = Daten();
  u.font = u.fontdatei;
  SetzeFont(WandleFontRecord(u.font.data()));
  SetzeFarbe(1);
}

const Einrichtung kGrafik{StarteEngine, BeendeEngine};

Umgebung& Start() {
  Richte(kGrafik);
  return Daten();
}

void Memcpy(benchmark::State& state, size_t bytes) {
  Umgebung& u = Start();
  for (auto _ : state) {
    std::memcpy(u.ziel.data(), u.quelle.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_ZeigeBild(benchmark::State& state) {
  Start();
  for (auto _ : state) ZeigeBild(0);
  state.SetBytesProcessed(int64_t(state.iterations()) * kSeitenBytes);
}
BENCHMARK(BM_ZeigeBild);
void BM_ZeigeBildMemcpy(benchmark::State& state) { Memcpy(state, kSeitenBytes); }
BENCHMARK(BM_ZeigeBildMemcpy);

void BM_RlesBrushesBildschirm(benchmark::State& state) {
  Umgebung& u = Start();
  auto* satz = reinterpret_cast<Brushsatz*>(u.rles.data());
  for (auto _ : state)
    for (int y = 0; y < 480; y += kBrush)
      for (int x = 0; x < 640; x += kBrush) DrawBrush(satz, 0, x, y);
  state.SetBytesProcessed(int64_t(state.iterations()) * kSeitenBytes);
}
BENCHMARK(BM_RlesBrushesBildschirm);
void BM_RlesBrushesMemcpy(benchmark::State& state) { Memcpy(state, kSeitenBytes); }
BENCHMARK(BM_RlesBrushesMemcpy);

// 32 lines of 80 characters: a full screen of text.
void BM_TextBildschirm(benchmark::State& state) {
  Start();
  std::string zeile;
  for (int i = 0; i < 80; ++i) zeile += char('A' + i % 26);
  for (auto _ : state)
    for (int z = 0; z < 32; ++z) SchreibeZeile(14 + z * 15, 0, 640, zeile.c_str(), 0, 0);
  state.SetBytesProcessed(int64_t(state.iterations()) * kSeitenBytes);
}
BENCHMARK(BM_TextBildschirm);
void BM_TextMemcpy(benchmark::State& state) { Memcpy(state, kSeitenBytes); }
BENCHMARK(BM_TextMemcpy);

}  // namespace
