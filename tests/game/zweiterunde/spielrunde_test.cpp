// The game program as a newcomer met it: runs of the English game on a demo
// installation of their own, checked on their frames.
#include <gtest/gtest.h>

#include "host/png_read.h"
#include "spiellauf.h"

namespace {

using namespace spiellauf;

NeuesSpiel EinSpieler(int startmodus = 2) {
  NeuesSpiel n;
  n.Namen = {"Clara"};
  n.Schiffe = {"Moewe"};
  n.Wappen = {1};
  n.Startmodus = startmodus;
  return n;
}

// The share of a screenshot's pixels in the rectangle that have the colour
// of its first one.
double Einfarbig(const fs::path& bild, int x, int y, int breite, int hoehe) {
  host::Frame f;
  if (!test_png::read_png(bild.string(), f).empty() || x + breite > f.width || y + hoehe > f.height) return -1;
  const uint32_t farbe = f.pixels[size_t(y) * f.width + x];
  int gleich = 0;
  for (int j = y; j < y + hoehe; ++j)
    for (int i = x; i < x + breite; ++i) gleich += f.pixels[size_t(j) * f.width + i] == farbe;
  return double(gleich) / (breite * hoehe);
}

// Pixels of the tool-tips' light yellow (text colour 5, 255 220 113) in
// the rectangle.
int Tippgelb(const fs::path& bild, int x, int y, int breite, int hoehe) {
  return Punkte(bild, x, y, breite, hoehe, [](uint32_t p) {
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r > 230 && g > 200 && b > 80 && b < 150;
  });
}

// Pixels of the message boxes' dark text colour (7, 53 53 53) in the
// rectangle.
int Textpunkte(const fs::path& bild, int x, int y, int breite, int hoehe) {
  return Punkte(bild, x, y, breite, hoehe,
                [](uint32_t p) { return (p >> 16 & 0xFF) < 70 && (p >> 8 & 0xFF) < 70 && (p & 0xFF) < 70; });
}

class Spielrunde : public ::testing::Test {
 protected:
  void SetUp() override {
    demo = NeueInstallation("zweiterunde");
    ASSERT_FALSE(demo.empty());
  }
  void TearDown() override {
    demolauf::BewahreBilder(demo, "zweiterunde");
    fs::remove_all(demo);
  }
  fs::path demo;
};

// F12 in the town, scrolled to the middle of the port, with the pointer
// taken to the screen's right edge: the memory report stays in view until
// Esc, and the town comes back as it was. (The script moves the pointer in
// the town's pixels: the view shows 315 to 954.)
TEST_F(Spielrunde, SpeicherberichtBleibtBisEsc) {
  const Ergebnis e = Spiele(demo, "game/game",
                            Startmenue(EinSpieler()) + Warte(8000) + "move 635 240\n" + Warte(1000) +
                                Foto("f12_stadt.png") + Taste("F12", 1000) + "move 954 240\n" + Warte(3000) +
                                Foto("f12_bericht.png") + "move 635 240\n" + Warte(500) + Taste("Esc", 1500) +
                                Foto("f12_zurueck.png") + Optionen() + OptionBeenden(),
                            "ENG");
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  // The report's grey below its rows, and the town unchanged afterwards but
  // for the pointer and the ornaments.
  EXPECT_GT(Einfarbig(demo / "f12_bericht.png", 0, 300, 640, 180), 0.95);
  EXPECT_LT(Unterschied(demo / "f12_stadt.png", demo / "f12_zurueck.png", 0, 0, 640, 480), 640 * 480 / 20);
}

// The status panel at the bottom edge shows the player's coat of arms on
// the panel, not on a dark rectangle: left of the shield the brush's
// rectangle shows the panel's pattern.
TEST_F(Spielrunde, WappenImStatusfeldOhneRechteck) {
  const Ergebnis e = Spiele(demo, "game/game",
                            Startmenue(EinSpieler()) + Warte(8000) + "move 635 479\n" + Warte(1500) +
                                Foto("status.png") + "move 635 240\n" + Warte(1000) + Optionen() + OptionBeenden(),
                            "ENG");
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  EXPECT_LT(Einfarbig(demo / "status.png", 272, 142, 20, 60), 0.95);
}

// London's shipyard (574 158 104 81) with the view near the town's left
// end: its tool-tip starts at the spot's middle, x 626, and runs past the
// screen's right edge, as the town's picture reaches on to 1920.
TEST_F(Spielrunde, WerfttippAbDerMitteDesOrtes) {
  const Ergebnis e = Spiele(demo, "game/game",
                            Startmenue(EinSpieler()) + Warte(8000) + "move 0 240\n" + Warte(1000) +
                                "move 300 400\n" + Warte(1000) + Foto("tipp_ohne.png") + "move 626 198\n" +
                                Warte(1000) + Foto("tipp_werft.png") + "move 300 400\n" + Warte(1000) +
                                Optionen() + OptionBeenden(),
                            "ENG");
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  // The tip's light yellow is there, and some of it in the last columns of
  // the screen.
  EXPECT_GT(Tippgelb(demo / "tipp_werft.png", 520, 180, 112, 20), 20);
  EXPECT_GT(Tippgelb(demo / "tipp_werft.png", 632, 180, 8, 20), 0);
}

// Continuing shows the title picture again after the start menu and only
// then reads the autosave: without one, the message stands over the title
// picture as the program's start showed it.
TEST_F(Spielrunde, FortsetzenOhneAutosaveMeldetUeberDemTitelbild) {
  const Ergebnis e = Spiele(demo, "game/game",
                            Warte(1200) + Foto("autosave_titel.png") + Warte(4800) + Fortsetzen() + "move 600 20\n" +
                                Warte(500) + Foto("autosave_meldung.png") + "click left\n" + Warte(1000) +
                                Startmenue(EinSpieler(3)) + Warte(3000),
                            "ENG");
  EXPECT_EQ(e.Code, 1) << e.Fehler;
  // Above and below the box the title picture (the pointer at the top right
  // left out).
  EXPECT_EQ(Unterschied(demo / "autosave_titel.png", demo / "autosave_meldung.png", 0, 0, 580, 170), 0);
  EXPECT_EQ(Unterschied(demo / "autosave_titel.png", demo / "autosave_meldung.png", 0, 430, 640, 50), 0);
}

// The same in the German game: the box says it in German, a longer text
// than the English game's.
TEST_F(Spielrunde, FortsetzenOhneAutosaveMeldetAufDeutsch) {
  int punkte[2] = {};
  const char* sprachen[2] = {"", "ENG"};
  for (int i = 0; i < 2; ++i) {
    const std::string foto = std::string("autosave_meldung") + sprachen[i] + ".png";
    const Ergebnis e = Spiele(demo, "game/game",
                              Warte(6000) + Fortsetzen() + "move 600 20\n" + Warte(500) + Foto(foto) +
                                  "click left\n" + Warte(1000) + Startmenue(EinSpieler(3)) + Warte(3000),
                              sprachen[i]);
    EXPECT_EQ(e.Code, 1) << e.Fehler;
    punkte[i] = Textpunkte(demo / foto, 140, 200, 360, 200);
  }
  EXPECT_GT(punkte[1], 100);
  EXPECT_GT(punkte[0], punkte[1] * 5 / 4);
}

}  // namespace
