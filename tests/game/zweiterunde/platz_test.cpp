// Back from a place the town view stands where it stood when the place
// opened: where the player left it after a click or a hot key, and at its
// left end after the trader's bargain, whose shop (640 wide) was shown when
// the shop was forced again.
#include <gtest/gtest.h>

#include "spiellauf.h"
#include "town/haendler.h"
#include "town/stadtansicht.h"

namespace {

using namespace spiellauf;

constexpr int Antwerpen = 3;

std::string Mitte(const Klickflaeche& f, int warten) { return Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, warten); }
std::string Auf(const Klickflaeche& f) {
  return "move " + std::to_string(f.X + f.Breite / 2) + " " + std::to_string(f.Y + f.Hoehe / 2) + "\n";
}

// London's view in the harness, the pointer resting in it before a place
// opens and after the town is back (town pixels: the view shows 804 to
// 1443): the town hall (1312 158 108 60) by a click; F1's warehouse book
// and from it the warehouse, left with the right button.
TEST(Platz, StadtansichtNachDemOrtWieVorher) {
  struct Weg {
    const char* Name;
    const char* Zeiger;
    const char* Hin;
  };
  const Weg wege[] = {
      {"rathaus", "move 1360 185\n", "click left\nwait 1500\nmove 300 300\nwait 500\nclick right\nwait 1500\n"},
      {"f1_lager", "move 1000 200\n", "key F1\nwait 1500\nclick right\nwait 1500\nclick right\nwait 1500\n"},
  };
  const fs::path demo = NeueInstallation("platz");
  ASSERT_FALSE(demo.empty());
  std::string skript = Warte(1500);
  for (const Weg& w : wege) {
    const std::string n = w.Name;
    skript += w.Zeiger + Warte(1000) + Foto(n + "_vorher.png") + w.Hin + w.Zeiger + Warte(1000) + Foto(n + "_nachher.png");
  }
  skript += Taste("F3", 1500) + Klick(348, 144, 3000);
  const Ergebnis e = Spiele(demo, "tests/town/stadtlauf", skript, "2000");
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  demolauf::BewahreBilder(demo, "zweiterunde");
  for (const Weg& w : wege) {
    const std::string n = w.Name;
    EXPECT_LT(Unterschied(demo / (n + "_vorher.png"), demo / (n + "_nachher.png"), 0, 0, 640, 480), 640 * 480 / 100)
        << n;
  }
  fs::remove_all(demo);
}

// Antwerp's trader offers his bargain; "No, thank you", and once his reply
// is read the player leaves by the door: the town stands at its left end,
// so moving the pointer to the left edge and back scrolls nothing.
TEST(Platz, NachDemHandelStehtDieStadtAmLinkenRand) {
  const fs::path demo = NeueInstallation("handel");
  ASSERT_FALSE(demo.empty());
  NeuesSpiel n;
  n.Namen = {"Anna"};
  n.Schiffe = {"Seeadler"};
  n.Wappen = {1};
  const Klickflaeche& laden = Stadtklickflaechen[Antwerpen][KlickLaden];
  const Klickflaeche& tuer = HaendlerKlickflaechen[0][2];
  const std::string zurTuer = "move " + std::to_string(tuer.X + tuer.Breite / 2) + " " +
                              std::to_string(tuer.Y + tuer.Hoehe / 2) + "\n";
  const Ergebnis e =
      Spiele(demo, "game/game",
             Startmenue(n) + Warte(8000) + Segle(Antwerpen) + Warte(15000) + Auf(laden) + Warte(1500) + Foto("vor_laden.png") +
                 "click left\n" + Warte(4000) + Mitte(HaendlerKlickflaechen[0][1], 32000) + Foto("angebot.png") +
                 Klick(40, 428, 8000) + Foto("abgelehnt.png") + Mitte(tuer, 3000) + Foto("nach_laden.png") +
                 "move 0 " + std::to_string(tuer.Y + tuer.Hoehe / 2) + "\n" + Warte(4000) + zurTuer + Warte(1000) +
                 Foto("links.png") + Optionen() + OptionBeenden(),
             "ENG");
  EXPECT_EQ(e.Code, 0) << e.Fehler;
  demolauf::BewahreBilder(demo, "zweiterunde");
  // The rows above the pointer and the tool-tips.
  EXPECT_EQ(Unterschied(demo / "nach_laden.png", demo / "links.png", 0, 0, 640, 220), 0);
  EXPECT_GT(Unterschied(demo / "vor_laden.png", demo / "nach_laden.png", 0, 0, 640, 220), 0);
  fs::remove_all(demo);
}

}  // namespace
