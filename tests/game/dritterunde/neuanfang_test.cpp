// The way into a new game as a newcomer sees it, in one run of the English
// game on the demo (title, ship-name page, coats of arms, then quit): the
// title's plate says what it is, the sentence over the ship's name reads
// as one line, and the four arms' frames stand in line.
#include <gtest/gtest.h>

#include <map>

#include "game/startmenue.h"
#include "host/png_read.h"
#include "spiellauf.h"

namespace {

using namespace spiellauf;

class Neuanfang : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = new fs::path(NeueInstallation("neuanfang"));
    ASSERT_FALSE(demo->empty());
    const std::string skript = Warte(1800) + Foto("titel.png") + Warte(4200) + "move 300 200\n" + Warte(300) +
                               Klick(300, 170, 5000) + "type 1\n" + Warte(300) + Taste("Enter", 1000) +
                               Eingabe("Clara") + Warte(4000) + "move 600 20\n" + Warte(300) +
                               Foto("schiffsname.png") + Eingabe("Moewe") + Warte(1500) + "move 600 20\n" +
                               Warte(300) + Foto("wappen.png") + Klick(WappenX[1] + 50, WappenY[1] + 50, 2000) +
                               Klick(320, 200 + 2 * 2 * 19 - 5, 3000);
    ergebnis = Spiele(*demo, "game/game", skript, "ENG");
  }
  static void TearDownTestSuite() {
    demolauf::BewahreBilder(*demo, "dritterunde");
    fs::remove_all(*demo);
    delete demo;
  }
  static host::Frame Bild(const char* name) {
    host::Frame f;
    EXPECT_EQ(test_png::read_png((*demo / name).string(), f), "") << name;
    return f;
  }
  static fs::path* demo;
  static Ergebnis ergebnis;
};

fs::path* Neuanfang::demo = nullptr;
Ergebnis Neuanfang::ergebnis;

uint32_t Pixel(const host::Frame& f, int x, int y) { return f.pixels[size_t(y) * f.width + x] & 0xFFFFFF; }

// The title picture's plate (120 30 400 70): inside its frame a thousand
// pixels and more of other colours than the plate's own.
TEST_F(Neuanfang, TitelschildTraegtSchrift) {
  EXPECT_EQ(ergebnis.Code, 1) << ergebnis.Fehler;
  const host::Frame f = Bild("titel.png");
  ASSERT_EQ(f.width, 640);
  std::map<uint32_t, int> farben;
  for (int y = 36; y < 94; ++y)
    for (int x = 126; x < 514; ++x) ++farben[Pixel(f, x, y)];
  int meiste = 0;
  for (const auto& [farbe, anzahl] : farben) meiste = std::max(meiste, anzahl);
  EXPECT_GT(58 * 388 - meiste, 1000);
}

// "Your first ship" and "shall be named:" over the first player's entry
// (rows 94 to 106 with the demo's font): no gap in their line wider than
// two blanks.
TEST_F(Neuanfang, SchiffssatzOhneLuecke) {
  const host::Frame f = Bild("schiffsname.png");
  ASSERT_EQ(f.width, 640);
  int erste = -1, letzte = -1, luecke = 0;
  for (int x = 270; x < 630; ++x) {
    bool tinte = false;
    for (int y = 94; y <= 106; ++y) {
      const uint32_t p = Pixel(f, x, y);
      tinte = tinte || ((p >> 16 & 0xFF) < 90 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90);
    }
    if (!tinte) continue;
    if (letzte >= 0) luecke = std::max(luecke, x - letzte - 1);
    if (erste < 0) erste = x;
    letzte = x;
  }
  EXPECT_GT(letzte - erste, 150) << "the sentence's ink from " << erste << " to " << letzte;
  EXPECT_LT(luecke, 14);
}

// The four frames' left sides (4 pixels left of each arm's square): each
// gold run, followed down from the middle of the choice, begins and ends
// on the same rows.
TEST_F(Neuanfang, WappenrahmenInEinerReihe) {
  const host::Frame f = Bild("wappen.png");
  ASSERT_EQ(f.width, 640);
  const uint32_t gold = Pixel(f, WappenX[0] - 2, 280);
  int oben[4], unten[4];
  for (int a = 0; a < 4; ++a) {
    const int x = WappenX[a] - 2;
    oben[a] = unten[a] = 280;
    while (oben[a] > 0 && Pixel(f, x, oben[a] - 1) == gold) --oben[a];
    while (unten[a] < 479 && Pixel(f, x, unten[a] + 1) == gold) ++unten[a];
    EXPECT_EQ(Pixel(f, x, 280), gold) << "arm " << a;
  }
  for (int a = 1; a < 4; ++a) {
    EXPECT_EQ(oben[a], oben[0]) << "arm " << a;
    EXPECT_EQ(unten[a], unten[0]) << "arm " << a;
  }
  EXPECT_GE(unten[0] - oben[0], 100 + 8);
}

}  // namespace
