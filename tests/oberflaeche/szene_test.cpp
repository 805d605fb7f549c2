// The scene loaders' rules: a picture already shown is not loaded again, a
// running script keeps the scene (but not from the places' own loaders), and
// the pirate nest's view stops at 444.
#include <gtest/gtest.h>

#include "oberflaeche/szenenbuehne.h"

namespace {

class Szenenlader : public Szenenbuehne {};

constexpr int Karte = 21, Zelle = 25, Piraten = 12;

// The file changes under the shown picture: loading it again by number or
// by the place's loader shows the old colour; once the record forgets the
// name, the new one is read.
TEST_F(Szenenlader, APictureAlreadyShownIsNotLoadedAgain) {
  LegeBild("KARTE.PIZ", 640, 10);
  LadeSzene(Karte);
  const uint32_t erst = Monitor(100, 100);
  LegeBild("KARTE.PIZ", 640, 20);
  LadeSzene(Karte);
  EXPECT_EQ(Monitor(100, 100), erst);
  LegeBild("KNASTGAN.PIZ", 640, 30);
  LadeKerkerSzene(2);
  const uint32_t kerker = Monitor(100, 100);
  EXPECT_NE(kerker, erst);
  LegeBild("KNASTGAN.PIZ", 640, 40);
  EXPECT_EQ(LadeKerkerSzene(2), 0);
  EXPECT_EQ(Monitor(100, 100), kerker);
  AktuellerBildschirm.Bildname[0] = '\0';
  LadeKerkerSzene(2);
  EXPECT_NE(Monitor(100, 100), kerker);
}

// While a script runs, the loaders by number leave the scene alone; the
// places' loaders still load.
TEST_F(Szenenlader, WhileAScriptRunsOnlyThePlacesLoadersChangeTheScene) {
  LegeBild("KARTE.PIZ", 640, 10);
  LegeBild("ZELLE.PIZ", 640, 20);
  LegeBild("LONDON.PIZ", 1920, 30);
  LegeBild("PIRATEN.PIZ", 1088, 40);
  LegeBild("KNASTGAN.PIZ", 640, 50);
  LadeSzene(Karte);
  const uint32_t karte = Monitor(100, 100);
  QuestZustand.Status = 1;
  LadeSzene(Zelle);
  LadeSzeneBreit(2, 0);
  LadeSzeneMittel(Piraten, 0);
  EXPECT_STREQ(AktuellerBildschirm.Bildname, "KARTE.PIZ");
  EXPECT_EQ(Monitor(100, 100), karte);
  LadeKerkerSzene(2);
  EXPECT_STREQ(AktuellerBildschirm.Bildname, "KNASTGAN.PIZ");
  EXPECT_NE(Monitor(100, 100), karte);
}

// The 1088 screen is scrolled to at most 444, also from 448.
TEST_F(Szenenlader, ThePirateNestsViewStopsAt444) {
  LegeBild("PIRATEN.PIZ", 1088, 40);
  for (const auto& [gewuenscht, gezeigt] : {std::pair{600, 444}, std::pair{448, 444}, std::pair{440, 440}}) {
    AktuellerBildschirm.Bildname[0] = '\0';
    AktuellerBildschirm.Breitenmodus = 0;
    LadeSzeneMittel(Piraten, gewuenscht);
    EXPECT_EQ(HoleScrollX(), gezeigt) << gewuenscht;
    EXPECT_EQ(AktuellerBildschirm.Breitenmodus, Breite1088) << gewuenscht;
  }
}

}  // namespace
