// The sound library started a hundred times on the real clock while other
// threads keep the CPU busy: the Sound Blaster 16 and the OPL3 are found
// every time, as an ISA bus gives a counted wait loop its time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "audio/audio.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "host/host.h"
#include "tests/audio/audio_einschalten.h"

namespace {

constexpr const char* kConfig =
    "midi=blaster\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\nawe=0\r\n16bit=1\r\nfmspeed=128\r\n";

struct Load {
  std::atomic<bool> running{true};
  std::vector<std::thread> threads;
  explicit Load(int n) {
    for (int i = 0; i < n; ++i)
      threads.emplace_back([this] {
        volatile uint64_t x = 0;
        while (running) x = x + 1;
      });
  }
  ~Load() {
    running = false;
    for (auto& t : threads) t.join();
  }
};

// Each round starts as a new program would: the machine and the library
// at power-on. The FM side is left running (its stop waits a second for
// released notes), the machine's reset ends it.
bool StartsWithBothCards(const std::filesystem::path& root) {
  host::reset();
  host::set_root(root.string());
  host::set_virtual_clock(false);
  AudioPowerOn();
  bool found = StartSoundFromConfig("qxsound.cfg", "C:\\GAME.EXE") == 1 && WaveDevice == 1 && MidiDevice == 1 &&
               Config.opl3;
  StopAllVoices();
  StopMusicTimer();
  StopWaveDevice();
  FreeSoundMemory();
  return found;
}

TEST(SoundStartsStress, AHundredRealClockStartsFindTheSoundBlasterAndTheOpl3) {
  char pattern[] = "/tmp/tarq-stress-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::filesystem::path root = pattern;
  std::ofstream(root / "qxsound.cfg") << kConfig;
  Load load(2);
  int found = 0;
  for (int i = 0; i < 100; ++i) found += StartsWithBothCards(root);
  EXPECT_EQ(found, 100);
  host::reset();
  std::filesystem::remove_all(root);
}

}  // namespace
