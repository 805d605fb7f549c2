// After a pirate fight at sea as the player sees it: the cargo reloading's
// two capacity gauges stand whole beside the capacity lines, and the cabin
// shows its flag, not a dark block.
#include <gtest/gtest.h>

#include "ansichtslauf.h"
#include "bildpruefung.h"

namespace {

using bildpruefung::Bild;
using bildpruefung::Rechteck;

class NachDemGefecht : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    // The spyglass, a key for each ship lost, the reloading (a row chosen
    // and its amount confirmed, so its lines are written anew), left with
    // Esc and yes, and the report over the cabin.
    const std::string skript =
        "wait 3000\nclick left\nwait 2500\nkey Enter\nwait 2500\nkey Enter\nwait 2500\n"
        "move 100 165\nwait 300\nclick left\nwait 500\nkey Enter\nwait 800\nshot umladen.png\n"
        "key Esc\nwait 1000\nkey Enter\nwait 2500\nshot kajuete.png\nkey Enter\nwait 2000\n";
    Lauf("gefecht", "tests/battle/seelauf", skript, "", 3);
  }
};

// A gauge is whole when its frame runs unbroken round its empty top and its
// filled bottom; the demo's gauges are 14 x 60 pixels.
bool GanzeAnzeigeBei(const Bild& b, int x, int y) {
  const uint32_t rand = b.at(x, y);
  if (b.at(x + 1, y + 1) == rand || b.at(x + 6, y + 58) == rand || b.at(x + 6, y + 58) == b.at(x + 1, y + 1)) {
    return false;
  }
  for (int i = 0; i < 14; ++i) {
    if (b.at(x + i, y) != rand || b.at(x + i, y + 59) != rand) return false;
  }
  for (int j = 0; j < 60; ++j) {
    if (b.at(x, y + j) != rand || b.at(x + 13, y + j) != rand) return false;
  }
  return true;
}

int GanzeAnzeigen(const Bild& b) {
  int n = 0;
  for (int y = 0; y + 60 <= 110; ++y) {
    for (int x = 0; x + 14 <= 440; ++x) n += GanzeAnzeigeBei(b, x, y);
  }
  return n;
}

TEST_F(NachDemGefecht, DieAnzeigenDesUmladensBleibenGanz) {
  const Bild umladen = bildpruefung::Lies(demo / "umladen.png");
  ASSERT_FALSE(umladen.leer());
  EXPECT_EQ(GanzeAnzeigen(umladen), 2);
}

// The flag's emblem shows white on the cloth above the window.
TEST_F(NachDemGefecht, DieKajueteZeigtIhreFlagge) {
  const Bild kajuete = bildpruefung::Lies(demo / "kajuete.png");
  ASSERT_FALSE(kajuete.leer());
  EXPECT_GT(bildpruefung::Farbpunkte(kajuete, Rechteck{540, 0, 100, 60}, 0xFFFFFF), 40);
}

}  // namespace
