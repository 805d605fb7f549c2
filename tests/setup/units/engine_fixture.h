// Fixtures of the setup's unit tests: a directory of its own per test as
// the installation root (the host reset to its virtual clock and headless
// backend), optionally filled by the demo generator and with the engine
// started on it (a copy of the one made at build time); input comes from a
// host script.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/start/start.h"
#include "host/host.h"

namespace setup_test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class Root : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset();
    std::string pattern = (fs::temp_directory_path() / "tarq-setup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    oldRoot = host::root();
    host::set_root(dir.string());
    for (auto& p : Pfadtabelle) p.clear();
  }
  void TearDown() override {
    host::set_root(oldRoot);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string oldRoot;
};

// The demo installation with the engine running on it in 640x480 (or
// 320x200) without sound, "element" (or "instfont") current.
class Engine : public Root {
 protected:
  void Start(bool small = false) {
    fs::copy(TARQ_SETUP_DEMO, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (small) {
      Modus320An();
    } else {
      Modus320Aus();
    }
    InitModul(0, "tarq.ini");
    started = true;
    LadeBild("");
    Font* font = LadeFont(small ? "instfont" : "element");
    ASSERT_NE(font, nullptr);
    SetzeFont(font);
  }
  void TearDown() override {
    if (started) ExitModul();
    Modus320Aus();
    Root::TearDown();
  }
  void Script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(host::load_script(text, error)) << error;
  }
  bool started = false;
};

}  // namespace setup_test
