// A fresh installation directory per test: the host is reset (virtual clock,
// headless), its root points at an empty temporary folder, the directories
// by kind are unset and the engine's memory is released afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "host/host.h"

class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test that starts over within itself calls SetUp again.
    if (!wurzel_.empty()) std::filesystem::remove_all(wurzel_);
    host::reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // A directory of its own: other checkouts may run the same test at once.
    std::string vorlage = (std::filesystem::temp_directory_path() / ("tarq-grafik-" + name + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    wurzel_ = vorlage;
    alteWurzel_ = host::root();
    host::set_root(wurzel_.string());
    for (auto& p : Pfadtabelle) p.clear();
    SetzeFont(nullptr);
    // The mouse poll runs what it runs at program start: the edge scrolling.
    for (auto& hook : MausHookListe) hook = nullptr;
    NeuerMausHook(ScrollAmRand);
  }
  void TearDown() override {
    SpeicherAllesFrei();
    SetzeFont(nullptr);
    host::set_root(alteWurzel_);
    std::filesystem::remove_all(wurzel_);
  }
  std::string Pfad(const std::string& name) const { return (wurzel_ / name).string(); }
  void Lege(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::filesystem::create_directories((wurzel_ / name).parent_path());
    std::ofstream(wurzel_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void Lege(const std::string& name, const std::string& text) const {
    Lege(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  std::filesystem::path wurzel_;
  std::string alteWurzel_;
};
