// The storm picture's arms: only the four arms of the set are drawn.
#include "oberflaeche/sturmbild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "welt/schriften.h"
#include "welt/welt.h"
#include "tools/formats/grafik.h"

namespace {

class Sturmwappen : public ::testing::Test {
 protected:
  void SetUp() override {
    InitBildschirm(640, 480);
    Zeichenziel = ZeichenzielDaten{seite_.data(), 1, 0, 0};
    // Six one-pixel brushes of colours 50-55: more than the four arms, so
    // the set's own range check does not hide the picture's.
    std::vector<PlainBrush> brushes(6);
    for (size_t i = 0; i < brushes.size(); ++i) brushes[i] = PlainBrush{0, 0, 1, 1, 0, false, {uint8_t(50 + i)}};
    satz_ = PlainBrushsatzBytes(brushes);
    Wappenbrushes = reinterpret_cast<Brushsatz*>(satz_.data());
  }
  void TearDown() override {
    Wappenbrushes = nullptr;
    Zeichenziel = ZeichenzielDaten{};
  }

  std::vector<uint8_t> seite_ = std::vector<uint8_t>(kSeitenBytes, 0);
  std::vector<uint8_t> satz_;
};

TEST_F(Sturmwappen, ArmsOutside0To3DrawNothing) {
  struct Fall {
    int8_t wappen;
    uint8_t farbe;  // 0: nothing drawn
  };
  for (const Fall& f : {Fall{0, 50}, Fall{3, 53}, Fall{4, 0}, Fall{5, 0}, Fall{-1, 0}, Fall{Niemand, 0}}) {
    std::fill(seite_.begin(), seite_.end(), 0);
    Spieler[1].Wappen = f.wappen;
    ZeichneSturmwappen(1);
    EXPECT_EQ(seite_[20 * 640 + 15], f.farbe) << +f.wappen;
    EXPECT_EQ(std::count(seite_.begin(), seite_.end(), 0), kSeitenBytes - (f.farbe ? 1 : 0)) << +f.wappen;
  }
}

}  // namespace
