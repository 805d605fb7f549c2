// The play command in a copy of the source tree whose setup, cmake, demo
// generator and start script are stand-ins that note how they were called:
// the build honours CMAKE_BUILD_PARALLEL_LEVEL, builds only the programs and
// the demo generator, and the command says what it does and for how long.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Inhalt(const fs::path& datei) {
  std::ifstream f(datei);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Skript(const fs::path& datei, const std::string& text) {
  fs::create_directories(datei.parent_path());
  std::ofstream(datei) << "#!/bin/sh\n" << text;
  fs::permissions(datei, fs::perms::owner_all, fs::perm_options::add);
}

// The words of the cmake call that builds.
std::vector<std::string> Bauaufruf(const std::string& protokoll) {
  std::istringstream zeilen(protokoll);
  for (std::string zeile; std::getline(zeilen, zeile);) {
    std::istringstream woerter(zeile);
    std::vector<std::string> w{std::istream_iterator<std::string>(woerter), {}};
    if (!w.empty() && w[0] == "--build") return w;
  }
  return {};
}

struct Lauf {
  int Code = -1;
  std::string Ausgabe, Cmake, Mkdemo;
};

class PlayBefehl : public ::testing::Test {
 protected:
  void SetUp() override {
    baum = fs::temp_directory_path() / ("tarq-play-" + std::to_string(std::random_device{}()));
    fs::create_directories(baum / "scripts");
    fs::copy_file(fs::path(TARQ_SOURCE_DIR) / "scripts/play.sh", baum / "scripts/play.sh");
    Skript(baum / "scripts/setup.sh", "exit 0\n");
    Skript(baum / "scripts/start.sh", "echo start \"$@\"\n");
    Skript(baum / "werkzeug/cmake", "echo \"$@\" >> \"$CMAKE_PROTOKOLL\"\n");
    Skript(baum / "werkzeug/nproc", "echo 6\n");
    Skript(baum / "build/release/tools/mkdemo/mkdemo", "echo \"$@\" >> \"$MKDEMO_PROTOKOLL\"; mkdir -p \"$1\"\n");
  }
  void TearDown() override { fs::remove_all(baum); }

  Lauf Spiele(const std::string& umgebung, const std::string& woerter = "ENG") {
    const std::string befehl = "cd " + baum.string() + " && env -u CMAKE_BUILD_PARALLEL_LEVEL " + umgebung +
                               " PATH=" + (baum / "werkzeug").string() + ":/usr/bin:/bin CMAKE_PROTOKOLL=" +
                               (baum / "cmake.txt").string() + " MKDEMO_PROTOKOLL=" + (baum / "mkdemo.txt").string() +
                               " TARQ_HOST=headless scripts/play.sh " + woerter + " > ausgabe.txt 2>&1";
    Lauf l;
    const int s = std::system(befehl.c_str());
    l.Code = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    l.Ausgabe = Inhalt(baum / "ausgabe.txt");
    l.Cmake = Inhalt(baum / "cmake.txt");
    l.Mkdemo = Inhalt(baum / "mkdemo.txt");
    fs::remove(baum / "mkdemo.txt");
    return l;
  }

  fs::path baum;
};

TEST_F(PlayBefehl, BautMitDenVerlangtenJobsNurWasDasSpielenBraucht) {
  struct Fall {
    std::string Umgebung, Jobs;
  };
  for (const Fall& f : {Fall{"CMAKE_BUILD_PARALLEL_LEVEL=3", "3"}, Fall{"", "6"}}) {
    fs::remove(baum / "cmake.txt");
    const Lauf l = Spiele(f.Umgebung);
    ASSERT_EQ(l.Code, 0) << l.Ausgabe;
    const std::vector<std::string> w = Bauaufruf(l.Cmake);
    const std::vector<std::string> erwartet = {"--build", "build/release", "-j", f.Jobs, "--target",
                                               "game",    "setup",         "launcher", "mkdemo"};
    EXPECT_EQ(w, erwartet) << f.Umgebung << "\n" << l.Cmake;
  }
}

// The first build says how long it takes with the jobs it runs; a later one
// that it builds what changed. Each names the demo step and the start.
TEST_F(PlayBefehl, SagtWasEsTutUndWieLange) {
  const Lauf erster = Spiele("CMAKE_BUILD_PARALLEL_LEVEL=4");
  ASSERT_EQ(erster.Code, 0) << erster.Ausgabe;
  EXPECT_NE(erster.Ausgabe.find("first build"), std::string::npos) << erster.Ausgabe;
  EXPECT_NE(erster.Ausgabe.find("about 3 minutes with 4 jobs"), std::string::npos) << erster.Ausgabe;
  EXPECT_NE(erster.Ausgabe.find("demo installation"), std::string::npos) << erster.Ausgabe;
  EXPECT_NE(erster.Ausgabe.find("start build/demo build/release ENG"), std::string::npos) << erster.Ausgabe;

  Skript(baum / "build/release/game/game", "exit 0\n");
  const Lauf spaeter = Spiele("");
  EXPECT_EQ(spaeter.Ausgabe.find("first build"), std::string::npos) << spaeter.Ausgabe;
  EXPECT_NE(spaeter.Ausgabe.find("what changed"), std::string::npos) << spaeter.Ausgabe;
}

// The command configures when there is no build file yet and when the
// presets changed since the build file was written; otherwise the build
// alone decides.
TEST_F(PlayBefehl, KonfiguriertNeuWennDieVorgabenNeuerSindAlsDieBaudatei) {
  struct Fall {
    std::string Was;
    int VorgabenAlter, BaudateiAlter;  // seconds; -1: no build file
    bool Konfiguriert;
  };
  const Fall faelle[] = {
      {"no build file", 100, -1, true},
      {"presets older than the build file", 100, 10, false},
      {"presets changed since", 10, 100, true},
  };
  const fs::path vorgaben = baum / "CMakePresets.json", baudatei = baum / "build/release/build.ninja";
  const auto alter = [](const fs::path& datei, int sekunden) {
    std::ofstream(datei) << "{}\n";
    fs::last_write_time(datei, fs::file_time_type::clock::now() - std::chrono::seconds(sekunden));
  };
  for (const Fall& f : faelle) {
    alter(vorgaben, f.VorgabenAlter);
    fs::remove(baudatei);
    if (f.BaudateiAlter >= 0) alter(baudatei, f.BaudateiAlter);
    fs::remove(baum / "cmake.txt");
    const Lauf l = Spiele("");
    ASSERT_EQ(l.Code, 0) << f.Was << "\n" << l.Ausgabe;
    EXPECT_EQ(l.Cmake.find("--preset release") != std::string::npos, f.Konfiguriert) << f.Was << "\n" << l.Cmake;
  }
}

// A second start writes the demo installation only when it is missing, the
// generator was built since, or another language or card is asked for.
TEST_F(PlayBefehl, SchreibtDieDemoNurWennSieFehltOderVeraltetIst) {
  struct Fall {
    std::string Was, Umgebung, Woerter;
    bool Geschrieben;
  };
  const Fall faelle[] = {
      {"first start", "", "ENG", true},
      {"second start", "", "ENG", false},
      {"generator built since", "", "ENG", true},
      {"German", "", "", true},
      {"German again", "", "", false},
      {"another card", "TARQ_CARD=ess", "", true},
      {"demo removed", "TARQ_CARD=ess", "", true},
  };
  for (const Fall& f : faelle) {
    if (f.Was == "generator built since") {
      const fs::path stempel = baum / "build/release/demo-written";
      fs::last_write_time(stempel, fs::last_write_time(stempel) - std::chrono::seconds(10));
      fs::last_write_time(baum / "build/release/tools/mkdemo/mkdemo", fs::file_time_type::clock::now());
    }
    if (f.Was == "demo removed") fs::remove_all(baum / "build/demo");
    const Lauf l = Spiele(f.Umgebung, f.Woerter);
    ASSERT_EQ(l.Code, 0) << f.Was << "\n" << l.Ausgabe;
    EXPECT_EQ(!l.Mkdemo.empty(), f.Geschrieben) << f.Was << "\n" << l.Ausgabe;
    EXPECT_NE(l.Ausgabe.find("start build/demo build/release"), std::string::npos) << f.Was << "\n" << l.Ausgabe;
  }
}

}  // namespace
