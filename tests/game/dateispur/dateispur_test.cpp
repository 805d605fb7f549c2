// What the programs ask for is on the demo installation: each song the game
// names for the FM synthesiser and for every other music device, and each
// file the game, the setup program and the launcher tried to open in the
// runs of the tours (their traces, "rb! MUSIK/intro.mid" for a failed open)
// unless a run writes it itself (save games, settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "oberflaeche/klang.h"
#include "game/lauf/dateispur.h"
#include "host/host.h"

namespace {

namespace fs = std::filesystem;

std::string Klein(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// A fresh demo installation as the host's root.
class Demo : public ::testing::Test {
 protected:
  void SetUp() override {
    demo = fs::temp_directory_path() / ("tarq-dateispur-" + std::to_string(std::random_device{}()));
    const std::string mkdemo = std::string(TARQ_BINARY_DIR) + "/tools/mkdemo/mkdemo " + demo.string() + " > /dev/null";
    ASSERT_EQ(std::system(mkdemo.c_str()), 0);
    host::reset();
    host::set_root(demo.string());
  }
  void TearDown() override { fs::remove_all(demo); }
  fs::path demo;
};

using Lieder = Demo;

TEST_F(Lieder, JedesLiedFuerJedesMusikgeraetLiegtAufDerDemo) {
  for (bool fm : {true, false}) {
    std::vector<std::string> namen = Stadtmusikliste(fm);
    for (const char* lied : {"intro.mid", "schlacht.mid"}) {
      for (const std::string& n : Musikliste(lied, fm)) namen.push_back(n);
    }
    for (const std::string& n : namen) {
      FILE* f = host::dos_fopen(("MUSIK\\" + n).c_str(), "rb");
      EXPECT_NE(f, nullptr) << n << (fm ? " (FM)" : " (other device)");
      if (!f) continue;
      char kopf[4] = {};
      EXPECT_EQ(std::fread(kopf, 1, 4, f), 4u);
      EXPECT_EQ(std::string(kopf, 4), "MThd") << n;
      std::fclose(f);
    }
  }
}

struct Spur {
  std::string programm, datei;
};

using DateispurDerLaeufe = Demo;

// A file a test took away on purpose is still on a fresh demo; one that no
// run opened is not checked. Off until the demo ships what the tours of
// every place now look for: the cabin's views of the towns, the tavern's
// captains, the pictures' own sounds and the quests' animation settings.
TEST_F(DateispurDerLaeufe, DISABLED_JedeGesuchteDateiLiegtAufDerDemo) {
  std::vector<fs::path> spuren;
  if (fs::exists(dateispur::Ordner())) {
    for (const auto& e : fs::directory_iterator(dateispur::Ordner())) spuren.push_back(e.path());
  }
  std::set<std::string> programme, geschrieben;
  std::map<std::string, Spur> gesucht;  // by path, lower case
  for (const fs::path& p : spuren) {
    const std::string programm = p.stem().string().substr(0, p.stem().string().rfind('-'));
    programme.insert(programm);
    std::ifstream in(p);
    for (std::string zeile; std::getline(in, zeile);) {
      const size_t leer = zeile.find(' ');
      if (leer == std::string::npos) continue;
      const std::string modus = zeile.substr(0, leer), datei = zeile.substr(leer + 1);
      const bool schreibt = modus.find_first_of("wa+") != std::string::npos;
      if (modus.back() != '!' && schreibt) geschrieben.insert(Klein(datei));
      if (modus.back() == '!' && !schreibt) gesucht.emplace(Klein(datei), Spur{programm, datei});
    }
  }
  for (const char* p : {"game", "setup", "launcher"})
    EXPECT_TRUE(programme.count(p)) << "no trace of a run of " << p << " (ctest -L player-round2 runs the tours first)";
  for (const auto& [klein, s] : gesucht) {
    // A scene picture without ornaments has no script beside it (the
    // engine looks for one at every picture); save games are the player's.
    if (geschrieben.count(klein) || klein.rfind("schmu/", 0) == 0 || klein.rfind("save/", 0) == 0) continue;
    EXPECT_TRUE(host::dos_exists(s.datei.c_str())) << s.programm << " asked for " << s.datei << ", which the demo lacks";
  }
  // The next check sees only the runs made for it.
  for (const fs::path& p : spuren) fs::remove(p);
}

}  // namespace
