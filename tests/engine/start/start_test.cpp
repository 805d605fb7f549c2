// The engine started as a program on the generated demo installation: the
// start log, the test pattern on screen (headless and in the window), the
// right button ending it cleanly and Alt-X ending it with the abort message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/lauf/demolauf.h"
#include "host/host.h"
#include "host/png_read.h"

namespace {

namespace fs = std::filesystem;

std::string Programm(const char* name) { return std::string(TARQ_BINARY_DIR) + "/tools/" + name + "/" + name; }

std::string LiesText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A demo installation of its own, and a run of enginestart in it.
class EngineStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // A directory of its own: other checkouts may run the same test at once.
    demo = fs::temp_directory_path() / ("tarq-start-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(demolauf::KopiereDemo(demo));
  }
  void TearDown() override { fs::remove_all(demo); }

  // Runs the program with the input script; its exit code.
  int Starte(const std::string& skript, const std::string& backend = "headless") {
    std::ofstream(demo / "eingabe.txt") << skript;
    std::string befehl = "cd " + demo.string() + " && TARQ_HOST=" + backend +
                         " TARQ_CLOCK=virtual TARQ_MAX_TIME=60000 TARQ_INPUT=eingabe.txt " +
                         Programm("enginestart") + " > ausgabe.txt 2> fehler.txt";
    int status = std::system(befehl.c_str());
    ausgabe = LiesText(demo / "ausgabe.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void PruefeMuster() {
    host::Frame bild;
    ASSERT_EQ(test_png::read_png((demo / "muster.png").string(), bild), "");
    // The window's screenshot may be scaled by a whole factor.
    int f = bild.width / 640;
    ASSERT_GE(f, 1);
    ASSERT_EQ(bild.width, 640 * f);
    ASSERT_EQ(bild.height, 480 * f);
    auto farbe = [&](int x, int y) { return bild.pixels[static_cast<size_t>(y * f) * bild.width + x * f]; };
    EXPECT_EQ(farbe(0, 240), 0xFFFFFFu);
    EXPECT_EQ(farbe(639, 100), 0xFFFFFFu);
    EXPECT_EQ(farbe(20, 10), 0u);           // field 0 is black
    EXPECT_NE(farbe(60, 10), farbe(20, 10));
    EXPECT_NE(farbe(5, 450), farbe(600, 450));
  }

  fs::path demo;
  std::string ausgabe;
};

TEST_F(EngineStart, AltXBeendetMitAbbruch) {
  EXPECT_EQ(Starte("wait 500\nshot muster.png\nkey Alt+X\nwait 500\n"), 1) << ausgabe;
  EXPECT_EQ(ausgabe.rfind("\nVelkoran Version 00.09.201\n", 0), 0u) << ausgabe;
  EXPECT_NE(ausgabe.find("Zugriff:\n   NULL\n   .\n   NULL\n   NULL\nArchiv DATEN.OVX\n"), std::string::npos) << ausgabe;
  EXPECT_NE(ausgabe.find("  HigruPfad       : BILDER\\\n"), std::string::npos);
  EXPECT_NE(ausgabe.find("VesaDaten1:VesaDaten1 V\nVesaDaten2:VesaDaten2 V\nMausMulX:4\nMausMulY:4\n"),
            std::string::npos);
  EXPECT_EQ(ausgabe.substr(ausgabe.size() - 30), "\n\n\n\n ERROR: ProgrammAbbruch !\n") << ausgabe;
  PruefeMuster();
}

TEST_F(EngineStart, RechteMaustasteBeendetSauber) {
  EXPECT_EQ(Starte("wait 300\nclick right\nwait 300\n"), 0) << ausgabe;
  EXPECT_EQ(ausgabe.find("ERROR"), std::string::npos);
}

// Run by CTest with a display of its own (see CMakeLists.txt).
TEST_F(EngineStart, ImFenster) {
  const char* anzeige = std::getenv("DISPLAY");
  if (!anzeige || !*anzeige) GTEST_SKIP() << "no display";
  EXPECT_EQ(Starte("wait 500\nshot muster.png\nkey Alt+X\nwait 500\n", "window"), 1) << ausgabe;
  EXPECT_NE(ausgabe.find(" ERROR: ProgrammAbbruch !"), std::string::npos) << ausgabe;
  EXPECT_EQ(LiesText(demo / "fehler.txt").find("no display"), std::string::npos);
  PruefeMuster();
}

}  // namespace
