// Closing the window and a fatal error, in the SDL window (CTest runs the
// suites as SpielerFenster in a virtual display of its own, see
// CMakeLists.txt). In the cabin of his first turn the merchant flips the
// battle switch; closing the window asks the options menu's quit question,
// no keeps him playing, yes ends the game with that switch in the autosave.
// Without the title picture the game ends at its start with its error line,
// which the window shows until a key answers it. The screenshots stay in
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

bool AnzeigeDa() {
  const char* anzeige = std::getenv("DISPLAY");
  const char* host = std::getenv("TARQ_HOST");
  return anzeige != nullptr && *anzeige != '\0' && (host == nullptr || std::string(host) != "headless");
}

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

class FensterSchliessen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!AnzeigeDa()) return;
    demo = NeueInstallation("schliessen");
    if (demo.empty()) return;
    NeuesSpiel n;
    n.Namen = {"Clara"};
    n.Schiffe = {"Moewe"};
    n.Wappen = {3};
    const std::string skript = Startmenue(n) + Warte(8000) + Optionen() + Klick(320, SchalterY, 1000) +
                               RechtsKlick(2000) + Foto("kajuete.png") + "close\n" + Warte(1500) +
                               Foto("frage.png") + Taste("Esc", 1500) + Foto("nein.png") + "close\n" + Warte(1500) +
                               Taste("Enter", 5000);
    lauf = Spiele(demo, "game/game", skript, "", true);
    demolauf::BewahreBilder(demo, "game");
  }
  static void TearDownTestSuite() {
    if (!demo.empty()) fs::remove_all(demo);
  }
  void SetUp() override {
    if (!AnzeigeDa()) GTEST_SKIP() << "no display or headless";
    ASSERT_FALSE(demo.empty());
  }

  static inline fs::path demo;
  static inline Ergebnis lauf;
};

TEST_F(FensterSchliessen, FragtUndNeinSpieltWeiter) {
  EXPECT_GT(Boxpunkte(demo, "kajuete.png", "frage.png"), 20000);
  EXPECT_EQ(Boxpunkte(demo, "kajuete.png", "nein.png"), 0);
}

// Yes is the quit of the options menu: the game ends through its end, whose
// autosave keeps what the turn in port changed.
TEST_F(FensterSchliessen, JaBeendetDasSpielMitDemAutosave) {
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_EQ(lauf.Ausgabe.find("ERROR"), std::string::npos) << lauf.Ausgabe;
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_EQ(QuestZustand.Schlachtschalter, 0);
}

class FensterFehler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!AnzeigeDa()) return;
    demo = NeueInstallation("fehler");
    if (demo.empty()) return;
    if (!fs::remove(demo / "BILDER/TARQFINA.PIZ")) return;
    lauf = Spiele(demo, "game/game", Warte(8000) + Foto("fehler.png") + Taste("Enter", 1000), "", true);
    demolauf::BewahreBilder(demo, "game");
  }
  static void TearDownTestSuite() {
    if (!demo.empty()) fs::remove_all(demo);
  }
  void SetUp() override {
    if (!AnzeigeDa()) GTEST_SKIP() << "no display or headless";
    ASSERT_FALSE(demo.empty());
    ASSERT_FALSE(fs::exists(demo / "BILDER/TARQFINA.PIZ"));
  }

  static inline fs::path demo;
  static inline Ergebnis lauf;
};

// The window still stands after the error, with the line in a box of white
// letters on blue, until the key.
TEST_F(FensterFehler, DieFehlerzeileStehtImFensterBisZurTaste) {
  EXPECT_EQ(lauf.Code, 1);
  EXPECT_NE(lauf.Ausgabe.find("ERROR:  Bildladefehler : tarqfina.piz"), std::string::npos) << lauf.Ausgabe;
  const auto blau = [](uint32_t p) { return p == 0x0000AA; };
  const auto weiss = [](uint32_t p) { return p == 0xFFFFFF; };
  host::Frame bild;
  ASSERT_EQ(test_png::read_png((demo / "fehler.png").string(), bild), "") << lauf.Fehler;
  EXPECT_GT(Punkte(demo / "fehler.png", 0, 0, bild.width, bild.height, blau), 10000);
  EXPECT_GT(Punkte(demo / "fehler.png", 0, 0, bild.width, bild.height, weiss), 1000);
}

}  // namespace
