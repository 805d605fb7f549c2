// The Video Setup's font of the demo installation in 320x200, five rows
// high: the small letters that read as capitals or digits in a font cut
// from a larger one are told apart on the screen, and the letters that hang
// below the line reach below it.
#include <string>
#include <vector>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine_fixture.h"

namespace setup_test {
namespace {

constexpr int kUnten = 40;  // the line's bottom row

class Instfont : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    Start(true);
    ASSERT_EQ(LadeBild("INSTALL.PIZ"), 0);
    ZeigeBild(0);
    ZeigeSeite(0);
    SetzeFarbe(0);
  }
  // The ink of one character written alone on a clear ground, 8 x 8 pixels
  // around its line.
  std::vector<bool> Zeichen(char c) {
    FuelleRechteck(0, 0, 40, 60, 1);
    const char text[2] = {c, 0};
    SchreibeZeile(kUnten, 10, 20, text, 0, 0);
    std::vector<bool> tinte;
    for (int y = kUnten - 7; y <= kUnten; ++y)
      for (int x = 10; x < 18; ++x) tinte.push_back(LiesPixel(x, y) != LiesPixel(0, 0));
    return tinte;
  }
  // The lowest row with ink, 0 at the top of the 8 rows, -1 without ink.
  static int UntersteZeile(const std::vector<bool>& t) {
    for (int y = 7; y >= 0; --y)
      for (int x = 0; x < 8; ++x)
        if (t[size_t(y * 8 + x)]) return y;
    return -1;
  }
};

int Unterschiede(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

TEST_F(Instfont, SmallLettersDoNotReadAsTheirLookAlikes) {
  ASSERT_EQ(FontHoehe(), 5);
  const struct {
    char klein, gleich;
  } paare[] = {{'m', 'H'}, {'g', '9'}, {'q', 'Q'}, {'o', '0'}, {'l', '1'}};
  for (const auto& p : paare) {
    // More than a pixel or two: the eye must see another shape.
    EXPECT_GE(Unterschiede(Zeichen(p.klein), Zeichen(p.gleich)), 4) << p.klein << " against " << p.gleich;
  }
}

TEST_F(Instfont, DescendersHangBelowTheCapitals) {
  const int grundlinie = UntersteZeile(Zeichen('H'));
  ASSERT_GE(grundlinie, 0);
  EXPECT_EQ(UntersteZeile(Zeichen('m')), grundlinie);
  EXPECT_EQ(UntersteZeile(Zeichen('9')), grundlinie);
  for (char c : std::string("gpqy")) EXPECT_EQ(UntersteZeile(Zeichen(c)), grundlinie + 1) << c;
  // A small letter is lower than a capital: its top row is free.
  const std::vector<bool> m = Zeichen('m'), h = Zeichen('H');
  auto oberste = [](const std::vector<bool>& t) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (t[size_t(y * 8 + x)]) return y;
    return -1;
  };
  EXPECT_GT(oberste(m), oberste(h));
}

}  // namespace
}  // namespace setup_test
