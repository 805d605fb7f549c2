// The game in the SDL window, one run for the suite: the start menu, a new
// game of one merchant with his coat of arms, his first turn in London (a
// save in slot 1, the town view, the trader, the trading book and a sale of
// wool), the options menu and the end through it. CTest runs it as
// SpielImFenster in a virtual display of its own (see CMakeLists.txt).
// The screenshots stay in the build tree (tests/game/bilder) for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "welt/welt.h"
#include "host/host.h"
#include "host/png_read.h"
#include "spiellauf.h"
#include "oberflaeche/ortstabelle.h"

namespace {

using namespace spiellauf;

constexpr int Wolle = 9;
// The tool-tip's text colour as the presenter shows it.
constexpr uint32_t Tippfarbe = 0xFFDF71;

// A display, and no headless host asked for: CTest runs the suite in the
// window as SpielImFenster.
// London's trader (LADEN 746 139 56 88 on the 1920-wide view), the book on
// the shop's counter, the wool (last row of the book's first page, which
// sells); four steps of the slider are ten units.
std::string Fensterskript() {
  NeuesSpiel n;
  n.Namen = {"Clara"};
  n.Schiffe = {"Moewe"};
  n.Wappen = {3};
  n.FotoStartmenue = "01_startmenue.png";
  n.FotoWappen = "02_wappen.png";
  std::string s = Startmenue(n) + Warte(8000) + Optionen() + OptionSpeichern(1) + Foto("04_stadt.png") +
                  "move 770 180\n" + Warte(300) + Foto("05_stadt_tipp.png") + "click left\n" + Warte(1500) +
                  Foto("06_haendler.png") + Klick(230, 320) + Foto("07_buch.png") + Klick(150, 280, 300) +
                  "move 10 200\n" + Warte(200);
  for (int i = 0; i < 4; ++i) s += Taste("Right");
  return s + Taste("Enter", 500) + Foto("08_verkauft.png") + Taste("Esc", 1000) + RechtsKlick() +
         Optionen("03_optionen.png") + OptionBeenden();
}

class Fenster : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!MitFenster()) return;
    demo = NeueInstallation("fenster");
    if (demo.empty()) return;
    lauf = Spiele(demo, "game/game", Fensterskript(), "", true);
    const fs::path bilder = fs::path(TARQ_BINARY_DIR) / "tests" / "game" / "bilder";
    fs::create_directories(bilder);
    for (const auto& e : fs::directory_iterator(demo)) {
      if (e.path().extension() == ".png") {
        fs::copy_file(e.path(), bilder / e.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
  }
  static void TearDownTestSuite() {
    if (!demo.empty()) fs::remove_all(demo);
  }
  void SetUp() override {
    if (!MitFenster()) GTEST_SKIP() << "no display or headless";
    ASSERT_FALSE(demo.empty());
    EXPECT_EQ(lauf.Code, 0) << lauf.Fehler;
    EXPECT_EQ(lauf.Fehler.find("no display"), std::string::npos) << lauf.Fehler;
  }

  // A screenshot of the run, which shows the screen scaled by a whole factor.
  static host::Frame Bild(const char* name) {
    host::Frame bild;
    EXPECT_EQ(test_png::read_png((demo / name).string(), bild), "") << name;
    EXPECT_EQ(bild.width % 640, 0) << name;
    EXPECT_EQ(bild.width * 3, bild.height * 4) << name;
    return bild;
  }
  // Pixels that differ between two screenshots of the run.
  static int Anders(const char* a, const char* b) {
    const host::Frame bild = Bild(a);
    return Unterschied(demo / a, demo / b, 0, 0, bild.width, bild.height);
  }

  static inline fs::path demo;
  static inline Ergebnis lauf;
};

TEST_F(Fenster, StartmenueWappenUndOptionen) {
  const host::Frame bild = Bild("03_optionen.png");
  const int flaeche = bild.width * bild.height;
  EXPECT_GT(Anders("01_startmenue.png", "02_wappen.png"), flaeche / 4);
  EXPECT_GT(Anders("02_wappen.png", "03_optionen.png"), flaeche / 4);
}

// The town view, the trader's tool-tip over it, his shop and the trading
// book, each a screen of its own; the wool sold in the book is in the world
// the end saved: half the cargo gone into the town's stock, paid at the
// town's price.
TEST_F(Fenster, StadtHaendlerUndBuch) {
  const host::Frame stadt = Bild("04_stadt.png"), tipp = Bild("05_stadt_tipp.png");
  EXPECT_EQ(std::count(stadt.pixels.begin(), stadt.pixels.end(), Tippfarbe), 0);
  EXPECT_GT(std::count(tipp.pixels.begin(), tipp.pixels.end(), Tippfarbe), 20);
  const int flaeche = stadt.width * stadt.height;
  EXPECT_GT(Anders("04_stadt.png", "06_haendler.png"), flaeche / 4);
  EXPECT_GT(Anders("06_haendler.png", "07_buch.png"), flaeche / 4);
  EXPECT_GT(Anders("07_buch.png", "08_verkauft.png"), 0);

  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  const int ladung = Spieler[0].Ladung[Wolle], bestand = Stadt[London].Bestand[Wolle];
  const int geld = Spieler[0].Geld, preis = Stadt[London].Verkaufspreis[Wolle];
  ASSERT_GT(ladung, 0);
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_EQ(Spieler[0].Ladung[Wolle] * 2, ladung);
  EXPECT_EQ(+Stadt[London].Bestand[Wolle], bestand + ladung / 2);
  EXPECT_EQ(+Spieler[0].Geld, geld + 10 * preis);
}

}  // namespace
