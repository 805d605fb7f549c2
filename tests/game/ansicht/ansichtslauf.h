// One run of a program per suite on a demo installation of its own, played
// headless by its input script within a limit of game time; the screenshots
// go to tests/ansicht/bilder of the build tree for review. CTest runs each
// test in a process of its own, so a suite with fewer tests runs fewer times.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demolauf.h"

class Ansichtslauf : public ::testing::Test {
 protected:
  static void Lauf(const std::string& name, const std::string& programm, const std::string& skript,
                   const std::string& argumente = "", int seed = 1, int grenzeMs = 600000) {
    demo = demolauf::NeueInstallation(name);
    if (demo.empty()) return;
    spiel = demolauf::Spiele(demo, programm, skript, argumente, false, seed, grenzeMs);
    demolauf::BewahreBilder(demo, "ansicht");
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(demo); }
  void SetUp() override {
    ASSERT_FALSE(demo.empty());
    ASSERT_EQ(spiel.Code, 0) << spiel.Fehler;
  }

  static inline std::filesystem::path demo;
  static inline demolauf::Ergebnis spiel;
};
