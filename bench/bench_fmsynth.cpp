// The FM synthesiser on the OPL3 model: a note on and off on free voices,
// a note that must steal a voice of all 18, and the same two with the
// register delays at their shortest, which leaves the driver's own work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/core/config.h"
#include "audio/music/fmsynth.h"
#include "audio/music/sequencer.h"
#include "host/host.h"
#include "maschine.h"

namespace {

const Einrichtung kFm{nullptr};

void StartOpl3(uint32_t fmSpeed) {
  static const std::filesystem::path root = [] {
    auto p = std::filesystem::temp_directory_path() / "tarq-bench-fm";
    std::filesystem::create_directories(p);
    std::vector<uint8_t> bank(40 + 24, 0);
    bank[32] = 1;
    const uint8_t organ[24] = {0, 0, 0x01, 0x10, 0xF0, 0x77, 0x02, 0x30, 0x01, 0x00, 0xF0, 0x77, 0x00};
    std::copy(organ, organ + 24, bank.begin() + 40);
    std::ofstream(p / "bank.fm", std::ios::binary).write(reinterpret_cast<const char*>(bank.data()), 64);
    return p;
  }();
  Richte(kFm);
  host::reset();
  host::set_root(root.string());
  Config = SoundConfig{};
  Config.fm = Config.opl3 = true;
  Config.fmPort = 0x388;
  Config.fmSpeed = fmSpeed;
  for (DeviceChannel& c : Channels) c = DeviceChannel{};
  StartFmSynth();
  LoadFmBank("bank.fm", 0);
}

void NoteOnOff(benchmark::State& state) {
  StartOpl3(uint32_t(state.range(0)));
  int note = 0;
  for (auto _ : state) {
    PlayMidiNote(48 + note, 0, 100);
    FmNoteRelease(48 + note, 0);
    note = (note + 1) % 24;
    host::clear_opl_log();
  }
  FreeFmBanks();
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void StealFromAllBusy(benchmark::State& state) {
  StartOpl3(uint32_t(state.range(0)));
  for (int i = 0; i < kFmVoices; ++i) PlayMidiNote(40 + i, 15, 100);
  int note = 0;
  for (auto _ : state) {
    PlayMidiNote(70 + note, 15, 100);
    note = (note + 1) % 12;
    host::clear_opl_log();
  }
  FreeFmBanks();
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_FmNoteOnOff(benchmark::State& state) { NoteOnOff(state); }
void BM_FmStealFromAllBusy(benchmark::State& state) { StealFromAllBusy(state); }

}  // namespace

// 128: the default register delays; 1: the shortest.
BENCHMARK(BM_FmNoteOnOff)->Arg(128)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FmStealFromAllBusy)->Arg(128)->Arg(1)->Unit(benchmark::kMicrosecond);
