// The machine's start from the environment: without a display and without
// an input script nobody could play, so the program says so and ends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>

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

TEST(HostStart, AskedForHeadlessItRunsWithoutInput) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartWithout("headless");
        std::exit(host::backend() == host::Backend::Headless ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
