// The engine started with sound on a fresh demo installation inside this
// build tree, so that test runs of other trees never share it; the engine's
// start-up lines go with a failed start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "game/lauf/demolauf.h"
#include "host/host.h"

// tests/<name> of the build tree.
inline std::filesystem::path DemoImBaum(const std::string& name) {
  return std::filesystem::path(TARQ_BINARY_DIR) / "tests" / name;
}

// A fresh demo installation at demo.
inline void ErzeugeDemo(const std::filesystem::path& demo) { ASSERT_TRUE(demolauf::KopiereDemo(demo)); }

// The engine started with sound on the installation; with a card name, that
// card is plugged in as TARQ_CARD does; vds: the machine offers Virtual DMA
// Services.
inline void StarteMitTon(const std::filesystem::path& demo, const std::string& card = "", bool vds = false) {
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

// A fresh demo started with sound; a qxsound.cfg given replaces the demo's
// before the start.
inline void StarteDemoMitTon(const std::filesystem::path& demo, const std::string& card = "",
                             const std::string& cfg = "", bool vds = false) {
  ASSERT_NO_FATAL_FAILURE(ErzeugeDemo(demo));
  if (!cfg.empty()) std::ofstream(demo / "qxsound.cfg", std::ios::binary) << cfg;
  StarteMitTon(demo, card, vds);
}

// The loudest sample the machine has captured from `ab` on.
inline int LautesteProbe(size_t ab) {
  const std::vector<int16_t>& aus = host::audio_captured();
  int spitze = 0;
  for (size_t i = ab; i < aus.size(); ++i) spitze = std::max(spitze, std::abs(int(aus[i])));
  return spitze;
}
