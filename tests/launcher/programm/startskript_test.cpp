// The installation's start script: the launcher's exit codes choose the
// game, the setup program or the end, and the script always returns to the
// launcher; once with stand-in programs that record what ran, once with the
// real launcher.
#include <gtest/gtest.h>

#include <string>

#include "installation.h"

namespace launcher_test {
namespace {

class Startskript : public Installation {
 protected:
  // A build directory with a program that runs the shell text.
  void Programmdatei(const std::string& pfad, const std::string& text) {
    fs::path p = bin / pfad;
    fs::create_directories(p.parent_path());
    SchreibeText(p, "#!/usr/bin/env bash\n" + text);
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
  }
  // A stand-in launcher that ends with the codes in turn, one per run.
  void Launcher(const std::string& codes) {
    SchreibeText(demo / "codes.txt", codes);
    Programmdatei("launcher/launcher",
                  "code=$(head -n1 codes.txt); sed -i 1d codes.txt; echo launcher >> protokoll.txt; exit $code\n");
  }
  int Skript(const std::string& argumente = "") {
    int code = Status(std::string(TARQ_SOURCE_DIR) + "/scripts/start.sh " + demo.string() + " " + bin.string() + " " +
                      argumente + " > " + (demo / "skript.txt").string() + " 2>&1");
    ausgabe = LiesText(demo / "skript.txt");
    protokoll = LiesText(demo / "protokoll.txt");
    return code;
  }
  void SetUp() override {
    Installation::SetUp();
    bin = demo / "bin";
  }

  fs::path bin;
  std::string protokoll;
};

TEST_F(Startskript, JederCodeWaehltUndKehrtZumLauncherZurueck) {
  Launcher("16\n14\n18\n20\n10\n");
  Programmdatei("game/game", "echo \"game $*\" >> protokoll.txt\n");
  Programmdatei("setup/setup", "echo setup >> protokoll.txt\n");
  EXPECT_EQ(Skript("ENG -E"), 0) << ausgabe;
  EXPECT_EQ(protokoll, "launcher\ngame ENG -E\nlauncher\nlauncher\nlauncher\nsetup\nlauncher\n");
  EXPECT_NE(ausgabe.find("Practising a sea battle is not available."), std::string::npos) << ausgabe;
  EXPECT_NE(ausgabe.find("The slideshow is not available."), std::string::npos) << ausgabe;
}

TEST_F(Startskript, FehlendesProgrammWirdGemeldet) {
  Launcher("20\n16\n10\n");
  EXPECT_EQ(Skript(), 0) << ausgabe;
  EXPECT_NE(ausgabe.find("The setup program is not available."), std::string::npos) << ausgabe;
  EXPECT_NE(ausgabe.find("The game is not available."), std::string::npos) << ausgabe;
  EXPECT_EQ(protokoll, "launcher\nlauncher\nlauncher\n");
}

TEST_F(Startskript, FehlerDesLaunchersBeendet) {
  for (int code : {52, 255, 252, 251, 250, 1}) {
    Launcher(std::to_string(code) + "\n16\n");
    fs::remove(demo / "protokoll.txt");
    EXPECT_EQ(Skript(), code) << ausgabe;
    EXPECT_NE(ausgabe.find("The launcher ended with code " + std::to_string(code) + "."), std::string::npos);
    EXPECT_EQ(protokoll, "launcher\n") << code;
  }
}

// The real launcher: "1" starts the game (a stand-in that answers the next
// launcher run with "4"), the game returns to the launcher, "4" ends.
TEST_F(Startskript, MitDemLauncher) {
  fs::create_directories(bin / "launcher");
  fs::create_symlink(Programm("launcher/launcher"), bin / "launcher/launcher");
  Programmdatei("game/game", "echo game >> protokoll.txt\nprintf 'wait 300\\nkey 4\\nwait 300\\n' > eingabe.txt\n");
  std::string umgebung = Umgebung("wait 300\nkey 1\nwait 300\n", "", "headless");
  int code = Status(umgebung + std::string(TARQ_SOURCE_DIR) + "/scripts/start.sh . " + bin.string() + " > skript.txt");
  ausgabe = LiesText(demo / "skript.txt");
  EXPECT_EQ(code, 0) << ausgabe;
  EXPECT_EQ(LiesText(demo / "protokoll.txt"), "game\n");
  EXPECT_NE(ausgabe.find("1. Start Game !\n"), std::string::npos) << ausgabe;
  EXPECT_NE(ausgabe.find("4. Quit !\n"), std::string::npos) << ausgabe;
}

}  // namespace
}  // namespace launcher_test
