// A tour of the demo installation in English as a new player makes it: a
// merchant sails from London to every other town; in each town view the
// pointer rests on every building in sight. Each building answers with its
// tool-tip, and no tool-tip is cut at the screen's edges. The screenshots
// stay in tests/ansicht/bilder for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ansichtslauf.h"
#include "bildpruefung.h"
#include "spiellauf.h"
#include "town/klickflaechen.h"
#include "town/stadtansicht.h"

namespace {

using namespace spiellauf;
using bildpruefung::Bild;

constexpr int London = 2;
// The voyage's order from London.
constexpr int Route[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// The view the turn in port opens on: centred on the cabin.
int Scroll(int t) { return std::clamp(int(Stadtklickflaechen[t][KlickKajuete].X) - 320, 0, 1600); }

struct Halt {
  int Stadt, Spot, X, Y;
};

// The buildings whose middle stands in the view, clear of its edges.
std::vector<Halt> Gebaeude(int t) {
  std::vector<Halt> h;
  const int s = Scroll(t);
  for (int k = 1; k < StadtKlickflaechenJeStadt; ++k) {
    const Klickflaeche& f = Stadtklickflaechen[t][k];
    const int x = f.X + f.Breite / 2, y = f.Y + f.Hoehe / 2;
    if (f.Aktiv == 1 && k != KlickLager && x >= s + 20 && x <= s + 560 && y >= 30 && y <= 450) h.push_back({t, k, x, y});
  }
  return h;
}

bool InEinemSpot(int t, int x, int y) {
  for (const Klickflaeche& f : Stadtklickflaechen[t]) {
    if (PunktInFlaecheMitRand(f, x, y)) return true;
  }
  return false;
}

// A resting place of the pointer in the sky, outside every building.
std::pair<int, int> Ruhe(int t) {
  const int s = Scroll(t);
  for (int x = s + 320; x < s + 620; x += 20) {
    if (!InEinemSpot(t, x, 12)) return {x, 12};
  }
  return {s + 320, 470};
}

std::string Name(const Halt& h) { return "tipp_" + std::to_string(h.Stadt) + "_" + std::to_string(h.Spot) + ".png"; }
std::string Stadtfoto(int t) { return "stadt_" + std::to_string(t) + ".png"; }

std::string Besuch(int t) {
  const auto [rx, ry] = Ruhe(t);
  std::string s = "move " + std::to_string(rx) + " " + std::to_string(ry) + "\n" + Warte(600) + Foto(Stadtfoto(t));
  for (const Halt& h : Gebaeude(t)) {
    s += "move " + std::to_string(h.X) + " " + std::to_string(h.Y) + "\n" + Warte(500) + Foto(Name(h));
    s += "move " + std::to_string(rx) + " " + std::to_string(ry) + "\n" + Warte(500);
  }
  return s;
}

class Rundgang : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    NeuesSpiel n;
    n.Namen = {"Clara"};
    n.Schiffe = {"Moewe"};
    n.Wappen = {3};
    std::string skript = Startmenue(n) + Warte(8000) + Besuch(London);
    for (int t : Route) skript += Segle(t) + Warte(12000) + Besuch(t);
    Lauf("rundgang", "game/game", skript + Optionen() + OptionBeenden(), "ENG");
  }
};

// The columns in which a shot differs from the town's own, away from the
// pointer at (px, py): the tool-tip's ink.
std::pair<int, int> Tintenspalten(const Bild& stadt, const Bild& tipp, int px, int py, int& punkte) {
  int links = 640, rechts = -1;
  punkte = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x >= px - 2 && x < px + 20 && y >= py - 2 && y < py + 24) continue;
      if (stadt.at(x, y) == tipp.at(x, y)) continue;
      ++punkte;
      links = std::min(links, x);
      rechts = std::max(rechts, x);
    }
  }
  return {links, rechts};
}

TEST_F(Rundgang, JedesGebaeudeZeigtSeinenTippGanzAufDemSchirm) {
  int besucht = 0;
  for (int t : {London, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    const Bild stadt = bildpruefung::Lies(demo / Stadtfoto(t));
    ASSERT_FALSE(stadt.leer()) << "town " << t;
    for (const Halt& h : Gebaeude(t)) {
      const Bild tipp = bildpruefung::Lies(demo / Name(h));
      ASSERT_FALSE(tipp.leer()) << Name(h);
      int punkte = 0;
      const auto [links, rechts] = Tintenspalten(stadt, tipp, h.X - Scroll(t), h.Y, punkte);
      EXPECT_GT(punkte, 30) << Name(h) << ": no tool-tip";
      EXPECT_GT(links, 0) << Name(h);
      EXPECT_LT(rechts, 639) << Name(h);
      ++besucht;
    }
  }
  EXPECT_GE(besucht, 20);
}

}  // namespace
