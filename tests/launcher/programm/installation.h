// A demo installation of its own for each test, copied from the build's, and runs
// of the launcher (or the start script) in it with the headless host.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/lauf/dateispur.h"
#include "game/lauf/demolauf.h"

namespace launcher_test {

namespace fs = std::filesystem;

inline std::string Programm(const std::string& pfad) { return std::string(TARQ_BINARY_DIR) + "/" + pfad; }

inline std::string LiesText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void SchreibeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Exit status of a shell command (-1 when it did not end normally).
inline int Status(const std::string& befehl) {
  int status = std::system(befehl.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    // A directory of its own: the same test may run twice at once (once in
    // a virtual display).
    std::string vorlage = (fs::temp_directory_path() / ("tarq-launcher-" + name + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    demo = vorlage;
    ASSERT_TRUE(demolauf::KopiereDemo(demo));
  }
  void TearDown() override { fs::remove_all(demo); }

  // The host's settings for a run in the installation: the input script,
  // the fault settings, the backend; a safety stop after a minute. In the
  // window the X libraries under SDL keep a few blocks that the leak checker
  // cannot name (its exit code would hide the launcher's); the headless runs
  // check for leaks.
  std::string Umgebung(const std::string& skript, const std::string& fehler, const std::string& backend) {
    SchreibeText(demo / "eingabe.txt", skript);
    std::string lecks = backend == "window" ? "ASAN_OPTIONS=detect_leaks=0 " : "";
    return "cd " + demo.string() + " && " + lecks + "TARQ_HOST=" + backend +
           " TARQ_CLOCK=virtual TARQ_MAX_TIME=60000 TARQ_INPUT=eingabe.txt TARQ_FAULT='" + fehler +
           "' TARQ_TRACE=" + dateispur::NeueSpur("launcher") + " ";
  }

  // Runs the launcher; its exit code, stdout in `ausgabe`.
  int Starte(const std::string& skript, const std::string& fehler = "", const std::string& backend = "headless") {
    int code = Status(Umgebung(skript, fehler, backend) + Programm("launcher/launcher") +
                      " > ausgabe.txt 2> fehler.txt");
    ausgabe = LiesText(demo / "ausgabe.txt");
    return code;
  }

  fs::path demo;
  std::string ausgabe;
};

}  // namespace launcher_test
