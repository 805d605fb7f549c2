// The machine's start from the environment: without a display and without
// an input script nobody could play, so the program says so and ends; so
// too headless without input or safety stop, or with a video driver that
// shows nothing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/host.h"

namespace {

void StartWithout(const char* host_setting) {
  unsetenv("DISPLAY");
  unsetenv("TARQ_INPUT");
  if (host_setting) setenv("TARQ_HOST", host_setting, 1);
  else unsetenv("TARQ_HOST");
  char name[] = "game";
  char* argv[] = {name, nullptr};
  host::start(1, argv);
}

TEST(HostStart, WithoutDisplayOrInputItSaysHowToRunAndEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartWithout(nullptr), ::testing::ExitedWithCode(2),
              "^host: no display and no input script.*DISPLAY.*TARQ_INPUT[^\n]*\n$");
}

// Asked for headless without input, a run would go on unseen until killed;
// with a safety stop it ends by itself.
TEST(HostStart, AskedForHeadlessWithoutInputItNeedsASafetyStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  unsetenv("TARQ_MAX_TIME");
  EXPECT_EXIT(StartWithout("headless"), ::testing::ExitedWithCode(2),
              "^host: headless and no input script.*TARQ_INPUT[^\n]*\n$");
  EXPECT_EXIT(
      {
        setenv("TARQ_MAX_TIME", "1000", 1);
        StartWithout("headless");
        std::exit(host::backend() == host::Backend::Headless ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// Without a display SDL offers drivers that show nothing: a window there is
// refused as no window at all.
TEST(HostStart, AVideoDriverThatShowsNothingIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        StartWithout("window");
        std::exit(0);
      },
      ::testing::ExitedWithCode(2), "no display and no input script");
}

// Starts headless on the script, writes four samples and ends with 0 when
// the output kept their sound or nothing as said, and the stream as it left
// the card nothing: a program of its own is heard only through its output.
// Its script is own's input, its sound file own's, both gone at its end.
void PlayAndKeep(const std::string& own, bool kept) {
  unsetenv("DISPLAY");
  setenv("TARQ_HOST", "headless", 1);
  setenv("TARQ_INPUT", (own + "_input.txt").c_str(), 1);
  char name[] = "game";
  char* argv[] = {name, nullptr};
  host::start(1, argv);
  host::audio_open(11025, 1);
  const int16_t samples[4] = {1, 2, 3, 4};
  host::audio_write(samples, 4);
  const bool as_said = host::audio_captured().empty() != kept && host::stream_captured().empty();
  std::remove((own + "_input.txt").c_str());
  std::remove((own + ".wav").c_str());
  std::exit(as_said ? 0 : 1);
}

// Headless, the sound output is kept only for a script that writes it to a
// file: no one else hears it.
TEST(HostStart, AHeadlessRunKeepsItsSoundOnlyForAScriptThatWritesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* script;
    bool kept;
  } cases[] = {{"wait 10\n", false}, {"wait 10\nsound ", true}};
  // Files of this process's own (the death test's child writes its own):
  // test programs run side by side.
  const std::string own = ::testing::TempDir() + "start_test_" + std::to_string(getpid());
  for (const auto& c : cases) {
    std::ofstream(own + "_input.txt") << c.script << (c.kept ? own + ".wav\n" : "");
    EXPECT_EXIT(PlayAndKeep(own, c.kept), ::testing::ExitedWithCode(0), "^$") << c.script;
  }
  std::remove((own + "_input.txt").c_str());
}

}  // namespace
