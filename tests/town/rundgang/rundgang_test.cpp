// The tour of the place screens on the demo installation, played headless
// by one input script in London from the town view: every place is entered
// by a click on its hot spot, the shipyard, the warehouse book, the
// options, the trading book and the chart also by their hot keys, and the
// cabin and the warehouse again after a forced place (the chart, the
// options, the book) has sent the player back to them. After each way in
// a tool-tip must show over one of the place's hot spots, and where a spot
// leads to a picture of its own a click must open it. The trades, stakes,
// gifts, hires, repairs and bids with their numbers are the scenes of the
// label town-e2e.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demolauf.h"
#include "host/host.h"
#include "host/png_read.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t Tippfarbe = 0xFFDF71;  // text colour 5

// One place of the tour: the hot spot in the town view (virtual pixels of
// London's 1920-wide picture), the spot in the place whose tip must show,
// whether a click on it opens a page to be closed with the right button,
// and the right clicks that then lead back to the town view.
struct Ort {
  const char* Name;
  int StadtX, StadtY;
  int X, Y;
  bool Seite;
};

const Ort Orte[] = {
    {"werft", 626, 198, 155, 199, true},      {"kerker", 69, 258, 414, 290, false},
    {"haendler", 774, 183, 230, 320, true},   {"vorraum", 1529, 232, -1, -1, false},
    {"taverne", 713, 196, 855, 250, false},   {"rathaus", 1366, 188, 15, 125, true},
    // London's embassy has only its notice board, which never opens there: no tip.
    {"gesandtschaft", 1224, 176, -1, -1, false}, {"kirche", 1743, 256, 250, 312, true},
    {"lager", 397, 254, 560, 420, true},      {"kontor", 345, 300, 90, 315, false},
    {"kajuete", 1190, 416, 296, 428, true},
};

std::string Zeile(const std::string& befehl, int ms = 0) {
  return befehl + "\n" + (ms > 0 ? "wait " + std::to_string(ms) + "\n" : "");
}
std::string Bewege(int x, int y, int ms = 400) { return Zeile("move " + std::to_string(x) + " " + std::to_string(y), ms); }

std::string Skript() {
  std::string s = Zeile("wait 1500");
  for (const Ort& o : Orte) {
    const std::string n = o.Name;
    s += Bewege(o.StadtX, o.StadtY, 1500) + Zeile("shot " + n + "_stadt.png") + Zeile("click left", 1500);
    if (o.X >= 0) s += Bewege(o.X, o.Y) + Zeile("shot " + n + "_tipp.png");
    // The trader's book closes with Esc, the other pages with the right button.
    if (o.Seite) s += Zeile("click left", 1500) + Zeile(n == "haendler" ? "key Esc" : "click right", 1000);
    s += Zeile("click right", 1500);
  }
  // The cabin's chart: back from it the cabin must answer (a forced entry).
  s += Bewege(1190, 416, 1500) + Zeile("click left", 1500) + Bewege(492, 405) + Zeile("click left", 2000) +
       Zeile("click right", 1500) + Bewege(296, 428) + Zeile("shot kajuete_karte_tipp.png") +
       Zeile("click right", 1500);
  // Hot keys from the town view: F5 the shipyard; F1 the warehouse book and
  // from it the warehouse; F4 the options over the cabin and back to it; F2
  // the trading book and from it the trader.
  s += Bewege(1000, 200, 500) + Zeile("key F5", 1500) + Bewege(155, 199) + Zeile("shot f5_werft_tipp.png") +
       Zeile("click right", 1500);
  s += Zeile("key F1", 1500) + Zeile("click right", 1500) + Bewege(560, 420) + Zeile("shot f1_lager_tipp.png") +
       Zeile("click right", 1500);
  s += Zeile("key F4", 1500) + Zeile("click right", 1500) + Bewege(296, 428) + Zeile("shot f4_kajuete_tipp.png") +
       Zeile("click right", 1500);
  s += Zeile("key F2", 1500) + Zeile("key Esc", 1500) + Bewege(230, 320) + Zeile("shot f2_haendler_tipp.png") +
       Zeile("click right", 1500);
  // F3 the chart, and the voyage to Hamburg ends the turn.
  s += Bewege(1000, 200, 500) + Zeile("key F3", 1500) + Bewege(348, 144) + Zeile("click left", 3000);
  return s;
}

class Rundgang : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = demolauf::NeueInstallation("rundgang");
    if (demo.empty()) return;
    const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/town/stadtlauf", Skript(), "2000", false, 1, 200000);
    status = e.Code;
    fehler = e.Fehler;
    std::ifstream f(demo / "zustand.txt");
    for (std::string zeile; std::getline(f, zeile);) {
      if (zeile.rfind("Spur ", 0) == 0) spur.push_back(zeile.substr(5));
      if (zeile.rfind("Ergebnis ", 0) == 0) ergebnis = std::stoi(zeile.substr(9));
    }
    demolauf::BewahreBilder(demo, "town");
  }
  static void TearDownTestSuite() { fs::remove_all(demo); }
  void SetUp() override { ASSERT_EQ(status, 0) << fehler; }

  // The pixels of the tip colour in a screenshot, in the rows given.
  static int Tippunkte(const std::string& bild, uint32_t farbe = Tippfarbe, int oben = 0, int unten = 480) {
    host::Frame f;
    EXPECT_EQ(test_png::read_png((demo / bild).string(), f), "") << bild;
    int n = 0;
    for (size_t i = size_t(oben) * 640; i < f.pixels.size() && i < size_t(unten) * 640; ++i) n += f.pixels[i] == farbe;
    return n;
  }

  // Each step of the list in order in the trace, from the step found before.
  static void InDerSpur(const std::vector<std::string>& schritte) {
    size_t i = 0;
    for (const std::string& s : schritte) {
      while (i < spur.size() && spur[i] != s) ++i;
      ASSERT_LT(i, spur.size()) << s << " not in the trace after its predecessors";
    }
  }

  static inline fs::path demo;
  static inline std::vector<std::string> spur;
  static inline int ergebnis = 0;
  static inline int status = -1;
  static inline std::string fehler;
};

TEST_F(Rundgang, EveryPlaceOpensFromItsHotSpotInTheTownView) {
  InDerSpur({"LONDON.PIZ 2",    "WERFT.PIZ 2",    "WERFT02.PIZ 2", "WERFT.PIZ 2",    "LONDON.PIZ 4",
             "KNASTGAN.PIZ 4",  "LONDON.PIZ 3",   "HAENDLE1.PIZ 3", "H_BUCH.PIZ 12",  "HAENDLE1.PIZ 3",
             "LONDON.PIZ 15",   "VORRAUM.PIZ 15", "LONDON.PIZ 6",  "TAVERNE.PIZ 6",  "LONDON.PIZ 7",
             "RATHAUS.PIZ 7",   "TAFEL.PIZ 7",    "RATHAUS.PIZ 7", "LONDON.PIZ 8",   "GESANDTS.PIZ 8",
             "LONDON.PIZ 9",    "KIRCHEA.PIZ 9",  "TAFEL.PIZ 9",   "KIRCHEA.PIZ 9",  "LONDON.PIZ 5",
             "LAGER.PIZ 5",     "L_BUCH.PIZ 5",   "LAGER.PIZ 5",   "LONDON.PIZ 16",  "KONTORMA.PIZ 16",
             "LONDON.PIZ 10",   "KAJUETE.PIZ 10", "LOGBUCH.PIZ 10", "KAJUETE.PIZ 10", "LONDON.PIZ 1"});
}

TEST_F(Rundgang, ATipShowsInTheTownViewAndInEveryPlaceWithHotSpots) {
  for (const Ort& o : Orte) {
    const std::string n = o.Name;
    EXPECT_GT(Tippunkte(n + "_stadt.png"), 20) << n;
    if (o.X >= 0) {
      EXPECT_GT(Tippunkte(n + "_tipp.png"), 20) << n;
    }
  }
}

TEST_F(Rundgang, HotKeysAndForcedPlacesLeadToScreensThatAnswer) {
  InDerSpur({"KAJUETE.PIZ 10", "KARTE.PIZ 11",  "KAJUETE.PIZ 11", "KAJUETE.PIZ 10", "WERFT.PIZ 2",
             "L_BUCH.PIZ 13",  "LAGER.PIZ 13",  "KAJUETE.PIZ 14", "H_BUCH.PIZ 12",  "HAENDLE1.PIZ 12",
             "KARTE.PIZ 11"});
  for (const char* bild : {"kajuete_karte_tipp.png", "f5_werft_tipp.png", "f1_lager_tipp.png",
                           "f4_kajuete_tipp.png", "f2_haendler_tipp.png"}) {
    EXPECT_GT(Tippunkte(bild), 20) << bild;
  }
  EXPECT_EQ(ergebnis, 1);  // the chart sailed the fleet to Hamburg
}

}  // namespace
