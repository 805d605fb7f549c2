// The machine's start from the environment: without a display and without
// an input script nobody could play, so the program says so and ends; so
// too headless without input or safety stop, or with a video driver that
// shows nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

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
void PlayAndKeep(const std::string& input, bool kept) {
  unsetenv("DISPLAY");
  setenv("TARQ_HOST", "headless", 1);
  setenv("TARQ_INPUT", input.c_str(), 1);
  char name[] = "game";
  char* argv[] = {name, nullptr};
  host::start(1, argv);
  host::audio_open(11025, 1);
  const int16_t samples[4] = {1, 2, 3, 4};
  host::audio_write(samples, 4);
  std::exit(host::audio_captured().empty() == kept || !host::stream_captured().empty() ? 1 : 0);
}

// Headless, the sound output is kept only for a script that writes it to a
// file: no one else hears it.
TEST(HostStart, AHeadlessRunKeepsItsSoundOnlyForAScriptThatWritesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* script;
    bool kept;
  } cases[] = {{"wait 10\n", false}, {"wait 10\nsound start_test.wav\n", true}};
  for (const auto& c : cases) {
    const std::string input = ::testing::TempDir() + "start_test_input.txt";
    std::ofstream(input) << c.script;
    EXPECT_EXIT(PlayAndKeep(input, c.kept), ::testing::ExitedWithCode(0), "^$") << c.script;
  }
}

}  // namespace
