// The engine started with sound on a fresh demo installation inside this
// build tree, so that test runs of other trees never share it; the engine's
// start-up lines go with a failed start.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/modul.h"
#include "host/host.h"

// tests/<name> of the build tree.
inline std::filesystem::path DemoImBaum(const std::string& name) {
  return std::filesystem::path(TARQ_BINARY_DIR) / "tests" / name;
}

// With a card name, that card is plugged in as TARQ_CARD does; a
// qxsound.cfg given replaces the demo's before the start; vds: the machine
// offers Virtual DMA Services.
inline void StarteDemoMitTon(const std::filesystem::path& demo, const std::string& card = "",
                             const std::string& cfg = "", bool vds = false) {
  std::filesystem::remove_all(demo);
  const std::string mkdemo = std::string(TARQ_BINARY_DIR) + "/tools/mkdemo/mkdemo " + demo.string();
  ASSERT_EQ(std::system(mkdemo.c_str()), 0);
  if (!cfg.empty()) std::ofstream(demo / "qxsound.cfg", std::ios::binary) << cfg;
  host::reset();
  host::set_root(demo.string());
  host::set_vds(vds);
  if (!card.empty()) {
    ASSERT_TRUE(host::plug_sound_card(card));
  }
  testing::internal::CaptureStdout();
  const int start = InitModul(StartSound, "tarq.ini");
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(start, 0) << log;
}
