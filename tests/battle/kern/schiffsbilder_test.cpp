// The demo's ship brushes are the ships the player sees: a click on the
// drawn hull is a click on the ship, a click a little beside it steers, and
// the rigging sits on the hull in every heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "battle/landmaske.h"
#include "engine/graphics/zeichnen.h"
#include "schlachtfeld.h"

namespace {

// What was drawn on the drawing page, and the box of the pixels that
// differ from `vorher` (all of its ink when `vorher` is empty).
struct Tinte {
  std::vector<uint8_t> pixel;
  int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
};

class Schiffsbilder : public Schlachtfeld {
 protected:
  // Draws with `zeichne` onto a cleared drawing page, in main memory.
  template <class F>
  static Tinte Zeichne(F zeichne, const std::vector<uint8_t>& vorher = {}) {
    const int seite = HoleSichtSeite() == 0 ? 1 : 0;
    SetzeZeichenSeite(seite);
    FuelleRechteck(0, 0, 640, 480, 0);
    zeichne(seite);
    Tinte t;
    t.pixel.assign(Bildschirmblock.offscreen, Bildschirmblock.offscreen + 640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const size_t i = size_t(y) * 640 + x;
        if (t.pixel[i] == (vorher.empty() ? 0 : vorher[i])) continue;
        t.x0 = std::min(t.x0, x), t.x1 = std::max(t.x1, x);
        t.y0 = std::min(t.y0, y), t.y1 = std::max(t.y1, y);
      }
    return t;
  }
};

// Ships of both hull sizes and all three riggings at the middle of the
// screen, heading east, south, west, north and towards the south-east.
TEST_F(Schiffsbilder, AClickOnTheDrawnHullIsOnTheShipAndABitBesideItIsNot) {
  Schlacht(15, 0);  // the anchor tables of the demo
  std::memset(Landmaske.Daten, 0, sizeof Landmaske.Daten);
  Landmaske.Geladen = 1;
  struct Kurs {
    int zx, zy;
    bool achse;  // along an axis: the sails lie evenly across it
  };
  const Kurs kurse[] = {{2000, 240, true}, {320, 1900, true}, {0, 240, true}, {320, 0, true}, {2000, 1460, false}};
  for (int typ : {0, 4, 6}) {
    for (const Kurs& k : kurse) {
      SCOPED_TRACE(testing::Message() << "type " << typ << " towards " << k.zx << " " << k.zy);
      std::unique_ptr<Schiff> s(NeuesSchiff(typ, 320, 240, k.zx, k.zy));
      s->SetSchiffDaten(Schiffsdaten(0, 0, "Adler"));
      s->SetZoom(0);
      s->SetSichtfenster(0, 0);
      s->SetNaechsterSchritt(SchlachtZeit() + 1000);  // it stays where it is drawn
      const Tinte rumpf = Zeichne([&](int seite) { s->DrawTeil(0, seite); });
      ASSERT_LE(rumpf.x0, rumpf.x1);
      // Half the box round the ship's position that holds the drawn hull.
      const int hw = std::max(320 - rumpf.x0, rumpf.x1 + 1 - 320), hh = std::max(240 - rumpf.y0, rumpf.y1 + 1 - 240);
      for (const auto& [px, py] : {std::pair{320 - hw, 240}, std::pair{320 + hw - 1, 240}, std::pair{320, 240 - hh},
                                   std::pair{320, 240 + hh - 1}}) {
        EXPECT_TRUE(s->IsPunktImObjekt(px, py)) << "on the hull " << px << " " << py;
      }
      // The click area reaches twice the hull's height above it.
      for (const auto& [px, py] : {std::pair{320 - hw - 2, 240}, std::pair{320 + hw + 2, 240},
                                   std::pair{320, 240 + hh + 2}, std::pair{320, 240 - 4 * hh - 2}}) {
        EXPECT_FALSE(s->IsPunktImObjekt(px, py)) << "beside the hull " << px << " " << py;
      }
      // The rigging drawn over the hull, with its sails evenly across it.
      const Tinte takelage = Zeichne([&](int seite) { s->DrawObjekt(seite); }, rumpf.pixel);
      ASSERT_LE(takelage.x0, takelage.x1);
      if (!k.achse) continue;
      if (k.zy == 240) {
        EXPECT_NEAR(takelage.y0 + takelage.y1 + 1, 2 * 240, 2);
      } else {
        EXPECT_NEAR(takelage.x0 + takelage.x1 + 1, 2 * 320, 2);
      }
    }
  }
}

}  // namespace
