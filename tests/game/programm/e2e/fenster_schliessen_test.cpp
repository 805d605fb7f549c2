// Closing the window and a fatal error, in the SDL window (CTest runs the
// suites as SpielerFenster in a virtual display of its own, see
// CMakeLists.txt). In the cabin of his first turn the merchant flips the
// battle switch; closing the window asks the options menu's quit question,
// no keeps him playing, yes ends the game with that switch in the autosave.
// Without the title picture the game ends at its start with its error line,
// which the window shows until a key answers it; so does the launcher
// without its menu picture. The screenshots stay in
// the build tree (tests/game/bilder) for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/png_read.h"
#include "spiellauf.h"
#include "welt/questzustand.h"

namespace {

using namespace spiellauf;

// The battle switch, the fifth line of the options menu.
constexpr int SchalterY = 168 + 4 * 20 - 6;

// The box of the question, where the screen of a 640 x 480 picture scaled
// by the whole factor of the shot shows it.
int Boxpunkte(const fs::path& demo, const char* a, const char* b) {
  host::Frame bild;
  if (!test_png::read_png((demo / a).string(), bild).empty()) return -1;
  const int s = bild.width / 640;
  return Unterschied(demo / a, demo / b, 140 * s, 180 * s, 360 * s, 240 * s);
}

// One run of the game in the window for a suite, on an installation of its
// own (without the file `ohne`, when given) that goes with the suite.
struct Fensterlauf {
  fs::path demo;
  Ergebnis lauf;

  void Starte(const std::string& name, const std::string& skript, const std::string& ohne = "",
              const std::string& programm = "game/game") {
    if (!MitFenster()) return;
    demo = NeueInstallation(name);
    if (demo.empty() || (!ohne.empty() && !fs::remove(demo / ohne))) return;
    lauf = Spiele(demo, programm, skript, "", true);
    demolauf::BewahreBilder(demo, "game");
  }
  void Ende() {
    if (!demo.empty()) fs::remove_all(demo);
  }
};

class FensterSchliessen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    f.Starte("schliessen", Startmenue(EineKauffrau(3)) + Warte(8000) + Optionen() + Klick(320, SchalterY, 1000) +
                               RechtsKlick(2000) + Foto("kajuete.png") + "close\n" + Warte(1500) +
                               Foto("frage.png") + Taste("Esc", 1500) + Foto("nein.png") + "close\n" +
                               Warte(1500) + Taste("Enter", 5000));
  }
  static void TearDownTestSuite() { f.Ende(); }
  void SetUp() override {
    if (!MitFenster()) GTEST_SKIP() << "no display or headless";
    ASSERT_FALSE(f.demo.empty());
  }

  static inline Fensterlauf f;
};

TEST_F(FensterSchliessen, FragtUndNeinSpieltWeiter) {
  EXPECT_GT(Boxpunkte(f.demo, "kajuete.png", "frage.png"), 20000);
  EXPECT_EQ(Boxpunkte(f.demo, "kajuete.png", "nein.png"), 0);
}

// Yes is the quit of the options menu: the game ends through its end, whose
// autosave keeps what the turn in port changed.
TEST_F(FensterSchliessen, JaBeendetDasSpielMitDemAutosave) {
  EXPECT_EQ(f.lauf.Code, 0) << f.lauf.Ausgabe << f.lauf.Fehler;
  EXPECT_EQ(f.lauf.Ausgabe.find("ERROR"), std::string::npos) << f.lauf.Ausgabe;
  ASSERT_EQ(LadeWelt(f.demo / Spielstand(0)), "");
  EXPECT_EQ(QuestZustand.Schlachtschalter, 0);
}

constexpr const char* Menuebild = "BILDER/MENUENGL.PZZ";

class FensterFehler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string skript = Warte(8000) + Foto("fehler.png") + Taste("Enter", 1000);
    spiel.Starte("fehler", skript, "BILDER/TARQFINA.PIZ");
    launcher.Starte("launcherfehler", skript, Menuebild, "launcher/launcher");
  }
  static void TearDownTestSuite() {
    spiel.Ende();
    launcher.Ende();
  }
  void SetUp() override {
    if (!MitFenster()) GTEST_SKIP() << "no display or headless";
    ASSERT_FALSE(spiel.demo.empty());
    ASSERT_FALSE(launcher.demo.empty());
    ASSERT_FALSE(fs::exists(spiel.demo / "BILDER/TARQFINA.PIZ"));
    ASSERT_FALSE(fs::exists(launcher.demo / Menuebild));
  }
  // The line in a box of white letters on blue over the window's picture.
  static void ZeigtDieZeile(const Fensterlauf& l) {
    const auto blau = [](uint32_t p) { return p == 0x0000AA; };
    const auto weiss = [](uint32_t p) { return p == 0xFFFFFF; };
    host::Frame bild;
    ASSERT_EQ(test_png::read_png((l.demo / "fehler.png").string(), bild), "") << l.lauf.Fehler;
    EXPECT_GT(Punkte(l.demo / "fehler.png", 0, 0, bild.width, bild.height, blau), 10000);
    EXPECT_GT(Punkte(l.demo / "fehler.png", 0, 0, bild.width, bild.height, weiss), 1000);
  }

  static inline Fensterlauf spiel, launcher;
};

// The window still stands after the error, with its line, until the key.
TEST_F(FensterFehler, DieFehlerzeileStehtImFensterBisZurTaste) {
  EXPECT_EQ(spiel.lauf.Code, 1);
  EXPECT_NE(spiel.lauf.Ausgabe.find("ERROR:  Bildladefehler : tarqfina.piz"), std::string::npos) << spiel.lauf.Ausgabe;
  ZeigtDieZeile(spiel);
}

// The launcher without its menu picture ends with its own code and line,
// which its window shows as well.
TEST_F(FensterFehler, DerLauncherZeigtSeinenLadefehler) {
  EXPECT_EQ(launcher.lauf.Code, 52);
  EXPECT_NE(launcher.lauf.Ausgabe.find("PictLoadErr !"), std::string::npos) << launcher.lauf.Ausgabe;
  ZeigtDieZeile(launcher);
}

}  // namespace
