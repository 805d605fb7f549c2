// A temporary installation directory that is the DOS root for one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"

class SchlachtDateien : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host state is reset first, as the new root must be set on the fresh state.
    host::reset();
    // mkdtemp replaces the X characters in place, so the template must be a writable array.
    char vorlage[] = "/tmp/tarq-schlacht-XXXXXX";
    ASSERT_NE(mkdtemp(vorlage), nullptr);
    wurzel = vorlage;
    host::set_root(wurzel.string());
  }
  void TearDown() override {
    std::error_code fehler;
    // With the error code overload a failed removal doesn't throw.
    std::filesystem::remove_all(wurzel, fehler);
  }
  void Schreibe(const std::string& rel, const std::vector<uint8_t>& inhalt) const {
    std::filesystem::create_directories((wurzel / rel).parent_path());
    // Binary mode keeps "\r\n" and mask bytes exactly as given.
    std::ofstream f(wurzel / rel, std::ios::binary);
    f.write(reinterpret_cast<const char*>(inhalt.data()), static_cast<std::streamsize>(inhalt.size()));
  }
  void Schreibe(const std::string& rel, const std::string& text) const {
    Schreibe(rel, std::vector<uint8_t>(text.begin(), text.end()));
  }

  std::filesystem::path wurzel;
};
