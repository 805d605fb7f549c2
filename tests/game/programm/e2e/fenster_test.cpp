// The start of a game in the SDL window: the start menu, a new game of one
// merchant with his coat of arms, his first turn, the options menu and the
// end through it. Run by CTest in a virtual display of its own (see
// CMakeLists.txt); without a display it skips itself. The screenshots of the
// start menu, the arms choice and the options menu stay in the build tree
// (tests/game/bilder) for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/png_read.h"
#include "spiellauf.h"

namespace {

using namespace spiellauf;

TEST(Fenster, StartmenueWappenUndOptionen) {
  const char* anzeige = std::getenv("DISPLAY");
  if (anzeige == nullptr || *anzeige == '\0') GTEST_SKIP() << "no display";
  const fs::path demo = NeueInstallation("fenster");
  ASSERT_FALSE(demo.empty());
  NeuesSpiel n;
  n.Namen = {"Clara"};
  n.Schiffe = {"Moewe"};
  n.Wappen = {3};
  n.FotoStartmenue = "01_startmenue.png";
  n.FotoWappen = "02_wappen.png";
  const Ergebnis e =
      Spiele(demo, "game/game", Startmenue(n) + Warte(8000) + Optionen("03_optionen.png") + OptionBeenden(), "", true);
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  EXPECT_EQ(e.Fehler.find("no display"), std::string::npos) << e.Fehler;

  const fs::path bilder = fs::path(TARQ_BINARY_DIR) / "tests" / "game" / "bilder";
  fs::create_directories(bilder);
  const char* const fotos[] = {"01_startmenue.png", "02_wappen.png", "03_optionen.png"};
  host::Frame bild;
  for (const char* foto : fotos) {
    ASSERT_EQ(test_png::read_png((demo / foto).string(), bild), "") << foto;
    // The window shows the screen scaled by a whole factor.
    EXPECT_EQ(bild.width % 640, 0);
    EXPECT_EQ(bild.width * 3, bild.height * 4);
    fs::copy_file(demo / foto, bilder / foto, fs::copy_options::overwrite_existing);
  }
  // Three different screens.
  const int flaeche = bild.width * bild.height;
  EXPECT_GT(Unterschied(demo / fotos[0], demo / fotos[1], 0, 0, bild.width, bild.height), flaeche / 4);
  EXPECT_GT(Unterschied(demo / fotos[1], demo / fotos[2], 0, 0, bild.width, bild.height), flaeche / 4);
  fs::remove_all(demo);
}

}  // namespace
