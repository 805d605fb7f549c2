// The setup program run headless on the demo installation from input
// scripts: the Video Setup dialog writes [VIDEO.CFG], the VESA test passes
// or fails (host fault settings take VESA away), the sound and video
// questions, the closing message; exit codes, the files written and the
// screens (kept in tests/setup/bilder for review).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/lauf/dateispur.h"

namespace setup_e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int Status(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The [VIDEO.CFG] section as the writer leaves it.
std::string Section(int depth, int swap, int wide, int flicker) {
  return "[VIDEO.CFG]\r\nResolution =  1\r\nFarbtiefe  =  " + std::to_string(depth) + "\r\nRGB_Tausch =  " +
         std::to_string(swap) + "\r\nBreitbildschirm =  " + std::to_string(wide) + "\r\nFlicker    =  " +
         std::to_string(flicker) + "\r\n\r\n";
}

// Mouse moves in screen pixels (the demo's 4 driver units per pixel).
std::string At(int x, int y) { return "scale 4\nmove " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string Click(int x, int y) { return At(x, y) + "wait 50\nclick left\nwait 200\n"; }

// The Video Setup dialog in 320x200 with "instfont" (7 rows): option
// buttons at x 229 (No) and 261 (Yes), row k at 35 + 9 k; Ok and preset
// at 164 (clicked below the Ok button of the notice that follows).
std::string Option(int x, int row) { return Click(x + 4, 35 + 9 * row + 4); }
const std::string kOk = Click(160, 172);
const std::string kPreset = Click(230, 172);
// The 640x480 questions: Yes and No buttons at x 245 and 395, the bottom
// of the box minus three font heights (element: 14 rows) plus a few rows.
std::string Answer(bool yes, int height) { return Click(yes ? 245 : 395, 165 + height - 45 + 5); }
const std::string kKey = "wait 100\nkey Space\nwait 300\n";

class SetupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name = info->name();
    std::string pattern = (fs::temp_directory_path() / ("tarq-setup-" + name + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    demo = pattern;
    Install();
    soundConfig = ReadText(demo / "qxsound.cfg");
  }
  void TearDown() override { fs::remove_all(demo); }
  // A fresh copy of the demo installation.
  void Install() {
    fs::copy(TARQ_SETUP_DEMO, demo, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  int Run(const std::string& script, const std::string& faults = "") {
    std::ofstream(demo / "input.txt") << script;
    int code = Status("cd " + demo.string() +
                      " && TARQ_HOST=headless TARQ_CLOCK=virtual TARQ_MAX_TIME=120000 TARQ_INPUT=input.txt TARQ_FAULT='" +
                      faults + "' TARQ_TRACE=" + dateispur::NeueSpur("setup") + " " + TARQ_BINARY_DIR +
                      "/setup/setup > output.txt 2> errors.txt");
    output = ReadText(demo / "output.txt");
    return code;
  }
  std::string Ini() { return ReadText(demo / "tarq.ini"); }
  // Keeps the screenshots of the run for review.
  void Keep() {
    const fs::path pictures = fs::path(TARQ_BINARY_DIR) / "tests" / "setup" / "bilder";
    fs::create_directories(pictures);
    for (const auto& entry : fs::directory_iterator(demo)) {
      if (entry.path().extension() == ".png") {
        EXPECT_GT(fs::file_size(entry.path()), 0u);
        fs::copy_file(entry.path(), pictures / (name + "-" + entry.path().filename().string()),
                      fs::copy_options::overwrite_existing);
      }
    }
  }

  std::string name, output, soundConfig;
  fs::path demo;
};

TEST_F(SetupRun, VideoSettingsWrittenThenNoAndNo) {
  const std::string script = "wait 500\nshot 1-video-setup.png\n" + Option(261, 2) + Option(261, 8) +
                             Option(229, 0) + Option(261, 6) + "shot 2-chosen.png\n" + kOk +
                             "wait 200\nshot 3-vesa-notice.png\n" + kKey + "wait 300\nshot 4-supported.png\n" + kKey +
                             "wait 300\nshot 5-sound-question.png\n" + Answer(false, 150) +
                             "wait 300\nshot 6-video-question.png\n" + Answer(false, 250) +
                             "wait 300\nshot 7-closing.png\n" + kKey + "wait 300\n";
  EXPECT_EQ(Run(script), 0) << output;
  EXPECT_NE(Ini().find(Section(32, 1, 0, 1)), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("[VIDSPEZ.CFG]\r\nBILDBESCHLEUNIGER 0"), std::string::npos);
  EXPECT_EQ(ReadText(demo / "qxsound.cfg"), soundConfig);
  for (const char* shot : {"1-video-setup", "3-vesa-notice", "5-sound-question", "7-closing"})
    EXPECT_TRUE(fs::exists(demo / (std::string(shot) + ".png"))) << shot;
  Keep();
}

// A click pressed and released within one poll of the dialog (a
// millisecond) takes effect on every button, as a longer one does.
TEST_F(SetupRun, ShortClicksTakeEffect) {
  auto shortClick = [](int x, int row) { return At(x + 4, 35 + 9 * row + 4) + "wait 50\ndown left\nwait 1\nup left\nwait 200\n"; };
  const std::string script = "wait 500\n" + shortClick(261, 2) + shortClick(261, 8) + shortClick(229, 0) +
                             shortClick(261, 6) + kOk + kKey + kKey + Answer(false, 150) + Answer(false, 250) + kKey +
                             "wait 300\n";
  EXPECT_EQ(Run(script), 0) << output;
  EXPECT_NE(Ini().find(Section(32, 1, 0, 1)), std::string::npos) << Ini();
}

TEST_F(SetupRun, PresetsAndBothQuestionsYes) {
  // The sound window runs the card menus, left with Esc; the test video
  // restarts the engine with sound and plays its 36 frames.
  const std::string script = "wait 500\n" + Option(261, 3) + kPreset + kOk + kKey + kKey + Answer(true, 150) +
                             "wait 300\nshot 1-sound-window.png\nkey Esc\nwait 300\n" + Answer(true, 250) +
                             "wait 4000\nshot 2-closing.png\n" + kKey + "wait 300\n";
  EXPECT_EQ(Run(script), 0) << output;
  EXPECT_NE(Ini().find(Section(8, 0, 1, 0)), std::string::npos) << Ini();
  EXPECT_EQ(ReadText(demo / "qxsound.cfg"), soundConfig);
  Keep();
}

TEST_F(SetupRun, VesaRefused) {
  for (const char* fault : {"no-vesa", "mode-set"}) {
    const std::string script = "wait 500\n" + Option(261, 4) + kOk + kKey + "wait 300\nshot 1-not-vesa-" +
                               std::string(fault) + ".png\n" + kKey + "wait 300\n";
    EXPECT_EQ(Run(script, fault), 1) << fault << output;
    const std::string end = "\n\n\n\n ERROR: Vesamode 640x480 256 Colour is not properly supported. !\n";
    ASSERT_GE(output.size(), end.size()) << output;
    EXPECT_EQ(output.substr(output.size() - end.size()), end) << output;
    // The video settings were written before the test.
    EXPECT_NE(Ini().find(Section(16, 0, 1, 0)), std::string::npos) << Ini();
    EXPECT_EQ(ReadText(demo / "qxsound.cfg"), soundConfig);
  }
  Keep();
}

TEST_F(SetupRun, MissingFilesAreFatal) {
  const struct {
    const char* file;
    const char* script;
    const char* message;
  } cases[] = {
      {"FONTS/instfont", "", "ERROR: LadeFont !"},
      {"BILDER/INSTALL.PIZ", "", "ERROR: LadeBild !"},
      {"FONTS/element", "ok", "ERROR: Font !"},
  };
  for (const auto& c : cases) {
    fs::remove(demo / c.file);
    const std::string script = *c.script ? "wait 500\n" + kOk + kKey + "wait 500\n" : "wait 500\n";
    EXPECT_EQ(Run(script), 1) << c.file;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    Install();
  }
}

// The installation's start script runs the setup program when the launcher
// ends with 20, and goes back to the launcher afterwards (a stand-in that
// ends with 20, then 10).
TEST_F(SetupRun, StartScriptRunsTheSetup) {
  const fs::path bin = demo / "bin";
  fs::create_directories(bin / "launcher");
  fs::create_directories(bin / "setup");
  std::ofstream(demo / "codes.txt") << "20\n10\n";
  std::ofstream(bin / "launcher/launcher")
      << "#!/usr/bin/env bash\ncode=$(head -n1 codes.txt); sed -i 1d codes.txt; echo launcher >> log.txt; exit $code\n";
  fs::permissions(bin / "launcher/launcher", fs::perms::owner_all, fs::perm_options::add);
  fs::create_symlink(std::string(TARQ_BINARY_DIR) + "/setup/setup", bin / "setup/setup");
  std::ofstream(demo / "input.txt") << "wait 500\n" + Option(261, 6) + kOk + kKey + kKey + Answer(false, 150) + Answer(false, 250) + kKey +
                                           "wait 300\n";
  const int code = Status("cd " + demo.string() +
                          " && TARQ_HOST=headless TARQ_CLOCK=virtual TARQ_MAX_TIME=120000 TARQ_INPUT=input.txt " +
                          TARQ_SOURCE_DIR + "/scripts/start.sh . " + bin.string() + " > script.txt 2>&1");
  EXPECT_EQ(code, 0) << ReadText(demo / "script.txt");
  EXPECT_EQ(ReadText(demo / "log.txt"), "launcher\nlauncher\n");
  EXPECT_NE(Ini().find(Section(8, 0, 1, 1)), std::string::npos) << Ini();
  EXPECT_EQ(ReadText(demo / "script.txt").find("not available"), std::string::npos);
}

}  // namespace
}  // namespace setup_e2e
