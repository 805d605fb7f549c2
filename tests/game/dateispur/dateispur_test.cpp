// What the programs ask for is on the demo installation: each song the game
// names for the FM synthesiser and for every other music device, captions
// of the films that stand long enough to be read, and each
// file the game, the setup program and the launcher tried to open in the
// runs of the tours (their traces, "rb! MUSIK/intro.mid" for a failed open)
// unless a run writes it itself (save games, settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "oberflaeche/klang.h"
#include "game/lauf/dateispur.h"
#include "game/lauf/demolauf.h"
#include "quest/logik.h"
#include "quest/praesentation.h"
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
    ASSERT_TRUE(demolauf::KopiereDemo(demo));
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

// Frames and frames per 100 seconds of a demo film, from its AN15 header.
struct Filmlaenge {
  int32_t bilder = 0, rate = 0;
};

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

Filmlaenge Laenge(const std::string& film) {
  Filmlaenge l;
  FILE* f = host::dos_fopen(("ANIM\\" + film).c_str(), "rb");
  uint8_t kopf[68] = {};
  if (f != nullptr && std::fread(kopf, 1, sizeof kopf, f) == sizeof kopf && std::memcmp(kopf, "AN15", 4) == 0) {
    l.bilder = int32_t(Le32(kopf + 20));
    l.rate = int32_t(Le32(kopf + 64));
  }
  if (f != nullptr) std::fclose(f);
  return l;
}

// "mm:ss:hh" in seconds, or -1.
double Sekunden(const std::string& zeit) {
  int m = 0, s = 0, h = 0;
  return std::sscanf(zeit.c_str(), "%d:%d:%d", &m, &s, &h) == 3 ? m * 60 + s + h / 100.0 : -1;
}

std::string Datei(const fs::path& p, uint8_t xorWert) {
  std::ifstream in(p, std::ios::binary);
  std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : t) c = char(uint8_t(c) ^ xorWert);
  return t;
}

// Each caption stands from its time to the next one's, the last to the
// film's end: at least 2.5 seconds, to be read.
void PruefeStandzeiten(const std::string& film, const std::vector<double>& zeiten, const std::string& wo) {
  const Filmlaenge l = Laenge(film);
  ASSERT_GT(l.rate, 0) << wo << ": " << film;
  const double ende = 100.0 * l.bilder / l.rate;
  ASSERT_FALSE(zeiten.empty()) << wo;
  for (size_t i = 0; i < zeiten.size(); ++i) {
    const double bis = i + 1 < zeiten.size() ? zeiten[i + 1] : ende;
    EXPECT_GE(bis - zeiten[i], 2.5) << wo << ": caption " << i << " of " << film;
  }
}

using Untertitel = Demo;

TEST_F(Untertitel, JederUntertitelDerDemoStehtLangGenugZumLesen) {
  int filme = 0;
  for (const char* skript : {"intro.scr", "extro.scr"}) {
    const std::string text = Datei(demo / skript, PraesentationXor);
    for (const Szenenbefehl& b : LiesPraesentation(text.c_str(), int(text.size()))) {
      if (b.Name != "ANIPLAY_VOLL" || b.Felder.empty()) continue;
      // Entries of four fields: time, colour, top and bottom text.
      std::vector<std::string> felder;
      std::stringstream t(b.Text);
      for (std::string f; std::getline(t, f, '_');) felder.push_back(f);
      std::vector<double> zeiten;
      for (size_t i = 0; i < felder.size() && Sekunden(felder[i]) >= 0; i += 4) zeiten.push_back(Sekunden(felder[i]));
      PruefeStandzeiten(b.Felder[0], zeiten, skript);
      ++filme;
    }
  }
  // The quests' cut-scene blocks: "[mm:ss:hh]" on the speakers' lines, for
  // the film the command before the block plays.
  for (const auto& e : fs::directory_iterator(demo / "QUEST" / "DEU")) {
    if (e.path().extension() != ".lgk") continue;
    std::stringstream text(Datei(e.path(), LogikXor));
    std::string film;
    std::vector<double> zeiten;
    bool block = false;
    for (std::string zeile; std::getline(text, zeile, '\0');) {
      const size_t auf = zeile.find('['), zu = zeile.find(']');
      const std::string klammer = auf != std::string::npos && zu > auf ? zeile.substr(auf + 1, zu - auf - 1) : "";
      if (zeile.find("BEGINN CUTSZENE") != std::string::npos) block = true;
      if (zeile.find("ENDE CUTSZENE") != std::string::npos && block) {
        PruefeStandzeiten(film, zeiten, e.path().filename().string());
        ++filme;
        block = false;
        zeiten.clear();
      }
      if (!block && Klein(klammer).find(".anm") != std::string::npos) film = klammer;
      if (block && Sekunden(klammer) >= 0) zeiten.push_back(Sekunden(klammer));
    }
  }
  EXPECT_GE(filme, 3);
}

struct Spur {
  std::string programm, datei;
};

using DateispurDerLaeufe = Demo;

std::string Programm(const fs::path& spur) {
  const std::string stamm = spur.stem().string();
  return stamm.substr(0, stamm.rfind('-'));
}

// The traces checked: of each program, those of its runs since the last
// check, or, when it made none since (the check run again on its own, or
// after a few programs alone), those checked last time.
fs::path Spurordner() {
  const fs::path neu = dateispur::Ordner(), geprueft = neu.string() + "-geprueft";
  fs::create_directories(geprueft);
  if (!fs::exists(neu)) return geprueft;
  const std::vector<fs::path> neue(fs::directory_iterator(neu), fs::directory_iterator{});
  const std::vector<fs::path> alte(fs::directory_iterator(geprueft), fs::directory_iterator{});
  std::set<std::string> erneuert;
  for (const fs::path& p : neue) erneuert.insert(Programm(p));
  for (const fs::path& p : alte)
    if (erneuert.count(Programm(p))) fs::remove(p);
  for (const fs::path& p : neue) fs::rename(p, geprueft / p.filename());
  return geprueft;
}

// A file a test took away on purpose is still on a fresh demo; one that no
// run opened is not checked.
TEST_F(DateispurDerLaeufe, JedeGesuchteDateiLiegtAufDerDemo) {
  const fs::path ordner = Spurordner();
  const std::vector<fs::path> spuren(fs::directory_iterator(ordner), fs::directory_iterator{});
  std::set<std::string> programme, geschrieben;
  std::map<std::string, Spur> gesucht;  // by path, lower case
  for (const fs::path& p : spuren) {
    const std::string programm = Programm(p);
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
    // The UltraSound's driver seeks its patch-name file and its patches in
    // the current directory before its own folder, where the demo has them.
    if (klein.find('/') == std::string::npos && host::dos_exists(("ULTRASND\\MIDI\\" + s.datei).c_str())) continue;
    EXPECT_TRUE(host::dos_exists(s.datei.c_str())) << s.programm << " asked for " << s.datei << ", which the demo lacks";
  }
}

}  // namespace
