// The buttons of a question answer over their whole labels: in London's
// tavern, with a warehouse in town, "Whom do you want to hire?" lights each
// label with the pointer on its top row of letters as on its bottom row.
#include <gtest/gtest.h>

#include "spiellauf.h"

namespace {

using namespace spiellauf;

// Pixels of the lit label's colour (text colour 2, 176 44 12) in the
// rectangle.
int Leuchtend(const fs::path& bild, int x, int y, int breite, int hoehe) {
  return Punkte(bild, x, y, breite, hoehe,
                [](uint32_t p) { return (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) < 60; });
}

// The harness's London with its warehouse: the tavern (713 196), its
// sailors' table (855 250; the tavern stands scrolled to 444). The labels'
// letters stand in rows 388 to 398, the sailors' label from x 146, the
// servants' ending at x 492 of the screen.
TEST(Knoepfe, FrageLeuchtetAbDerOberstenZeileDerBeschriftung) {
  struct Punkt {
    const char* Name;
    int X, Y;
  };
  const Punkt punkte[] = {{"links_oben", 160, 388}, {"links_unten", 160, 398},
                          {"rechts_oben", 480, 388}, {"rechts_unten", 480, 398}};
  const fs::path demo = NeueInstallation("knoepfe");
  ASSERT_FALSE(demo.empty());
  std::string skript = Warte(1500) + Klick(713, 196, 1500) + Klick(855, 250, 800);
  for (const Punkt& p : punkte) {
    skript += "move " + std::to_string(444 + p.X) + " " + std::to_string(p.Y) + "\n" + Warte(300) +
              Foto(std::string("frage_") + p.Name + ".png");
  }
  skript += Taste("Esc", 1000) + RechtsKlick(1000) + RechtsKlick(1000) + Taste("F3", 1500) + Klick(348, 144, 3000);
  const Ergebnis e = Spiele(demo, "tests/town/stadtlauf", skript, "2000");
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  demolauf::BewahreBilder(demo, "zweiterunde");
  for (const Punkt& p : punkte) {
    const fs::path bild = demo / (std::string("frage_") + p.Name + ".png");
    const int links = p.X < 320 ? 140 : 420;
    EXPECT_GT(Leuchtend(bild, links, 385, 80, 16), 100) << p.Name;
  }
  fs::remove_all(demo);
}

}  // namespace
