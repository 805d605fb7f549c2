// One minute of battle time of two full fleets (five ships each, every
// ship with a target in the other fleet) in the game's view of the whole
// map, on the demo installation with the virtual clock. A click every half
// second answers the boarding dialogues.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/ships/schiffstypen.h"
#include "battle/uebergabe.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "maschine.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

// SchlachtZeit() is compared with kMinute, so a battle minute is 60 * 42 = 2520 of the clock's
// units.
constexpr int kTakt = 42;
constexpr int kMinute = 60 * kTakt;

// The demo's files for the battle, written once.
const std::filesystem::path& Demodateien() {
  // Runs on the first call only. The folder name is fixed, so leftovers of an earlier run are
  // deleted before the demo is written anew.
  static const std::filesystem::path pfad = [] {
    const auto pfad = std::filesystem::temp_directory_path() / "tarq-bench-schlacht";
    std::filesystem::remove_all(pfad);
    Demo demo;
    demo.wurzel = pfad.string();
    ErzeugePlattform(demo);
    ErzeugeGrafik(demo);
    ErzeugeSeekarten(demo);
    ErzeugeSchlacht(demo);
    SchreibeDemo(demo);
    return pfad;
  }();
  return pfad;
}

void StarteEngine() {
  host::set_root(Demodateien().string());
  InitModul(0, "tarq.ini");
  SetzeBreite640();
}

// Richte recognises a setup by its address, so later runs of this benchmark find the engine still
// started.
const Einrichtung kSchlacht{StarteEngine, BeendeEngine};

void Installation() { Richte(kSchlacht); }

// This function hides the global type of the same name inside the namespace, which is why the type
// is written ::Schiff from here on.
Schiff* Schiff(Seeschlacht& s, int typ, int nummer, int flotte, int x, int y, bool flagge) {
  ::Schiff* schiff = nullptr;
  switch (typ) {
    case 0:
      schiff = new Pinasse(0, 0, x, y, 1280, 960);
      break;
    case 2:
      schiff = new Fregatte(0, 0, x, y, 1280, 960);
      break;
    case 4:
      schiff = new Grossschiff(0, 0, x, y, 1280, 960);
      break;
    // Type 6 lands here, so typen {6, 4, 2, 0, 2} gives each fleet a Galeone, a Grossschiff, a
    // Fregatte, a Pinasse and another Fregatte.
    default:
      schiff = new Galeone(0, 0, x, y, 1280, 960);
      break;
  }
  SchlachtSchiffDatenSatz d{};
  d.Nummer = nummer;
  d.Flotte = flotte;
  d.Rumpf = d.Takelage = 100;
  d.Mannschaft = 40;
  d.Ersatzkapitaene = 1;
  d.Moral = 90;
  d.Tonnage = 80000;
  d.KanonenA = d.KanonenB = 8;
  d.ZustandA = d.ZustandB = 100;
  d.Kugeln = 60;
  schiff->SetSchiffDaten(d);
  schiff->SetFlaggschiff(flagge);
  s.AddSchiff(schiff, flotte, flagge);
  return schiff;
}

void Klicks() {
  std::string skript;
  // Each round waits 40 + 460 = 500 ms, so 400 rounds last 200 s, well beyond the minute measured.
  for (int i = 0; i < 400; ++i) skript += "move 230 275\ndown left\nwait 40\nup left\nwait 460\n";
  std::string fehler;
  host::load_script(skript, fehler);
}

void Schlachtminute(benchmark::State& state) {
  Installation();
  int64_t bilder = 0, takte = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The seed and Windzaehler are put back for each iteration, so that no battle starts from what
    // the previous one left.
    host::srand(11);
    Windzaehler = 0;
    auto uhr = std::make_unique<SchlachtUhr>(kTakt);
    // A plain pointer to the clock that uhr owns; it has to be cleared before the clock goes.
    AktuelleSchlachtUhr = uhr.get();
    auto s = std::make_unique<Seeschlacht>(11, 0, 0, 3);
    ::Schiff* flotte[2][5];
    const int typen[5] = {6, 4, 2, 0, 2};
    // The fleets face each other diagonally: fleet 0 runs from (500, 500) to (980, 740), fleet 4
    // from (2000, 1400) to (1520, 1160). Ship 0 of each is the flagship.
    for (int k = 0; k < 5; ++k) {
      flotte[0][k] = Schiff(*s, typen[k], k, 0, 500 + 120 * k, 500 + 60 * k, k == 0);
      flotte[1][k] = Schiff(*s, typen[k], 5 + k, 4, 2000 - 120 * k, 1400 - 60 * k, k == 0);
    }
    // Needs a loop of its own because targets point at ships of both fleets, which must all exist
    // by now. The offsets 1 and 2 modulo 5 give every ship exactly one pursuer: ship 4 of the
    // first fleet aims at ship 0 of the second, whose own target is ship 2.
    for (int k = 0; k < 5; ++k) {
      flotte[0][k]->SetZiel(flotte[1][(k + 1) % 5]);
      flotte[1][k]->SetZiel(flotte[0][(k + 2) % 5]);
    }
    Klicks();
    s->BeginneSchlacht();
    state.ResumeTiming();
    const int32_t start = SchlachtZeit();
    // The condition does the work: each Schlachtbild() call advances the battle, and a false
    // result ends it before the minute is up. The last call may also overshoot, so the time really
    // run is added to takte.
    while (SchlachtZeit() - start < kMinute && s->Schlachtbild()) {
    }
    state.PauseTiming();
    bilder += s->Bildzaehler;
    takte += SchlachtZeit() - start;
    // The battle is destroyed while its clock still exists, and only then are the pointer and the
    // clock dropped.
    s.reset();
    AktuelleSchlachtUhr = nullptr;
    uhr.reset();
    state.ResumeTiming();
  }
  state.counters["Bilder"] = benchmark::Counter(double(bilder), benchmark::Counter::kAvgIterations);
  state.counters["Takte"] = benchmark::Counter(double(takte), benchmark::Counter::kAvgIterations);
}
BENCHMARK(Schlachtminute)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
